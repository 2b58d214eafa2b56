// Power cuts, not kills: whole games are played on the real store through a VFS that keeps what a
// power cut would leave on the disk (support/CrashVfs.h): writes not yet synced lost, kept or torn,
// the folder's latest changes half made. Before every event of the run (a write, a sync, a
// truncation, a delete, a file made), game after game, the test takes such an image, and a new
// launch on it must find exactly the values of one flush: the last that was done, the one under
// way, or (when the last one's journal delete had not reached the disk yet) the one before it.
// Never a mix, never older, nothing set aside.
// PICQUIZ_POWER_CUTS sets the number of cuts (300 in every run, under a second; 10,000 in the
// longer run), PICQUIZ_POWER_SEED the seed of what each cut keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/CrashVfs.h"
#include "support/StoreFiles.h"
#include "support/StoreRuns.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using Contents = std::map<std::string, double>;
using test::Flushes;

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

/// One image taken at a power cut, and which flushes it may hold.
struct Cut {
  std::map<std::string, std::string> files;
  std::size_t done;  // index in Flushes::done of the last flush done
  bool underWay;
};

struct Outcome {
  std::string what;  // "last", "under way", "one before", or what went wrong
};

Outcome judge(const Cut& cut, const Flushes& flushes) {
  test::TempDir dir(test::TempDir::inMemory());
  for (const auto& [name, bytes] : cut.files) test::writeBytes(dir.path() / name, bytes);
  Contents held;
  {
    SqliteStoreService service(dir.path(), {}, keys::storeRules());
    held = service.open(keys::kStoreName).contents();
  }
  for (const auto& name : test::entries(dir.path())) {
    if (!test::isStoreFileName(name)) return {"set aside " + name};
  }
  if (held == flushes.done[cut.done]) return {"last"};
  if (cut.underWay && cut.done + 1 < flushes.done.size() && held == flushes.done[cut.done + 1]) return {"under way"};
  if (cut.done > 0 && held == flushes.done[cut.done - 1]) return {"one before"};
  std::ostringstream why;
  why << "held neither the last flush's values (" << cut.done << ") nor those under way nor the one before: ";
  for (const auto& [key, value] : held) why << key << "=" << value << " ";
  return {why.str()};
}

TEST(StorePowerLoss, APowerCutAtAnyMomentOfWholeGamesLeavesOneFlushWhole) {
  const long cuts = envNumber("PICQUIZ_POWER_CUTS", 300);
  const auto seed = static_cast<std::uint64_t>(envNumber("PICQUIZ_POWER_SEED", 20270102));
  SCOPED_TRACE("PICQUIZ_POWER_SEED=" + std::to_string(seed));
  std::mt19937_64 rng(seed);

  // How many events one game makes, to play enough games for the cuts asked for.
  auto play = [](const fs::path& dir, test::CrashVfs& vfs, Flushes& flushes, int games,
                 const std::function<bool()>& betweenLines) {
    ASSERT_TRUE(test::playLines(
        test::notingFlushes(std::make_unique<SqliteStoreService>(dir, vfs.name(), keys::storeRules()), flushes),
        test::wholeGames(games), betweenLines));
  };
  // A cut at every event of the run, game after game, until as many as asked for are taken.
  const int games = static_cast<int>(cuts / 10 + 3);

  test::TempDir dir(test::TempDir::inMemory());
  test::CrashVfs vfs;
  Flushes flushes;
  std::vector<Cut> waiting;
  std::map<std::string, int> outcomes;
  long judged = 0;
  long taken = 0;
  vfs.beforeEvent = [&](std::size_t) {
    if (taken >= cuts) return;
    ++taken;
    waiting.push_back({vfs.crashImage(rng), flushes.done.size() - 1, flushes.underWay});
  };
  // Judged between the script's lines, when no SQLite call of the game is under way.
  auto judgeWaiting = [&] {
    for (const Cut& cut : waiting) {
      const Outcome outcome = judge(cut, flushes);
      ++outcomes[outcome.what];
      ++judged;
      ASSERT_TRUE(outcome.what == "last" || outcome.what == "under way" || outcome.what == "one before")
          << "cut " << judged << ": " << outcome.what;
    }
    waiting.clear();
  };
  play(dir.path(), vfs, flushes, games, [&] {
    if (!testing::Test::HasFatalFailure()) judgeWaiting();
    return taken < cuts && !testing::Test::HasFatalFailure();
  });
  judgeWaiting();
  std::cout << judged << " power cuts, one at every event of whole games (" << vfs.events() << " events, "
            << flushes.done.size() - 1 << " flushes that changed the files), seed " << seed << ": ";
  for (const auto& [what, count] : outcomes) std::cout << count << " " << what << "; ";
  std::cout << "\n";
  EXPECT_EQ(judged, cuts) << "the games made too few events";
}

}  // namespace
}  // namespace pq
