// The progress page draws a player's figures with the display list: a bar per day as tall as its
// share of the best day, a bar per kind as long as its share of right answers, the missed
// questions with their pictures, and the hats.
#include <gtest/gtest.h>

#include "corner/Corner.h"
#include "engine/Bitmap.h"
#include "engine/Layout.h"
#include "shell/Players.h"
#include "support/GameFixture.h"

namespace pq::test {
namespace {

constexpr std::int64_t kDay = 86'400'000;
const std::string kDays = "corner_mc.progress_mc.days_mc.";

class ProgressPageTest : public GameFixture {
 protected:
  /// How much of a bar shows: its layout height less how far it was moved down behind its edge.
  double shownHeight(const std::string& path) {
    auto e = el(path);
    const ElementSpec* spec = game->stage().layout().find(path);
    if (!e || !spec || !e->visible) return 0;
    EXPECT_TRUE(e->mask.lock()) << path << " is not cut at its chart's edge";
    return spec->h - (e->y - spec->y);
  }
  void openProgress() {
    passGate();
    tap("corner_mc.home_mc.player1_btn");
    tap("corner_mc.player_mc.progress_btn");
    ASSERT_EQ(game->parts().corner->page(), Corner::Page::Progress);
  }
};

TEST_F(ProgressPageTest, DaysKindsMissedAndHatsAreDrawn) {
  launchToStart();
  const std::int64_t start = platform().wallTimeMs();
  const int first = playGame({true, true, true, true, true, true, true, true, true, true});  // a hat
  platform().setWallClock(start + 2 * kDay, 0);
  const int second = playGame({true, false, false, false, true, true, true, true, true, true});
  openProgress();
  EXPECT_TRUE(shown(kDays + "summary_text"));
  EXPECT_EQ(textOf(kDays + "summary_text").substr(0, 8), "2 games,");
  EXPECT_EQ(textOf(kDays + "hats_text"), "1 of 4 hats");
  EXPECT_EQ(lookOf(kDays + "hat1_mc"), "chara01_xmas");
  EXPECT_EQ(lookOf(kDays + "hat2_mc"), "chara02");
  EXPECT_LT(el(kDays + "hat2_mc")->alpha, 1);
  // Today (the last bar) and two days before: one game each, both as tall as the chart.
  const double gamesFull = game->stage().layout().find(kDays + "games30_mc")->h;
  EXPECT_EQ(shownHeight(kDays + "games30_mc"), gamesFull);
  EXPECT_EQ(shownHeight(kDays + "games28_mc"), gamesFull);
  EXPECT_FALSE(shown(kDays + "games29_mc"));
  const double pointsFull = game->stage().layout().find(kDays + "points30_mc")->h;
  ASSERT_GT(first, second);
  EXPECT_EQ(shownHeight(kDays + "points28_mc"), pointsFull);
  EXPECT_NEAR(shownHeight(kDays + "points30_mc"), pointsFull * second / first, 0.5);
  EXPECT_EQ(textOf(kDays + "pointsMax_text"), "best day: " + std::to_string(first));

  tap("corner_mc.progress_mc.tabKinds_btn");
  EXPECT_FALSE(shown(kDays + "summary_text"));
  EXPECT_TRUE(shown("corner_mc.progress_mc.kinds_mc"));
  const ProgressFigures& f = game->parts().corner->figures();
  ASSERT_FALSE(f.kinds.empty());
  const std::string row = "corner_mc.progress_mc.kinds_mc.kind1_mc.";
  EXPECT_EQ(textOf(row + "label_text"), f.kinds[0].kind);
  EXPECT_EQ(textOf(row + "count_text"), std::to_string(f.kinds[0].right) + "/" + std::to_string(f.kinds[0].asked));
  auto bar = el(row + "bar_mc");
  const ElementSpec* barSpec = game->stage().layout().find(row + "bar_mc");
  ASSERT_TRUE(bar && barSpec);
  EXPECT_NEAR(barSpec->w - (barSpec->x - bar->x), barSpec->w * f.kinds[0].right / f.kinds[0].asked, 1.0);
  EXPECT_EQ(shown("corner_mc.progress_mc.kinds_mc.kind" + std::to_string(f.kinds.size() + 1) + "_mc"), false);

  tap("corner_mc.progress_mc.tabMissed_btn");
  ASSERT_EQ(f.missed.size(), 3u);
  const std::string miss = "corner_mc.progress_mc.missed_mc.miss1_mc.";
  EXPECT_EQ(textOf(miss + "answer_text"), f.missed[0].right);
  EXPECT_EQ(textOf(miss + "count_text"),
            "missed " + std::to_string(f.missed[0].missed) + " of " + std::to_string(f.missed[0].asked));
  EXPECT_FALSE(shown("corner_mc.progress_mc.missed_mc.miss4_mc"));
  wait(200);  // the pictures load
  auto holder = std::dynamic_pointer_cast<Container>(el(miss + "pic_mc"));
  ASSERT_TRUE(holder);
  ASSERT_EQ(holder->numChildren(), 1);
  auto picture = std::static_pointer_cast<Bitmap>(holder->children()[0]);
  EXPECT_EQ(picture->source, "examBase/" + f.missed[0].bank + "/" + f.missed[0].picture);
  EXPECT_EQ(picture->width, 64);
  EXPECT_EQ(picture->height, 46);
}

TEST_F(ProgressPageTest, APlayerWithNoAnswersSeesEmptyChartsAndSaysSo) {
  launchToStart();
  openProgress();
  for (int d = 1; d <= 30; ++d) {
    EXPECT_FALSE(shown(kDays + "games" + std::to_string(d) + "_mc")) << d;
    EXPECT_FALSE(shown(kDays + "points" + std::to_string(d) + "_mc")) << d;
  }
  EXPECT_EQ(textOf(kDays + "gamesMax_text"), "none yet");
  tap("corner_mc.progress_mc.tabKinds_btn");
  EXPECT_TRUE(shown("corner_mc.progress_mc.kinds_mc.kindsNone_text"));
  tap("corner_mc.progress_mc.tabMissed_btn");
  EXPECT_TRUE(shown("corner_mc.progress_mc.missed_mc.missedNone_text"));
}

}  // namespace
}  // namespace pq::test
