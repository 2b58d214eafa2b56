// The quiet notice "Your progress cannot be saved right now": shown over every screen while the
// store cannot save (a folder that cannot be made, a full disk), gone with the first flush that
// works, never shown on a sound device.

#include <gtest/gtest.h>

#include <fstream>

#include "shell/ElementNames.h"
#include "support/DeviceFreeSpace.h"
#include "support/FaultyVfs.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace pq::test {
namespace {

class SavingNotice : public GameFixture {
 protected:
  bool noticeShown() { return shown(names::saveNotice_mc); }
  void answerAndGoOn() {
    wait(1000);
    answer(true);
    ASSERT_EQ(tc().screen(), "success");
  }
  // The game goes first: its store tries once more as it goes, through the VFS.
  void TearDown() override { game.reset(); }
  TempDir dir;
  FaultyVfs vfs;
};

TEST_F(SavingNotice, ShowsOnEveryScreenFromTheSplashWhileTheFolderCannotBeMade) {
  std::ofstream(dir.path() / "a file");
  storeDir = dir.path() / "a file" / "data";
  launch();
  EXPECT_TRUE(noticeShown()) << "on the splash";
  wait(1000);
  ASSERT_EQ(tc().screen(), "start");
  EXPECT_TRUE(noticeShown()) << "on the start screen";
  beginGame(2);
  EXPECT_TRUE(noticeShown()) << "during a question";
  answerAndGoOn();
  EXPECT_TRUE(noticeShown()) << "on the result screen";
  EXPECT_EQ(stored("played"), 1) << "the game plays on in memory";
}

TEST_F(SavingNotice, ShowsFromTheSplashOnADeviceAboutFullBeforeAnySaveIsTried) {
  storeDir = dir.path();
  DeviceFreeSpace space(dir.path(), 4096);
  launch();
  EXPECT_TRUE(noticeShown()) << "on the splash";
  wait(1000);
  ASSERT_EQ(tc().screen(), "start");
  EXPECT_TRUE(noticeShown()) << "on the start screen";
  EXPECT_EQ(storeLog->joined().find("flush"), std::string::npos) << "no save was tried yet: " << storeLog->joined();
}

TEST_F(SavingNotice, ComesWithAFailedFlushAndGoesWithTheNextThatWorks) {
  storeDir = dir.path();
  storeVfs = vfs.name();
  launchToStart();
  EXPECT_FALSE(noticeShown()) << "a sound device says nothing";
  vfs.arm(1, FaultKind::kDiskFull, /*persistent=*/true);
  beginGame(2);  // the character screen stores the first total, and cannot
  EXPECT_TRUE(noticeShown());
  answerAndGoOn();
  EXPECT_TRUE(noticeShown());
  vfs.disarm();
  wait(100);
  tap("next_btn");
  answerAndGoOn();  // "played" and the best are stored now
  EXPECT_FALSE(noticeShown());
}

}  // namespace
}  // namespace pq::test
