/*
 * Resets the controller's game state on entry to the start screen, then wires its buttons to
 * handlers that pass straight back to the controller. atStart is set here because setSound updates
 * the sound-off button only while it holds.
 */
#include "shell/StartScreen.h"

#include "shell/ElementNames.h"
#include "shell/Players.h"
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
    // Characters count from 1 and the array from 0, so character 1 takes cup 0.
    auto cup = tc.el(names::start_chara_cups[n - 1]);
    tc.cupRule(cup.get(), n);
  }
  showTurn();
  // Listeners are keyed by controller and operation name, so entering this screen again does not
  // make one press act twice.
  tc.wire(names::play_btn, "playClick", [this] { playClick(); });
  tc.wire(names::sound_On_btn, "soundClick", [this] { soundClick(); });
  tc.wire(names::sound_Off_btn, "soundClick", [this] { soundClick(); });
  tc.wire(names::award_btn, "awardClick", [this] { awardClick(); });
}

void StartScreen::showTurn() {
  TagCloud& tc = tc_;
  const Players& players = tc.players();
  const bool several = players.roster().players().size() > 1;
  tc.setVisible(names::turn_mc, several);
  if (!several) return;
  const Player& p = players.current();
  tc.setText(names::turn_mc_turn_name_text, p.name);
  // Friend 2 gives "chara02", the plain look, without consulting the hat flag.
  if (Figure* face = tc.figure(names::turn_mc_turn_face_mc)) face->gotoAndStop("chara" + keys::twoDigits(p.friendNo));
}

void StartScreen::playClick() { tc_.enter("charactor"); }
void StartScreen::awardClick() { tc_.enter("award"); }

void StartScreen::soundClick() { tc_.setSound(!tc_.soundOn); }

}  // namespace pq
