#include "platform/Store.h"
#include "progress/StoreKeys.h"
#include "shell/TagCloud.h"

namespace pq {

void TagCloud::startEntry() {
  setVisible("ranking_mc", false);
  setVisible("menu_mc", false);
  atStart = true;
  gaming = false;
  if (soundOn) setVisible("sound_Off_btn", false);
  clean();
  highScore = false;
  if (cloud) {
    if (holder && holder->parent()) holder->parent()->removeChild(*holder);
    cloud = false;
  }
  gameInit("Tavimo");
  for (int n = 1; n <= 4; ++n) {
    auto cup = el("start_chara" + keys::twoDigits(n) + "_mc.cup_mc");
    cupRule(cup.get(), n);
  }
  wire("play_btn", "playClick", [this] { playClick(); });
  wire("sound_On_btn", "soundClick", [this] { soundClick(); });
  wire("sound_Off_btn", "soundClick", [this] { soundClick(); });
  wire("award_btn", "awardClick", [this] { awardClick(); });
}

void TagCloud::playClick() { enter("charactor"); }
void TagCloud::awardClick() { enter("award"); }
void TagCloud::backStart() { enter("start"); }

void TagCloud::soundClick() {
  if (soundOn) {
    platform_.setVolume(0);
    soundOn = false;
    setVisible("sound_Off_btn", true);
  } else {
    platform_.setVolume(1);
    soundOn = true;
    setVisible("sound_Off_btn", false);
  }
}

void TagCloud::charactorEntry() {
  charactor = 1;
  atStart = false;
  Store& s = store();
  if (presenceTest(s.read(keys::kPlayed))) firstGame = false;
  if (!presenceTest(s.read(keys::kTotalScore))) {
    totalScore = 0;
    s.write(keys::kTotalScore, 0);
    s.flush();
  } else {
    totalScore = wholeValue(s.read(keys::kTotalScore));
  }
  characterLook("chara_mc", 1);
  wire("back_btn", "backStart", [this] { backStart(); });
  wire("nextPG_btn", "nextPage", [this] { nextPage(); });
  for (int n = 1; n <= 4; ++n)
    wire("chara" + keys::twoDigits(n) + "_btn", "chara" + keys::twoDigits(n) + "Click", [this, n] { charaClick(n); });
}

void TagCloud::charaClick(int n) {
  charactor = n;
  setVisible("nextPG_btn", true);
  characterLook("chara_mc", n);
  auto button = el("chara" + keys::twoDigits(n) + "_btn");
  auto marker = el("charactor_selector");
  if (button && marker) {
    marker->x = button->x;
    marker->y = button->y;
  }
}

void TagCloud::nextPage() {
  score = 0;
  scoreTemp = 0;
  questionNo = 1;
  enter("game");
}

}  // namespace pq
