/*
 * Ties application lifecycle and hardware key events to the controller's pause flag, volume and
 * dialogs. The constructor registers the listeners with this object as their owner, and the
 * destructor removes them by that owner.
 */
#include "shell/DeviceHooks.h"

#include "shell/ElementNames.h"
#include "shell/TagCloud.h"

namespace pq {

DeviceHooks::DeviceHooks(TagCloud& tc) : tc_(tc) {
  Platform& p = tc_.platform();
  p.activated().add({this, "handleActivate"}, [this] { handleActivate(); });
  p.deactivated().add({this, "handleDeactivate"}, [this] { handleDeactivate(); });
  p.keyDown().add({this, "handleKeys"}, [this](KeyEvent& ev) { handleKeys(ev); });
}

// The listeners capture this object, so they must go before it does; the controller and its
// platform must still exist here.
DeviceHooks::~DeviceHooks() {
  Platform& p = tc_.platform();
  p.activated().removeAll(this);
  p.deactivated().removeAll(this);
  p.keyDown().removeAll(this);
}

void DeviceHooks::handleActivate() {
  tc_.timePause = false;
  // Volume follows soundOn, so a game muted by its switch stays silent on return.
  tc_.platform().setVolume(tc_.soundOn ? 1 : 0);
  tc_.platform().setKeepAwake(true);
}

void DeviceHooks::handleDeactivate() {
  tc_.timePause = true;
  tc_.platform().setVolume(0);
}

void DeviceHooks::handleKeys(KeyEvent& event) {
  switch (event.key) {
    case Key::Search:
    case Key::Menu:
      event.preventDefault();
      break;
    case Key::Back:
      event.preventDefault();
      // The grown-ups' corner, while open, takes the key as its own way back.
      if (tc_.overlayBack && tc_.overlayBack()) break;
      // Reached only when no overlay handler is set or it returned false.
      if (tc_.atStart) tc_.showExitDialog();
      else tc_.showReplayText();
      break;
    case Key::Other:
      break;
  }
}

}  // namespace pq
