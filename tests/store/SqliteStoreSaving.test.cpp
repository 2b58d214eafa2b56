// What the store says about saving: why what is written cannot reach the device now (a folder
// that cannot be made, a full disk, a file that cannot be read), told when it changes and cleared
// by the first flush that works.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/DeviceFreeSpace.h"
#include "support/FaultyVfs.h"
#include "support/StoreFiles.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using test::DeviceFreeSpace;
using test::FaultKind;
using test::FileOp;
using test::FaultyVfs;
using test::TempDir;

/// Counts the store's change notices.
struct Changes {
  explicit Changes(Store& store) : store(store) {
    store.savingChanged().add({this, "count"}, [this] { ++count; });
  }
  ~Changes() { store.savingChanged().remove({this, "count"}); }
  Store& store;
  int count = 0;
};

TEST(SqliteStoreSaving, ASoundFolderHasNoProblemAndTellsNothing) {
  TempDir tmp;
  SqliteStoreService service(tmp.path());
  Store& store = service.open(keys::kStoreName);
  Changes changes(store);
  EXPECT_EQ(store.savingProblem(), "");
  store.write(keys::kPlayed, 1);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(store.savingProblem(), "");
  EXPECT_EQ(changes.count, 0);
}

TEST(SqliteStoreSaving, AFolderThatCannotBeMadeIsKnownAtOnceAndStays) {
  TempDir tmp;
  std::ofstream(tmp.path() / "a file");
  SqliteStoreService service(tmp.path() / "a file" / "data");
  Store& store = service.open(keys::kStoreName);
  EXPECT_NE(store.savingProblem().find("cannot be made"), std::string::npos) << store.savingProblem();
  store.write(keys::kPlayed, 1);
  EXPECT_FALSE(store.flush());
  EXPECT_NE(store.savingProblem(), "");
  EXPECT_EQ(store.read(keys::kPlayed), 1) << "the game goes on in memory";
}

TEST(SqliteStoreSaving, ADeviceAboutFullIsKnownBeforeAnyFlush) {
  // A flush needs room for its journal and pages (a page is 4 kB): on a device with less free,
  // the player is told from the first screen, not only once a save has failed.
  struct Case {
    unsigned long long freeBytes;
    bool withFile;  // a returning player's store, read at start
    bool full;
  };
  for (const Case c : {Case{0, false, true}, Case{4096, true, true}, Case{4096, false, true},
                       Case{1 << 20, true, false}}) {
    SCOPED_TRACE(std::to_string(c.freeBytes) + " bytes free" + (c.withFile ? ", a store file" : ""));
    TempDir tmp;
    if (c.withFile) {
      SqliteStoreService earlier(tmp.path());
      earlier.open(keys::kStoreName).write(keys::kPlayed, 1);
      ASSERT_TRUE(earlier.open(keys::kStoreName).flush());
    }
    DeviceFreeSpace space(tmp.path(), c.freeBytes);
    SqliteStoreService service(tmp.path(), {}, keys::storeRules());
    Store& store = service.open(keys::kStoreName);
    ASSERT_GT(space.asked(), 0) << "the store asks the device before any flush";
    EXPECT_EQ(store.savingProblem().find("is full") != std::string::npos, c.full) << store.savingProblem();
    if (c.withFile) {
      EXPECT_EQ(store.read(keys::kPlayed), 1) << "the stored progress is read all the same";
    }
  }
}

TEST(SqliteStoreSaving, AFailedFlushIsToldUntilAFlushWorksWhateverTheOpeningsRead) {
  // Every write fails (a device gone read-only), reading still works: a screen's opening reads
  // the file again, and must not take that for saving working again.
  TempDir tmp;
  FaultyVfs vfs;
  SqliteStoreService service(tmp.path(), vfs.name(), keys::storeRules());
  Store& store = service.open(keys::kStoreName);
  store.write(keys::kTotalScore, 120);
  ASSERT_TRUE(store.flush());
  vfs.countOnly(FileOp::kWrite);
  vfs.arm(1, FaultKind::kDiskFull, /*persistent=*/true);
  store.write(keys::kTotalScore, 300);
  EXPECT_FALSE(store.flush());
  EXPECT_NE(store.savingProblem(), "");
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    EXPECT_NE(service.open(keys::kStoreName).savingProblem(), "") << "the 300 is still not saved";
    EXPECT_EQ(store.read(keys::kTotalScore), 300);
  }
  vfs.disarm();
  vfs.countOnly(std::nullopt);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(store.savingProblem(), "");
  SqliteStoreService later(tmp.path(), {}, keys::storeRules());
  EXPECT_EQ(later.open(keys::kStoreName).read(keys::kTotalScore), 300);
}

