// The window without its fonts: every answer would be blank, so the game stops before any window
// opens, with status 1 and one line naming each missing font and its package. Fonts are hidden
// with a font configuration of the test's own (FONTCONFIG_FILE), holding no folder or one.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/HeadlessExe.h"
#include "support/TempDir.h"

namespace pq::test {
namespace {

namespace fs = std::filesystem;

using ExeRun = ProgramRun;

/// The window game under a font configuration that knows only the folders given.
ExeRun runWithFonts(const TempDir& tmp, const std::string& folders) {
  const fs::path conf = tmp.path() / "fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>" << folders
                      << "<cachedir>" << (tmp.path() / "cache").string() << "</cachedir></fontconfig>\n";
  // No display: a game that wrongly went on would fail to open its window instead of hanging.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen FONTCONFIG_FILE='" +
                          conf.string() + "' '" PICQUIZ_EXE "' --data-dir '" + (tmp.path() / "data").string() +
                          "' --script /dev/null 2>&1";
  return test::runCommand(cmd);
}

TEST(MissingFonts, TheWindowStopsAtStartNamingEachMissingFont) {
  {
    TempDir tmp;
    const ExeRun r = runWithFonts(tmp, "");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("missing font Andika (Debian package fonts-sil-andika)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Droid Sans Fallback (Debian package fonts-droid-fallback)"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
  const fs::path andika = "/usr/share/fonts/truetype/andika";
  if (!fs::is_directory(andika)) GTEST_SKIP() << andika << " is not here to keep";
  TempDir tmp;
  const ExeRun r = runWithFonts(tmp, "<dir>" + andika.string() + "</dir>");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out.find("Andika ("), std::string::npos) << "Andika is there: " << r.out;
  EXPECT_NE(r.out.find("missing font Droid Sans Fallback"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace pq::test
#endif
