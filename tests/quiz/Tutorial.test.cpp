// The first-game tutorial: step-1 panel, OK, the highlight, and what a wrong choice does.
#include <algorithm>
#include <cmath>
#include <set>

#include "support/GameFixture.h"

namespace pq::test {
namespace {

class TutorialTest : public GameFixture {
 protected:
  bool anyOptionShown() {
    for (int n = 1; n <= 4; ++n)
      for (const char* part : {"_btn", "_btn2", "_text"})
        if (shown("ans" + std::to_string(n) + part)) return true;
    return false;
  }
  void pressOk() {
    wait(100);
    tap("gameStep1_mc.OK_btn");
  }
};

TEST_F(TutorialTest, AFreshStoreShowsStepOneAndNoOptionsOrCountdownUntilOk) {
  launchToStart();
  beginGame();
  EXPECT_TRUE(tc().firstGame);
  EXPECT_TRUE(shown("gameStep1_mc"));
  EXPECT_FALSE(shown("gameStep2_mc"));
  EXPECT_FALSE(anyOptionShown());
  EXPECT_FALSE(shown("ans_btn"));
  EXPECT_TRUE(tc().countOn);
  // OK does nothing during the panel's first step: it is wired when the panel reaches step 2.
  tap("gameStep1_mc.OK_btn");
  EXPECT_TRUE(shown("gameStep1_mc"));
  wait(5000);
  EXPECT_EQ(textOf("time_text"), "15");
  EXPECT_FALSE(tc().q_timer.running());
  EXPECT_FALSE(anyOptionShown());

  tap("gameStep1_mc.OK_btn");
  EXPECT_FALSE(shown("gameStep1_mc"));
  EXPECT_TRUE(shown("gameStep2_mc"));
  int right = correctOption();
  ASSERT_NE(right, 0);
  auto button = el("ans" + std::to_string(right) + "_btn");
  EXPECT_FALSE(button->visible);
  EXPECT_TRUE(shown("ans" + std::to_string(right) + "_btn2"));
  EXPECT_TRUE(shown("ans" + std::to_string(right) + "_text"));
  for (const char* mark : {"ans_btn", "ans_mc"}) {
    EXPECT_TRUE(shown(mark));
    EXPECT_EQ(std::pair(el(mark)->x, el(mark)->y), std::pair(button->x, button->y));
  }
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(shown("ans" + std::to_string(n) + "_btn"), n != right) << n;
  EXPECT_FALSE(shown("unclickable_mc"));
  EXPECT_EQ(tc().q_timer.listeners().size(), 1u);
}

// Step 2 points at the highlighted option, wherever the right answer is, and neither step covers
// the picture the child is asked to look at, nor the friend (the OK stands in the picture's other
// lower corner, which the pictures keep clear).
TEST_F(TutorialTest, StepTwoPointsAtTheHighlightAndNeitherStepCoversThePicture) {
  struct Box {
    double x, y, w, h;
  };
  auto box = [this](const std::string& path) {
    auto e = el(path);
    return Box{e->stageX(), e->stageY(), e->width, e->height};
  };
  auto overlaps = [](Box a, Box b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; };
  const Box picture{0, 32, 320, 232};
  std::set<int> rows;
  Motion pulse;
  for (seed = 1; seed <= 40 && rows.size() < 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    launchToStart();
    beginGame();
    Box step1 = box("gameStep1_mc"), ok = box("gameStep1_mc.OK_btn"), friendBox = box("chara_1_mc");
    EXPECT_FALSE(overlaps(step1, picture));
    EXPECT_FALSE(overlaps(ok, friendBox)) << "the OK hides the friend";
    EXPECT_TRUE(overlaps(ok, picture) && ok.x + ok.w <= picture.x + picture.w / 4 && ok.y >= picture.y + picture.h / 2)
        << "the OK stands in the picture's lower left corner, just above the board";
    EXPECT_GE(ok.w * ok.h, 46.0 * 56.0) << "a big OK";
    pressOk();
    int right = correctOption();
    ASSERT_NE(right, 0);
    rows.insert(right);
    Box tag = box("gameStep2_mc"), glow = box("ans_mc");
    EXPECT_FALSE(overlaps(tag, picture));
    EXPECT_TRUE(tag.y >= glow.y && tag.y + tag.h <= glow.y + glow.h) << "the tag stands on the highlighted row";
    EXPECT_TRUE(tag.x > glow.x + glow.w / 2 && tag.x + tag.w <= glow.x + glow.w) << "at its right end";
    // Every option keeps its speaker, and none lies under the tag.
    for (int n = 1; n <= 4; ++n) {
      const std::string speaker = "ans" + std::to_string(n) + "_say_btn";
      EXPECT_TRUE(shown(speaker)) << speaker;
      EXPECT_FALSE(overlaps(tag, box(speaker))) << speaker;
    }
    pulse = el("ans_mc")->motion;
    // A finger on the tag answers: the press goes through it to the highlight.
    tap("gameStep2_mc");
    EXPECT_EQ(tc().screen(), "success");
    EXPECT_EQ(tc().addScoreList[0], 250);
  }
  EXPECT_EQ(rows.size(), 4u) << "the right answer was on every row at least once";

  // The highlight visibly pulses: within each second it fades by more than half and comes back,
  // and two frames a quarter of a second apart look different at most moments.
  const Motion& glow = pulse;
  ASSERT_EQ(glow.kind, MotionKind::Pulse);
  double faintest = 1, brightest = 0;
  int differ = 0, moments = 0;
  for (double t = 0; t < 1000; t += 10, ++moments) {
    double a = motionAt(glow, t, 48).alpha;
    faintest = std::min(faintest, a);
    brightest = std::max(brightest, a);
    if (std::abs(a - motionAt(glow, t + 250, 48).alpha) > 0.1) ++differ;
  }
  EXPECT_LT(faintest, 0.5);
  EXPECT_EQ(brightest, 1);
  EXPECT_GT(differ, moments * 3 / 4);
}

TEST_F(TutorialTest, TheHighlightAnswersCorrectlyAndEndsTheTutorial) {
  launchToStart();
  beginGame();
  pressOk();
  auto holder = tc().holder;
  tap("ans_btn");
  EXPECT_EQ(tc().screen(), "success");
  EXPECT_FALSE(holder->onDisplay());
  EXPECT_FALSE(tc().cloud);
  EXPECT_FALSE(tc().countOn);
  EXPECT_FALSE(tc().firstGame);
  EXPECT_EQ(tc().addScoreList[0], 250);
  EXPECT_EQ(tc().score, 250);
  EXPECT_EQ(textOf("time2_text"), "15");
  EXPECT_EQ(stored("played"), 1);
  EXPECT_EQ(stored("highscore"), 250);
  wait(1000);
  EXPECT_EQ(tc().q_timer.listeners().size(), 0u);

  // The next question of the same game has no panel and counts down at once.
  tap("next_btn");
  EXPECT_FALSE(shown("gameStep1_mc"));
  EXPECT_FALSE(shown("gameStep2_mc"));
  EXPECT_FALSE(shown("ans_btn"));
  EXPECT_TRUE(shown("ans1_btn"));
  EXPECT_EQ(tc().q_timer.listeners().size(), 1u);
}

TEST_F(TutorialTest, AWrongChoiceRepeatsTheTutorialOnTheNextQuestion) {
  launchToStart();
  beginGame();
  pressOk();
  answer(false);
  EXPECT_EQ(tc().screen(), "failure");
  EXPECT_EQ(tc().addScoreList[0], 0);
  EXPECT_TRUE(tc().firstGame);
  EXPECT_FALSE(stored("played"));
  tap("next_btn");
  EXPECT_TRUE(shown("gameStep1_mc"));
  EXPECT_FALSE(shown("gameStep2_mc"));
  EXPECT_FALSE(anyOptionShown());
  EXPECT_EQ(textOf("questionNo_text"), "2 / 10");
}

TEST_F(TutorialTest, AStoreHoldingPlayedHasNoTutorial) {
  initialStore = {{"played", 1}};
  launchToStart();
  beginGame();
  EXPECT_FALSE(tc().firstGame);
  EXPECT_FALSE(shown("gameStep1_mc"));
  EXPECT_TRUE(shown("ans1_btn"));
  EXPECT_FALSE(shown("ans_btn"));
}

TEST_F(TutorialTest, StepOnePanelLoopsFromStep121BackToStep2) {
  launchToStart();
  beginGame();
  Figure* panel = tc().figure("gameStep1_mc");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->currentStep(), 1);
  std::vector<int> steps;
  for (int frame = 0; frame < 300; ++frame) {
    wait(1000 / 30 + 1);
    steps.push_back(panel->currentStep());
  }
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 1), 0);
  EXPECT_GE(std::count(steps.begin(), steps.end(), 2), 2);
  EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), 120);  // step 121 goes straight on to 2
  EXPECT_TRUE(panel->playing());
  tap("gameStep1_mc.OK_btn");
  EXPECT_TRUE(shown("gameStep2_mc"));
}

}  // namespace
}  // namespace pq::test
