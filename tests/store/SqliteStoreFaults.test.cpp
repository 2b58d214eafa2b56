// Fails each file operation of a flush in turn, once and from then on, as an I/O error, a full
// disk and a short write, or has another process take the files' lock there for 3 s, and checks
// what a power cut right then would leave on disk.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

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

/// Every game key with a value of this generation, so contents of two generations never mix.
Contents generation(int n) {
  Contents contents;
  double value = n * 1000;
  for (const auto& key : test::gameKeys()) contents[key] = value += 10;
  return contents;
}

/// What a clean service reads from a copy of dir: the contents a power cut now would leave.
Contents durableCopy(const fs::path& dir) {
  TempDir copy(TempDir::inMemory());
  test::copyFiles(dir, copy.path());
  SqliteStoreService service(copy.path());
  return service.open("saveDava").contents();
}

bool anyDamaged(const fs::path& dir) {
  for (const auto& name : test::entries(dir)) {
    if (name.find("damaged") != std::string::npos) return true;
  }
  return false;
}

/// A store on dir through vfs; when existing, generation 1 is already flushed; generation 2 is
/// written, not flushed.
Store& prepare(SqliteStoreService& service, bool existing) {
  Store& store = service.open("saveDava");
  if (existing) {
    for (const auto& [key, value] : generation(1)) store.write(key, value);
    EXPECT_TRUE(store.flush());
  }
  for (const auto& [key, value] : generation(2)) store.write(key, value);
  return store;
}

TEST(SqliteStoreFaults, ReachesTheFileThroughTheVfsItIsGiven) {
  TempDir tmp(TempDir::inMemory());
  FaultyVfs vfs;
  SqliteStoreService service(tmp.path(), vfs.name());
  Store& store = prepare(service, /*existing=*/false);
  ASSERT_TRUE(store.flush());
  EXPECT_FALSE(vfs.trace().empty());
}

TEST(SqliteStoreFaults, AnyFailedOperationOfAFlushLeavesOldOrNewContentsAndALaterFlushWorks) {
  int combinations = 0;
  int failedFlushes = 0;
  int absorbed = 0;  // a fault hit a reading and the reading again succeeded
  for (const bool existing : {false, true}) {
    // A clean flush, to learn which operations one flush makes.
    std::vector<FileOp> ops;
    std::size_t committed = 0;  // the operation after which the store file holds the flush
    {
      TempDir tmp(TempDir::inMemory());
      FaultyVfs vfs;
      SqliteStoreService service(tmp.path(), vfs.name());
      Store& store = prepare(service, existing);
      vfs.clearTrace();
      ASSERT_TRUE(store.flush());
      ops = vfs.trace();
      for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i] == FileOp::kDelete && vfs.traceFiles()[i] == (tmp.path() / "saveDava.sqlite-journal").string()) {
          committed = i + 1;  // its journal deleted: the commit is done
        }
      }
      ASSERT_GT(committed, 0u);
    }
    const Contents before = existing ? generation(1) : Contents{};
    const Contents after = generation(2);

    for (std::size_t nth = 1; nth <= ops.size() + 1; ++nth) {
      for (const bool persistent : {false, true}) {
        for (const FaultKind kind :
             {FaultKind::kIoError, FaultKind::kDiskFull, FaultKind::kShortWrite, FaultKind::kBusy}) {
          const bool isWrite = nth <= ops.size() && ops[nth - 1] == FileOp::kWrite;
          if (kind == FaultKind::kShortWrite && !isWrite) continue;
          SCOPED_TRACE(std::string(existing ? "later flush" : "first flush") + ", operation " +
                       std::to_string(nth) + " of " + std::to_string(ops.size()) + " (" +
                       (nth <= ops.size() ? test::nameOf(ops[nth - 1]) : "none") + "), " +
                       test::nameOf(kind) + (persistent ? ", persistent" : ", once"));
          ++combinations;
          TempDir tmp(TempDir::inMemory());
          FaultyVfs vfs;
          SqliteStoreService service(tmp.path(), vfs.name());
          Store& store = prepare(service, existing);

          vfs.arm(nth, kind, persistent);
          const bool flushed = store.flush();
          if (!flushed) ++failedFlushes;
          if (flushed && vfs.injected() > 0) ++absorbed;
          if (!flushed) {
            EXPECT_GT(vfs.injected(), 0u) << "a flush failed without a fault";
          }
          // A fault of the moment while the file is read is met by reading again; one that
          // stays, or one while writing, fails the flush. One that begins after the store file
          // committed (on the second copy's commit) does not: the store file holds every value,
          // and the next flush writes the copy.
          if (persistent && vfs.injected() > 0 && nth < committed && kind != FaultKind::kBusy) {
            EXPECT_FALSE(flushed) << "a lasting fault was missed";
          }
          EXPECT_EQ(store.contents(), after);
          const Contents durable = durableCopy(tmp.path());
          if (flushed) {
            EXPECT_EQ(durable, after);
          } else {
            EXPECT_TRUE(durable == before || durable == after) << "a mix or a loss on disk";
          }

          // Still faulty: the store goes on working in memory.
          store.write("played", 1);
          store.flush();
          EXPECT_EQ(store.read("played"), 1);

          vfs.disarm();
          store.write("totalScore", 99'990);
          ASSERT_TRUE(store.flush()) << "a flush after the fault is gone must succeed";
          Contents expected = after;
          expected["played"] = 1;
          expected["totalScore"] = 99'990;
          EXPECT_EQ(store.contents(), expected);
          EXPECT_EQ(durableCopy(tmp.path()), expected);
          EXPECT_FALSE(anyDamaged(tmp.path())) << "a failed flush must never look like damage";
        }
      }
    }
  }
  std::cout << combinations << " fault combinations injected, " << failedFlushes
            << " flushes failed, " << absorbed << " faults met by reading again\n";
  RecordProperty("faultCombinations", combinations);
}

}  // namespace
}  // namespace pq
