#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "store/SqliteStore.h"

namespace {

/// One write and its flush, as the game does after each score change: a synced transaction.
void writeAndFlush(benchmark::State& state) {
  std::string dir = std::filesystem::temp_directory_path() / "picquiz-bench-XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("cannot make a temporary directory");
    return;
  }
  {
    pq::SqliteStoreService service(dir);
    pq::Store& store = service.open("saveDava");
    double total = 0;
    for (auto _ : state) {
      store.write("totalScore", total += 10);
      if (!store.flush()) state.SkipWithError("flush failed");
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(writeAndFlush)->Unit(benchmark::kMicrosecond);

/// Opening a store already open, as every screen entry does: it asks the file whether another
/// instance flushed since.
void openAgain(benchmark::State& state) {
  std::string dir = std::filesystem::temp_directory_path() / "picquiz-bench-XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("cannot make a temporary directory");
    return;
  }
  {
    pq::SqliteStoreService service(dir);
    pq::Store& store = service.open("saveDava");
    store.write("totalScore", 10);
    if (!store.flush()) state.SkipWithError("flush failed");
    for (auto _ : state) benchmark::DoNotOptimize(service.open("saveDava").read("totalScore"));
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(openAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
