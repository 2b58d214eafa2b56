// Frame cost on the real SDL renderer, the way the window's loop runs a frame: input, time (timers,
// steps, refreshes), the draw, the present; virtual time advances 1/60 s per frame. The game's own
// share of a frame is input + time + draw (the draw flushed, so that a batching renderer does its
// work inside it); the present is the X server's and is timed apart.
//
//   frame_bench DATA_ROOT log FILE    writes one line per frame (see `kLogHeader`): clear-and-present
//                                     floor frames, then launch, a whole first game with its tutorial,
//                                     the end screen, the award screen with a finger dragging its list,
//                                     the menu opened and closed, more floor frames, then resizes.
//   frame_bench DATA_ROOT games N     plays N games in one window, one after another, and prints
//                                     "game K peak rss textures anon file shmem heap_used heap_free
//                                     mapped" after each, in kB (see `Memory`; textures: the pixels
//                                     the renderer's textures hold).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <time.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/Game.h"
#include "engine/Stage.h"
#include "engine/StageView.h"
#include "platform/sdl/ArtDiskCache.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/Heap.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace {

constexpr const char* kLogHeader = "frame\tphase\tscreen\tupdate_ms\tdraw_ms\tpresent_ms\town_cpu_ms";

double wallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

/// CPU time of this thread: the game's own work, without the time the machine gave to others.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

/// What the process holds, in kB: its peak (VmHWM) and present (VmRSS) resident size, the
/// resident part of it in memory of its own and in mapped files (libraries, fonts) and shared
/// memory (the window's pixels with the X server), and what the C library's heap has handed out,
/// kept free, and mapped apart for large blocks.
struct Memory {
  long peak = -1, rss = -1, anon = -1, file = -1, shmem = -1;
  long heapUsed = -1, heapFree = -1, mapped = -1;
};

Memory memoryNow() {
  Memory m;
  std::ifstream in("/proc/self/status");
  std::string line;
  auto field = [&line](const char* name, long& out) {
    if (line.rfind(name, 0) == 0) out = std::atol(line.c_str() + std::strlen(name));
  };
  while (std::getline(in, line)) {
    field("VmHWM:", m.peak);
    field("VmRSS:", m.rss);
    field("RssAnon:", m.anon);
    field("RssFile:", m.file);
    field("RssShmem:", m.shmem);
  }
#if defined(__GLIBC__)
  const struct mallinfo2 mi = mallinfo2();
  m.heapUsed = long(mi.uordblks / 1024);
  m.heapFree = long(mi.fordblks / 1024);
  m.mapped = long(mi.hblkhd / 1024);
#endif
  return m;
}

/// A game in the window, frame by frame, every frame written to the log.
class Session {
 public:
  Session(SDL_Window* window, SDL_Renderer* renderer, pq::FontChain& fonts, const std::string& dataRoot, FILE* log)
      : window_(window), renderer_(renderer), fonts_(fonts), log_(log) {
    auto p = std::make_unique<pq::SdlPlatform>(dataRoot, std::make_unique<pq::MemoryStoreService>(), 30);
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
    drawer_ = std::make_unique<pq::SdlRenderer>(renderer_, platform_->drawContext(), fonts_, &artCache_);
    bars_ = pq::parseColor(game_->stage().layout().background);
  }
  bool ok() const { return game_ && fonts_.ready() && failure_.empty(); }
  const std::string& failure() const { return failure_; }
  void phase(const char* name) { phase_ = name; }