TEST(SqliteStoreSaving, AFullDiskIsToldAtTheFlushAndClearedByTheNextThatWorks) {
  TempDir tmp;
  FaultyVfs vfs;
  SqliteStoreService service(tmp.path(), vfs.name(), keys::storeRules());
  Store& store = service.open(keys::kStoreName);
  Changes changes(store);
  vfs.arm(1, FaultKind::kDiskFull, /*persistent=*/true);
  store.write(keys::kTotalScore, 120);
  EXPECT_FALSE(store.flush());
  EXPECT_NE(store.savingProblem().find("full"), std::string::npos) << store.savingProblem();
  EXPECT_EQ(changes.count, 1);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(changes.count, 1) << "the same problem is told once";
  vfs.disarm();
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(store.savingProblem(), "");
  EXPECT_EQ(changes.count, 2);
}

TEST(SqliteStoreSaving, AFileThatCannotBeReadAtStartIsAProblemUntilAnOpeningReadsIt) {
  TempDir tmp;
  {
    SqliteStoreService service(tmp.path());
    Store& store = service.open(keys::kStoreName);
    store.write(keys::kTotalScore, 6440);
    ASSERT_TRUE(store.flush());
  }
  FaultyVfs vfs;
  vfs.arm(1, FaultKind::kIoError, /*persistent=*/true);
  SqliteStoreService service(tmp.path(), vfs.name(), keys::storeRules());
  Store& store = service.open(keys::kStoreName);
  EXPECT_NE(store.savingProblem().find("cannot be read"), std::string::npos) << store.savingProblem();
  vfs.disarm();
  EXPECT_EQ(service.open(keys::kStoreName).read(keys::kTotalScore), 6440);
  EXPECT_EQ(store.savingProblem(), "");
}

TEST(SqliteStoreSaving, AnOpeningThatReadsTheFileAgainKeepsTellingADeviceAboutFull) {
  // The device is about full from the start. Another instance replaces the store file, and this
  // one's next opening cannot read the new one; the opening after that can. Reading the file
  // says nothing of the device's room: the notice stays.
  TempDir tmp;
  {
    SqliteStoreService earlier(tmp.path());
    earlier.open(keys::kStoreName).write(keys::kTotalScore, 100);
    ASSERT_TRUE(earlier.open(keys::kStoreName).flush());
  }
  DeviceFreeSpace space(tmp.path(), 4096);
  FaultyVfs vfs;
  SqliteStoreService service(tmp.path(), vfs.name(), keys::storeRules());
  Store& store = service.open(keys::kStoreName);
  ASSERT_NE(store.savingProblem().find("is full"), std::string::npos) << store.savingProblem();
  {
    SqliteStoreService other(tmp.path(), {}, keys::storeRules());
    other.open(keys::kStoreName).write(keys::kTotalScore, 200);
    ASSERT_TRUE(other.open(keys::kStoreName).flush());
  }
  const fs::path file = tmp.path() / (keys::kStoreName + std::string(".sqlite"));
  fs::copy_file(file, tmp.path() / "replacement");
  fs::rename(tmp.path() / "replacement", file);
  vfs.arm(1, FaultKind::kIoError, /*persistent=*/true);
  service.open(keys::kStoreName);
  vfs.disarm();
  EXPECT_EQ(service.open(keys::kStoreName).read(keys::kTotalScore), 200) << "the new file is read";
  EXPECT_NE(store.savingProblem().find("is full"), std::string::npos) << store.savingProblem();
}

TEST(SqliteStoreSaving, AFolderProblemGoesWhenATryFindsTheFolderSound) {
  TempDir tmp;
  std::ofstream(tmp.path() / "a file");
  const fs::path data = tmp.path() / "a file" / "data";
  SqliteStoreService service(data);
  Store& store = service.open(keys::kStoreName);
  EXPECT_NE(store.savingProblem(), "");
  service.retry();
  EXPECT_NE(store.savingProblem(), "") << "still no folder";
  fs::remove(tmp.path() / "a file");
  fs::create_directories(data);
  service.retry();
  EXPECT_EQ(store.savingProblem(), "");
}

}  // namespace
}  // namespace pq
