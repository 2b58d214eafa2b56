// Two store services on one data folder: two instances of the game, as a second window or a
// double-click starts them. Each writes and flushes as the screens do; neither may cost the other
// a stored value.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/FaultyVfs.h"
#include "support/StoreFiles.h"
#include "support/StoreSetup.h"
#include "support/StoreHistory.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using test::finishGame;
using test::entries;
using test::TempDir;

using Contents = std::map<std::string, double>;

struct Instance {
  explicit Instance(const fs::path& dir) : service(dir, {}, keys::storeRules()) {}
  /// The screens open the store afresh on every entry.
  Store& open() { return service.open(keys::kStoreName); }
  SqliteStoreService service;
};

Contents durable(const fs::path& dir) { return Instance(dir).open().contents(); }

void enterCharactor(Store& store) {
  if (!presenceTest(store.read(keys::kTotalScore))) {
    store.write(keys::kTotalScore, 0);
    store.flush();
  }
}

TEST(SqliteStoreShared, SecondInstanceStartedEarlierKeepsTheFirstOnesGame) {
  // b is started first: on an empty folder (it has no file to keep a connection on), or on a
  // returning player's store (it reads the file and keeps its connection).
  for (const bool storeBefore : {false, true}) {
    SCOPED_TRACE(storeBefore ? "a store before" : "an empty folder");
    TempDir tmp;
    if (storeBefore) enterCharactor(Instance(tmp.path()).open());
    Instance b(tmp.path());
    b.open();
    Instance a(tmp.path());
    enterCharactor(a.open());
    finishGame(a.open(), 3, 2500);

    // Before b writes anything: its flush would bring a's values in by itself.
    EXPECT_EQ(b.open().read(keys::kTotalScore), 2500) << "an opening brings in what the other stored";
    EXPECT_EQ(b.open().read(keys::charaClear(3)), 1) << "and the hat a earned";
    enterCharactor(b.open());
    finishGame(b.open(), 1, 250);

    EXPECT_EQ(durable(tmp.path()), (Contents{{"chara03_clear", 1}, {"highscore", 2500}, {"highscoreCharactor", 3},
                                             {"played", 1}, {"totalScore", 2750}}));
    EXPECT_EQ(entries(tmp.path()), test::storeFiles());
  }
}

TEST(SqliteStoreShared, WritesMeetingBetweenOpeningsAreMergedByTheGamesRules) {
  // Each instance reads through one opening and the other flushes before it writes: the flush
  // finds the file changed inside its transaction.
  TempDir tmp;
  {
    Instance first(tmp.path());
    Store& s = first.open();
    s.write(keys::kTotalScore, 1000);
    s.write(keys::kHighscore, 600);
    s.write(keys::kHighscoreCharactor, 4);
    ASSERT_TRUE(s.flush());
  }
  Instance a(tmp.path());
  Instance b(tmp.path());
  Store& sa = a.open();
  Store& sb = b.open();
  finishGame(sa, 3, 2500);  // b's view is now behind
  // b, with its view of total 1000 and best 600, finishes a game of 1300 in one flush.
  sb.write(keys::kHighscore, 1300);
  sb.write(keys::kHighscoreCharactor, 1);
  sb.write(keys::charaClear(1), 1);
  sb.write(keys::kPlayed, 1);
  sb.write(keys::kTotalScore, sb.read(keys::kTotalScore).value_or(0) + 1300);
  ASSERT_TRUE(sb.flush());
  sb.write(keys::kTotalScore, 0);  // a stale charactor screen: writing 0 takes nothing away
  ASSERT_TRUE(sb.flush());
  const Contents expected = {{"chara01_clear", 1}, {"chara03_clear", 1}, {"highscore", 2500},
                             {"highscoreCharactor", 3}, {"played", 1}, {"totalScore", 4800}};
  EXPECT_EQ(durable(tmp.path()), expected);
  EXPECT_EQ(sb.contents(), expected) << "the flush brings the merged values into memory";
  sa.write(keys::kPlayed, 1);
  ASSERT_TRUE(sa.flush());
  EXPECT_EQ(sa.contents(), expected);
}