  /// One frame: what `before` does (input), then time, draw and present.
  void frame(const std::function<void()>& before = {}) {
    double t0 = wallMs(), c0 = threadCpuMs();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    if (before) before();
    ++frames_;
    platform_->clock().advanceTo(frames_ * 1000 / 60);
    double t1 = wallMs();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!view_) view_ = std::make_unique<pq::StageView>(game_->stage());
    view_->update(w, h);
    drawer_->draw(game_->stage(), *view_, bars_);
    SDL_RenderFlush(renderer_);
    double t2 = wallMs(), c2 = threadCpuMs();
    SDL_RenderPresent(renderer_);
    double t3 = wallMs();
    if (log_)
      std::fprintf(log_, "%lld\t%s\t%s\t%.3f\t%.3f\t%.3f\t%.3f\n", static_cast<long long>(frames_), phase_,
                   screen().empty() ? "splash" : screen().c_str(), t1 - t0, t2 - t1, t3 - t2, c2 - c0);
  }
  /// Frames for ms of virtual time.
  void wait(int ms) {
    for (int i = 0; i < ms * 60 / 1000; ++i) frame();
  }
  /// A press at the centre of the element at path; the run fails when it is not on the display.
  void tap(const std::string& path) {
    frame([this, path] {
      auto e = game_->stage().find(path);
      if (!e || !e->onDisplay()) {
        fail("cannot tap " + path + " on screen '" + screen() + "'");
        return;
      }
      game_->stage().tap(e->stageX() + e->width / 2, e->stageY() + e->height / 2);
    });
  }
  void expectScreen(const char* id) {
    if (screen() != id) fail(std::string("expected screen '") + id + "', on '" + screen() + "'");
  }
  void fail(std::string why) {
    if (failure_.empty()) failure_ = std::move(why);
  }
  pq::Stage& stage() { return game_->stage(); }
  std::size_t textureKb() const { return drawer_->textureBytes() / 1024; }
  const std::string& screen() { return game_->controller().screen(); }
  SDL_Window* window() { return window_; }

  /// From the character screen: a whole game (the tutorial question first when it is the first
  /// game), each question's 2 s iris reveal watched, then the end screen.
  void playGame(bool first) {
    phase("question");
    if (first) {
      wait(300);
      tap("gameStep1_mc.OK_btn");
      tap("ans_btn");
      phase("result");
      wait(300);
      tap("next_btn");
    }
    for (int k = first ? 2 : 1; k <= 10 && ok(); ++k) {
      phase("question");
      expectScreen("game");
      wait(2100);
      tap("ans1_btn");
      phase("result");
      wait(300);
      if (k < 10) tap("next_btn");
    }
    phase("end");
    wait(2200);
    expectScreen("end");
  }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  pq::FontChain& fonts_;
  // As the window keeps it: the XDG cache folder (bench/run points it at a folder of its own).
  pq::ArtDiskCache artCache_{pq::defaultCacheFolder().empty() ? std::string() : pq::defaultCacheFolder() + "/art"};
  FILE* log_;
  pq::SdlPlatform* platform_ = nullptr;
  std::unique_ptr<pq::Game> game_;
  std::unique_ptr<pq::SdlRenderer> drawer_;
  std::unique_ptr<pq::StageView> view_;  ///< made with the game, arranged at each frame
  SDL_Color bars_{0, 0, 0, 255};
  std::int64_t frames_ = 0;
  const char* phase_ = "launch";
  std::string failure_;
};

void floorFrames(SDL_Renderer* renderer, FILE* log, int n) {
  for (int i = 0; i < n; ++i) {
    double t0 = wallMs(), c0 = threadCpuMs();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderFlush(renderer);
    double t2 = wallMs(), c2 = threadCpuMs();
    SDL_RenderPresent(renderer);
    double t3 = wallMs();
    std::fprintf(log, "%d\tfloor\t-\t%.3f\t%.3f\t%.3f\t%.3f\n", i + 1, 0.0, t2 - t0, t3 - t2, c2 - c0);
  }
}

