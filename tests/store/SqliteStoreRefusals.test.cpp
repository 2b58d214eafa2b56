// A device that refuses: opens that fail (from some open on, or a few in a row), opens granted for
// reading only, reads that fail. None of it says anything about the bytes in the file, so none of
// it may set a file aside: once the device is well, every value stored before is there.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/FaultyVfs.h"
#include "support/StoreFiles.h"
#include "support/StoreHistory.h"
#include "support/StoreSetup.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using test::FaultKind;
using test::FaultyVfs;
using test::FileOp;
using test::TempDir;

using Contents = std::map<std::string, double>;

const Contents& stored() { return test::someProgress(); }
void storeInto(const fs::path& dir) { test::flushInto(dir, stored()); }

/// A run of the game on dir through vfs: start, the charactor screen, one whole game.
void playARun(const fs::path& dir, FaultyVfs& vfs) {
  SqliteStoreService service(dir, vfs.name(), keys::storeRules());
  Store& store = service.open(keys::kStoreName);
  if (!presenceTest(store.read(keys::kTotalScore))) {
    store.write(keys::kTotalScore, 0);
    store.flush();
  }
  test::finishGame(service.open(keys::kStoreName), 1, 1300);
}

/// What a launch on a well device finds.
Contents afterwards(const fs::path& dir) { return test::launchedOn(dir); }

struct Refusal {
  std::string name;
  FileOp op;
  FaultKind kind;
  std::size_t burst;  // 0: from then on
};

TEST(SqliteStoreRefusals, NoRefusalOfTheDeviceSetsAFileAsideOrLosesAStoredValue) {
  // How many of each operation a run makes, to fail each of them in turn.
  std::map<FileOp, std::size_t> counts;
  {
    TempDir tmp(TempDir::inMemory());
    storeInto(tmp.path());
    FaultyVfs vfs;
    playARun(tmp.path(), vfs);
    for (const FileOp op : vfs.trace()) ++counts[op];
  }
  const std::vector<Refusal> refusals = {
      {"opens refused from then on", FileOp::kOpen, FaultKind::kRefused, 0},
      {"3 opens refused", FileOp::kOpen, FaultKind::kRefused, 3},
      {"8 opens refused", FileOp::kOpen, FaultKind::kRefused, 8},
      {"opens for reading only from then on", FileOp::kOpen, FaultKind::kReadOnly, 0},
      {"5 opens for reading only", FileOp::kOpen, FaultKind::kReadOnly, 5},
      {"reads failing from then on", FileOp::kRead, FaultKind::kIoError, 0},
      {"4 reads failing", FileOp::kRead, FaultKind::kIoError, 4},
  };
  int runs = 0;
  int gameKept = 0;  // runs whose game reached the files despite the refusal
  for (const auto& refusal : refusals) {
    ASSERT_GT(counts[refusal.op], 2u);
    for (std::size_t nth = 1; nth <= counts[refusal.op]; ++nth) {
      SCOPED_TRACE(refusal.name + ", from " + test::nameOf(refusal.op) + " " + std::to_string(nth) + " of " +
                   std::to_string(counts[refusal.op]));
      TempDir tmp(TempDir::inMemory());
      storeInto(tmp.path());
      FaultyVfs vfs;
      vfs.countOnly(refusal.op);
      if (refusal.burst == 0) {
        vfs.arm(nth, refusal.kind, /*persistent=*/true);
      } else {
        vfs.armBurst(nth, refusal.burst, refusal.kind);
      }
      playARun(tmp.path(), vfs);
      ++runs;
      const Contents after = afterwards(tmp.path());
      for (const auto& name : test::entries(tmp.path())) {
        EXPECT_TRUE(test::isStoreFileName(name)) << "set aside: " << name;  // a journal no longer hot may stay
      }
      EXPECT_TRUE(test::backwards(stored(), after).empty()) << "lost: " << test::backwards(stored(), after);
      const auto total = after.find(keys::kTotalScore);
      if (total != after.end() && total->second == 6440 + 1300) ++gameKept;
    }
  }
  std::cout << runs << " runs with the device refusing, " << gameKept << " of them saved their game too\n";
}

TEST(SqliteStoreRefusals, AFileOpenedForReadingOnlyIsReadAndSavedOnceTheDeviceLetsItBeWritten) {
  TempDir tmp(TempDir::inMemory());
  storeInto(tmp.path());
  FaultyVfs vfs;
  vfs.countOnly(FileOp::kOpen);
  vfs.arm(1, FaultKind::kReadOnly, /*persistent=*/true);
  SqliteStoreService service(tmp.path(), vfs.name(), keys::storeRules());
  Store& store = service.open(keys::kStoreName);
  EXPECT_EQ(store.contents(), stored()) << "its values count";
  EXPECT_NE(store.savingProblem().find("only be read"), std::string::npos) << store.savingProblem();
  test::finishGame(store, 1, 1300);
  EXPECT_EQ(afterwards(tmp.path()), stored()) << "nothing written while the file can only be read";
  vfs.disarm();
  ASSERT_TRUE(service.open(keys::kStoreName).flush()) << "the next flush opens it for writing";
  EXPECT_EQ(afterwards(tmp.path()).at(keys::kTotalScore), 6440 + 1300);
  EXPECT_EQ(test::entries(tmp.path()), test::storeFiles());
}

}  // namespace
}  // namespace pq
