// Missing and damaged installed files. Without the question pictures the game plays on with empty
// picture areas; without a sound layout or art file (missing, or one that cannot be drawn) it stops
// at once with status 1 and a message naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/HeadlessExe.h"
#include "support/GameFixture.h"
#include "support/StoreFiles.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace pq::test {
namespace {

/// What stands in the place of each question picture.
enum class Pictures { NoFolder, NotPictures, Empty, Folders, CutAfterHeader };

/// A data root holding the real assets and, unless NoFolder, an examBase whose every picture is
/// replaced by something that cannot be shown.
void makeDataRoot(const fs::path& root, Pictures kind) {
  // The assets are linked, not copied: no kind of picture damage touches them, so the game starts
  // with its real layout and art and only the question pictures differ.
  fs::create_directory_symlink(fs::path(PICQUIZ_SOURCE_DIR) / "assets", root / "assets");
  if (kind == Pictures::NoFolder) return;
  const fs::path real = fs::path(PICQUIZ_DATA_DIR) / "examBase";
  // The recursive walk below would throw on a folder that is not there; this check fails with the
  // path instead.
  ASSERT_TRUE(fs::is_directory(real)) << real;
  for (const auto& entry : fs::recursive_directory_iterator(real)) {
    fs::path to = root / "examBase" / fs::relative(entry.path(), real);
    // The walk gives a folder before what lies in it, so each folder stands in the new tree before
    // its files are written.
    if (entry.is_directory()) {
      fs::create_directories(to);
    } else if (kind == Pictures::Folders) {
      // A folder under the picture's own name: the path exists, yet there is no file to read.
      fs::create_directories(to);
    } else {
      // CutAfterHeader takes the last branch: the first 200 bytes of the real picture, or the
      // whole of it should it be shorter.
      std::string bytes = kind == Pictures::NotPictures ? std::string("not a picture\n")
                          : kind == Pictures::Empty     ? std::string()
                                                        : readBytes(entry.path()).substr(0, 200);
      writeBytes(to, bytes);
    }
  }
}

class UnreadablePictures : public GameFixture, public ::testing::WithParamInterface<Pictures> {};

// Odd questions are answered right and even ones wrong, so five of each are played and both result
// screens come up without a picture.
TEST_P(UnreadablePictures, AWholeGamePlaysWithEmptyPictureAreas) {
  TempDir root;
  makeDataRoot(root.path(), GetParam());
  // Has to be set before launchToStart, which starts the game on this folder.
  dataRoot = root.path().string();
  launchToStart();
  beginGame(3);
  int total = 0;
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(tc().screen(), "game");
    // Gives the load a second to fail before the picture area is looked at: nothing may have been
    // put in the holder, and no reveal may be running.
    wait(1000);
    EXPECT_EQ(tc().holder->numChildren(), 0);
    EXPECT_FALSE(tc().holder->reveal);
    answer(k % 2 == 1);
    ASSERT_EQ(tc().screen(), k % 2 == 1 ? "success" : "failure");
    // Question k has its points at index k - 1. One without points counts as -1000, so that the
    // sum no longer agrees with the game's score at the end.
    total += tc().addScoreList[static_cast<std::size_t>(k - 1)].value_or(-1000);
    // After the tenth answer there is no next button to tap; the end screen comes by itself within
    // the 2000 ms waited below.
    if (k < 10) {
      wait(100);
      tap("next_btn");
    }
  }
  // One load for each of the ten questions: a failed picture is asked for, but not asked for
  // again.
  EXPECT_EQ(platform().loadsStarted.size(), 10u);
  wait(2000);
  EXPECT_EQ(tc().screen(), "end");
  EXPECT_EQ(tc().score, total);
  // Keeps the comparison above from passing on two zeros.
  EXPECT_GT(total, 0);
}

