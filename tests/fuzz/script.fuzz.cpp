// Fuzz target: arbitrary script lines through ScriptDriver::runLine on one headless game with the
// real layout (built once per process, so inputs run on from whatever state the last one left).
// A line that cannot run is skipped; nothing may crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "store/Store.h"

namespace {

// Virtual time one input may let pass: enough to reach every screen and timer of a game, little
// enough that an input of many long waits still runs in milliseconds.
constexpr long long kMaxWaitPerLineMs = 5'000;
constexpr long long kMaxWaitPerInputMs = 60'000;

pq::Game& game() {
  static std::unique_ptr<pq::Game> g = [] {
    auto platform = std::make_unique<pq::HeadlessPlatform>(PICQUIZ_DATA_DIR, std::make_unique<pq::MemoryStoreService>());
    pq::GameOptions options;
    options.seeded = true;
    std::string error;
    auto made = pq::Game::create(std::move(platform), options, &error);
    if (!made) {
      std::cerr << "fuzz_script: cannot build the game: " << error << "\n";
      std::abort();
    }
    return made;
  }();
  return *g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pq::Game& g = game();
  pq::ScriptDriver driver(g);
  long long budget = kMaxWaitPerInputMs;
  driver.wait = [&](long long ms) {
    long long step = std::min({ms, kMaxWaitPerLineMs, budget});
    budget -= step;
    g.platform().clock().advance(step);
  };
  std::ostringstream out;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string line(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string why;
    driver.runLine(line, out, &why);
    out.str({});
  }
  return 0;
}