TEST(SqliteStoreShared, AChoiceMadeInOneInstanceIsNotUndoneByTheOthersLaterFlushes) {
  // A setting is the last one written (no rule combines it): a's choice, once flushed, belongs
  // to the file, and b's newer choice must not be written over by a's later flushes of other keys.
  TempDir tmp;
  Instance a(tmp.path());
  Instance b(tmp.path());
  Store& sa = a.open();
  sa.write(keys::kReducedMotion, 1);  // a asks for less movement
  ASSERT_TRUE(sa.flush());
  Store& sb = b.open();
  ASSERT_EQ(sb.read(keys::kReducedMotion), 1);
  sb.write(keys::kReducedMotion, 0);  // then b switches movement on again
  ASSERT_TRUE(sb.flush());

  finishGame(a.open(), 2, 300);  // a plays on: its screens open the store and flush other keys
  EXPECT_EQ(a.open().read(keys::kReducedMotion), 0) << "a's screens show b's newer choice";
  EXPECT_EQ(durable(tmp.path()).at(keys::kReducedMotion), 0);
  EXPECT_EQ(durable(tmp.path()).at(keys::kTotalScore), 300);
}

TEST(SqliteStoreShared, FileSetAsideUnderAnInstanceIsOpenedAfreshByIt) {
  TempDir tmp;
  Instance a(tmp.path());
  Store& sa = a.open();
  enterCharactor(sa);
  finishGame(sa, 2, 1500);

  // Another instance sets the file aside (as it does with a file it judged damaged at its start,
  // here with its copy, damaged too) and writes a fresh one.
  const fs::path file = tmp.path() / "saveDava.sqlite";
  fs::rename(file, tmp.path() / "saveDava.sqlite.damaged-1");
  fs::rename(tmp.path() / "saveDava.sqlite.copy", tmp.path() / "saveDava.sqlite.copy.damaged-1");
  const std::string aside = test::readBytes(tmp.path() / "saveDava.sqlite.damaged-1");
  {
    Instance b(tmp.path());
    Store& sb = b.open();
    ASSERT_TRUE(sb.contents().empty());
    enterCharactor(sb);
    finishGame(sb, 4, 200);
  }

  // a's connection still reaches the renamed file: its flushes must go to the fresh one. Of the
  // two totals, a's 1500 and the fresh file's 200, the higher is kept (adding them would count
  // twice whenever the fresh file began from the values trusted in the old one), then a's game.
  finishGame(sa, 2, 300);
  EXPECT_EQ(test::readBytes(tmp.path() / "saveDava.sqlite.damaged-1"), aside) << "a set-aside file is never written";
  EXPECT_EQ(durable(tmp.path()), (Contents{{"chara02_clear", 1}, {"highscore", 1500}, {"highscoreCharactor", 2},
                                           {"played", 1}, {"totalScore", 1800}}));
  EXPECT_EQ(entries(tmp.path()),
            test::storeFiles({"saveDava.sqlite.copy.damaged-1", "saveDava.sqlite.damaged-1"}));
}

TEST(SqliteStoreShared, FileSetAsideUnderAnInstanceComesBackFromTheCopyForTheOther) {
  TempDir tmp;
  Instance a(tmp.path());
  Store& sa = a.open();
  enterCharactor(sa);
  finishGame(sa, 2, 1500);
  // Another instance set the store file aside (damaged at its start) and has not written yet:
  // a third one starts from the copy, and every game counts once.
  fs::rename(tmp.path() / "saveDava.sqlite", tmp.path() / "saveDava.sqlite.damaged-1");
  {
    Instance b(tmp.path());
    Store& sb = b.open();
    EXPECT_EQ(sb.read(keys::kTotalScore), 1500) << "the copy's values";
    finishGame(sb, 4, 200);
  }
  finishGame(sa, 2, 300);
  EXPECT_EQ(durable(tmp.path()), (Contents{{"chara02_clear", 1}, {"highscore", 1500}, {"highscoreCharactor", 2},
                                           {"played", 1}, {"totalScore", 2000}}));
  EXPECT_EQ(entries(tmp.path()), test::storeFiles({"saveDava.sqlite.damaged-1"}));
}

