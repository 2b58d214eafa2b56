// What the store says about saving: why what is written cannot reach the device now (a folder
// that cannot be made, a full disk, a file that cannot be read), told when it changes and cleared
// by the first flush that works.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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
