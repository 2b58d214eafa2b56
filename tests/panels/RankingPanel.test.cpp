// The ranking panel: four stored scores read once when the panel is created, and its close
// control with the controller's backdrop rule.
#include "panels/RankingPanel.h"
#include "support/GameFixture.h"

namespace pq::test {
namespace {

const char* const kFields[] = {"ranking_mc.tennisScore_txt", "ranking_mc.NBAScore_txt", "ranking_mc.PGAScore_txt",
                               "ranking_mc.MLBScore_txt"};

class RankingPanelTest : public GameFixture {
 protected:
  void openRanking() {
    tap("menu_btn");
    wait(600);
    tap("menu_mc.menu_ranking_btn");
    ASSERT_TRUE(shown("ranking_mc"));
  }
  std::string texts() {
    std::string s;
    for (const char* f : kFields) s += (s.empty() ? "" : " ") + textOf(f);
    return s;
  }
};

// Above the four fields, what the child has really done here, read from the store each time the
// panel is made: the best game, all games together and the hats earned.
TEST_F(RankingPanelTest, ShowsTheBestGameTheTotalAndTheHatsEarned) {
  struct Case {
    std::map<std::string, double> store;
    const char *best, *total, *hats;
  };
  const Case cases[] = {
      {{}, "0", "0", "0 of 4"},
      {{{"highscore", 990}, {"totalScore", 2480}, {"chara02_clear", 1}, {"chara03_clear", 2}}, "990", "2480", "1 of 4"},
      {{{"chara01_clear", 1}, {"chara02_clear", 1}, {"chara03_clear", 1}, {"chara04_clear", 1}}, "0", "0", "4 of 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hats);
    initialStore = c.store;
    launchToStart();
    openRanking();
    EXPECT_EQ(textOf("ranking_mc.rankingBest_txt"), c.best);
    EXPECT_EQ(textOf("ranking_mc.rankingTotal_txt"), c.total);
    EXPECT_EQ(textOf("ranking_mc.rankingHats_txt"), c.hats);
    EXPECT_EQ(texts(), "- - - -") << "the four fields keep their own rule";
  }
  // Read afresh each time the panel is shown, so a game just played counts at once.
  initialStore.clear();
  launchToStart();
  wait(100);  // the panel has been made and filled
  store().write("highscore", 480);
  store().write("tennisScore", 70);
  openRanking();
  EXPECT_EQ(textOf("ranking_mc.rankingBest_txt"), "480");
  EXPECT_EQ(texts(), "- - - -") << "the four fields are read once, when the panel is made";
}

TEST_F(RankingPanelTest, FieldsShowTheScoresThatPassThePresenceTest) {
  struct Case {
    std::map<std::string, double> store;
    const char* texts;
  };
  const Case cases[] = {
      {{}, "- - - -"},
      {{{"tennisScore", 0}, {"NBAScore", 0}, {"PGAScore", 0}, {"MLBScore", 0}}, "- - - -"},
      {{{"tennisScore", 1250}, {"NBAScore", 0}, {"PGAScore", 300}}, "1250 - 300 -"},
      {{{"tennisScore", 10}, {"NBAScore", 20}, {"PGAScore", 30}, {"MLBScore", 2.5}}, "10 20 30 2.5"},
      {{{"MLBScore", -40}, {"highscore", 900}}, "- - - -40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts);
    initialStore = c.store;
    launchToStart();
    openRanking();
    EXPECT_EQ(texts(), c.texts);
  }
}

TEST_F(RankingPanelTest, AScoreStoredAfterCreationShowsOnlyOnceThePanelIsCreatedAgain) {
  launchToStart();
  wait(100);  // created with the start screen: filled at its second step
  store().write("NBAScore", 700);
  store().flush();
  openRanking();
  EXPECT_EQ(textOf("ranking_mc.NBAScore_txt"), "-");
  tap("ranking_mc.close_btn");
  tap("menu_mc.menu_ranking_btn");
  EXPECT_EQ(textOf("ranking_mc.NBAScore_txt"), "-") << "showing again reads nothing";

  // Every play screen holds the panel, so moving between them keeps the same one.
  tap("ranking_mc.close_btn");
  tap("menu_mc.backPlay_btn");
  wait(1000);
  tap("play_btn");
  openRanking();
  EXPECT_EQ(textOf("ranking_mc.NBAScore_txt"), "-");

  // Only a screen without it (the splash) drops it; the next start screen creates it afresh.
  tc().enter("");
  wait(1000);
  ASSERT_EQ(tc().screen(), "start");
  openRanking();
  EXPECT_EQ(textOf("ranking_mc.NBAScore_txt"), "700");
}

TEST_F(RankingPanelTest, CloseWithoutTheControllersBackdropOnlyHidesThePanel) {
  launchToStart();
  openRanking();
  ASSERT_FALSE(el("alpha_bg"));
  const double own = el("ranking_mc.alpha_bg")->alpha;
  tap("ranking_mc.close_btn");
  EXPECT_FALSE(shown("ranking_mc"));
  EXPECT_TRUE(shown("menu_mc"));
  EXPECT_EQ(el("ranking_mc.alpha_bg")->alpha, own);
  tap("menu_mc.menu_ranking_btn");  // shown again, its close still works
  tap("ranking_mc.close_btn");
  EXPECT_FALSE(shown("ranking_mc"));
}

TEST_F(RankingPanelTest, CloseOnTheAwardScreenLeavesItsBackdropAtSevenTenths) {
  for (double before : {0.2, 1.0}) {
    SCOPED_TRACE(before);
    launchToStart();
    tap("award_btn");
    ASSERT_TRUE(el("alpha_bg"));
    el("alpha_bg")->alpha = before;
    openRanking();
    tap("ranking_mc.close_btn");
    EXPECT_DOUBLE_EQ(el("alpha_bg")->alpha, 0.7);
    EXPECT_FALSE(shown("ranking_mc"));
  }
}

TEST(DecimalText, WholeNumbersHaveNoPointOthersTheirShortestForm) {
  EXPECT_EQ(decimalText(0), "0");
  EXPECT_EQ(decimalText(1250), "1250");
  EXPECT_EQ(decimalText(-40), "-40");
  EXPECT_EQ(decimalText(2.5), "2.5");
  EXPECT_EQ(decimalText(1234.56789), "1234.56789") << "every digit a stored score has";
  EXPECT_EQ(decimalText(1e20), "1e+20");
}

}  // namespace
}  // namespace pq::test
