/*
 * Holds svgProblem to its contract: an empty string for a document that can be drawn, and
 * otherwise text telling what is wrong. The first test runs it over the art files the game ships,
 * the second over small documents written in place and over cut copies of one real drawing. Both
 * tests take their files from the source folder, so they need no running game.
 */
#include "app/SvgCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/StoreFiles.h"

namespace pq {
namespace {

TEST(SvgCheck, EveryDrawingOfTheGameIsSound) {
  // Counted because a loop over an empty folder would check nothing and still pass.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PICQUIZ_SOURCE_DIR) / "assets/art")) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(svgProblem(test::readBytes(entry.path())), "");
    ++files;
  }
  EXPECT_GT(files, 50);
}

TEST(SvgCheck, TellsADrawingFromWhatCannotBeDrawn) {
  // Must itself be a sound drawing ending in a closing svg tag. If rfind found no such tag, substr
  // would keep the whole text, and the case without its last tag would test an uncut file.
  const std::string real = test::readBytes(std::filesystem::path(PICQUIZ_SOURCE_DIR) / "assets/art/play_btn.svg");
  struct Case {
    std::string what;
    std::string document;
    bool sound;
  };
  // Size is decided by what can be read: a viewBox of three numbers is passed over for the width
  // and height beside it, "4px" included, while "0 0 0 10" reads well but has a width of 0 and is
  // refused.
  const std::vector<Case> cases = {
      {"with a declaration, a comment and a byte order mark",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- art -->\n<svg viewBox=\"0,0,10,10\"><g><rect/></g></svg>\n", true},
      {"sized by width and height", "<svg width=\"20\" height=\"8\"><path d=\"M0 0\"/></svg>", true},
      {"an empty drawing closed at once", "<svg viewBox=\"0 0 4 4\"/>", true},
      {"a viewBox it cannot read, and a width and height", "<svg viewBox=\"0 0 4\" width=\"4px\" height=\"4\"/>", true},
      {"escapes and characters by number", "<svg viewBox=\"0 0 4 4\"><text>&lt;&#233;&#x41;</text></svg>", true},
      {"attributes holding '>' and '/' in quotes", "<svg viewBox='0 0 4 4'><text x=\"1\" a=\">/\">a &gt; b</text></svg>", true},
      {"empty", "", false},
      {"blanks only", " \n\t", false},
      {"garbage", "\x89\x01\xff garbage \x00\x13 bytes", false},
      {"a PNG under the name", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", false},
      {"cut in half", real.substr(0, real.size() / 2), false},
      {"cut inside the root tag", real.substr(0, 20), false},
      {"its last tag missing", real.substr(0, real.rfind("</svg>")), false},
      {"no size", "<svg><rect/></svg>", false},
      {"a size of 0", "<svg viewBox=\"0 0 0 10\"><rect/></svg>", false},
      {"another root", "<html><body/></html>", false},
      {"two roots", "<svg viewBox=\"0 0 1 1\"/><svg viewBox=\"0 0 1 1\"/>", false},
      {"tags crossed", "<svg viewBox=\"0 0 1 1\"><g><a></g></a></svg>", false},
      {"text after the drawing", "<svg viewBox=\"0 0 1 1\"/>trailing", false},
      {"an entity no XML reader knows", "<svg viewBox=\"0 0 1 1\"><text>&nbsp;</text></svg>", false},
      {"an attribute without quotes", "<svg viewBox=\"0 0 1 1\"><rect x=1/></svg>", false},
      {"an attribute named twice", "<svg viewBox=\"0 0 1 1\"><rect x=\"1\" x=\"2\"/></svg>", false},
      {"a bare '&'", "<svg viewBox=\"0 0 1 1\"><text>Tom & Kiki</text></svg>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string problem = svgProblem(c.document);
    // Compares only whether a problem was reported, so its wording can change freely.
    EXPECT_EQ(problem.empty(), c.sound) << problem;
  }
}

}  // namespace
}  // namespace pq
