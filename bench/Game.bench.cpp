// A whole game on the headless platform (launch, splash, tutorial, ten answers, the end screen),
// against the bare clock advancing through the same virtual time.

#include <benchmark/benchmark.h>

#include <string>

#include "WholeGame.h"
#include "core/Clock.h"

namespace {

void BM_WholeGame(benchmark::State& state) {
  const std::string script = pq::bench::wholeGameScript();
  std::uint64_t frames = 0;
  pq::bench::SharedGames shared;  // the games of this benchmark share the layout's parse and the pictures' sizes
  for (auto _ : state) {
    if (std::string why = pq::bench::playWholeGame(script, PICQUIZ_DATA_DIR, shared, &frames); !why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
  state.counters["games/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frames"] = double(frames);
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMicrosecond);

void BM_WholeGameFloor_BareClock(benchmark::State& state) {
  for (auto _ : state) {
    pq::Clock clock(30);
    clock.advance(pq::bench::kWholeGameMs);
    benchmark::DoNotOptimize(clock.framesRun());
  }
}
BENCHMARK(BM_WholeGameFloor_BareClock)->Unit(benchmark::kMicrosecond);

}  // namespace
