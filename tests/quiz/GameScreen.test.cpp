// Drawing a question, its picture and its options on the "game" screen.
#include <map>
#include <numeric>
#include <set>
#include <string>

#include "engine/Bitmap.h"
#include "quiz/ExcludedIndices.h"
#include "support/GameFixture.h"
#include "support/QuizSupport.h"
#include "support/TempDir.h"

namespace pq::test {
namespace {

// The suite drives a launched game through the fixture's start, answer and wait steps, then reads
// back the game's fields and the stage's elements. Tests that store "played" skip the tutorial, so
// the options and the countdown start with the question itself.
class GameScreenTest : public GameFixture {
 protected:
  TempDir scratch;  // a data root of the test's own, when it needs one
};

/// A bank of one record, for records the built-in banks do not have.
struct OneRecordBank : QuestionBank {
  // The span refers to the caller's array without copying it. The two records below have static
  // storage, so they outlast a bank built on them.
  explicit OneRecordBank(const std::string_view* record) : QuestionBank("Tavimo", std::span(record, 1)) {}
};
// Covers both ways an option can be absent: the second is an empty string and the fourth is not in
// the array at all.
constexpr std::string_view kShortRecord[1] = {R"({"answer":"Cat","pic":"x.jpg","options":["Cat","","Dog"]})"};
// Stops right after the first key, so parsing it as JSON fails.
constexpr std::string_view kBrokenRecord[1] = {"{\"answer\":"};

/// The records each category never draws, written out as the game's rules give them.
const std::map<std::string, std::set<int>> kNeverDrawn = {
    {"food", {1, 20, 40, 59, 69, 79, 92, 100, 102, 106, 114, 139, 141, 144, 167, 173, 189, 226, 252, 271, 294}},
    {"Tavimo", {146, 199}},
    {"life", {0, 27, 45, 50, 55, 57, 63, 101, 105, 155, 177, 205, 210}},
};

// ---- The draw --------------------------------------------------------------------------------

TEST_F(GameScreenTest, TenDifferentDrawableRecordsPerGameInEveryCategory) {
  dataRoot = makeDataRoot(scratch.path(), false);  // thousands of draws; reading their pictures adds nothing
  launchToStart();
  for (const char* category : {"Tavimo", "food", "life"}) {
    SCOPED_TRACE(category);
    const std::set<int>& never = kNeverDrawn.at(category);
    tc().gameInit(category);
    const int total = tc().qa->getTotalNum();
    std::set<int> everDrawn;
    for (int game = 0; game < 200; ++game) {
      // Each game is compared with a fresh drawn set, so clean() has to leave selectedQu empty.
      // Records left from the game before would break the equality below and use up the bank over
      // 200 games.
      tc().clean();
      std::set<int> drawn;
      for (int q = 0; q < 10; ++q) {
        gameScreen().getJSON();
        // No answer is given in this loop, so the picture container of each draw is taken off the
        // stage by hand. Otherwise 2000 of them would pile up for each category.
        tc().holder->parent()->removeChild(*tc().holder);
        int i = tc().getQu;
        ASSERT_GE(i, 0);
        ASSERT_LT(i, total);
        ASSERT_FALSE(never.count(i)) << "drew excluded record " << i;
        ASSERT_TRUE(drawn.insert(i).second) << "drew record " << i << " twice in one game";
        everDrawn.insert(i);
      }
      ASSERT_EQ(tc().selectedQu, drawn);
    }
    // Both ends of the range come up, so the draw is neither short of the last record nor past it.
    int first = 0, last = total - 1;
    while (never.count(first)) ++first;
    while (never.count(last)) --last;
    // The two loops above step over excluded ends. In "life" record 0 is never drawn, so first
    // becomes 1 and last is 495; in "food" the ends are 0 and 296.
    EXPECT_TRUE(everDrawn.count(first)) << first;
    EXPECT_TRUE(everDrawn.count(last)) << last;
  }
}

TEST_F(GameScreenTest, ExcludedIndicesOfEachCategory) {
  for (const auto& [category, never] : kNeverDrawn) {
    auto list = excludedIndices(category);
    EXPECT_EQ(std::set<int>(list.begin(), list.end()), never) << category;
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << category;  // looked up by binary search
    // Runs from one below the first index to beyond 495, the last record of the largest bank, so
    // indices outside a bank are checked as not excluded too.
    for (int i = -1; i <= 500; ++i) EXPECT_EQ(isExcluded(category, i), never.count(i) == 1) << category << " " << i;
  }
  // An unknown category has an empty list and excludes nothing; it is not an error.
  EXPECT_TRUE(excludedIndices("sports").empty());
  EXPECT_FALSE(isExcluded("sports", 1));
}

TEST_F(GameScreenTest, RandRangeIntCoversItsWholeRangeAndNoMore) {
  launch();
  std::set<int> seen;
  // Both bounds are inclusive, so -3 to 3 means seven values. With 2000 draws a missing value is
  // practically impossible by chance, and comparing whole sets also catches a value outside the
  // range.
  for (int i = 0; i < 2000; ++i) seen.insert(gameScreen().randRangeInt(-3, 3));
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
  EXPECT_EQ(gameScreen().randRangeInt(5, 5), 5);
}

TEST_F(GameScreenTest, TheDrawAsksForThePictureOfItsRecordInTheCategoryFolder) {
  launchToStart();
  onlyDrawable(tc(), 5);
  beginGame();
  EXPECT_EQ(tc().getQu, 5);
  ASSERT_FALSE(platform().loadsStarted.empty());
  EXPECT_EQ(platform().loadsStarted.back(), "examBase/Tavimo/" + recordAt(tc(), 5)["pic"].get<std::string>());
  EXPECT_TRUE(tc().cloud);
  // The store is fresh here, so the tutorial still holds the options back. countOn is nevertheless
  // set by the draw already; the countdown itself waits for OK.
  EXPECT_TRUE(tc().countOn);
  EXPECT_FALSE(shown("loading_mc"));
}

TEST_F(GameScreenTest, ABankWithNothingLeftToDrawShowsNoRecordInsteadOfDrawingForEver) {
  initialStore = {{"played", 1}};
  launchToStart();
  // The bank is swapped before beginGame because the first draw happens on entering the game
  // screen. Question 1 uses up record 0, so question 2 finds nothing: the number moves on to "2 /
  // 10" and the option buttons stay hidden.
  tc().qa = std::make_unique<OneRecordBank>(kShortRecord);
  beginGame();
  EXPECT_EQ(tc().getQu, 0);
  EXPECT_TRUE(shown("ans1_btn"));
  answer(true);
  tap("next_btn");
  EXPECT_EQ(tc().screen(), "game");
  EXPECT_EQ(textOf("questionNo_text"), "2 / 10");
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(shown("ans" + std::to_string(n) + "_btn"));
}

// ---- Options -----------------------------------------------------------------------------------

TEST_F(GameScreenTest, OptionFontIsSmallAboveTwentyUtf16Units) {
  initialStore = {{"played", 1}};
  launchToStart();
  tc().gameInit("food");
  onlyDrawable(tc(), 85);  // options of 22, 22, 21 and 20 units
  beginGame();
  auto rec = recordAt(tc(), 85);
  for (int n = 1; n <= 4; ++n) {
    auto* t = tc().text("ans" + std::to_string(n) + "_text");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, rec["options"][n - 1].get<std::string>());
    // Twenty units is the last length that keeps size 14. The first three options, of 22, 22 and
    // 21 units, drop to 12, and the fourth, of exactly 20, does not.
    EXPECT_EQ(t->fontSize, n == 4 ? 14 : 12) << "option " << n << " of " << t->length() << " units";
    EXPECT_TRUE(shown("ans" + std::to_string(n) + "_btn"));
    EXPECT_TRUE(shown("ans" + std::to_string(n) + "_btn2"));
  }
  EXPECT_FALSE(shown("unclickable_mc"));
}

TEST_F(GameScreenTest, ASixtyEightCharacterFoodOptionIsShownWholeInTheSmallFont) {
  // Record 271 is excluded from the draw, so it is shown directly.
  initialStore = {{"played", 1}};
  launchToStart();
  tc().gameInit("food");
  beginGame();
  // showAnsOption takes the record from getQu, so setting the index is enough to show a record
  // that the draw would never give.
  tc().getQu = 271;
  gameScreen().showAnsOption();
  std::string longest = recordAt(tc(), 271)["options"][0].get<std::string>();
  auto* t = tc().text("ans1_text");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->length(), 68);
  EXPECT_EQ(t->text, longest);
  EXPECT_EQ(t->fontSize, 12);
}

