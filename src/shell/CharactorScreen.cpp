/*
 * Lets the player pick a character and carries the choice into the game through the controller's
 * shared fields. Entering goes back to character 1, loads the stored total and wires the buttons;
 * a character's button then updates the choice, its look and the marker.
 */
#include "shell/CharactorScreen.h"

#include "shell/ElementNames.h"
#include "shell/GameWords.h"
#include "shell/ReadAloud.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq {

void CharactorScreen::enter() {
  TagCloud& tc = tc_;
  tc.charactor = 1;
  tc.atStart = false;
  Store& s = tc.store();
  // A stored mark only clears firstGame; without one the flag keeps its value.
  if (presenceTest(s.read(keys::kPlayed))) tc.firstGame = false;
  if (!presenceTest(s.read(keys::kTotalScore))) {
    tc.totalScore = 0;
    s.write(keys::kTotalScore, 0);
    s.flush();
  } else {
    tc.totalScore = wholeValue(s.read(keys::kTotalScore));
  }
  tc.characterLook(names::chara_mc, 1);
  tc.wire(names::back_btn, "backStart", [this] { backStart(); });
  tc.wire(names::nextPG_btn, "nextPage", [this] { nextPage(); });
  // Each handler copies n, since the loop variable is gone when a button is pressed; n = 2 wires
  // chara_btns[1].
  for (int n = 1; n <= 4; ++n)
    tc.wire(names::chara_btns[n - 1], "chara" + keys::twoDigits(n) + "Click", [this, n] { charaClick(n); });
  tc.voice().say({std::string(words::kPickAFriend)});
}

void CharactorScreen::backStart() { tc_.enter("start"); }

void CharactorScreen::charaClick(int n) {
  tc_.charactor = n;
  tc_.setVisible(names::nextPG_btn, true);
  tc_.characterLook(names::chara_mc, n);
  if (n >= 1 && n <= 4) tc_.voice().say({std::string(words::kFriendNames[n - 1])});
  auto button = n >= 1 && n <= 4 ? tc_.el(names::chara_btns[n - 1]) : nullptr;
  auto marker = tc_.el(names::charactor_selector);
  if (button && marker) {
    marker->x = button->x;
    marker->y = button->y;
  }
}

void CharactorScreen::nextPage() {
  // The counters are set before the game screen is entered, so it starts at question 1 with no
  // points.
  tc_.score = 0;
  tc_.scoreTemp = 0;
  tc_.questionNo = 1;
  tc_.enter("game");
}

}  // namespace pq
