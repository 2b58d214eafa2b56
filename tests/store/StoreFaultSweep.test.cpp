// Three whole games of the real game on a store that holds progress, with one kind of file
// operation (open, read, write, sync) failing at one of its calls: that call alone, that call and
// every one after it, or five calls from it. Then the game exits and a launch on a well device
// finds every value stored before (nothing reset, nothing set aside), and, when the device got
// well in time, the three games too. Every run of ./test fails every 4th call; with
// PICQUIZ_SWEEP_EVERY=1 every call (the longer run).

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/FaultyVfs.h"
#include "support/StoreFiles.h"
#include "support/StoreHistory.h"
#include "support/StoreRuns.h"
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

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

const Contents& before() { return test::someProgress(); }
void storeBefore(const fs::path& dir) { test::flushInto(dir, before()); }

/// Three games on dir through vfs, from launch to exit.
void threeGames(const fs::path& dir, FaultyVfs& vfs) {
  ASSERT_TRUE(test::playLines(std::make_unique<SqliteStoreService>(dir, vfs.name(), keys::storeRules()),
                              test::wholeGames(3)));
}

struct Mode {
  const char* name;
  bool persistent;
  std::size_t burst;
};

TEST(StoreFaultSweep, AFailedOpenReadWriteOrSyncAtAnyCallOfThreeGamesResetsNothing) {
  const long every = std::max(1L, envNumber("PICQUIZ_SWEEP_EVERY", 4));
  const std::string base = TempDir::inMemory();
  std::map<FileOp, std::size_t> calls;
  Contents clean;
  {
    TempDir dir(base);
    storeBefore(dir.path());
    FaultyVfs vfs;
    vfs.clearTrace();
    threeGames(dir.path(), vfs);
    for (const FileOp op : vfs.trace()) ++calls[op];
    clean = test::launchedOn(dir.path());
  }
  ASSERT_GT(clean.at(keys::kTotalScore), before().at(keys::kTotalScore)) << "the games scored nothing";
  const Mode modes[] = {{"once", false, 1}, {"from then on", true, 1}, {"five in a row", false, 5}};
  int runs = 0;
  int wholeGames = 0;  // runs that saved the three games too
  std::map<std::string, int> perOp;
  for (const FileOp op : {FileOp::kOpen, FileOp::kRead, FileOp::kWrite, FileOp::kSync}) {
    ASSERT_GT(calls[op], 0u) << test::nameOf(op);
    for (std::size_t nth = 1; nth <= calls[op]; nth += static_cast<std::size_t>(every)) {
      for (const Mode& mode : modes) {
        SCOPED_TRACE(std::string(test::nameOf(op)) + " " + std::to_string(nth) + " of " +
                     std::to_string(calls[op]) + " failing, " + mode.name);
        TempDir dir(base);
        storeBefore(dir.path());
        FaultyVfs vfs;
        vfs.countOnly(op);
        const FaultKind kind = op == FileOp::kOpen ? FaultKind::kRefused : FaultKind::kIoError;
        if (mode.burst > 1) {
          vfs.armBurst(nth, mode.burst, kind);
        } else {
          vfs.arm(nth, kind, mode.persistent);
        }
        threeGames(dir.path(), vfs);
        const Contents after = test::launchedOn(dir.path());
        ++runs;
        ++perOp[test::nameOf(op)];
        for (const auto& name : test::entries(dir.path())) {
          ASSERT_TRUE(test::isStoreFileName(name)) << "set aside: " << name;
        }
        const std::string lost = test::backwards(before(), after);
        ASSERT_TRUE(lost.empty()) << "lost: " << lost;
        if (after == clean) ++wholeGames;
      }
    }
  }
  std::cout << runs << " runs of three games (";
  for (const auto& [op, count] : perOp) std::cout << count << " failing " << op << ", ";
  std::cout << (every == 1 ? std::string("every call") : "every " + std::to_string(every) + "th call") << " of "
            << calls[FileOp::kOpen] << " opens, "
            << calls[FileOp::kRead] << " reads, " << calls[FileOp::kWrite] << " writes, " << calls[FileOp::kSync]
            << " syncs): nothing reset, nothing set aside; " << wholeGames << " saved the three games too\n";
}

}  // namespace
}  // namespace pq
