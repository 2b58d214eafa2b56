// Faults while a stored file is opened and read: each file operation of the opening fails in turn
// (an I/O error, a full disk, a read that returns garbled bytes) once or from then on, or another
// process takes the file's lock there for 3 s. Then a game is played on the store as the screens
// play it, and nothing that was stored may be lost, nothing good set aside.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/FaultyVfs.h"
#include "support/StoreFiles.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using test::FaultKind;
using test::FaultyVfs;
using test::FileOp;
using test::TempDir;

using Contents = std::map<std::string, double>;

const Contents& stored() {
  static const Contents contents = {{keys::kTotalScore, 6440}, {keys::kHighscore, 2500},
                                    {keys::kHighscoreCharactor, 2}, {keys::charaClear(2), 1},
                                    {keys::kPlayed, 1}};
  return contents;
}

/// What the screens write in one game of character 1 worth 1300 points, each write flushed.
void playOneGame(Store& s) {
  if (!presenceTest(s.read(keys::kTotalScore))) {  // entering "charactor"
    s.write(keys::kTotalScore, 0);
    s.flush();
  }
  s.write(keys::kPlayed, 1);  // entering "success"
  s.flush();
  const auto best = s.read(keys::kHighscore);
  if (!presenceTest(best) || 1300 > *best) {
    s.write(keys::kHighscore, 1300);
    s.write(keys::kHighscoreCharactor, 1);
    s.flush();
  }
  s.write(keys::charaClear(1), 1);  // entering "end"
  s.flush();
  s.write(keys::kTotalScore, s.read(keys::kTotalScore).value_or(0) + 1300);
  s.flush();
}

Contents afterTheGame() {
  Contents expected = stored();
  expected[keys::kTotalScore] += 1300;
  expected[keys::charaClear(1)] = 1;
  return expected;
}

Contents durable(const fs::path& dir) {
  SqliteStoreService service(dir, {}, keys::storeRules());
  return service.open(keys::kStoreName).contents();
}

void storeInto(const fs::path& dir, const Contents& contents) {
  SqliteStoreService service(dir);
  Store& store = service.open(keys::kStoreName);
  for (const auto& [key, value] : contents) store.write(key, value);
  ASSERT_TRUE(store.flush());
}

TEST(SqliteStoreReadFaults, NoFaultAtAnyOperationOfTheOpeningLosesAStoredValue) {
  TempDir good(TempDir::inMemory());
  storeInto(good.path(), stored());
  std::vector<FileOp> ops;
  {
    FaultyVfs vfs;
    SqliteStoreService service(good.path(), vfs.name(), keys::storeRules());
    vfs.clearTrace();
    ASSERT_EQ(service.open(keys::kStoreName).contents(), stored());
    ops = vfs.trace();
  }
  ASSERT_GT(ops.size(), 5u);

  int combinations = 0;
  int readAtOnce = 0;  // the opening itself came through with every value
  for (std::size_t nth = 1; nth <= ops.size(); ++nth) {
    for (const bool persistent : {false, true}) {
      for (const FaultKind kind :
           {FaultKind::kIoError, FaultKind::kDiskFull, FaultKind::kGarbled, FaultKind::kBusy}) {
        // A device that garbles every read cannot be told from a damaged file: that one is set
        // aside (the damage tests), so only a garbled read of the moment belongs here.
        if (kind == FaultKind::kGarbled && (ops[nth - 1] != FileOp::kRead || persistent)) continue;
        SCOPED_TRACE("operation " + std::to_string(nth) + " of " + std::to_string(ops.size()) +
                     " (" + test::nameOf(ops[nth - 1]) + "), " + test::nameOf(kind) +
                     (persistent ? ", from then on" : ", once"));
        ++combinations;
        TempDir tmp(TempDir::inMemory());
        test::copyFiles(good.path(), tmp.path());
        FaultyVfs vfs;
        vfs.arm(nth, kind, persistent);
        SqliteStoreService service(tmp.path(), vfs.name(), keys::storeRules());
        Store& store = service.open(keys::kStoreName);
        if (!persistent) {
          // A fault of the moment, or a lock of 3 s, is outwaited by reading again.
          EXPECT_EQ(store.contents(), stored());
        }
        if (store.contents() == stored()) ++readAtOnce;
        playOneGame(store);
        vfs.disarm();
        store.write(keys::kPlayed, 1);  // the next success screen, once the device is well
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(store.contents(), afterTheGame());
        EXPECT_EQ(test::entries(tmp.path()), test::storeFiles())
            << "nothing set aside, nothing left over";
        EXPECT_EQ(durable(tmp.path()), afterTheGame());
      }
    }
  }
  std::cout << ops.size() << " operations in an opening, " << combinations
            << " faults injected, " << readAtOnce << " openings read every value at once\n";
  RecordProperty("readFaultCombinations", combinations);
}

TEST(SqliteStoreReadFaults, LockHeldLongerThanTheRetriesIsNotWrittenOver) {
  TempDir tmp(TempDir::inMemory());
  storeInto(tmp.path(), stored());
  FaultyVfs vfs;
  vfs.busyMs = 60'000;
  vfs.arm(1, FaultKind::kBusy, /*persistent=*/false);
  SqliteStoreService service(tmp.path(), vfs.name(), keys::storeRules());
  Store& store = service.open(keys::kStoreName);
  EXPECT_TRUE(store.contents().empty()) << "a minute's lock cannot be outwaited at start";
  EXPECT_GE(vfs.nowMicros(), 4'000'000) << "the opening gave up before trying for 4 s";
  playOneGame(store);
  EXPECT_EQ(durable(tmp.path()), stored()) << "nothing may be written while the file is unread";

  vfs.disarm();
  // The next screen's opening reads the file and brings its values in under those written.
  Store& again = service.open(keys::kStoreName);
  EXPECT_EQ(again.read(keys::kTotalScore), 6440 + 1300);
  EXPECT_EQ(again.read(keys::kHighscore), 2500);
  EXPECT_EQ(again.read(keys::kHighscoreCharactor), 2);
  again.write(keys::kPlayed, 1);
  ASSERT_TRUE(again.flush());
  EXPECT_EQ(durable(tmp.path()), afterTheGame());
}

}  // namespace
}  // namespace pq
