#include <benchmark/benchmark.h>

#include "core/Clock.h"

// One virtual second of a busy game: the shared countdown, a 20 ms counter and 30 frames.
static void BM_ClockOneSecond(benchmark::State& state) {
  pq::Clock clock;
  pq::Timer countdown(clock, 1000), counter(clock, 20);
  int ticks = 0;
  countdown.listeners().add({&ticks, "c"}, [&] { ++ticks; });
  counter.listeners().add({&ticks, "s"}, [&] { ++ticks; });
  clock.refresh().add({&ticks, "f"}, [&] { ++ticks; });
  countdown.start();
  counter.start();
  for (auto _ : state) {
    clock.advance(1000);
    benchmark::DoNotOptimize(ticks);
  }
}
BENCHMARK(BM_ClockOneSecond);
