// One question draw and presentation (getJSON + showAnsOption, record decoding included), against
// decoding the drawn record once. Each question ends as an answer ends it, outside the timing, so
// its countdown stops (a benchmark that never let a countdown end timed a growing pile of them).

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "platform/headless/HeadlessPlatform.h"
#include "quiz/GameScreen.h"
#include "shell/QuestionBank.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace {

struct OnGameScreen {
  std::unique_ptr<pq::Game> game;
  pq::HeadlessPlatform* platform = nullptr;
  OnGameScreen() {
    auto p = std::make_unique<pq::HeadlessPlatform>(PICQUIZ_DATA_DIR, std::make_unique<pq::MemoryStoreService>());
    platform = p.get();
    platform->loadDelayMs = 1;
    pq::GameOptions options;
    options.seed = 3;
    options.seeded = true;
    std::string error;
    game = pq::Game::create(std::move(p), options, &error);
    if (!game) return;
    platform->clock().advance(1000);  // the start screen, where the bank is built
    pq::TagCloud& tc = game->controller();
    tc.firstGame = false;
    tc.enter("game");
  }
};

void BM_QuestionDraw(benchmark::State& state) {
  OnGameScreen s;
  if (!s.game) return state.SkipWithError("no game");
  pq::TagCloud& tc = s.game->controller();
  pq::GameScreen& screen = *s.game->parts().game;
  for (auto _ : state) {
    tc.clean();
    screen.getJSON();
    screen.showAnsOption();
    // Outside the timing: end this question as an answer does (its countdown stops at its next
    // tick, which removes the tick handler), drop its picture holder and let its load complete.
    state.PauseTiming();
    tc.countOn = false;
    s.game->stage().root().removeChild(*tc.holder);
    s.platform->clock().advance(1000);
    state.ResumeTiming();
  }
  // Every question's countdown must have ended; a pile of tick handlers would be timed instead.
  if (tc.q_timer.listeners().size() > 1) state.SkipWithError("countdown tick handlers piled up");
}
BENCHMARK(BM_QuestionDraw)->Unit(benchmark::kMicrosecond);

void BM_QuestionDrawFloor_DecodeRecord(benchmark::State& state) {
  OnGameScreen s;
  if (!s.game) return state.SkipWithError("no game");
  auto record = s.game->controller().qa->getQuestion(s.game->controller().getQu);
  if (!record) return state.SkipWithError("no record");
  for (auto _ : state) {
    auto j = nlohmann::json::parse(*record, nullptr, false);
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(BM_QuestionDrawFloor_DecodeRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