/// The log: floor, launch to the menu, floor again, then the resizes.
int logRun(SDL_Window* window, SDL_Renderer* renderer, pq::FontChain& fonts, const std::string& data, FILE* log) {
  std::fprintf(log, "%s\n", kLogHeader);
  floorFrames(renderer, log, 150);
  Session s(window, renderer, fonts, data, log);
  if (!s.ok()) return 1;
  s.phase("launch");
  s.wait(1300);
  s.expectScreen("start");
  s.phase("start");
  s.tap("play_btn");
  s.wait(500);
  s.expectScreen("charactor");
  s.tap("nextPG_btn");
  s.playGame(true);
  s.phase("end");
  s.wait(1000);
  s.tap("home_btn");
  s.wait(300);
  s.tap("endHint_mc.replay_yes_btn");
  s.phase("start");
  s.wait(500);
  s.expectScreen("start");
  s.tap("award_btn");
  s.phase("award");
  s.wait(300);
  s.expectScreen("award");
  // A finger drags the award list up and down.
  s.phase("award-drag");
  double x = 160, y = 300;
  s.frame([&] { s.stage().pointerDown(x, y); });
  for (int i = 0; i < 600; ++i) {
    double dy = (i % 120 < 60 ? 1 : -1) * 4.0;
    s.frame([&] { s.stage().pointerMove(x, y += dy); });
  }
  s.frame([&] { s.stage().pointerUp(x, y); });
  s.phase("award");
  s.wait(500);
  s.tap("close_btn");
  s.phase("start");
  s.wait(500);
  s.expectScreen("start");
  // The menu: its opening animation, a rest, its closing animation.
  s.phase("menu");
  s.tap("menu_btn");
  s.wait(1000);
  s.tap("menu_mc.backPlay_btn");
  s.wait(1000);
  s.phase("start");
  s.wait(300);
  if (!s.ok()) {
    std::fprintf(stderr, "frame bench: %s\n", s.failure().c_str());
    return 1;
  }
  floorFrames(renderer, log, 150);
  // The window resized step by step, as a hand dragging its corner does.
  s.phase("resize");
  for (int k = 1; k <= 40; ++k) {
    s.frame([&] { SDL_SetWindowSize(s.window(), 640 + 7 * k, 960 + 9 * k); SDL_PumpEvents(); });
    s.frame();
  }
  SDL_SetWindowSize(window, 640, 960);
  return s.ok() ? 0 : 1;
}

/// n games in one window; the memory after each.
int gamesRun(SDL_Window* window, SDL_Renderer* renderer, pq::FontChain& fonts, const std::string& data, int n) {
  Session s(window, renderer, fonts, data, nullptr);
  if (!s.ok()) return 1;
  s.wait(1300);
  s.tap("play_btn");
  s.wait(500);
  s.tap("nextPG_btn");
  for (int k = 1; k <= n && s.ok(); ++k) {
    s.playGame(k == 1);
    s.wait(1000);
    const Memory m = memoryNow();
    std::printf("game %d %ld %ld %zu %ld %ld %ld %ld %ld %ld\n", k, m.peak, m.rss, s.textureKb(), m.anon, m.file,
                m.shmem, m.heapUsed, m.heapFree, m.mapped);
    std::fflush(stdout);
    if (k < n) s.tap("restart_btn");
  }
  if (!s.ok()) {
    std::fprintf(stderr, "frame bench: %s\n", s.failure().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[2], "log") != 0 && std::strcmp(argv[2], "games") != 0)) {
    std::fprintf(stderr, "usage: frame_bench DATA_ROOT log FILE | frame_bench DATA_ROOT games N\n");
    return 2;
  }
  // As the game's window sets them.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  pq::keepLargeBlocksApart();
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
  {
    pq::FontChain fonts;
    if (std::strcmp(argv[2], "log") == 0) {
      FILE* log = std::fopen(argv[3], "w");
      if (!log) return 1;
      status = logRun(window, renderer, fonts, argv[1], log);
      std::fclose(log);
    } else {
      status = gamesRun(window, renderer, fonts, argv[1], std::atoi(argv[3]));
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return status;
}
