// Several children on one device: each player's progress is their own (the first player's is the
// data folder's own store, every other's a folder of its own beside it), the roster outlives the
// run, a reset keeps the old progress aside until the next reset, and removing a player deletes
// theirs. A device with one player that never saw the corner keeps everything where it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "corner/Corner.h"
#include "shell/Players.h"
#include "store/SqliteStore.h"
#include "support/FaultyVfs.h"
#include "support/GameFixture.h"
#include "support/StoreFiles.h"
#include "support/TempDir.h"

namespace pq::test {
namespace {

namespace fs = std::filesystem;

class PlayersTest : public GameFixture {
 protected:
  void SetUp() override {
    storeDir = dir.path() / "data";
    playerFolders = true;
  }
  /// The total stored in a folder's "saveDava", read from its file by a store of its own.
  std::optional<double> storedIn(const fs::path& folder, const std::string& key) {
    SqliteStoreService fresh(folder);
    return fresh.open("saveDava").read(key);
  }
  Players& players() { return tc().players(); }
  Corner& corner() { return *game->parts().corner; }
  void type(const std::string& letters) {
    for (char c : letters) tap(std::string("corner_mc.edit_mc.key") + c + "_btn");
  }
  /// From the corner's home page: a new player named by letters, with friend n; their id.
  std::string addPlayer(const std::string& letters, int friendNo) {
    tap("corner_mc.home_mc.add_btn");
    type(letters);
    tap("corner_mc.edit_mc.friend" + std::to_string(friendNo) + "_btn");
    tap("corner_mc.edit_mc.done_btn");
    EXPECT_EQ(corner().page(), Corner::Page::Player);
    return corner().playerId();
  }
  /// From the start screen: the corner, the player on row n, "play next", and back to the start.
  void letPlay(int row) {
    passGate();
    tap("corner_mc.home_mc.player" + std::to_string(row) + "_btn");
    tap("corner_mc.player_mc.playAs_btn");
    tap("corner_mc.corner_close_btn");
    ASSERT_EQ(tc().screen(), "start");
  }
  fs::path folderOf(const std::string& id) {
    const Player* p = players().roster().find(id);
    return p ? storeDir / p->folder : fs::path();
  }
  TempDir dir;
};

TEST_F(PlayersTest, OnePlayerThatNeverSawTheCornerKeepsEverythingWhereItWas) {
  launchToStart();
  EXPECT_FALSE(shown("turn_mc"));
  const int score = playGame({true, false, true});
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(storeDir)) files.insert(e.path().filename().string());
  // The game's own store and its copy where they always were, and the answers beside them: no
  // roster, no folders.
  EXPECT_EQ(files, (std::set<std::string>{"saveDava.sqlite", "saveDava.sqlite.copy", "answers.rows"}));
  EXPECT_EQ(storedIn(storeDir, "totalScore"), score);
  std::set<std::string> keys;
  for (const auto& [k, v] : tc().store().contents()) keys.insert(k);
  EXPECT_EQ(keys, (std::set<std::string>{"played", "totalScore", "highscore", "highscoreCharactor"}));
  EXPECT_EQ(players().answersOf(players().current()).size(), 10u);
}

TEST_F(PlayersTest, TwoPlayersEachKeepOnlyTheirOwnGames) {
  launchToStart();
  passGate();
  const std::string ann = addPlayer("ANN", 3);
  EXPECT_EQ(textOf("corner_mc.player_mc.name_text"), "Ann");
  tap("corner_mc.player_mc.playAs_btn");
  EXPECT_EQ(players().current().id, ann);
  tap("corner_mc.corner_close_btn");
  ASSERT_EQ(tc().screen(), "start");
  // Whose turn it is, now that there are two.
  EXPECT_TRUE(shown("turn_mc"));
  EXPECT_EQ(textOf("turn_mc.turn_name_text"), "Ann");
  EXPECT_EQ(lookOf("turn_mc.turn_face_mc"), "chara03");
  const int annScore = playGame({true, true, false, false, true});
  letPlay(1);
  EXPECT_EQ(textOf("turn_mc.turn_name_text"), "Player 1");
  // The first player has not played yet either: their first question is guided again.
  EXPECT_TRUE(tc().firstGame);
  beginGame(1);
  EXPECT_TRUE(shown("gameStep1_mc"));
  tc().showReplayText();
  tap("endHint_mc.replay_yes_btn");
  const int firstScore = playGame({false, true});
  ASSERT_NE(annScore, firstScore);
  EXPECT_EQ(storedIn(storeDir, "totalScore"), firstScore);
  EXPECT_EQ(storedIn(folderOf(ann), "totalScore"), annScore);
  EXPECT_EQ(storedIn(folderOf(ann), "highscore"), annScore);
  EXPECT_TRUE(folderOf(ann).string().find(storeDir.string() + "/players/") == 0) << folderOf(ann);
  EXPECT_EQ(players().answersOf(*players().roster().find(ann)).size(), 10u);
  EXPECT_EQ(players().answersOf(*players().roster().find(Roster::kFirst)).size(), 10u);
}

TEST_F(PlayersTest, TheRosterAndWhoPlaysOutliveTheRun) {
  launchToStart();
  passGate();
  const std::string bo = addPlayer("BO", 2);
  tap("corner_mc.player_mc.playAs_btn");
  tap("corner_mc.corner_close_btn");
  game.reset();
  launchToStart();
  EXPECT_EQ(players().current().id, bo);
  EXPECT_EQ(textOf("turn_mc.turn_name_text"), "Bo");
  EXPECT_TRUE(fs::exists(storeDir / "players.rows"));
}

TEST_F(PlayersTest, RenameAndFriendChangeOnlyTheRoster) {
  launchToStart();
  passGate();
  const std::string id = addPlayer("KIM", 1);
  tap("corner_mc.player_mc.rename_btn");
  EXPECT_EQ(textOf("corner_mc.edit_mc.typed_text"), "Kim");
  tap("corner_mc.edit_mc.keyDel_btn");
  tap("corner_mc.edit_mc.keySpace_btn");  // a blank after a letter, then a capital again
  type("LEE");
  tap("corner_mc.edit_mc.friend4_btn");
  tap("corner_mc.edit_mc.done_btn");
  const Player* p = players().roster().find(id);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, "Ki Lee");
  EXPECT_EQ(p->friendNo, 4);
  EXPECT_EQ(textOf("corner_mc.player_mc.name_text"), "Ki Lee");
  // Cancel leaves the name as it was.
  tap("corner_mc.player_mc.rename_btn");
  type("XYZ");
  tap("corner_mc.edit_mc.cancel_btn");
  EXPECT_EQ(players().roster().find(id)->name, "Ki Lee");
  // Done with nothing typed keeps the page.
  tap("corner_mc.corner_back_btn");
  tap("corner_mc.home_mc.add_btn");
  tap("corner_mc.edit_mc.done_btn");
  EXPECT_EQ(corner().page(), Corner::Page::Edit);
  EXPECT_EQ(players().roster().players().size(), 2u);
}

