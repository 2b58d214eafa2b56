// Whole games through the built game's script driver, compared line for line with the lines the
// game printed when each script was recorded (tests/golden/NAME.expected). Any change in what a
// player sees, in a field or in the store shows up here. After a deliberate change in behaviour,
// PICQUIZ_REGENERATE_GOLDEN=1 writes the expected files again; review their diff before committing.
#include <gtest/gtest.h>

#include "support/HeadlessExe.h"
#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The options a script names on its "# options: ..." line.
std::string scriptOptions(const std::string& script) {
  std::istringstream in(script);
  const std::string mark = "# options:";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(mark, 0) == 0) return line.substr(mark.size());
  return "";
}

/// Standard output of the run, then its exit status.
std::string runGolden(const fs::path& script, const fs::path& dataDir) {
  pq::test::ProgramRun r = pq::test::runHeadless(script, dataDir, scriptOptions(readFile(script)));
  return r.out + "status " + std::to_string(r.status) + "\n";
}

/// Line number and both sides of the first line where two outputs differ.
std::string firstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int line = 1;; ++line) {
    bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "no difference";
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(line) + "\n  expected: " + (ha ? la : "<end>") + "\n  got:      " + (hb ? lb : "<end>");
  }
}

class GoldenScriptTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenScriptTest, PrintsTheRecordedLines) {
  const fs::path dir = fs::path(PICQUIZ_SOURCE_DIR) / "tests" / "golden";
  const fs::path script = dir / (std::string(GetParam()) + ".script");
  const fs::path expected = dir / (std::string(GetParam()) + ".expected");
  // A folder of this run's own: two suites on one machine (the desktop's, the node runner's) must
  // not share a store.
  pq::test::TempDir scratch;
  const fs::path data = scratch.path() / "store";
  ASSERT_TRUE(fs::exists(script)) << script;
  std::string got = runGolden(script, data);
  if (const char* regen = std::getenv("PICQUIZ_REGENERATE_GOLDEN"); regen && *regen == '1') {
    std::ofstream(expected, std::ios::binary) << got;
    GTEST_SKIP() << "wrote " << expected;
  }
  ASSERT_TRUE(fs::exists(expected)) << expected << " (PICQUIZ_REGENERATE_GOLDEN=1 writes it)";
  std::string want = readFile(expected);
  EXPECT_TRUE(want == got) << GetParam() << ": " << firstDifference(want, got);
}

INSTANTIATE_TEST_SUITE_P(WholeGames, GoldenScriptTest, ::testing::Values("hats", "device", "timing", "finger", "corner"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