TEST_F(GameScreenTest, AnAnswerInTwoOptionsGetsTheHighlightOnTheLaterOneAndBothButtonsHidden) {
  launchToStart();
  tc().gameInit("life");
  onlyDrawable(tc(), 233);
  // The store has no "played", so this game opens with the tutorial, whose highlight is what the
  // test is about. The options appear only after OK is tapped.
  beginGame();
  wait(100);
  tap("gameStep1_mc.OK_btn");
  auto rec = recordAt(tc(), 233);
  std::vector<int> holding;
  for (int n = 1; n <= 4; ++n)
    if (rec["options"][n - 1] == rec["answer"]) holding.push_back(n);
  ASSERT_EQ(holding.size(), 2u);
  for (int n : holding) {
    EXPECT_FALSE(shown("ans" + std::to_string(n) + "_btn"));
    EXPECT_TRUE(shown("ans" + std::to_string(n) + "_btn2"));
    EXPECT_TRUE(shown("ans" + std::to_string(n) + "_text"));
  }
  // holding is filled in ascending order, so its last entry is the later option. There is a single
  // highlight, ans_btn with ans_mc, and it must sit exactly on that option's own button, which is
  // hidden but still has its position.
  auto later = el("ans" + std::to_string(holding.back()) + "_btn");
  for (const char* mark : {"ans_btn", "ans_mc"}) {
    EXPECT_TRUE(shown(mark));
    EXPECT_EQ(el(mark)->x, later->x);
    EXPECT_EQ(el(mark)->y, later->y);
  }
}

