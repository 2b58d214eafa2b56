// Judging an answer, the "success" and "failure" screens, the end delay and the score counter.
#include <numeric>
#include <set>

#include "support/GameFixture.h"
#include "support/QuizSupport.h"

namespace pq::test {
namespace {

class ResultScreensTest : public GameFixture {
 protected:
  void beginPlaying(int character = 0) {
    initialStore.emplace("played", 1);
    launchToStart();
    beginGame(character);
  }
  std::string answerText() { return recordAt(tc(), tc().getQu)["answer"].get<std::string>(); }
};

TEST_F(ResultScreensTest, AWholeGameOfTenAnswersReachesTheEndTwoSecondsAfterTheLast) {
  beginPlaying(2);
  const char* messages[] = {"Next Quiz (Remaining 9 Quizs) \u2193", "Next Quiz (Remaining 8 Quizs) \u2193",
                            "Next Quiz (Remaining 7 Quizs) \u2193", "Next Quiz (Remaining 6 Quizs) \u2193",
                            "Next Quiz (Remaining 5 Quizs) \u2193", "Next Quiz (Remaining 4 Quizs) \u2193",
                            "Next Quiz (Remaining 3 Quizs) \u2193", "Next Quiz (Remaining 2 Quizs) \u2193",
                            "Next Quiz (Remaining 1 Quiz) \u2193"};
  // Question k is answered after k seconds, with 15 - k shown, wrongly for every third: a right
  // answer scores 100 and 10 for each second left.
  const std::array<std::optional<int>, 10> expected = {240, 230, 0, 210, 200, 0, 180, 170, 0, 150};
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(tc().screen(), "game");
    EXPECT_EQ(textOf("questionNo_text"), std::to_string(k) + " / 10");
    wait(1000LL * k);
    bool correct = k % 3 != 0;
    EXPECT_EQ(textOf("time_text"), std::to_string(15 - k));
    answer(correct);
    ASSERT_EQ(tc().screen(), correct ? "success" : "failure");
    EXPECT_EQ(tc().questionNo, k + 1);
    EXPECT_EQ(tc().addScoreList[static_cast<std::size_t>(k - 1)], expected[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(lookOf(correct ? "chara_2_mc" : "chara_3_mc"), "chara02");
    if (k < 10) {
      EXPECT_EQ(textOf("msgTxt"), messages[k - 1]);
      EXPECT_TRUE(shown("next_btn"));
      wait(100);
      tap("next_btn");
    }
  }
  EXPECT_FALSE(shown("next_btn"));
  EXPECT_EQ(textOf("msgTxt"), "");
  const std::string last = tc().screen();
  wait(1999);
  EXPECT_EQ(tc().screen(), last);
  wait(1);
  EXPECT_EQ(tc().screen(), "end");
  EXPECT_EQ(tc().addScoreList, expected);
  // A missing entry would spoil the sum.
  int sum = std::accumulate(expected.begin(), expected.end(), 0, [](int s, const std::optional<int>& v) { return s + v.value_or(-1000); });
  EXPECT_EQ(sum, tc().score);
}

TEST_F(ResultScreensTest, AWrongAnswerEarnsNothingAndStoresNothing) {
  launchToStart();
  beginGame();
  auto before = store().contents();
  answer(false);
  EXPECT_EQ(tc().screen(), "failure");
  EXPECT_EQ(tc().addScoreList[0], 0);
  EXPECT_EQ(tc().score, 0);
  EXPECT_EQ(textOf("score2_text"), "0");
  EXPECT_FALSE(tc().countOn);
  EXPECT_EQ(store().contents(), before);
}

// After a wrong answer the failure screen shows, kindly, the right option as the question showed
// it: its letter (with its shape and colour) and its text. The success screen has no such card.
TEST_F(ResultScreensTest, AWrongAnswerShowsTheRightOptionsLetterAndText) {
  std::set<std::string> letters;
  for (seed = 1; seed <= 30 && letters.size() < 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    beginPlaying();
    int right = correctOption();
    ASSERT_NE(right, 0);
    std::string rightText = textOf("ans" + std::to_string(right) + "_text");
    answer(false);
    ASSERT_EQ(tc().screen(), "failure");
    EXPECT_TRUE(shown("rightAnswer_mc"));
    std::string letter(1, static_cast<char>('A' + right - 1));
    EXPECT_EQ(lookOf("rightAnswer_mc"), letter);
    EXPECT_EQ(textOf("rightAnswer_mc.rightAnswer_text"), rightText);
    letters.insert(letter);
    tap("next_btn");
    answer(true);
    EXPECT_FALSE(el("rightAnswer_mc") && el("rightAnswer_mc")->onDisplay());
  }
  EXPECT_EQ(letters.size(), 4u);
}

TEST_F(ResultScreensTest, TheAnswerIsComparedAsExactText) {
  struct Row {
    const char* what;
    std::string (*variant)(std::string);
    const char* screen;
  };
  const Row rows[] = {
      {"exact", [](std::string a) { return a; }, "success"},
      {"trailing blank", [](std::string a) { return a + " "; }, "failure"},
      {"leading blank", [](std::string a) { return " " + a; }, "failure"},
      {"letter case", [](std::string a) {
         for (char& c : a) c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
         return a;
       }, "failure"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    beginPlaying();
    tc().userAns = r.variant(answerText());
    gameScreen().getAnsJSON();
    EXPECT_EQ(tc().screen(), r.screen);
    EXPECT_EQ(tc().correctAns, answerText());
  }
}

TEST_F(ResultScreensTest, TheScoreCounterCountsUpByTenEveryTwentyMilliseconds) {
  beginPlaying();
  answer(true);  // 250 points before the first tick
  EXPECT_EQ(textOf("score2_text"), "0");
  EXPECT_EQ(textOf("time2_text"), "15");
  wait(19);
  EXPECT_EQ(textOf("score2_text"), "0");
  wait(1);
  EXPECT_EQ(textOf("score2_text"), "10");
  EXPECT_EQ(tc().scoreTemp, 250);
  wait(480);
  EXPECT_EQ(textOf("score2_text"), "250");
  ASSERT_EQ(successScreen().scoreTimers.size(), 1u);
  EXPECT_TRUE(successScreen().scoreTimers[0]->running());
  wait(20);  // one more tick meets the target and stops the counter
  EXPECT_FALSE(successScreen().scoreTimers[0]->running());
  // A soft tick at every third step of ten: 30, 60, ... 240.
  EXPECT_EQ(platform().soundsAsked("count"), 8);

  tap("next_btn");
  EXPECT_EQ(textOf("score1_text"), "250");
  answer(true);
  EXPECT_EQ(textOf("score2_text"), "250");
  wait(100);
  EXPECT_EQ(textOf("score2_text"), "300");
  EXPECT_LE(successScreen().scoreTimers.size(), 2u);  // finished counters are dropped
}

TEST_F(ResultScreensTest, NextDuringTheCounterStopsItsWritesAndTheNextQuestionShowsTheFullScore) {
  beginPlaying();
  answer(true);
  wait(200);
  EXPECT_EQ(textOf("score2_text"), "100");
  tap("next_btn");
  EXPECT_FALSE(tc().scoreRunning);
  EXPECT_EQ(textOf("score1_text"), "250");
  EXPECT_EQ(textOf("msgTxt"), "<no text field msgTxt>");
  wait(1000);
  answer(false);
  EXPECT_EQ(textOf("score2_text"), "250");
  wait(1000);
  EXPECT_EQ(textOf("score2_text"), "250");
}

// A counter whose success screen was left by Next never writes again: before, the next success set
// scoreRunning once more and the old counter took up its writes beside the new one, so the score
// jumped 250, 60, 60, 260, 260, 70... Now it only counts up, from the old score to the new.
TEST_F(ResultScreensTest, ALeftCountersWritesNeverComeBackOnTheNextSuccess) {
  beginPlaying();
  answer(true);  // 250 points, counted up over 500 ms
  wait(110);
  tap("next_btn");  // at 50 of 250: the counter goes on to its target silently
  answer(true);     // at once: 250 more, before the first counter has finished
  ASSERT_EQ(tc().score, 500);
  std::vector<int> shown{std::stoi(textOf("score2_text"))};
  for (int t = 0; t < 80; ++t) {  // the two counters tick 10 ms apart
    wait(10);
    shown.push_back(std::stoi(textOf("score2_text")));
  }
  EXPECT_EQ(shown.front(), 250);
  EXPECT_EQ(shown.back(), 500);
  for (std::size_t i = 1; i < shown.size(); ++i)
    EXPECT_GE(shown[i], shown[i - 1]) << "score2_text went from " << shown[i - 1] << " to " << shown[i] << " at step " << i;
}

TEST_F(ResultScreensTest, FinishedCounterTimersAreDroppedAndRunningOnesKept) {
  beginPlaying();
  for (int k = 1; k <= 10; ++k) {
    answer(true);
    // Right after a success every kept counter is one that still counts (each has its own timer).
    for (const auto& t : successScreen().scoreTimers) EXPECT_TRUE(t->running()) << "question " << k;
    wait(k % 2 ? 100 : 1000);  // next pressed while the counter runs, or after it finished
    if (k < 10) tap("next_btn");
  }
  wait(1000);
  for (const auto& t : successScreen().scoreTimers) EXPECT_FALSE(t->running());
  EXPECT_EQ(tc().scoreTemp, tc().score);
}

TEST_F(ResultScreensTest, BestScoreIsStoredWhenPassedAndKeptWhenOnlyEqualled) {
  struct Row {
    std::map<std::string, double> store;
    bool raised;
  };
  for (const Row& r : {Row{{}, true}, Row{{{"highscore", 0}, {"highscoreCharactor", 4}}, true},
                       Row{{{"highscore", 200}, {"highscoreCharactor", 4}}, true},
                       Row{{{"highscore", 250}, {"highscoreCharactor", 4}}, false}}) {
    SCOPED_TRACE(r.store.count("highscore") ? r.store.at("highscore") : -1);
    initialStore = r.store;
    beginPlaying(3);
    answer(true);
    EXPECT_EQ(tc().highScore, r.raised);
    EXPECT_EQ(stored("highscore"), 250);
    EXPECT_EQ(stored("highscoreCharactor"), r.raised ? 3 : 4);
    EXPECT_EQ(stored("played"), 1);
  }
}

TEST_F(ResultScreensTest, ResultScreensHideTheReturnDialogAndHomeShowsIt) {
  for (bool correct : {true, false}) {
    beginPlaying();
    tc().showReplayText();  // the dialog covers the options, so the choice is made directly
    int right = correctOption();
    gameScreen().ansClick(correct ? right : right % 4 + 1);
    EXPECT_FALSE(shown("endHint_mc"));
    tap("home_btn");
    EXPECT_TRUE(shown("endHint_mc"));
    EXPECT_EQ(tc().screen(), correct ? "success" : "failure");
  }
}

}  // namespace
}  // namespace pq::test
