// Whole headless games one after another in one process: does a game cost the same at game 1000
// as at game 2 (nothing piling up between games)? Prints "game K ns" for each game.
//
// Under callgrind (valgrind --tool=callgrind --collect-atstart=no) it also collects and dumps the
// instructions of games 2-11 and of the last ten, one dump per game named "game K", so the
// comparison does not depend on how busy the machine is. With a third argument "profile" it
// leaves callgrind alone, for a whole profile (--toggle-collect='pq::bench::playWholeGame*').
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../WholeGame.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: game_series DATA_ROOT GAMES [profile]\n");
    return 2;
  }
  const std::string data = argv[1];
  const int games = std::atoi(argv[2]);
  const bool marks = !(argc > 3 && std::string(argv[3]) == "profile");
  const std::string script = pq::bench::wholeGameScript();
  pq::bench::SharedGames shared;  // one program playing game after game shares the layout's parse and more
  for (int k = 1; k <= games; ++k) {
    const bool counted = marks && ((k >= 2 && k <= 11) || k > games - 10);
    if (counted) CALLGRIND_TOGGLE_COLLECT;
    auto t0 = std::chrono::steady_clock::now();
    std::string why = pq::bench::playWholeGame(script, data, shared, nullptr);
    auto t1 = std::chrono::steady_clock::now();
    if (counted) {
      CALLGRIND_TOGGLE_COLLECT;
      CALLGRIND_DUMP_STATS_AT(("game " + std::to_string(k)).c_str());
    }
    if (!why.empty()) {
      std::fprintf(stderr, "game series: game %d: %s\n", k, why.c_str());
      return 1;
    }
    std::printf("game %d %lld\n", k, static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count()));
  }
  return 0;
}
