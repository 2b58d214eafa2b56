// The "end" screen: points, banner, total, the hat award with its notice, and the restart.
#include <array>
#include <numeric>

#include "support/GameFixture.h"

namespace pq::test {
namespace {

using Points = std::array<int, 10>;

class EndScreen : public GameFixture {
 protected:
  /// Stands on "start", then arranges a finished game as the result screens leave it and enters "end".
  void finishGame(int character, const Points& points, bool raisedBest = false) {
    // Launching again for each game lets a test call this in a loop, with a different initialStore
    // each time.
    launchToStart();
    tc().charactor = character;
    for (std::size_t i = 0; i < points.size(); ++i) tc().addScoreList[i] = points[i];
    tc().score = std::accumulate(points.begin(), points.end(), 0);
    tc().scoreTemp = tc().score;
    tc().questionNo = 10;
    tc().highScore = raisedBest;
    // Made-up draws from the finished game, there so that a restart can be seen to drop them.
    tc().selectedQu = {3, 8, 12};
    // Emptied just before the entry, so that the log holds what entering "end" writes and nothing
    // from the launch.
    storeLog->events.clear();
    tc().enter("end");
  }
  // True when either part shows, so expecting false demands that both the notice and its
  // background are hidden.
  bool noticeShown() { return shown("award_hat_notice_mc") || shown("notice_bg"); }
};

// The two games lie on either side of the hat's goal: 4 x 250 + 200 = 1200 reaches it, and 4 x 250
// + 190 = 1190 falls ten short.
constexpr Points k1200 = {250, 250, 250, 250, 200, 0, 0, 0, 0, 0};
constexpr Points k1190 = {250, 250, 250, 250, 190, 0, 0, 0, 0, 0};

struct HatCase {
  Points points;
  bool earns;
  // The expected writes and flushes in their order: the hat flag is flushed before the total is
  // written.
  const char* storeLog;
};

class HatBoundary : public EndScreen, public ::testing::WithParamInterface<HatCase> {};

TEST_P(HatBoundary, ScoreAtTheGoalStoresTheHatBeforeTheEntryEndsAndShowsTheNotice250msLater) {
  const HatCase& c = GetParam();
  finishGame(2, c.points);
  EXPECT_EQ(storeLog->joined(), c.storeLog);  // flag stored and flushed inside the entry
  EXPECT_EQ(lookOf("chara_4normal_mc"), "chara02");
  EXPECT_EQ(lookOf("chara_4highScore_mc"), "chara02");
  EXPECT_FALSE(noticeShown());
  // 249 ms and then 1 more pin the delay to 250 ms exactly: a notice that came earlier would fail
  // the first checks, a later one the second.
  wait(249);
  EXPECT_FALSE(noticeShown());
  EXPECT_EQ(platform().soundsAsked("fanfare"), 0);
  wait(1);
  EXPECT_EQ(shown("award_hat_notice_mc"), c.earns);
  EXPECT_EQ(shown("notice_bg"), c.earns);
  EXPECT_EQ(platform().soundsAsked("fanfare"), c.earns ? 1 : 0) << "the notice comes with its fanfare";
  EXPECT_EQ(lookOf("chara_4normal_mc"), "chara02");  // the hat look waits for OK
  // The hat goes to the character played, here 2, and to no other.
  EXPECT_FALSE(stored("chara01_clear"));
}

INSTANTIATE_TEST_SUITE_P(, HatBoundary,
                         ::testing::Values(HatCase{k1200, true, "write chara02_clear=1 flush write totalScore=1200 flush"},
                                           HatCase{k1190, false, "write totalScore=1190 flush"}),
                         [](const auto& info) { return info.param.earns ? "At1200" : "At1190"; });

TEST_F(EndScreen, EarnedHatShowsTheHatLookAndNoNoticeWhateverTheScore) {
  // One score below the goal and one above it: with the flag already 1, neither may bring the
  // notice or write the flag again.
  for (int score : {0, 1500}) {
    initialStore = {{"chara03_clear", 1}};
    finishGame(3, {score, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(lookOf("chara_4normal_mc"), "chara03_xmas") << score;
    EXPECT_EQ(lookOf("chara_4highScore_mc"), "chara03_xmas") << score;
    wait(1000);
    EXPECT_FALSE(noticeShown()) << score;
    EXPECT_EQ(storeLog->joined(), "write totalScore=" + std::to_string(score) + " flush");
  }
}

TEST_F(EndScreen, AFlagOfAnyOtherValueIsNotEarnedAndIsReplacedByOne) {
  // A flag of 2 counts as not earned, so the figure enters without its hat, and the 1200 points
  // then earn it afresh.
  initialStore = {{"chara04_clear", 2}};
  finishGame(4, k1200);
  EXPECT_EQ(lookOf("chara_4normal_mc"), "chara04");
  EXPECT_EQ(stored("chara04_clear"), 1.0);
  wait(250);
  EXPECT_TRUE(shown("award_hat_notice_mc"));
}

TEST_F(EndScreen, BannerAndEndFigureOnlyForAGameThatRaisedTheBest) {
  for (bool raised : {true, false}) {
    // Both rounds have the same points, so the difference can come from the highScore flag alone.
    finishGame(1, k1190, raised);
    EXPECT_EQ(shown("highScore_mc"), raised);
    EXPECT_EQ(shown("chara_4highScore_mc"), raised);
    EXPECT_EQ(shown("chara_4normal_mc"), !raised);
  }
}

TEST_F(EndScreen, TenWrongAnswersShowTenZerosAndStoreTheUnchangedTotalAgain) {
  // The total is written even when the game adds nothing, and a store without one gets a 0.
  for (auto [before, shownTotal, log] : {std::tuple{std::optional<double>(500), "500", "write totalScore=500 flush"},
                                         std::tuple{std::optional<double>(), "0", "write totalScore=0 flush"}}) {
    initialStore.clear();
    if (before) initialStore["totalScore"] = *before;
    finishGame(1, Points{});
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(textOf("No" + std::to_string(k) + "score_text"), "0") << k;
    EXPECT_EQ(textOf("no1_10Score_text"), "0");
    EXPECT_EQ(textOf("totalScore_text"), shownTotal);
    // std::to_string gives "500" for an integer but "500.000000" for a double, so this also holds
    // totalScore to a whole-number type.
    EXPECT_EQ(std::to_string(tc().totalScore), shownTotal);
    EXPECT_EQ(storeLog->joined(), log);
    EXPECT_FALSE(shown("highScore_mc"));
  }
}

TEST_F(EndScreen, TheTenFieldsShowQuestionPointsInOrderAndSumToTheGameScore) {
  // The points above 0 all differ and zeros stand between them, so a swapped or shifted field
  // shows. They sum to 1210, which makes 4210 with the stored 3000.
  const Points points = {100, 250, 0, 180, 0, 240, 110, 0, 200, 130};
  initialStore = {{"totalScore", 3000}};
  finishGame(1, points);
  int sum = 0;
  for (int k = 1; k <= 10; ++k) {
    std::string field = textOf("No" + std::to_string(k) + "score_text");
    EXPECT_EQ(field, std::to_string(points[static_cast<std::size_t>(k - 1)])) << k;
    sum += std::stoi(field);
  }
  EXPECT_EQ(textOf("no1_10Score_text"), "1210");
  EXPECT_EQ(std::to_string(sum), textOf("no1_10Score_text"));
  EXPECT_EQ(textOf("totalScore_text"), "4210");
  EXPECT_EQ(stored("totalScore"), 4210.0);
}

TEST_F(EndScreen, RestartNumbersFromOneWithTheSameCharacterAndAClearedBanner) {
  initialStore = {{"totalScore", 700}};
  finishGame(3, k1190, true);
  tap("restart_btn");
  EXPECT_EQ(tc().screen(), "game");
  EXPECT_EQ(tc().questionNo, 1);
  EXPECT_EQ(textOf("questionNo_text"), "1 / 10");
  EXPECT_EQ(tc().score, 0);
  EXPECT_EQ(tc().scoreTemp, 0);
  EXPECT_EQ(textOf("score1_text"), "0");
  EXPECT_FALSE(tc().highScore);
  EXPECT_EQ(tc().selectedQu.size(), 1u);  // the old draws are gone; only the first question's is there
  EXPECT_EQ(tc().charactor, 3);
  // The restart clears the game's score but keeps the total: 700 + 1190.
  EXPECT_EQ(tc().totalScore, 1890);
}

TEST_F(EndScreen, AHatEarnedThenRestartGivesTheHatLookWithoutOk) {
  // The flag is stored on entering "end", so the new game finds the hat earned although the notice
  // was never answered.
  finishGame(2, k1200);
  tap("restart_btn");  // before the notice shows, so OK is never pressed
  ASSERT_EQ(tc().screen(), "game");
  EXPECT_EQ(lookOf("chara_1_mc"), "chara02_xmas");
}

TEST_F(EndScreen, AWholeGameEndsWithItsPointsItsTotalAndTheHat) {
  initialStore = {{"played", 1}, {"totalScore", 400}};
  launchToStart();
  beginGame(2);
  // Each second of waiting costs 10 points: question q is answered after q - 1 seconds for 250 -
  // 10 x (q - 1), so question 5 gives 210. Questions 3 and 7 are answered wrongly and give 0. The
  // sum is 1630, and 2030 with the stored 400.
  const Points expected = {250, 240, 0, 220, 210, 200, 0, 180, 170, 160};
  for (int q = 1; q <= 10; ++q) {
    wait((q - 1) * 1000);  // each question answered one second later than the one before
    answer(q != 3 && q != 7);
    wait(1000);  // the score counter reaches the game score
    if (q < 10) tap("next_btn");
  }
  // No button is pressed after the tenth answer: "end" comes by itself, 1000 ms after the wait
  // that closed the loop, and not 1 ms sooner.
  wait(999);
  EXPECT_NE(tc().screen(), "end");
  wait(1);
  ASSERT_EQ(tc().screen(), "end");
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(textOf("No" + std::to_string(k) + "score_text"), std::to_string(expected[static_cast<std::size_t>(k - 1)])) << k;
  EXPECT_EQ(textOf("no1_10Score_text"), "1630");
  EXPECT_EQ(textOf("totalScore_text"), "2030");
  EXPECT_EQ(stored("totalScore"), 2030.0);
  EXPECT_EQ(stored("chara02_clear"), 1.0);
  EXPECT_TRUE(shown("highScore_mc"));  // the first game on this store raised the best
  // The notice and its OK button come 250 ms after the entry, so the tap has to wait for them.
  wait(250);
  tap("award_hat_notice_mc.award_notice_OK_btn");
  EXPECT_EQ(lookOf("chara_4highScore_mc"), "chara02_xmas");
  tap("restart_btn");
  EXPECT_EQ(textOf("questionNo_text"), "1 / 10");
  EXPECT_EQ(lookOf("chara_1_mc"), "chara02_xmas");
}

TEST_F(EndScreen, LeavingEndBefore250msShowsNoNoticeAnywhere) {
  // By restart, and by the return-to-start dialog's yes (which enters "start").
  for (bool restart : {true, false}) {
    finishGame(1, k1200);
    wait(100);
    // Leaving the screen sets hatNoticeDelay to 0, so the id is kept here to ask the clock
    // afterwards whether that very delay was cancelled.
    const DelayId notice = tc().hatNoticeDelay;
    ASSERT_TRUE(platform().clock().pending(notice));
    if (restart) tap("restart_btn"); else tc().enter("start");
    EXPECT_EQ(tc().hatNoticeDelay, 0u);
    EXPECT_FALSE(platform().clock().pending(notice));
    wait(1000);
    EXPECT_FALSE(el("award_hat_notice_mc"));
    EXPECT_FALSE(el("notice_bg"));
    // Leaving early loses the notice but not the hat, whose flag was stored on entry.
    EXPECT_EQ(stored("chara01_clear"), 1.0);
    // A late call finds its screen gone and does nothing: no notice, and no fanfare over the new screen.
    endScreen().award_hat_noticeShow();
    EXPECT_FALSE(el("award_hat_notice_mc"));
    EXPECT_EQ(platform().soundsAsked("fanfare"), 0);
  }
}

TEST_F(EndScreen, OkShowsTheHatLookStoresTheFlagAgainAndHidesTheNotice) {
  finishGame(4, k1200, true);
  wait(250);
  ASSERT_TRUE(shown("award_hat_notice_mc"));
  // The flag was already written on entering "end"; emptying the log shows that OK writes it a
  // second time.
  storeLog->events.clear();
  tap("award_hat_notice_mc.award_notice_OK_btn");
  EXPECT_EQ(lookOf("chara_4normal_mc"), "chara04_xmas");
  EXPECT_EQ(lookOf("chara_4highScore_mc"), "chara04_xmas");
  EXPECT_EQ(storeLog->joined(), "write chara04_clear=1 flush");
  EXPECT_FALSE(noticeShown());
  tap("restart_btn");  // no longer covered
  EXPECT_EQ(tc().screen(), "game");
}

TEST_F(EndScreen, TheShownNoticeKeepsPressesFromTheButtonsUnderIt) {
  finishGame(1, k1200);
  wait(250);
  ASSERT_TRUE(shown("notice_bg"));
  tap("restart_btn");
  tap("home_btn");
  EXPECT_EQ(tc().screen(), "end");
  // A restart that got through would have set this to 1.
  EXPECT_EQ(tc().questionNo, 10);
  EXPECT_FALSE(shown("endHint_mc"));
}

TEST_F(EndScreen, HomeAndRestartRunOncePerPressWhateverTheEntries) {
  finishGame(1, k1190);
  // Entering the screen again must not add a second click listener, or one press would run its
  // action twice.
  tc().enter("end");  // wired a second time
  EXPECT_EQ(el("restart_btn")->listenerCount(PointerKind::Click), 1u);
  tap("home_btn");
  EXPECT_TRUE(shown("endHint_mc"));
}

TEST_F(EndScreen, AnyOtherCharacterNumberLeavesTheFiguresAndAwardsNothing) {
  // 0 stands for no character, so although 1200 points reach the goal, the total is all that is
  // written.
  finishGame(0, k1200);
  EXPECT_EQ(lookOf("chara_4normal_mc"), "chara01");  // as created
  EXPECT_EQ(storeLog->joined(), "write totalScore=1200 flush");
  // Called directly, because no notice came up to press OK on.
  endScreen().okClick();  // falls back to character 1
  EXPECT_EQ(lookOf("chara_4normal_mc"), "chara01_xmas");
  EXPECT_EQ(stored("chara01_clear"), 1.0);
}

}  // namespace
}  // namespace pq::test
