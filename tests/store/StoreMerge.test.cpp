/*
 * Checks how the values of one instance are combined with those another instance left in the file,
 * and how single values are brought into the range of their rule. The first test runs mergeValues
 * over a table of cases and the second runs ruledValue on single numbers; neither touches a disk.
 * The last goes through SqliteStoreService in a temporary folder: a service without rules writes
 * raw values, then one with the game's rules opens the same folder and must read them corrected.
 */
#include "store/StoreMerge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "store/SqliteStore.h"
#include "support/StoreFiles.h"
#include "support/TempDir.h"

namespace pq {
namespace {

// Input and expected result of one merge. For a sum, what counts is this instance's gain since
// base: file 2500, mine 250 and base 0 give 2500 + 250 = 2750. When the file stands below base,
// the higher side is kept instead: file 100, mine 2600 and base 2500 give 2600, not 200.
struct MergeCase {
  std::string name;
  StoreValues file;
  // This instance's values in memory, its own writes included.
  StoreValues mine;
  // An empty map is not the same as nothing: it means the file was read and held no values. For a
  // key without a rule this decides the winner: with a base the written 7 replaces the file's 5,
  // without one the file's 9 stays.
  std::optional<StoreValues> base;  // nothing: this instance never could read the file
  // Keys this instance wrote itself. A key left out takes the file's value, even where mine
  // differs.
  StoreKeySet written;
  StoreValues expected;
};

TEST(StoreMerge, EachRuleKeepsBothInstancesProgress) {
  const std::vector<MergeCase> cases = {
      {"nothing written here: the file's values come in",
       {{"totalScore", 2500}, {"chara02_clear", 1}}, {{"totalScore", 0}}, StoreValues{{"totalScore", 0}}, {},
       {{"totalScore", 2500}, {"chara02_clear", 1}}},
      {"a game finished in each instance: both count",
       {{"totalScore", 2500}}, {{"totalScore", 250}}, StoreValues{{"totalScore", 0}}, {"totalScore"},
       {{"totalScore", 2750}}},
      {"a total of 0 written over a file never read adds nothing",
       {{"totalScore", 6440}}, {{"totalScore", 0}}, std::nullopt, {"totalScore"}, {{"totalScore", 6440}}},
      {"a game finished over a file never read adds its score",
       {{"totalScore", 6440}}, {{"totalScore", 1300}}, std::nullopt, {"totalScore"}, {{"totalScore", 7740}}},
      {"a file below what this instance saw (replaced meanwhile) costs no total",
       {{"totalScore", 100}}, {{"totalScore", 2600}}, StoreValues{{"totalScore", 2500}}, {"totalScore"},
       {{"totalScore", 2600}}},
      {"a total written lower than seen takes nothing away",
       {{"totalScore", 3000}}, {{"totalScore", 10}}, StoreValues{{"totalScore", 2500}}, {"totalScore"},
       {{"totalScore", 3000}}},
      {"a lower best stays below the file's, with the file's character",
       {{"highscore", 2500}, {"highscoreCharactor", 2}}, {{"highscore", 250}, {"highscoreCharactor", 1}},
       StoreValues{}, {"highscore", "highscoreCharactor"}, {{"highscore", 2500}, {"highscoreCharactor", 2}}},
      {"a higher best wins, and its character with it",
       {{"highscore", 250}, {"highscoreCharactor", 2}}, {{"highscore", 2500}, {"highscoreCharactor", 3}},
       StoreValues{}, {"highscore", "highscoreCharactor"}, {{"highscore", 2500}, {"highscoreCharactor", 3}}},
      {"an equal best keeps the file's character",
       {{"highscore", 1000}, {"highscoreCharactor", 2}}, {{"highscore", 1000}, {"highscoreCharactor", 4}},
       StoreValues{}, {"highscore", "highscoreCharactor"}, {{"highscore", 1000}, {"highscoreCharactor", 2}}},
      {"a best's character missing from the file comes from here",
       {{"highscore", 3000}}, {{"highscore", 1000}, {"highscoreCharactor", 4}}, StoreValues{},
       {"highscore", "highscoreCharactor"}, {{"highscore", 3000}, {"highscoreCharactor", 4}}},
      {"a hat earned on either side stays",
       {{"chara01_clear", 1}, {"chara03_clear", 0}}, {{"chara02_clear", 1}, {"chara03_clear", 1}, {"chara01_clear", 0}},
       StoreValues{}, {"chara01_clear", "chara02_clear", "chara03_clear"},
       {{"chara01_clear", 1}, {"chara02_clear", 1}, {"chara03_clear", 1}}},
      {"a key without a rule written here wins over a file it read",
       {{"tennisScore", 5}}, {{"tennisScore", 7}}, StoreValues{{"tennisScore", 5}}, {"tennisScore"},
       {{"tennisScore", 7}}},
      {"a key without a rule changed elsewhere and not here: the file's",
       {{"tennisScore", 9}}, {{"tennisScore", 5}}, StoreValues{{"tennisScore", 5}}, {}, {{"tennisScore", 9}}},
      {"a key without a rule is not written over in a file never read",
       {{"tennisScore", 9}}, {{"tennisScore", 7}, {"NBAScore", 3}}, std::nullopt, {"tennisScore", "NBAScore"},
       {{"tennisScore", 9}, {"NBAScore", 3}}},
      {"values out of a rule's range count as 0, fractions are dropped",
       {{"totalScore", std::numeric_limits<double>::quiet_NaN()}, {"highscore", -50}},
       {{"totalScore", 120.5}, {"highscore", 30}}, std::nullopt, {"totalScore", "highscore"},
       {{"totalScore", 120}, {"highscore", 30}}},
  };
  const StoreRules rules = keys::storeRules();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole map is compared, so a key too many fails as well as a wrong value. No expected
    // value is NaN, which would never compare equal.
    EXPECT_EQ(mergeValues(c.file, c.mine, c.base, c.written, rules), c.expected);
  }
}

TEST(StoreMerge, WholeNumberRulesHoldValuesTheGameCanUse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    double whole;  // under kHighest and kSum
  };
  // Fractions are cut, not rounded, and anything negative or not finite becomes 0.
  for (const Case& c : std::vector<Case>{{nan, 0}, {-10, 0}, {-0.5, 0}, {inf, 0}, {-inf, 0}, {12.5, 12},
                                         {0, 0}, {30, 30}, {2500, 2500}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ruledValue(MergeRule::kHighest, c.value), c.whole);
    EXPECT_EQ(ruledValue(MergeRule::kSum, c.value), c.whole);
    // The latest and flag rules pass every value through, -10 and 12.5 included. NaN differs from
    // itself, so it needs the isnan pair.
    const double kept = ruledValue(MergeRule::kLatest, c.value);
    EXPECT_TRUE(kept == c.value || (std::isnan(kept) && std::isnan(c.value)));
    const double flag = ruledValue(MergeRule::kFlag, c.value);
    EXPECT_TRUE(flag == c.value || (std::isnan(flag) && std::isnan(c.value)));
  }
}

