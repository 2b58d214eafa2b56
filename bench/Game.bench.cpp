// A whole game on the headless platform (launch, splash, tutorial, ten answers, the end screen),
// against the bare clock advancing through the same virtual time.

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "platform/Clock.h"
#include "platform/Store.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/TagCloud.h"

namespace {

/// The taps of a first game on a fresh store: the tutorial question, then nine quick answers.
std::string wholeGameScript() {
  std::ostringstream s;
  s << "wait 1000\ntap play_btn\ntap nextPG_btn\nwait 100\ntap gameStep1_mc.OK_btn\ntap ans_btn\nwait 100\ntap next_btn\n";
  for (int k = 2; k <= 10; ++k) {
    s << "wait 1500\ntap ans1_btn\n";
    if (k < 10) s << "wait 100\ntap next_btn\n";
  }
  s << "wait 2000\n";
  return s.str();
}

constexpr std::int64_t kGameMs = 1000 + 100 + 100 + 9 * 1500 + 8 * 100 + 2000;

void BM_WholeGame(benchmark::State& state) {
  const std::string script = wholeGameScript();
  std::uint64_t frames = 0;
  pq::GameAssets assets;  // the games of this benchmark share one parse of the layout
  for (auto _ : state) {
    auto platform = std::make_unique<pq::HeadlessPlatform>(PICQUIZ_DATA_DIR, std::make_unique<pq::MemoryStoreService>());
    pq::GameOptions options;
    options.seed = 11;
    options.seeded = true;
    std::string error;
    auto game = pq::Game::create(std::move(platform), options, &error, assets);
    if (!game) {
      state.SkipWithError(error.c_str());
      return;
    }
    pq::ScriptDriver driver(*game);
    std::istringstream in(script);
    std::ostringstream out, err;
    if (driver.run(in, out, err) != 0 || game->controller().screen() != "end") {
      state.SkipWithError(("the game did not reach the end screen: " + err.str()).c_str());
      return;
    }
    frames = game->platform().clock().framesRun();
  }
  state.counters["games/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frames"] = double(frames);
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMicrosecond);

void BM_WholeGameFloor_BareClock(benchmark::State& state) {
  for (auto _ : state) {
    pq::Clock clock(30);
    clock.advance(kGameMs);
    benchmark::DoNotOptimize(clock.framesRun());
  }
}
BENCHMARK(BM_WholeGameFloor_BareClock)->Unit(benchmark::kMicrosecond);

}  // namespace
