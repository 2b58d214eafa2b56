#include "shell/TagCloud.h"

namespace pq {

void TagCloud::handleActivate() {
  timePause = false;
  platform_.setVolume(soundOn ? 1 : 0);
  platform_.setKeepAwake(true);
}

void TagCloud::handleDeactivate() {
  timePause = true;
  platform_.setVolume(0);
}

void TagCloud::handleKeys(KeyEvent& event) {
  switch (event.key) {
    case Key::Search:
    case Key::Menu:
      event.preventDefault();
      break;
    case Key::Back:
      event.preventDefault();
      setVisible(atStart ? "exit_mc" : "endHint_mc", true);
      break;
    case Key::Other:
      break;
  }
}

}  // namespace pq