TEST(StoreMerge, StoredValuesOutsideTheirRulesRangeAreReadAsTheGameCanUseThem) {
  // An empty best or total (NULL in the file), a negative or a fractional one: the best could
  // never be beaten and showed 0, the total stayed empty for good or grew from below 0.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    StoreValues stored;
    StoreValues read;
  };
  // 2455.9 read as 2455 shows cutting rather than rounding; the last case shows that flags and the
  // best's character are left alone.
  const std::vector<Case> cases = {
      {{{"highscore", nan}, {"totalScore", nan}}, {{"highscore", 0}, {"totalScore", 0}}},
      {{{"highscore", -250}, {"totalScore", -40}}, {{"highscore", 0}, {"totalScore", 0}}},
      {{{"highscore", 1234.5}, {"totalScore", 2455.9}}, {{"highscore", 1234}, {"totalScore", 2455}}},
      {{{"chara01_clear", 2}, {"highscoreCharactor", 2.5}}, {{"chara01_clear", 2}, {"highscoreCharactor", 2.5}}},
  };
  for (const auto& c : cases) {
    test::TempDir tmp;
    {
      // Without rules the odd values reach the file as they are. The block ends this service
      // before the next one opens, so what that one reads comes from the file.
      SqliteStoreService plain(tmp.path());
      Store& store = plain.open("saveDava");
      for (const auto& [key, value] : c.stored) store.write(key, value);
      ASSERT_TRUE(store.flush());
    }
    SqliteStoreService service(tmp.path(), {}, keys::storeRules());
    const auto contents = service.open("saveDava").contents();
    EXPECT_EQ(StoreValues(contents.begin(), contents.end()), c.read);
  }
  // A value of no rule keeps whatever it is, NaN included.
  test::TempDir tmp;
  {
    SqliteStoreService plain(tmp.path());
    plain.open("saveDava").write("tennisScore", nan);
    // The second opening must still hold the write made through the first, or nothing would be
    // flushed.
    ASSERT_TRUE(plain.open("saveDava").flush());
  }
  SqliteStoreService service(tmp.path(), {}, keys::storeRules());
  const auto kept = service.open("saveDava").read("tennisScore");
  // Stops here if the key is gone, since the next line dereferences the optional.
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(std::isnan(*kept));
}

}  // namespace
}  // namespace pq
