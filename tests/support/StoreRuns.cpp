/*
 * Makes scripts of whole games, plays them on a headless game, and notes what the store held after
 * its flushes. A caller wraps its service with notingFlushes(), passes it to playLines() with the
 * lines from wholeGames(), and reads the Flushes it supplied. That object is held by reference, so
 * it must outlive the service.
 */
#include "support/StoreRuns.h"

#include <sstream>
#include <utility>

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/ForwardingStore.h"

namespace pq::test {
namespace {

class NotingStore final : public ForwardingStore {
 public:
  NotingStore(Store& inner, Flushes& flushes) : ForwardingStore(inner), flushes_(flushes) {}
  bool flush() override {
    // Raised just for the inner flush, so code that runs during it can tell that a flush has begun
    // but not returned.
    flushes_.underWay = true;
    const bool done = ForwardingStore::flush();
    flushes_.underWay = false;
    // Reads back(), so done must hold a starting state before the first flush. Failed flushes and
    // ones that change nothing add no entry.
    if (done && contents() != flushes_.done.back()) flushes_.done.push_back(contents());
    return done;
  }

 private:
  Flushes& flushes_;
};

class NotingService final : public StoreService {
 public:
  NotingService(std::unique_ptr<StoreService> inner, Flushes& flushes) : inner_(std::move(inner)), flushes_(flushes) {}
  Store& open(const std::string& name) override {
    Store& inner = inner_->open(name);
    auto& slot = stores_[name];
    if (!slot) slot = std::make_unique<NotingStore>(inner, flushes_);
    return *slot;
  }
  void retry() override { inner_->retry(); }
  void lookOncePerMoment(const Clock* clock) override { inner_->lookOncePerMoment(clock); }

 private:
  std::unique_ptr<StoreService> inner_;
  Flushes& flushes_;
  std::map<std::string, std::unique_ptr<Store>> stores_;
};

}  // namespace

std::vector<std::string> wholeGames(int games) {
  std::vector<std::string> lines = {"wait 1000", "tap play_btn", "tap nextPG_btn", "wait 100",
                                    "tap gameStep1_mc.OK_btn", "tap ans_btn", "wait 100", "tap next_btn"};
  for (int g = 0; g < games; ++g) {
    if (g > 0) lines.insert(lines.end(), {"tap restart_btn", "wait 900", "tap ans2_btn", "wait 100", "tap next_btn"});
    // Starts at 2 because question 1 is already answered, by the opening lines or after the
    // restart. Waits and picks vary by game and question: g = 1, k = 2 waits 600 and taps
    // ans2_btn.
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

std::unique_ptr<StoreService> notingFlushes(std::unique_ptr<StoreService> inner, Flushes& flushes) {
  return std::make_unique<NotingService>(std::move(inner), flushes);
}

bool playLines(std::unique_ptr<StoreService> stores, const std::vector<std::string>& lines,
               const std::function<bool()>& betweenLines) {
  auto platform = std::make_unique<HeadlessPlatform>(PICQUIZ_DATA_DIR, std::move(stores));
  GameOptions options;
  options.seed = 5;
  options.seeded = true;
  options.arch = std::string("desktop");
  std::string error;
  auto game = Game::create(std::move(platform), options, &error);
  if (!game) return false;
  ScriptDriver driver(*game);
  std::ostringstream out;
  for (const auto& line : lines) {
    std::string why;
    driver.runLine(line, out, &why);  // a tap on a notice that did not come is no matter
    // A false from betweenLines ends the play early, yet the result is still true; false means
    // that the game could not be created.
    if (betweenLines && !betweenLines()) break;
  }
  return true;
}

}  // namespace pq::test
