// `cmake --install` into a fresh prefix, then the installed game run from another working
// directory: it finds its layout, art and question pictures relative to its own location.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/WindowRun.h"

namespace pq::test {
namespace {

namespace fs = std::filesystem;

const char* kToTheFirstQuestion = "wait 1100\ntap play_btn\ntap chara02_btn\ntap nextPG_btn\nstate\n";

TEST(InstalledGame, FindsItsFilesFromAnyWorkingDirectory) {
  WindowRun run;
  fs::path prefix = run.dir() / "prefix";
  std::string install = "'" + std::string(PICQUIZ_CMAKE) + "' --install '" + PICQUIZ_BINARY_DIR + "' --prefix '" +
                        prefix.string() + "' >'" + (run.dir() / "install.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  const std::string exe = PICQUIZ_INSTALL_BINDIR "/picquiz";
  for (const std::string& f : {exe, std::string("share/picquiz/assets/layout.json"),
                               std::string("share/picquiz/prompts/prompts.tsv"),
                               std::string("share/applications/picquiz.desktop"),
                               std::string("share/icons/hicolor/scalable/apps/picquiz.svg")})
    EXPECT_TRUE(fs::exists(prefix / f)) << f;
  // Notes for the developers stay in the source tree.
  EXPECT_FALSE(fs::exists(prefix / "share/picquiz/assets/README.md"));
  ASSERT_TRUE(fs::is_directory(prefix / "share/picquiz/examBase/Tavimo"));
  run.exe = (prefix / exe).string();

  // Headless, from the run's own folder: the layout loads and the game reaches its first question.
  fs::path script = run.dir() / "first.txt";
  std::ofstream(script) << kToTheFirstQuestion;
  fs::path out = run.dir() / "headless.txt";
  std::string headless = "cd '" + run.dir().string() + "' && '" + run.exe + "' --headless --seed 7 --data-dir data --script '" +
                         script.string() + "' >'" + out.string() + "' 2>&1";
  ASSERT_EQ(std::system(headless.c_str()), 0) << std::ifstream(out).rdbuf();
  nlohmann::json state = nlohmann::json::parse(std::ifstream(out), nullptr, false);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["screen"], "game");
  EXPECT_GT(state["allQuestionNum"].get<int>(), 0);

  // In the window: the installed picture of the question is drawn (above the tutorial panel).
  if (!WindowRun::available()) GTEST_SKIP() << "Xvfb is not installed; the window was not checked";
  ASSERT_EQ(run.play(std::string(kToTheFirstQuestion) + "wait 2300\nscreenshot shown.png\n", "320x480"), 0) << run.err();
  auto lines = run.lines();
  ASSERT_EQ(lines.size(), 1u) << run.out();
  Image picture(prefix / "share/picquiz" / lines[0]["folder"].get<std::string>() /
                tavimoPicture(lines[0]["getQu"].get<int>()).filename());
  ASSERT_TRUE(picture.ok());
  Shot shown(run.file("shown.png"));
  ASSERT_TRUE(shown.ok());
  for (auto [x, y] : {std::pair{160.0, 40.0}, std::pair{16.0, 100.0}, std::pair{304.0, 100.0}})
    EXPECT_TRUE(near(shown.at(x, y), pictureAt(picture, x, y), 24)) << x << "," << y << " " << str(shown.at(x, y));
}

}  // namespace
}  // namespace pq::test
#endif
