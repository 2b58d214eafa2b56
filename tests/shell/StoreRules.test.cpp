// The game on a store file whose best or total is not a whole number of 0 or more (an empty value,
// one below 0, a fraction), as an older version or a hand edit may leave: the game reads them as
// the numbers it can use, so a best can be beaten and a total grows from a sound start.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace pq {
namespace {

class StoreRulesInPlay : public test::GameFixture {
 protected:
  /// Writes values into the store file as they are, with no rules, and launches on it.
  void launchOn(const std::map<std::string, double>& values) {
    {
      SqliteStoreService plain(dir.path());
      Store& store = plain.open(keys::kStoreName);
      for (const auto& [key, value] : values) store.write(key, value);
      ASSERT_TRUE(store.flush());
    }
    storeDir = dir.path();
    launchToStart();
  }

  /// Plays one whole game, every answer correct.
  void playAGame() {
    beginGame(2);
    for (int q = 1; q <= 10; ++q) {
      wait(1000);
      answer(true);
      if (q < 10) {
        wait(100);
        tap("next_btn");
      }
    }
    wait(2000);
    ASSERT_EQ(tc().screen(), "end");
  }

  test::TempDir dir;
};

TEST_F(StoreRulesInPlay, AnEmptyBestShowsZeroAndIsBeatenByTheFirstCorrectAnswer) {
  launchOn({{keys::kPlayed, 1}, {keys::kHighscore, std::numeric_limits<double>::quiet_NaN()}});
  beginGame(2);
  EXPECT_EQ(textOf("highscore_text"), "0");
  wait(1000);
  answer(true);
  ASSERT_EQ(tc().screen(), "success");
  EXPECT_TRUE(tc().highScore);
  EXPECT_EQ(stored(keys::kHighscore), tc().score);
  EXPECT_EQ(stored(keys::kHighscoreCharactor), 2);
}

TEST_F(StoreRulesInPlay, ATotalThatIsNoWholeNumberOfZeroOrMoreGrowsFromASoundStart) {
  struct Case {
    std::string name;
    double stored;
    double start;  // what the game counts from
  };
  for (const Case& c : std::vector<Case>{{"empty", std::numeric_limits<double>::quiet_NaN(), 0},
                                         {"below 0", -500, 0},
                                         {"a fraction", 2455.5, 2455}}) {
    SCOPED_TRACE(c.name);
    game.reset();
    launchOn({{keys::kPlayed, 1}, {keys::kTotalScore, c.stored}});
    playAGame();
    const auto total = stored(keys::kTotalScore);
    ASSERT_TRUE(total.has_value());
    EXPECT_EQ(*total, c.start + tc().score);
    EXPECT_EQ(textOf("totalScore_text"), std::to_string(static_cast<int>(c.start) + tc().score));
  }
}

}  // namespace
}  // namespace pq
