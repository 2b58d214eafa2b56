// The "award" screen: the stored total, the hat bars and the award list's scroller.
#include "engine/Container.h"
#include "progress/LtouchScroll.h"
#include "support/GameFixture.h"

namespace pq::test {
namespace {

class AwardScreen : public GameFixture {
 protected:
  // The ASSERT leaves this helper alone, not the test that called it, which runs on after a
  // failure here.
  void openAward() {
    launchToStart();
    tap("award_btn");
    ASSERT_EQ(tc().screen(), "award");
  }
  // 34 ms is a little more than a thirtieth of a second (33.3 ms), so the tests count one such
  // wait as one refresh.
  void frame() { wait(34); }
  // Needs the award screen to be open: the element is dereferenced as found and taken to be a
  // Figure.
  Figure& bar(int n) { return static_cast<Figure&>(*el("award_mc.Masked.award_bar_chara0" + std::to_string(n) + "Hat_mc")); }
};

TEST_F(AwardScreen, ShowsTheStoredTotalOrZero) {
  for (auto [total, text] : {std::pair{std::optional<double>(), "0"}, std::pair{std::optional<double>(0), "0"},
                             std::pair{std::optional<double>(1200), "1200"}}) {
    // Each round starts from an emptied store, so the first one has no total at all, which must
    // read the same as a stored 0.
    initialStore.clear();
    if (total) initialStore["totalScore"] = *total;
    openAward();
    EXPECT_EQ(textOf("award_totalScore_text"), text);
    EXPECT_FALSE(tc().atStart);
  }
}

TEST_F(AwardScreen, EveryBarShowsTheGoalAndOnlyEarnedBarsTheirEarnedState) {
  // Friend 4 has a flag of 2, which must not count: a hat is earned by the value 1 alone, so just
  // bar 2 may stand on step 2.
  initialStore = {{"chara02_clear", 1}, {"chara04_clear", 2}};
  openAward();
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(textOf("award_mc.Masked.award_bar_chara0" + std::to_string(n) + "Hat_mc.hatScore_text"), "1200\u2191") << n;
    EXPECT_EQ(bar(n).currentStep(), n == 2 ? 2 : 1) << n;
  }
  // The bars must hold their step while refreshes go by, unlike the list itself, which moves on to
  // its second step.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(bar(2).currentStep(), 2);
  EXPECT_EQ(bar(1).currentStep(), 1);
}

TEST_F(AwardScreen, TheListMovesOnByItselfToItsSecondStateAndBuildsItsScroller) {
  openAward();
  auto& list = static_cast<Figure&>(*el("award_mc"));
  EXPECT_EQ(list.currentStep(), 1);
  // The scroller belongs to the list's second step, so tests that use it let a few frames pass
  // after opening the screen.
  EXPECT_FALSE(awardScreen().awardScroll);
  frame();
  EXPECT_EQ(list.currentStep(), 2);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(list.currentStep(), 2);  // stays
  ASSERT_TRUE(awardScreen().awardScroll);
  LtouchScroll& s = *awardScreen().awardScroll;
  // The names cross over: bnt_right is the scroller's left button, which leads back to the
  // beginning, and bnt_left its right one, which moves the list on.
  EXPECT_EQ(s.v_targetMC.lock(), el("award_mc.Masked"));
  EXPECT_EQ(s.v_Lbnt.lock(), el("award_mc.bnt_right"));
  EXPECT_EQ(s.v_Rbnt.lock(), el("award_mc.bnt_left"));
  EXPECT_EQ(s.tween, 0.3);
  // A step set for this list; a newly built LtouchScroll has 300.
  EXPECT_EQ(s.moveSetp, 100);
  EXPECT_TRUE(s.automask);
  EXPECT_EQ(el("award_mc.Masked")->mask.lock(), el("award_mc.Mask"));
  // At the start limit: the "back to the beginning" button is hidden, the other one shows.
  EXPECT_FALSE(el("award_mc.bnt_right")->enabled);
  EXPECT_EQ(el("award_mc.bnt_right")->alpha, 0);
  EXPECT_TRUE(el("award_mc.bnt_left")->enabled);
}

TEST_F(AwardScreen, TheDownButtonMovesTheListOnAndTheUpButtonBack) {
  openAward();
  for (int i = 0; i < 3; ++i) frame();
  auto masked = el("award_mc.Masked");
  tap("award_mc.bnt_left");
  EXPECT_EQ(awardScreen().awardScroll->distance, -100);
  // Each refresh closes 30% of the gap, so after 60 of them 100 x 0.7^60 is left, far below the
  // 0.01 allowed.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(masked->y, -100, 0.01);
  EXPECT_TRUE(el("award_mc.bnt_right")->enabled);  // between the limits: both shown
  tap("award_mc.bnt_right");
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(masked->y, 0, 0.01);
}

TEST_F(AwardScreen, AFriendWearsItsHatOnlyOnceEarnedAndTheOthersShowTheGoal) {
  initialStore = {{"chara02_clear", 1}, {"chara04_clear", 2}};
  openAward();
  for (int n = 1; n <= 4; ++n) {
    std::string king = "award_mc.Masked.award_bar_chara0" + std::to_string(n) + "Hat_mc.king0" + std::to_string(n) + "_mc";
    EXPECT_EQ(shown(king + ".hat_mc"), n == 2) << n;
    EXPECT_EQ(shown(king + ".hatGoal_mc"), n != 2) << n;
  }
}

TEST_F(AwardScreen, TheThumbShowsWhereTheListIs) {
  openAward();
  for (int i = 0; i < 3; ++i) frame();
  auto thumb = el("award_mc.scrollThumb_mc");
  auto track = el("award_mc.track");
  ASSERT_TRUE(thumb && track);
  EXPECT_TRUE(thumb->visible);
  EXPECT_DOUBLE_EQ(thumb->y, track->y) << "at the list's beginning";
  EXPECT_LT(thumb->height, track->height);
  tap("award_mc.bnt_left");  // on toward the end by 100 of 190
  for (int i = 0; i < 40; ++i) frame();
  double middle = thumb->y;
  EXPECT_GT(middle, track->y);
  EXPECT_LT(middle, track->y + track->height - thumb->height);
  // With the first press these ask for 400 in all, but the list can move 190, so the end limit has
  // to hold the thumb at the bottom of its track.
  for (int press = 0; press < 3; ++press) tap("award_mc.bnt_left");
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_NEAR(thumb->y, track->y + track->height - thumb->height, 0.5) << "at its end";
  tap("award_mc.bnt_right");
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_LT(thumb->y, track->y + track->height - thumb->height - 1);
}

TEST_F(AwardScreen, CloseReturnsToStartAndDropsTheScroller) {
  openAward();
  // One frame brings the list to its second step and so builds the scroller; without it there
  // would be nothing to drop.
  frame();
  tap("close_btn");
  EXPECT_EQ(tc().screen(), "start");
  EXPECT_FALSE(awardScreen().awardScroll);
}

TEST_F(AwardScreen, AHundredVisitsLeaveOneLiveScrollerAndThumb) {
  openAward();
  for (int i = 0; i < 3; ++i) frame();
  // The counts of refresh listeners on both screens are the yardstick for the loop: a visit that
  // left its two behind would show at once as a larger number.
  const std::size_t onAward = platform().clock().refresh().size();
  tap("close_btn");
  const std::size_t onStart = platform().clock().refresh().size();
  EXPECT_EQ(onStart + 2, onAward);  // the scroller's update and its thumb's
  for (int visit = 0; visit < 100; ++visit) {
    tap("award_btn");
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(platform().clock().refresh().size(), onAward) << visit;
    ASSERT_TRUE(awardScreen().awardScroll && awardScreen().awardScroll->live());
    tap("close_btn");
    ASSERT_EQ(platform().clock().refresh().size(), onStart) << visit;
  }
}

TEST_F(AwardScreen, ATotalFromAFinishedGameShowsOnTheNextVisit) {
  launchToStart();
  tc().charactor = 1;
  tc().score = 1200;
  // Entering "end" adds the 1200 to the stored total and, as that score reaches the goal, stores
  // the hat flag of character 1. The next visit reads both.
  tc().enter("end");
  tc().enter("start");
  tap("award_btn");
  EXPECT_EQ(textOf("award_totalScore_text"), "1200");
  EXPECT_EQ(bar(1).currentStep(), 2);
}

}  // namespace
}  // namespace pq::test
