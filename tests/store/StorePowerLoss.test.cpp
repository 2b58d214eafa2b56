// Power cuts, not kills: whole games are played on the real store through a VFS that keeps what a
// power cut would leave on the disk (support/CrashVfs.h): writes not yet synced lost, kept or torn,
// the folder's latest changes half made. At chosen moments the test takes such an image, and a new
// launch on it must find exactly the values of one flush: the last that was done, the one under
// way, or (when the last one's journal delete had not reached the disk yet) the one before it.
// Never a mix, never older, nothing set aside.
// PICQUIZ_POWER_CUTS sets the number of moments (300 in every run, a few seconds; 10,000 in the
// longer run), PICQUIZ_POWER_SEED the seed.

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

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/CrashVfs.h"
#include "support/StoreFiles.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using Contents = std::map<std::string, double>;

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

/// The values after every flush that was done, and whether one is under way.
struct Flushes {
  std::vector<Contents> done{Contents{}};  // the folder starts empty
  bool underWay = false;
};

/// The game's stores, noting every flush.
class NotingService final : public StoreService {
 public:
  NotingService(std::unique_ptr<StoreService> inner, Flushes& flushes) : inner_(std::move(inner)), flushes_(flushes) {}
  Store& open(const std::string& name) override {
    Store& inner = inner_->open(name);
    auto& slot = stores_[name];
    if (!slot) slot = std::make_unique<Noting>(inner, flushes_);
    return *slot;
  }
  void retry() override { inner_->retry(); }

 private:
  class Noting final : public Store {
   public:
    Noting(Store& inner, Flushes& flushes) : inner_(inner), flushes_(flushes) {}
    std::optional<double> read(std::string_view key) const override { return inner_.read(key); }
    void write(std::string_view key, double value) override { inner_.write(key, value); }
    bool flush() override {
      flushes_.underWay = true;
      const bool done = inner_.flush();
      flushes_.underWay = false;
      if (done && inner_.contents() != flushes_.done.back()) flushes_.done.push_back(inner_.contents());
      return done;
    }
    std::map<std::string, double> contents() const override { return inner_.contents(); }
    std::string savingProblem() const override { return inner_.savingProblem(); }
    ListenerList<>& savingChanged() override { return inner_.savingChanged(); }

   private:
    Store& inner_;
    Flushes& flushes_;
  };
  std::unique_ptr<StoreService> inner_;
  Flushes& flushes_;
  std::map<std::string, std::unique_ptr<Store>> stores_;
};

/// A first game with its tutorial, then games restarted from the end screen.
std::vector<std::string> wholeGames(int games) {
  std::vector<std::string> lines = {"wait 1000", "tap play_btn", "tap nextPG_btn", "wait 100",
                                    "tap gameStep1_mc.OK_btn", "tap ans_btn", "wait 100", "tap next_btn"};
  for (int g = 0; g < games; ++g) {
    if (g > 0) lines.insert(lines.end(), {"tap restart_btn", "wait 900", "tap ans2_btn", "wait 100", "tap next_btn"});
    for (int k = 2; k <= 10; ++k) {
      lines.push_back("wait " + std::to_string(300 + 100 * ((g + k) % 7)));
      lines.push_back(std::string("tap ans") + std::to_string(1 + (g * 3 + k) % 4) + "_btn");
      if (k < 10) lines.insert(lines.end(), {"wait 100", "tap next_btn"});
    }
    lines.push_back("wait 2000");
    lines.push_back("wait 400");  // the hat notice, when the game won a hat
    lines.push_back("tap award_hat_notice_mc.award_notice_OK_btn");
  }
  return lines;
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
  test::TempDir dir;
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
                 const std::function<void()>& betweenLines) {
    auto stores = std::make_unique<NotingService>(
        std::make_unique<SqliteStoreService>(dir, vfs.name(), keys::storeRules()), flushes);
    auto platform = std::make_unique<HeadlessPlatform>(PICQUIZ_DATA_DIR, std::move(stores));
    GameOptions options;
    options.seed = 5;
    options.seeded = true;
    options.arch = std::string("desktop");
    std::string error;
    auto game = Game::create(std::move(platform), options, &error);
    ASSERT_TRUE(game) << error;
    ScriptDriver driver(*game);
    std::ostringstream out;
    for (const auto& line : wholeGames(games)) {
      std::string why;
      driver.runLine(line, out, &why);  // a tap on a notice that did not come is no matter
      betweenLines();
    }
  };
  // How many events the first game and each game after it make, to play enough for the cuts.
  auto eventsOf = [&](int games) {
    test::TempDir dir;
    test::CrashVfs vfs;
    Flushes flushes;
    play(dir.path(), vfs, flushes, games, [] {});
    EXPECT_GT(flushes.done.size(), static_cast<std::size_t>(games)) << "the games flushed too little";
    return static_cast<double>(vfs.events());
  };
  const double first = eventsOf(1);
  const double later = eventsOf(2) - first;
  ASSERT_GT(later, 10.0);
  const int games = 1 + std::max(1, static_cast<int>((1.3 * static_cast<double>(cuts) - first) / later) + 1);
  // Each event a moment with this chance, until the cuts asked for are taken.
  const double chance = std::min(1.0, 1.15 * static_cast<double>(cuts) / (first + later * (games - 1)));
  std::bernoulli_distribution atThisEvent(chance);

  test::TempDir dir;
  test::CrashVfs vfs;
  Flushes flushes;
  std::vector<Cut> waiting;
  std::map<std::string, int> outcomes;
  long judged = 0;
  long taken = 0;
  vfs.beforeEvent = [&](std::size_t) {
    if (taken >= cuts || !atThisEvent(rng)) return;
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
  });
  judgeWaiting();
  std::cout << judged << " power cuts over " << games << " games (" << vfs.events() << " events, "
            << flushes.done.size() - 1 << " flushes that changed the files), seed " << seed << ": ";
  for (const auto& [what, count] : outcomes) std::cout << count << " " << what << "; ";
  std::cout << "\n";
  EXPECT_EQ(judged, cuts) << "the games made too few events";
}

}  // namespace
}  // namespace pq
