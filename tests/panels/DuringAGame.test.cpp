// The dialogs, keys and menu while a real game is being played.
#include "support/GameFixture.h"

namespace pq::test {
namespace {

class DuringAGameTest : public GameFixture {
 protected:
  void SetUp() override {
    arch = "ARM";
    initialStore = {{"played", 1}};  // no tutorial
  }
  // Starts with the first question on screen. Odd questions are answered right and even ones
  // wrong, so ten give five of each.
  void playQuestions(int n) {
    for (int q = 1; q <= n; ++q) {
      wait(300);
      answer(q % 2 == 1);
      // No "next" is tapped after the game's last question, so the caller gets control while the
      // end is still pending.
      if (q < tc().questionNum) {
        wait(300);
        tap("next_btn");
      }
    }
  }
};

TEST_F(DuringAGameTest, ReturnToStartDuringAQuestionDropsItsPictureAndEndsItsCountdown) {
  launchToStart();
  beginGame(2);
  wait(2500);
  // Holds its own reference, so the picture can still be asked about once the game has dropped it.
  auto picture = tc().holder;
  ASSERT_TRUE(picture && picture->onDisplay());
  ASSERT_TRUE(tc().cloud);
  ASSERT_TRUE(tc().countOn);
  platform().deliverKey(Key::Back);
  tap("endHint_mc.replay_yes_btn");
  EXPECT_EQ(tc().screen(), "start");
  EXPECT_FALSE(picture->onDisplay());
  EXPECT_FALSE(tc().cloud);
  EXPECT_FALSE(tc().countOn);
  EXPECT_FALSE(shown("menu_mc"));
  EXPECT_FALSE(shown("endHint_mc"));
  wait(1100);  // the abandoned countdown takes itself off at its next tick
  EXPECT_TRUE(tc().q_timer.listeners().empty());
  EXPECT_EQ(tc().screen(), "start");
}

TEST_F(DuringAGameTest, NoDuringAQuestionLetsTheCountdownGoOn) {
  launchToStart();
  beginGame(1);
  wait(2000);
  platform().deliverKey(Key::Back);
  tap("endHint_mc.replay_no_btn");
  // Read after "No", so the change seen below can only come from the countdown running on.
  const std::string before = textOf("time_text");
  wait(2000);
  EXPECT_NE(textOf("time_text"), before);
  EXPECT_TRUE(tc().countOn);
  EXPECT_EQ(tc().screen(), "game");
}

TEST_F(DuringAGameTest, ACountdownInTheBackgroundStandsStill) {
  launchToStart();
  beginGame(1);
  wait(3000);
  platform().deliverDeactivate();
  const std::string frozen = textOf("time_text");
  wait(5000);
  EXPECT_EQ(textOf("time_text"), frozen);
  platform().deliverActivate();
  wait(1000);
  // Exactly one second less: if it froze at 27 it must now read 26. A countdown that caught up on
  // the 5000 ms in the background would read 21.
  EXPECT_EQ(textOf("time_text"), std::to_string(std::stoi(frozen) - 1));
}

TEST_F(DuringAGameTest, MenuInAGameHasNoHomeControl) {
  launchToStart();
  beginGame(1);
  tap("menu_btn");
  wait(600);
  ASSERT_TRUE(shown("menu_mc"));
  EXPECT_FALSE(shown("menu_mc.menu_home_btn"));
  // Shows that the panel itself is open, so the home control is hidden for its own reason.
  EXPECT_TRUE(shown("menu_mc.backPlay_btn"));
}

TEST_F(DuringAGameTest, ReturnToStartInTheTwoSecondsAfterTheTenthAnswerStaysOnStart) {
  launchToStart();
  beginGame(3);
  playQuestions(10);
  // The end must be pending here, or the rest of the test would prove nothing.
  ASSERT_NE(tc().endDelay, 0u);
  wait(500);
  platform().deliverKey(Key::Back);
  tap("endHint_mc.replay_yes_btn");
  ASSERT_EQ(tc().screen(), "start");
  // Together with the 500 ms above this is 3000 ms, well past the two seconds after the tenth
  // answer.
  wait(2500);
  EXPECT_EQ(tc().screen(), "start");
  EXPECT_TRUE(shown("play_btn"));
  // and a new game from there plays as usual
  beginGame(3);
  // The question count starts over and does not carry on from the abandoned game's ten.
  EXPECT_EQ(tc().questionNo, 1);
}

}  // namespace
}  // namespace pq::test