TEST_F(PlayersTest, RemovingAPlayerAsksFirstAndDeletesTheirProgress) {
  launchToStart();
  passGate();
  const std::string ann = addPlayer("ANN", 3);
  tap("corner_mc.corner_close_btn");
  letPlay(2);
  playGame({true});
  const fs::path folder = folderOf(ann);
  ASSERT_TRUE(fs::exists(folder / "saveDava.sqlite"));
  passGate();
  // The first player cannot be removed: their store is the device's own.
  tap("corner_mc.home_mc.player1_btn");
  EXPECT_FALSE(shown("corner_mc.player_mc.remove_btn"));
  tap("corner_mc.corner_back_btn");
  tap("corner_mc.home_mc.player2_btn");
  tap("corner_mc.player_mc.remove_btn");
  EXPECT_TRUE(shown("corner_mc.confirm_mc"));
  tap("corner_mc.confirm_mc.no_btn");
  EXPECT_FALSE(shown("corner_mc.confirm_mc"));
  EXPECT_TRUE(players().roster().find(ann));
  tap("corner_mc.player_mc.remove_btn");
  tap("corner_mc.confirm_mc.yes_btn");
  EXPECT_FALSE(players().roster().find(ann));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(corner().page(), Corner::Page::Home);
  EXPECT_EQ(players().current().id, Roster::kFirst);
  EXPECT_FALSE(shown("corner_mc.home_mc.player2_btn"));
  tap("corner_mc.corner_close_btn");
  EXPECT_FALSE(shown("turn_mc")) << "one player again: no note of whose turn it is";
}

TEST_F(PlayersTest, AResetStartsAfreshAndBringBackReturnsWhatWasThere) {
  launchToStart();
  const int before = playGame({true, true, true});
  passGate();
  tap("corner_mc.home_mc.player1_btn");
  EXPECT_FALSE(shown("corner_mc.player_mc.bringBack_btn"));
  tap("corner_mc.player_mc.reset_btn");
  tap("corner_mc.confirm_mc.no_btn");
  EXPECT_EQ(tc().store().read("totalScore"), before);
  tap("corner_mc.player_mc.reset_btn");
  tap("corner_mc.confirm_mc.yes_btn");
  EXPECT_EQ(tc().store().read("totalScore"), std::nullopt);
  EXPECT_TRUE(players().answersOf(players().current()).empty());
  EXPECT_TRUE(shown("corner_mc.player_mc.bringBack_btn"));
  // The old progress lies untouched in the data folder.
  EXPECT_EQ(storedIn(storeDir, "totalScore"), before);
  tap("corner_mc.corner_close_btn");
  const int after = playGame({false, true});
  const fs::path fresh = storeDir / players().current().folder;
  EXPECT_EQ(storedIn(fresh, "totalScore"), after);
  passGate();
  tap("corner_mc.home_mc.player1_btn");
  tap("corner_mc.player_mc.bringBack_btn");
  EXPECT_EQ(tc().store().read("totalScore"), before);
  EXPECT_EQ(players().answersOf(players().current()).size(), 10u);
  // The progress since the reset is aside now; a second reset keeps the old one and lets it go.
  tap("corner_mc.player_mc.reset_btn");
  tap("corner_mc.confirm_mc.yes_btn");
  EXPECT_FALSE(fs::exists(fresh)) << "the progress kept aside before was not let go";
  EXPECT_EQ(storedIn(storeDir, "totalScore"), before);
  tap("corner_mc.player_mc.bringBack_btn");
  EXPECT_EQ(tc().store().read("totalScore"), before);
}

