// Frame cost on the real SDL renderer: each frame is input, time (timers, steps, refreshes), the
// draw and the present, timed inside one loop the way the window runs it, with virtual time
// advancing 1/60 s per frame. Prints one line per figure: name p50 p99 max (ms) frames.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/Store.h"
#include "platform/display/Stage.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "shell/TagCloud.h"

namespace {

using Samples = std::vector<double>;

double nowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void report(const char* name, Samples s) {
  if (s.empty()) {
    std::printf("%s - - - 0\n", name);
    return;
  }
  std::sort(s.begin(), s.end());
  auto at = [&](double q) { return s[std::min(s.size() - 1, std::size_t(q * double(s.size())))]; };
  std::printf("%s %.3f %.3f %.3f %zu\n", name, at(0.5), at(0.99), s.back(), s.size());
}

class Bench {
 public:
  Bench(SDL_Window* window, SDL_Renderer* renderer, pq::FontChain& fonts, const std::string& dataRoot)
      : window_(window), renderer_(renderer), fonts_(fonts) {
    auto stores = std::make_unique<pq::MemoryStoreService>();
    stores->open("saveDava").write("played", 1);  // no tutorial: every question is a plain one
    auto p = std::make_unique<pq::SdlPlatform>(dataRoot, std::move(stores), 30);
    platform_ = p.get();
    pq::GameOptions options;
    options.seed = 5;
    options.seeded = true;
    std::string error;
    game_ = pq::Game::create(std::move(p), options, &error);
    if (!game_) {
      std::fprintf(stderr, "frame bench: %s\n", error.c_str());
      return;
    }
    drawer_ = std::make_unique<pq::SdlRenderer>(renderer_, *platform_, fonts_);
    bars_ = pq::parseColor(game_->stage().layout().background);
  }
  bool ok() const { return game_ && fonts_.ready(); }

  /// One frame: what `before` does (input), then time, draw and present. Returns its cost in ms.
  double frame(const std::function<void()>& before = {}) {
    double t0 = nowMs();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    if (before) before();
    ++frames_;
    platform_->clock().advanceTo(frames_ * 1000 / 60);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const pq::Layout& l = game_->stage().layout();
    drawer_->draw(game_->stage(), pq::Viewport::fit(w, h, l.width, l.height), bars_);
    SDL_RenderPresent(renderer_);
    return nowMs() - t0;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  std::function<void()> tap(const std::string& path) {
    return [this, path] {
      auto e = game_->stage().find(path);
      if (e && e->onDisplay()) game_->stage().tap(e->stageX() + e->width / 2, e->stageY() + e->height / 2);
    };
  }
  pq::Stage& stage() { return game_->stage(); }
  const std::string& screen() { return game_->controller().screen(); }
  SDL_Window* window() { return window_; }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  pq::FontChain& fonts_;
  pq::SdlPlatform* platform_ = nullptr;
  std::unique_ptr<pq::Game> game_;
  std::unique_ptr<pq::SdlRenderer> drawer_;
  SDL_Color bars_{0, 0, 0, 255};
  std::int64_t frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: frame_bench DATA_ROOT\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "frame bench: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  SDL_Window* window = SDL_CreateWindow("Picture Quiz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "frame bench: %s\n", SDL_GetError());
    return 1;
  }
  int status = 0;
  auto fonts = std::make_unique<pq::FontChain>();
  Samples floor, iris, loads, award, resize;
  {
    // The floor: a frame that only clears and presents the same window.
    for (int i = 0; i < 300; ++i) {
      double t0 = nowMs();
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {
      }
      SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      floor.push_back(nowMs() - t0);
    }

    Bench b(window, renderer, *fonts, argv[1]);
    if (!b.ok()) return 1;
    b.frames(60);  // the splash, then "start"
    b.frame(b.tap("play_btn"));
    b.frames(5);
    // Nine questions: the frame that enters the game screen (and loads its picture), then the
    // 2 s iris reveal and a little more, then an answer and the result screen.
    loads.push_back(b.frame(b.tap("nextPG_btn")));
    for (int q = 0; q < 9 && b.screen() == "game"; ++q) {
      for (int i = 0; i < 130; ++i) iris.push_back(b.frame());
      b.frame(b.tap("ans1_btn"));
      b.frames(10);
      loads.push_back(b.frame(b.tap("next_btn")));
    }
    if (iris.size() < 9 * 130) {
      std::fprintf(stderr, "frame bench: the game screen did not come up (%s)\n", b.screen().c_str());
      status = 1;
    }
  }
  {
    // The award screen while a finger drags its list up and down, then while the window is
    // resized step by step, as a hand dragging its corner does (each size draws its art anew).
    Bench b(window, renderer, *fonts, argv[1]);
    if (!b.ok()) return 1;
    b.frames(60);
    b.frame(b.tap("award_btn"));
    b.frames(10);
    auto list = b.stage().find("award_mc.Masked");
    if (!list || b.screen() != "award") {
      std::fprintf(stderr, "frame bench: the award list did not come up\n");
      return 1;
    }
    double x = 160, y = 300;
    b.frame([&] { b.stage().pointerDown(x, y); });
    for (int i = 0; i < 600; ++i) {
      double dy = (i % 120 < 60 ? 1 : -1) * 4.0;
      award.push_back(b.frame([&] { b.stage().pointerMove(x, y += dy); }));
    }
    for (int k = 1; k <= 40; ++k) {
      resize.push_back(b.frame([&] { SDL_SetWindowSize(b.window(), 640 + 7 * k, 960 + 9 * k); SDL_PumpEvents(); }));
      b.frame([&] { b.stage().pointerMove(x, y += 2); });
    }
    b.frame([&] { b.stage().pointerUp(x, y); });
    SDL_SetWindowSize(b.window(), 640, 960);
  }
  fonts.reset();
  report("frame_floor_clear_present", floor);
  report("frame_game_iris", iris);
  report("frame_picture_load", loads);
  report("frame_award_drag", award);
  report("frame_resize", resize);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return status;
}
