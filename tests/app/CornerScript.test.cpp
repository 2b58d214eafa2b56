// The corner's headless script (tests/golden/corner.script) walks the gate, adds, renames, switches
// and removes players and plays a game as each of two: afterwards each player's "saveDava" on disk
// holds only their own game, as the script's state lines said while each played.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "store/SqliteStore.h"
#include "support/HeadlessExe.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::json> runScript(const fs::path& data, std::uint64_t seed) {
  const std::string cmd = std::string("'") + pq::test::headlessExe() + "' --headless --script '" + PICQUIZ_SOURCE_DIR +
                          "/tests/golden/corner.script' --data-dir '" + data.string() + "' --seed " + std::to_string(seed);
  std::vector<nlohmann::json> lines;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return lines;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  EXPECT_EQ(pclose(pipe), 0) << out.substr(out.size() > 400 ? out.size() - 400 : 0);
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return lines;
}

double stored(const fs::path& folder, const std::string& key) {
  pq::SqliteStoreService fresh(folder);
  return fresh.open("saveDava").read(key).value_or(-1);
}

TEST(CornerScript, EachPlayersStoreHoldsOnlyTheirOwnGame) {
  for (std::uint64_t seed : {11u, 7u}) {
    SCOPED_TRACE(seed);
    pq::test::TempDir dir;
    const fs::path data = dir.path() / "data";
    const auto lines = runScript(data, seed);
    // The totals the state lines showed after each game, the second player's first.
    std::vector<double> totals;
    for (const auto& j : lines)
      if (j.is_object() && j.contains("store") && j["store"].contains("totalScore"))
        totals.push_back(j["store"]["totalScore"].get<double>());
    ASSERT_GE(totals.size(), 2u);
    const double anna = totals.front(), first = totals.back();
    std::vector<fs::path> folders;
    for (const auto& e : fs::directory_iterator(data / "players")) folders.push_back(e.path());
    ASSERT_EQ(folders.size(), 1u) << "the removed player's folder stayed, or Anna's is missing";
    EXPECT_EQ(stored(data, "totalScore"), first);
    EXPECT_EQ(stored(folders[0], "totalScore"), anna);
    EXPECT_EQ(stored(folders[0], "highscoreCharactor"), 2) << "Anna played Bo";
    EXPECT_EQ(stored(data, "highscoreCharactor"), 4) << "the first player played Momo";
  }
}

}  // namespace