TEST_F(PlayersTest, APlayersStoreOfANewerVersionIsReadNeverWrittenAndSaysSo) {
  launchToStart();
  passGate();
  const std::string ann = addPlayer("ANN", 3);
  tap("corner_mc.player_mc.playAs_btn");
  tap("corner_mc.corner_close_btn");
  const int score = playGame({true, true});
  const fs::path file = folderOf(ann) / "saveDava.sqlite";
  game.reset();
  // A newer version of the game wrote her store since.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string bytes = readBytes(file);
  launchToStart();
  ASSERT_EQ(players().current().id, ann);
  EXPECT_TRUE(shown("saveNoticeNewer_mc"));
  EXPECT_FALSE(shown("saveNotice_mc"));
  EXPECT_EQ(tc().store().read("totalScore"), score) << "its values are read";
  playGame({true});
  EXPECT_EQ(readBytes(file), bytes) << "a game of hers never wrote over it";
  letPlay(1);
  EXPECT_FALSE(shown("saveNoticeNewer_mc")) << "the first player's store is this version's";
}

/// A second player's game whose end screen cannot save (the device full for a moment): their
/// store is tried again as the device's own is, at the same moments.
class PlayersSavingTest : public PlayersTest {
 protected:
  void SetUp() override {
    PlayersTest::SetUp();
    storeVfs = vfs.name();
  }
  // The game goes first: its stores try once more as they go, through the VFS.
  void TearDown() override { game.reset(); }
  /// ANN's folder, once her game ended with nothing of it saved; her score.
  int annEndsWithTheDeviceFull(fs::path* folder) {
    launchToStart();
    passGate();
    const std::string ann = addPlayer("ANN", 3);
    tap("corner_mc.corner_close_btn");
    letPlay(2);
    *folder = folderOf(ann);
    beginGame(1);
    // Four right answers: no hat, whose notice would write and flush on its own.
    for (int q = 1; q <= 10; ++q) {
      answer(q <= 4);
      if (q < 10) tap("next_btn");
    }
    vfs.arm(1, FaultKind::kDiskFull, /*persistent=*/true);
    wait(2000);
    EXPECT_EQ(tc().screen(), "end");
    vfs.disarm();
    EXPECT_TRUE(shown("saveNotice_mc")) << "the end screen's flushes failed";
    EXPECT_NE(storedIn(*folder, "totalScore").value_or(0), tc().score) << "nothing of the end reached the file";
    return tc().score;
  }
  FaultyVfs vfs;
};

TEST_F(PlayersSavingTest, APlayersStoreIsTriedAgainAtTheNextScreenWhileTheNoticeShowsAndInTheBackground) {
  enum class When { kNextScreen, kTwoSecondsLater, kBackground };
  for (const When when : {When::kNextScreen, When::kTwoSecondsLater, When::kBackground}) {
    SCOPED_TRACE(static_cast<int>(when));
    fs::path folder;
    const int score = annEndsWithTheDeviceFull(&folder);
    ASSERT_GT(score, 0);
    switch (when) {
      case When::kNextScreen:
        tap("home_btn");
        tap("endHint_mc.replay_yes_btn");
        ASSERT_EQ(tc().screen(), "start");
        break;
      case When::kTwoSecondsLater:
        wait(2100);
        break;
      case When::kBackground:
        platform().deliverDeactivate();
        break;
    }
    EXPECT_EQ(storedIn(folder, "totalScore"), score);
    EXPECT_FALSE(shown("saveNotice_mc"));
    EXPECT_EQ(storedIn(storeDir, "totalScore"), std::nullopt) << "the first player's store has none of it";
    game.reset();
    fs::remove_all(storeDir);
  }
}

TEST_F(PlayersSavingTest, ARemovedPlayersUnsavedGameNeverComesBackOnDisk) {
  fs::path folder;
  annEndsWithTheDeviceFull(&folder);
  vfs.arm(1, FaultKind::kDiskFull, /*persistent=*/true);
  tap("home_btn");
  tap("endHint_mc.replay_yes_btn");
  passGate();
  tap("corner_mc.home_mc.player2_btn");
  tap("corner_mc.player_mc.remove_btn");
  tap("corner_mc.confirm_mc.yes_btn");
  ASSERT_EQ(players().roster().players().size(), 1u);
  EXPECT_FALSE(fs::exists(folder));
  vfs.disarm();
  tap("corner_mc.corner_close_btn");
  wait(4100);
  platform().deliverDeactivate();
  EXPECT_FALSE(fs::exists(folder)) << "a try again wrote the removed player's game";
  game.reset();  // the stores try a last time as they go
  EXPECT_FALSE(fs::exists(folder)) << "the last try wrote the removed player's game";
}

}  // namespace
}  // namespace pq::test
