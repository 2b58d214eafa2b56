#include "shell/StartScreen.h"

#include "shell/ElementNames.h"
#include "shell/ReadAloud.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"

namespace pq {

void StartScreen::enter() {
  TagCloud& tc = tc_;
  tc.setVisible(names::ranking_mc, false);
  tc.setVisible(names::menu_mc, false);
  tc.atStart = true;
  tc.gaming = false;
  if (tc.soundOn) tc.setVisible(names::sound_Off_btn, false);
  tc.clean();
  tc.highScore = false;
  if (tc.cloud) tc.removePicture();
  tc.gameInit("Tavimo");
  for (int n = 1; n <= 4; ++n) {
    auto cup = tc.el(names::start_chara_cups[n - 1]);
    tc.cupRule(cup.get(), n);
  }
  tc.wire(names::play_btn, "playClick", [this] { playClick(); });
  tc.wire(names::sound_On_btn, "soundClick", [this] { soundClick(); });
  tc.wire(names::sound_Off_btn, "soundClick", [this] { soundClick(); });
  tc.wire(names::award_btn, "awardClick", [this] { awardClick(); });
}

void StartScreen::playClick() { tc_.enter("charactor"); }
void StartScreen::awardClick() { tc_.enter("award"); }

void StartScreen::soundClick() {
  if (tc_.soundOn) {
    tc_.platform().setVolume(0);
    tc_.soundOn = false;
    tc_.setVisible(names::sound_Off_btn, true);
  } else {
    tc_.platform().setVolume(1);
    tc_.soundOn = true;
    tc_.setVisible(names::sound_Off_btn, false);
  }
  tc_.voice().soundSwitched();
}

}  // namespace pq
