// The built game driven through its script driver, as another program would: a whole game of taps
// on standard input, and the state printed at the end.
#include <gtest/gtest.h>

#include "support/HeadlessExe.h"
#include "support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The game on a script given as text, with a seed of its own.
pq::test::ProgramRun runScript(const std::string& script, const std::string& dataDir) {
  return pq::test::runHeadlessText(script, dataDir, "--seed 11");
}

std::vector<nlohmann::json> jsonLines(const std::string& out) {
  std::istringstream in(out);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return lines;
}

TEST(PlayThroughTest, AFullGameOfTapsEndsOnTheEndScreenWithItsPointsAndStore) {
  std::ostringstream s;
  s << "wait 1000\ntap play_btn\ntap nextPG_btn\n"
    << "# the first game of a fresh store starts with the tutorial\n"
    << "wait 100\ntap gameStep1_mc.OK_btn\ntap ans_btn\nwait 100\ntap next_btn\n";
  for (int k = 2; k <= 10; ++k) {
    s << "wait 1500\ntap ans1_btn\n";
    if (k < 10) s << "wait 100\ntap next_btn\n";
  }
  s << "wait 1999\nstate\nwait 1\nstate\n";
  // A folder of this run's own, so that two suites on one machine never share it.
  pq::test::TempDir scratch;
  std::filesystem::path dir = scratch.path() / "store";
  pq::test::ProgramRun r = runScript(s.str(), dir.string());
  ASSERT_EQ(r.status, 0) << r.out;

  auto lines = jsonLines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_NE(lines[0]["screen"], "end");  // 1999 ms after the last answer
  const nlohmann::json& state = lines[1];
  ASSERT_TRUE(state.is_object()) << r.out;
  EXPECT_EQ(state["screen"], "end");
  EXPECT_EQ(state["questionNo"], 11);
  EXPECT_EQ(state["firstGame"], false);
  ASSERT_EQ(state["addScoreList"].size(), 10u);
  EXPECT_EQ(state["addScoreList"][0], 250);  // the highlight, before the first tick
  int sum = 0;
  for (std::size_t k = 0; k < 10; ++k) {
    const auto& points = state["addScoreList"][k];
    ASSERT_TRUE(points.is_number_integer()) << state["addScoreList"];
    if (k > 0) {
      EXPECT_TRUE(points == 0 || points == 230 || points == 240) << points;  // 1500 ms in: 14 or 13 shown
    }
    sum += points.get<int>();
  }
  EXPECT_EQ(state["score"], sum);
  EXPECT_EQ(state["store"]["played"], 1);
  EXPECT_EQ(state["store"]["highscore"], state["score"]);
}

}  // namespace