TEST_F(GameScreenTest, ARecordWithMissingOrEmptyOptionsLeavesThoseGroupsHidden) {
  initialStore = {{"played", 1}};
  launchToStart();
  beginGame();
  // The game just begun has already shown its four options. Hiding them first means that a button
  // seen below was shown by this call of showAnsOption and is not a leftover.
  for (int n = 1; n <= 4; ++n) gameScreen().hideAnsBtn(n);
  tc().qa = std::make_unique<OneRecordBank>(kShortRecord);
  tc().getQu = 0;
  gameScreen().showAnsOption();
  EXPECT_TRUE(shown("ans1_btn"));
  EXPECT_FALSE(shown("ans2_btn"));
  EXPECT_TRUE(shown("ans3_btn"));
  EXPECT_FALSE(shown("ans4_btn"));
  // A text that is not JSON at all shows nothing and does not throw.
  for (int n = 1; n <= 4; ++n) gameScreen().hideAnsBtn(n);
  tc().qa = std::make_unique<OneRecordBank>(kBrokenRecord);
  gameScreen().showAnsOption();
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(shown("ans" + std::to_string(n) + "_btn"));
}

// ---- Scores shown on entry ---------------------------------------------------------------------

TEST_F(GameScreenTest, BestScoreShownOnEntry) {
  struct Row {
    std::map<std::string, double> store;
    std::string shown;
  };
  // None of these stores holds "played", so each row opens in the tutorial and the time stays at
  // 15. A missing best score and a stored 0 must look the same.
  for (const Row& r : {Row{{}, "0"}, Row{{{"highscore", 0}}, "0"}, Row{{{"highscore", 780}}, "780"}}) {
    initialStore = r.store;
    launchToStart();
    beginGame();
    EXPECT_EQ(textOf("highscore_text"), r.shown);
    EXPECT_EQ(textOf("score1_text"), "0");
    EXPECT_EQ(textOf("time_text"), "15");
  }
}