TEST(SqliteStoreShared, AnOpeningBringsInWhatTheOtherFlushedSinceThisOneLastLooked) {
  TempDir tmp;
  Instance a(tmp.path());
  enterCharactor(a.open());  // a holds the file open from here on
  Instance b(tmp.path());
  finishGame(b.open(), 1, 700);
  EXPECT_EQ(a.open().read(keys::kTotalScore), 700) << "the change counter moved: a reads the file again";
  EXPECT_EQ(a.open().read(keys::charaClear(1)), std::nullopt);
  finishGame(b.open(), 1, 1300);
  EXPECT_EQ(a.open().read(keys::charaClear(1)), 1);
  finishGame(a.open(), 2, 100);
  EXPECT_EQ(durable(tmp.path()).at(keys::kTotalScore), 2100);
}

TEST(SqliteStoreShared, OpeningsAtOneMomentOfTheGamesClockShareOneLook) {
  TempDir tmp;
  Clock clock;
  Instance a(tmp.path());
  a.service.lookOncePerMoment(&clock);
  enterCharactor(a.open());
  Instance b(tmp.path());
  finishGame(b.open(), 1, 700);
  EXPECT_EQ(a.open().read(keys::kTotalScore), 700) << "the first opening of a moment looks";
  finishGame(b.open(), 1, 300);
  EXPECT_EQ(a.open().read(keys::kTotalScore), 700) << "the same moment: no second look";
  clock.advance(1);
  EXPECT_EQ(a.open().read(keys::kTotalScore), 1000) << "the next moment looks again";
  a.service.lookOncePerMoment(nullptr);
  finishGame(b.open(), 1, 10);
  EXPECT_EQ(a.open().read(keys::kTotalScore), 1010) << "without a clock every opening looks";
}

TEST(SqliteStoreShared, AFileDamagedUnderAnInstanceComesBackFromTheCopyAtItsNextFlush) {
  TempDir tmp;
  Instance a(tmp.path());
  enterCharactor(a.open());
  finishGame(a.open(), 2, 1500);
  // Something else writes zeros over the store file's table of values while a runs, and its
  // change counter moves.
  const fs::path file = tmp.path() / "saveDava.sqlite";
  std::string bytes = test::readBytes(file);
  bytes[27] = static_cast<char>(bytes[27] + 1);
  std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\0');
  test::writeBytes(file, bytes);
  finishGame(a.open(), 2, 300);
  EXPECT_EQ(durable(tmp.path()), (Contents{{"chara02_clear", 1}, {"highscore", 1500}, {"highscoreCharactor", 2},
                                           {"played", 1}, {"totalScore", 1800}}));
  EXPECT_EQ(entries(tmp.path()), test::storeFiles({"saveDava.sqlite.damaged-1"}));
  EXPECT_TRUE(test::readBytes(tmp.path() / "saveDava.sqlite.damaged-1") == bytes);
}

TEST(SqliteStoreShared, AFlushOfTheOtherRightAfterAReadingIsNeverTakenForOneItSaw) {
  // The other instance commits in the very moment this one's reading ends, before it notes what
  // it read: what it notes must be the reading's, so that its next flush reads the file again
  // rather than writing its rows over a file it has not seen (which would leave a seal that fits
  // nothing, and the file damaged).
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "the reading at the start" : "the reading of an opening");
    TempDir tmp;
    test::flushInto(tmp.path(), {{keys::kTotalScore, 1000}, {keys::kPlayed, 1}});
    test::FaultyVfs vfs;
    vfs.afterUnlockOf = "saveDava.sqlite";
    auto otherFlushes = [&tmp] {
      Instance other(tmp.path());
      finishGame(other.open(), 1, 500);
    };
    SqliteStoreService a(tmp.path(), vfs.name(), keys::storeRules());
    if (atStart) vfs.afterUnlock = otherFlushes;
    Store& sa = a.open(keys::kStoreName);
    if (!atStart) {
      Instance b(tmp.path());
      finishGame(b.open(), 2, 100);  // moves the change counter: a's opening reads
      vfs.afterUnlock = otherFlushes;
      a.open(keys::kStoreName);
    }
    ASSERT_FALSE(vfs.afterUnlock) << "the other's flush did not run";
    finishGame(sa, 3, 2500);
    EXPECT_EQ(entries(tmp.path()), test::storeFiles()) << "nothing damaged";
    EXPECT_EQ(durable(tmp.path()).at(keys::kTotalScore), atStart ? 4000 : 4100);
  }
}

}  // namespace
}  // namespace pq