std::string pictureKindName(const ::testing::TestParamInfo<Pictures>& info) {
  // Indexed by the enum's value, so the order must be that of Pictures: Folders is 3 and gives
  // names[3]. A new kind needs its name at the same place here and an entry in the Values list
  // below.
  static const char* const names[] = {"NoFolder", "NotPictures", "Empty", "Folders", "CutAfterHeader"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(, UnreadablePictures,
                         ::testing::Values(Pictures::NoFolder, Pictures::NotPictures, Pictures::Empty, Pictures::Folders,
                                           Pictures::CutAfterHeader),
                         pictureKindName);

using ExeRun = pq::test::ProgramRun;

/// The game's executable on a data root, with an empty script.
ExeRun runOn(const fs::path& root, const fs::path& storeDir) {
  // The script is read from standard input, which /dev/null leaves empty. Error output is joined
  // to standard output, so the tests find the program's messages in the run's out.
  return pq::test::runCommand("PICQUIZ_DATA_ROOT=" + pq::test::shellQuoted(root.string()) + " " +
                              pq::test::shellQuoted(pq::test::headlessExe()) + " --headless --script - --data-dir " +
                              pq::test::shellQuoted(storeDir.string()) + " </dev/null 2>&1");
}

/// A copy of the real assets, to be damaged.
void copyAssets(const fs::path& root) {
  // A real copy, since the cases delete and overwrite files; through a link, as makeDataRoot sets
  // up, they would damage the source tree.
  fs::copy(fs::path(PICQUIZ_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
}

TEST(MissingFiles, ABrokenLayoutOrArtFileStopsTheGameWithStatusOneNamingTheFile) {
  struct Case {
    const char* what;
    void (*damage)(const fs::path& assets);
    const char* file;  // under assets/
    const char* says;
  } cases[] = {
      {"no assets at all", [](const fs::path& a) { fs::remove_all(a); }, "layout.json", "cannot read"},
      {"no layout", [](const fs::path& a) { fs::remove(a / "layout.json"); }, "layout.json", "cannot read"},
      {"layout not JSON", [](const fs::path& a) { writeBytes(a / "layout.json", "{\"elements\": [ {"); }, "layout.json",
       "not a JSON object"},
      {"layout cut in half",
       [](const fs::path& a) {
         // Half of the text leaves the outermost object unclosed, so it no longer parses.
         std::string text = readBytes(a / "layout.json");
         writeBytes(a / "layout.json", text.substr(0, text.size() / 2));
       },
       "layout.json", "not a JSON object"},
      {"layout with a wrong field", [](const fs::path& a) { writeBytes(a / "layout.json", R"({"elements":[{"name":7}]})"); },
       "layout.json", "element without a name"},
      {"a background missing", [](const fs::path& a) { fs::remove(a / "art/bg_start.svg"); }, "art/bg_start.svg",
       "missing art file"},
      {"a look only a step shows missing", [](const fs::path& a) { fs::remove(a / "art/chara02_xmas.svg"); },
       "art/chara02_xmas.svg", "missing art file"},
      {"an art file that is a folder",
       [](const fs::path& a) {
         // The file has to go first: a folder cannot be created where a file of that name stands.
         fs::remove(a / "art/bg_game.svg");
         fs::create_directory(a / "art/bg_game.svg");
       },
       "art/bg_game.svg", "missing art file"},
      {"an art file of garbage", [](const fs::path& a) { writeBytes(a / "art/play_btn.svg", "\x89\x01 not a drawing"); },
       "art/play_btn.svg", "broken art file"},
      {"an art file cut in half",
       [](const fs::path& a) {
         std::string text = readBytes(a / "art/play_btn.svg");
         writeBytes(a / "art/play_btn.svg", text.substr(0, text.size() / 2));
       },
       "art/play_btn.svg", "broken art file"},
      {"an empty art file", [](const fs::path& a) { writeBytes(a / "art/OK_btn.svg", ""); }, "art/OK_btn.svg",
       "broken art file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh folders for each case, so that one case's damage never reaches the next.
    TempDir root, store;
    copyAssets(root.path());
    c.damage(root.path() / "assets");
    ExeRun r = runOn(root.path(), store.path());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // The whole path is looked for, not just the file's name.
    EXPECT_NE(r.out.find((root.path() / "assets" / c.file).string()), std::string::npos) << r.out;
    // Both outputs together hold a single line, so the message comes once and nothing else is
    // printed beside it.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
}

// The counterpart of the damage cases: the same copy and the same command without damage must end
// with status 0 and print nothing, which shows that the failures above come from the damage alone.
TEST(MissingFiles, ASoundCopyOfTheFilesStarts) {
  TempDir root, store;
  copyAssets(root.path());
  ExeRun r = runOn(root.path(), store.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace pq::test