// ---- The picture -------------------------------------------------------------------------------

TEST_F(GameScreenTest, ALoadedPictureFillsItsBandBelowTheCharacterAndIsRevealed) {
  initialStore = {{"played", 1}};
  launchToStart();
  beginGame();
  Container& root = game->stage().root();
  auto holder = tc().holder;
  EXPECT_EQ(root.childIndex(*holder), 18);
  EXPECT_EQ(holder->numChildren(), 0);
  wait(platform().loadDelayMs);
  ASSERT_EQ(holder->numChildren(), 1);
  auto& pic = *holder->children()[0];
  EXPECT_EQ(pic.kind(), ElementKind::Bitmap);
  // The band is the full 320 wide and runs from y 32 down to 264, whatever the size of the loaded
  // picture.
  EXPECT_EQ(std::tuple(pic.x, pic.y, pic.width, pic.height), std::tuple(0.0, 32.0, 320.0, 232.0));
  EXPECT_EQ(root.childIndex(*holder) + 1, root.childIndex(*el("chara_1_mc")));
  ASSERT_TRUE(holder->reveal);
  EXPECT_EQ(holder->reveal->durationMs, 2000);
  EXPECT_EQ(holder->reveal->startPoint, 2);
  // The wait ended exactly when the load did, so a start equal to the present time means that the
  // reveal runs from the picture's arrival, not from the draw.
  EXPECT_EQ(holder->reveal->startMs, platform().clock().now());
}

TEST_F(GameScreenTest, AnUnreadablePictureLeavesTheAreaEmptyAndTheQuestionGoesOn) {
  initialStore = {{"played", 1}};
  dataRoot = makeDataRoot(scratch.path(), false);
  launchToStart();
  beginGame();
  wait(1000);
  EXPECT_EQ(tc().holder->numChildren(), 0);
  EXPECT_FALSE(tc().holder->reveal);
  EXPECT_EQ(textOf("time_text"), "14");
  answer(true);
  EXPECT_EQ(tc().screen(), "success");
  // The missing picture costs nothing: after 1000 ms the display shows 14, which gives 100 + 14 *
  // 10 = 240 points.
  EXPECT_EQ(tc().addScoreList[0], 240);
}

TEST_F(GameScreenTest, APictureThatArrivesAfterTheAnswerIsNotShown) {
  initialStore = {{"played", 1}};
  launchToStart();
  beginGame();
  // Kept separately because the next question puts another container in tc().holder, while the
  // checks after the answer are about this one.
  auto holder = tc().holder;
  answer(false);
  EXPECT_FALSE(holder->onDisplay());
  EXPECT_FALSE(tc().cloud);
  wait(platform().loadDelayMs);
  EXPECT_EQ(holder->numChildren(), 0);
  EXPECT_FALSE(holder->reveal);
  // Nor does it land in the next question's container.
  tap("next_btn");
  // The first question's load has already finished by now, so a child here could only be its late
  // picture. The question's own picture arrives one load delay later.
  EXPECT_EQ(tc().holder->numChildren(), 0);
  wait(platform().loadDelayMs);
  EXPECT_EQ(tc().holder->numChildren(), 1);
}

TEST_F(GameScreenTest, OptionsAndCountdownDoNotWaitForThePicture) {
  initialStore = {{"played", 1}};
  launchToStart();
  beginGame();
  // There is no wait after beginGame, so the picture is still loading while the options are up and
  // the countdown is already listening to the timer.
  EXPECT_EQ(tc().holder->numChildren(), 0);
  EXPECT_TRUE(shown("ans1_btn"));
  EXPECT_EQ(tc().q_timer.listeners().size(), 1u);
}

}  // namespace
}  // namespace pq::test
