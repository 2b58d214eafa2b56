// What the end screen could not save (a device full for a moment as the game ended) is tried again
// without waiting for the next write: at the next screen, when the app goes to the background,
// before it exits, and every 2 s while the notice shows; the notice goes once a try works.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/ElementNames.h"
#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/FaultyVfs.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace pq::test {
namespace {

class SavingRetry : public GameFixture {
 protected:
  /// Plays a whole game whose end screen cannot save; the device is well again just after.
  void endWithTheDeviceFull() {
    storeDir = dir.path();
    storeVfs = vfs.name();
    launchToStart();
    beginGame(3);
    // Four right answers: some score, no hat (whose notice would write and flush on its own).
    for (int q = 1; q <= 10; ++q) {
      wait(500);
      answer(q <= 4);
      if (q < 10) {
        wait(100);
        tap("next_btn");
      }
    }
    vfs.arm(1, FaultKind::kDiskFull, /*persistent=*/true);
    wait(2000);
    ASSERT_EQ(tc().screen(), "end");
    vfs.disarm();
    score = tc().score;
    ASSERT_GT(score, 0);
    ASSERT_LT(score, 1200);
    ASSERT_TRUE(shown(names::saveNotice_mc)) << "the end screen's flushes failed";
    ASSERT_FALSE(savedTotal()) << "nothing of the game's end may have reached the file yet";
  }
  /// The total on disk, as a new launch reads it.
  std::optional<double> savedTotal() {
    SqliteStoreService reader(dir.path(), {}, keys::storeRules());
    const auto total = reader.open(keys::kStoreName).read(keys::kTotalScore);
    if (total && *total == 0) return std::nullopt;
    return total;
  }
  // The game goes first: its store tries once more as it goes, through the VFS.
  void TearDown() override { game.reset(); }
  TempDir dir;
  FaultyVfs vfs;
  int score = 0;
};

TEST_F(SavingRetry, EveryTwoSecondsWhileTheNoticeShowsUntilATryWorks) {
  endWithTheDeviceFull();
  wait(1900);
  EXPECT_FALSE(savedTotal()) << "not before 2 s";
  wait(200);
  EXPECT_EQ(savedTotal(), score);
  EXPECT_FALSE(shown(names::saveNotice_mc));
  const std::size_t delays = platform().clock().pendingDelays();
  wait(10000);
  EXPECT_LE(platform().clock().pendingDelays(), delays) << "no more tries once it works";
}

TEST_F(SavingRetry, WhenTheAppGoesToTheBackground) {
  endWithTheDeviceFull();
  platform().deliverDeactivate();
  EXPECT_EQ(savedTotal(), score);
  EXPECT_FALSE(shown(names::saveNotice_mc));
}

TEST_F(SavingRetry, BeforeTheAppExits) {
  endWithTheDeviceFull();
  game.reset();  // the window closed, the script at its end
  EXPECT_EQ(savedTotal(), score);
}

TEST_F(SavingRetry, AtTheNextScreenEvenWithoutAWrite) {
  endWithTheDeviceFull();
  tap("home_btn");
  tap("endHint_mc.replay_yes_btn");
  ASSERT_EQ(tc().screen(), "start");  // the start screen only reads
  EXPECT_EQ(savedTotal(), score);
  EXPECT_FALSE(shown(names::saveNotice_mc));
}

TEST_F(SavingRetry, WhileTheDeviceStaysFullItKeepsTryingAndSaysSo) {
  endWithTheDeviceFull();
  vfs.arm(1, FaultKind::kDiskFull, /*persistent=*/true);
  wait(6100);
  EXPECT_TRUE(shown(names::saveNotice_mc));
  EXPECT_FALSE(savedTotal());
  vfs.disarm();
  wait(2000);
  EXPECT_EQ(savedTotal(), score);
  EXPECT_FALSE(shown(names::saveNotice_mc));
}

TEST_F(SavingRetry, ANewerVersionsStoreHasANoticeOfItsOwn) {
  {
    SqliteStoreService service(dir.path(), {}, keys::storeRules());
    Store& store = service.open(keys::kStoreName);
    store.write(keys::kTotalScore, 500);
    ASSERT_TRUE(store.flush());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "saveDava.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  storeDir = dir.path();
  launchToStart();
  EXPECT_TRUE(shown(names::saveNoticeNewer_mc));
  EXPECT_FALSE(shown(names::saveNotice_mc));
  EXPECT_EQ(stored(keys::kTotalScore), 500) << "its values are read";
  wait(5000);
  EXPECT_TRUE(shown(names::saveNoticeNewer_mc)) << "it stays";
}

}  // namespace
}  // namespace pq::test
