// Launch, the start screen and character selection, driven like a player.
#include <gtest/gtest.h>

#include "shell/StoreKeys.h"
#include "support/GameFixture.h"

namespace pq {
namespace {

using test::GameFixture;

// Adds nothing to GameFixture; the type is there so that these tests run under a suite name of
// their own.
class StartFlow : public GameFixture {};

TEST_F(StartFlow, SplashStaysForOneSecondThenStartFollowsWithoutAPress) {
  launch();
  EXPECT_EQ(tc().screen(), "splash");
  EXPECT_TRUE(tc().atStart);
  EXPECT_TRUE(platform().showAllTop());
  EXPECT_TRUE(platform().contextMenuHidden());
  EXPECT_FALSE(shown("exit_mc"));
  EXPECT_FALSE(shown("endHint_mc"));
  // The two waits pin the change to one millisecond: after 999 the splash still stands, and at 999
  // + 1 = 1000 the start screen has come with no tap in between.
  wait(999);
  EXPECT_EQ(tc().screen(), "splash");
  wait(1);
  EXPECT_EQ(tc().screen(), "start");
  EXPECT_EQ(tc().category, "Tavimo");
  EXPECT_EQ(tc().folder, "examBase/Tavimo/");
}

// "start" is entered six times here, once at launch and five times by back_btn. If each entry
// added its handlers without replacing the old ones, the counts below would be 6 instead of 1.
TEST_F(StartFlow, ComingBackToStartKeepsOneHandlerPerControl) {
  launchToStart();
  for (int i = 0; i < 5; ++i) {
    tap("play_btn");
    ASSERT_EQ(tc().screen(), "charactor");
    tap("back_btn");
    ASSERT_EQ(tc().screen(), "start");
  }
  EXPECT_EQ(el("play_btn")->listenerCount(PointerKind::Click), 1u);
  EXPECT_EQ(el("sound_On_btn")->listenerCount(PointerKind::Click), 1u);
  // One press acts once: a second entry of "charactor" would have reset nothing visible, so count
  // the moves through the stage instead.
  int entries = 0;
  // Added only after the counts above were checked, since it is itself a Click listener on
  // play_btn.
  el("play_btn")->addListener(PointerKind::Click, {&entries, "count"}, [&](const PointerEvent&) { ++entries; });
  tap("play_btn");
  EXPECT_EQ(tc().screen(), "charactor");
  EXPECT_EQ(entries, 1);
}

TEST_F(StartFlow, FirstRunWithAnEmptyStore) {
  launchToStart();
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(shown("start_chara0" + std::to_string(n) + "_mc.cup_mc")) << n;
  // Launch and the start screen leave the total absent. Entering the character screen is what
  // writes the 0 expected further down.
  EXPECT_FALSE(stored("totalScore"));
  tap("play_btn");
  EXPECT_EQ(lookOf("chara_mc"), "chara01");
  EXPECT_EQ(stored("totalScore"), 0.0);
  EXPECT_EQ(tc().totalScore, 0);
  EXPECT_TRUE(tc().firstGame);
  EXPECT_EQ(tc().charactor, 1);
  EXPECT_FALSE(tc().atStart);
}

TEST_F(StartFlow, StoredHatShowsCupAndHatLookForThatCharacterOnly) {
  initialStore = {{"chara03_clear", 1}, {"chara02_clear", 2}, {"played", 1}, {"totalScore", 480}};
  launchToStart();
  EXPECT_TRUE(shown("start_chara03_mc.cup_mc"));
  EXPECT_FALSE(shown("start_chara02_mc.cup_mc"));  // any value but 1 is not a hat
  EXPECT_FALSE(shown("start_chara01_mc.cup_mc"));
  tap("play_btn");
  // firstGame follows the stored "played": with 1 it is false here, while the empty store of the
  // test above gives true.
  EXPECT_FALSE(tc().firstGame);
  EXPECT_EQ(tc().totalScore, 480);
  EXPECT_EQ(lookOf("chara_mc"), "chara01");
  tap("chara03_btn");
  EXPECT_EQ(lookOf("chara_mc"), "chara03_xmas");
  tap("chara02_btn");
  EXPECT_EQ(lookOf("chara_mc"), "chara02");
  EXPECT_EQ(tc().charactor, 2);
  // The selector marks the pick by taking the exact position of the picked friend's button.
  EXPECT_EQ(el("charactor_selector")->x, el("chara02_btn")->x);
  EXPECT_EQ(el("charactor_selector")->y, el("chara02_btn")->y);
}

// The picked friend, with or without its hat, is the one drawn on the character screen, the game
// screen and both result screens: every friend, the last one included.
class PickedFriend : public GameFixture, public ::testing::WithParamInterface<int> {};

// Even numbers get a hat, so 2 and 4 are drawn with "_xmas" and 1 and 3 without: n = 4 expects
// "chara04_xmas", n = 3 expects "chara03". One right and one wrong answer lead through both result
// screens.
TEST_P(PickedFriend, IsDrawnOnEveryScreenOfTheGame) {
  const int n = GetParam();
  const bool hat = n % 2 == 0;
  if (hat) initialStore = {{"chara0" + std::to_string(n) + "_clear", 1}};
  const std::string look = "chara0" + std::to_string(n) + (hat ? "_xmas" : "");
  launchToStart();
  beginGame(n);
  EXPECT_EQ(tc().charactor, n);
  EXPECT_EQ(lookOf("chara_1_mc"), look) << "game";
  answer(true);
  ASSERT_EQ(tc().screen(), "success");
  EXPECT_EQ(lookOf("chara_2_mc"), look) << "success";
  tap("next_btn");
  answer(false);
  ASSERT_EQ(tc().screen(), "failure");
  EXPECT_EQ(lookOf("chara_3_mc"), look) << "failure";
}

// The store is empty, so every look is the plain one. Friend 1 is already chosen on entry; for it
// the tap must change nothing.
TEST_P(PickedFriend, IsShownWhenPickedOnTheCharacterScreen) {
  const int n = GetParam();
  launchToStart();
  tap("play_btn");
  tap("chara0" + std::to_string(n) + "_btn");
  EXPECT_EQ(lookOf("chara_mc"), "chara0" + std::to_string(n));
}

INSTANTIATE_TEST_SUITE_P(Friends, PickedFriend, ::testing::Values(1, 2, 3, 4));

TEST_F(StartFlow, SoundSwitchSilencesAndRestores) {
  launchToStart();
  EXPECT_FALSE(shown("sound_Off_btn"));
  tap("sound_On_btn");
  EXPECT_EQ(platform().volume(), 0.0);
  EXPECT_FALSE(tc().soundOn);
  EXPECT_TRUE(shown("sound_Off_btn"));
  tap("sound_Off_btn");  // it lies over the on button and takes the press
  EXPECT_EQ(platform().volume(), 1.0);
  EXPECT_TRUE(tc().soundOn);
  EXPECT_FALSE(shown("sound_Off_btn"));
  // Entering "start" while sound is off leaves the off button shown.
  tap("sound_On_btn");
  tap("play_btn");
  tap("back_btn");
  EXPECT_TRUE(shown("sound_Off_btn"));
}

TEST_F(StartFlow, NextPageWithoutAPickPlaysCharacterOneAndResetsCounters) {
  launchToStart();
  // Points as an earlier game could leave them. Without them the zeros expected below would hold
  // even if nothing were reset; the pick of friend 4 does the same for the expected character 1.
  tc().score = 90;
  tc().scoreTemp = 40;
  tap("play_btn");
  tap("chara04_btn");
  tap("back_btn");
  tap("play_btn");  // entering again chooses character 1
  tap("nextPG_btn");
  EXPECT_EQ(tc().screen(), "game");
  EXPECT_EQ(tc().charactor, 1);
  EXPECT_EQ(tc().score, 0);
  EXPECT_EQ(tc().scoreTemp, 0);
  EXPECT_EQ(tc().questionNo, 1);
}

// The category and the folder take the key whatever it is, and only the bank depends on the key
// being known. After "sports" the old bank is therefore still in use under the new names.
TEST_F(StartFlow, GameInitWithAnUnknownKeyKeepsTheBank) {
  launchToStart();
  const QuestionBank* before = tc().qa.get();
  ASSERT_NE(before, nullptr);
  tc().gameInit("sports");
  EXPECT_EQ(tc().qa.get(), before);
  EXPECT_EQ(tc().category, "sports");
  EXPECT_EQ(tc().folder, "examBase/sports/");
  tc().gameInit("food");
  EXPECT_NE(tc().qa.get(), before);
  EXPECT_EQ(tc().category, "food");
}

// The two tests part at 2.0: the flag needs exactly 1, presence takes any of these values but 0.
// An absent value fails both, just as a stored 0 does; the messages print it as -1.
TEST(StoreTests, FlagTestAndPresenceTest) {
  struct Case {
    std::optional<double> value;
    bool flag, presence;
  } cases[] = {{std::nullopt, false, false}, {0.0, false, false}, {1.0, true, true}, {2.0, false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(flagTest(c.value), c.flag) << (c.value ? *c.value : -1);
    EXPECT_EQ(presenceTest(c.value), c.presence) << (c.value ? *c.value : -1);
  }
  EXPECT_EQ(keys::charaClear(3), "chara03_clear");
  // A double beyond int's range stops at the largest int, because a plain cast of it would be
  // undefined behaviour. An absent value counts as 0.
  EXPECT_EQ(wholeValue(1e300), 2147483647);
  EXPECT_EQ(wholeValue(std::nullopt), 0);
}

}  // namespace
}  // namespace pq
