// The answer countdown on the shared one-second timer.
#include "support/GameFixture.h"

namespace pq::test {
namespace {

class CountdownTest : public GameFixture {
 protected:
  /// A player who has played before: no tutorial, the countdown starts with the options.
  void beginPlaying() {
    initialStore = {{"played", 1}};
    launchToStart();
    beginGame();
  }
  std::size_t handlers() { return tc().q_timer.listeners().size(); }
};

TEST_F(CountdownTest, ShowsFifteenThenCountsFourteenDownToZeroAndStops) {
  beginPlaying();
  EXPECT_EQ(textOf("time_text"), "15");
  EXPECT_EQ(handlers(), 1u);
  for (int shownNow = 14; shownNow >= 0; --shownNow) {
    wait(999);
    EXPECT_EQ(textOf("time_text"), std::to_string(shownNow == 14 ? 15 : shownNow + 1));
    wait(1);
    EXPECT_EQ(textOf("time_text"), std::to_string(shownNow));
    EXPECT_EQ(handlers(), shownNow == 0 ? 0u : 1u);
  }
  wait(5000);
  EXPECT_EQ(textOf("time_text"), "0");
  EXPECT_TRUE(tc().q_timer.running());  // never stopped once started
  EXPECT_EQ(tc().screen(), "game");     // reaching 0 does not end the question
}

TEST_F(CountdownTest, PointsFollowTheSecondsShownWhenAnswering) {
  struct Row {
    long long after;
    int points;
  };
  for (Row r : {Row{0, 250}, Row{999, 250}, Row{1000, 240}, Row{14000, 110}, Row{15000, 100}, Row{30000, 100}}) {
    SCOPED_TRACE(r.after);
    beginPlaying();
    wait(r.after);
    answer(true);
    ASSERT_EQ(tc().screen(), "success");
    EXPECT_EQ(tc().addScoreList[0], r.points);
    EXPECT_EQ(tc().score, r.points);
    EXPECT_EQ(textOf("time2_text"), std::to_string((r.points - 100) / 10));
  }
}

TEST_F(CountdownTest, AfterAnAnswerTheHandlerRunsOnceMoreAndTakesItselfOff) {
  beginPlaying();
  wait(3500);
  EXPECT_EQ(textOf("time_text"), "12");
  answer(false);
  EXPECT_FALSE(tc().countOn);
  EXPECT_EQ(handlers(), 1u);
  wait(500);
  EXPECT_EQ(handlers(), 0u);
  wait(3000);
  EXPECT_EQ(handlers(), 0u);
}

TEST_F(CountdownTest, TheTickWritesTheDisplayBeforeItSeesTheQuestionEnded) {
  beginPlaying();
  wait(2500);
  EXPECT_EQ(textOf("time_text"), "13");
  tc().countOn = false;  // as the menu's home action does, with the question still on screen
  wait(500);
  EXPECT_EQ(textOf("time_text"), "12");
  EXPECT_EQ(handlers(), 0u);
  wait(2000);
  EXPECT_EQ(textOf("time_text"), "12");
}

// An ended question's countdown never writes over the next one. Drawn within the same second, the
// next question sets countOn again before the old handler has seen it clear; the old one then
// takes itself off at its next tick without writing, and the new one keeps the shared rhythm.
TEST_F(CountdownTest, AQuestionDrawnWithinTheSameSecondIsNotWrittenOverByTheOldCountdown) {
  beginPlaying();
  wait(3500);
  answer(false);
  tap("next_btn");
  EXPECT_EQ(textOf("time_text"), "15");
  wait(499);
  EXPECT_EQ(textOf("time_text"), "15");
  wait(1);  // the shared timer keeps its rhythm: the new countdown shows 14 after half a second
  EXPECT_EQ(textOf("time_text"), "14");
  EXPECT_EQ(handlers(), 1u) << "the old countdown took itself off";
  wait(11000);
  EXPECT_EQ(textOf("time_text"), "3");
  EXPECT_EQ(handlers(), 1u);
}

// The same in the tutorial, where the next question's own countdown waits for OK: the old one used
// to count on over the step-1 panel (13, 12, ...), so the question showed 12 where it should show
// "15", and a right answer right after OK scored 220 instead of 250.
TEST_F(CountdownTest, TheTutorialsNextQuestionShowsFifteenUntilItsOwnFirstTick) {
  launchToStart();
  beginGame();
  wait(100);
  tap("gameStep1_mc.OK_btn");
  wait(2500);
  ASSERT_EQ(textOf("time_text"), "13");
  int wrong = correctOption() == 1 ? 2 : 1;
  tap("ans" + std::to_string(wrong) + "_btn");
  ASSERT_EQ(tc().screen(), "failure");
  tap("next_btn");  // still the tutorial: step 1 again, no countdown of its own yet
  ASSERT_TRUE(shown("gameStep1_mc"));
  for (int s = 0; s < 3; ++s) {
    wait(1000);
    EXPECT_EQ(textOf("time_text"), "15") << "after " << s + 1 << " s on step 1";
  }
  EXPECT_EQ(handlers(), 0u);
  tap("gameStep1_mc.OK_btn");
  tap("ans_btn");
  ASSERT_EQ(tc().screen(), "success");
  EXPECT_EQ(tc().addScoreList[1], 250);
  EXPECT_EQ(textOf("time2_text"), "15");
}

TEST_F(CountdownTest, PauseFreezesTheCountdown) {
  for (bool byDevice : {false, true}) {
    SCOPED_TRACE(byDevice ? "deactivated" : "timePause");
    arch = byDevice ? "ARM" : "x86_64";
    beginPlaying();
    wait(2500);
    EXPECT_EQ(textOf("time_text"), "13");
    if (byDevice) platform().deliverDeactivate();
    else tc().timePause = true;
    ASSERT_TRUE(tc().timePause);
    wait(5000);
    EXPECT_EQ(textOf("time_text"), "13");
    EXPECT_EQ(handlers(), 1u);
    if (byDevice) platform().deliverActivate();
    else tc().timePause = false;
    wait(500);
    EXPECT_EQ(textOf("time_text"), "12");
    wait(1000);
    answer(true);
    EXPECT_EQ(tc().addScoreList[0], 210);
  }
}

TEST_F(CountdownTest, NoCountdownStartsWhenCountOnIsOffAsTheOptionsAppear) {
  launchToStart();  // fresh store: the tutorial holds the options back until OK
  beginGame();
  tc().countOn = false;
  wait(100);
  tap("gameStep1_mc.OK_btn");
  EXPECT_TRUE(shown("ans1_btn2"));
  EXPECT_EQ(handlers(), 0u);
  wait(3000);
  EXPECT_EQ(textOf("time_text"), "15");
}

}  // namespace
}  // namespace pq::test
