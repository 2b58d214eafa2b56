#include "app/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/GameAssets.h"
#include "app/ScriptDriver.h"
#include "engine/StageView.h"
#include "platform/sdl/ArtDiskCache.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/Heap.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "shell/ScreenFlow.h"

namespace pq {

namespace {

/// SDL and its libraries, initialised for the length of a run.
struct SdlLibraries {
  bool ok = false;
  SdlLibraries() {
    keepLargeBlocksApart();
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!ok) return;
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    ok = TTF_Init() == 0;
  }
  ~SdlLibraries() {
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
};

/// A touch, a click, a key: the player is there.
bool isInput(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_KEYDOWN:
      return true;
    default:
      return false;
  }
}

class Window {
 public:
  Window(Game& game, SdlPlatform& platform, bool phone, int wantW, int wantH)
      : game_(game), platform_(platform), input_(game.stage(), platform, phone), view_(game.stage()) {
    const Layout& layout = game.stage().layout();
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &usable);
    int w = 0, h = 0;
    defaultWindowSize(layout.width, layout.height, 2, usable.w, usable.h, &w, &h);
    if (wantW > 0 && wantH > 0) {
      w = wantW;
      h = wantH;
    }
    window_ = SDL_CreateWindow("Picture Quiz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return;
    findRefreshRate();
    bars_ = parseColor(layout.background);
    drawer_ = std::make_unique<SdlRenderer>(renderer_, platform_.drawContext(), fonts_, &artCache_);
    drawer_->setScreensAfter(screensAfter);
    start_ = SDL_GetTicks64();
  }
  ~Window() {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  bool ok() const { return renderer_ != nullptr; }
  /// Foreground or background from outside SDL's events, once time has caught up with now.
  void setActive(bool active) {
    platform_.clock().advanceTo(gameTime());
    input_.setActive(active);
  }
  /// An element's centre in window points; false when it is not on the display.
  bool locate(const std::string& path, double* x, double* y) const {
    ElementPtr e = game_.stage().find(path);
    if (!e || !e->onDisplay()) return false;
    const StageView& view = arranged();
    double points = pointScale();
    ViewPoint at = view.centreOnScreen(*e);
    *x = at.x / points;
    *y = at.y / points;
    return true;
  }
  /// An element's box as drawn, in window points; false when it is not on the display.
  bool bounds(const std::string& path, double* x, double* y, double* w, double* h) const {
    ElementPtr e = game_.stage().find(path);
    if (!e || !e->onDisplay()) return false;
    const double points = pointScale();
    ScreenRect r = arranged().transformOf(*e).map(DesignBox{e->stageX(), e->stageY(), e->width, e->height});
    *x = r.x / points;
    *y = r.y / points;
    *w = r.w / points;
    *h = r.h / points;
    return true;
  }
  bool finished() const { return input_.quitRequested() || platform_.exited(); }
  void launch() { input_.setActive(true); }

  /// One turn of the loop: events, then time (timers and frames), then the picture where it
  /// changed: a still screen is painted and presented once. Whether it presented a frame.
  bool turn() {
    SDL_Event ev;
    // Each event is read with the screen and size it happened on: a press may change the screen,
    // a window event its size.
    while (SDL_PollEvent(&ev)) {
      if (isInput(ev)) lastInput_ = platform_.clock().now();
      input_.handle(ev, arranged(), pointScale());
      if (ev.type == SDL_WINDOWEVENT) {
        // Shown again, uncovered, resized, moved to another screen: the window's pixels must be
        // drawn anew, and the screen's refresh rate may be another.
        redraw_ = true;
        if (ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) findRefreshRate();
      } else if (ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET) {
        redraw_ = true;
      }
    }
    platform_.clock().advanceTo(gameTime());
    drawer_->setPolicy(policy_, pointScale());
    drawer_->setLastInput(lastInput_);
    if (redraw_) drawer_->repaintAll();
    redraw_ = false;
    presented_ = drawer_->draw(game_.stage(), arranged(), bars_);
    if (!presented_) return false;
    lastPresent_ = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    return true;
  }

  void setPolicy(const DrawingPolicy& policy) { policy_ = policy; }
  bool preparing() const { return drawer_->preparing(); }

  /// Waits until the next turn is due: a frame is presented no sooner than a refresh of the screen
  /// after the last (SDL's software renderer says it waits for the screen but does not), so the
  /// window never presents more often than the screen shows. After a turn that drew nothing the
  /// wait ends early for an event, and otherwise when the game's clock has something due (its next
  /// frame at the latest), or at the next refresh while a drawing still stands in for another.
  void pace() {
    const Uint64 now = SDL_GetPerformanceCounter(), hz = SDL_GetPerformanceFrequency();
    const Uint64 period = hz / Uint64(refreshRate_);
    const Clock& clock = platform_.clock();
    const Uint64 due = drawer_->complete() ? Uint64(std::max<std::int64_t>(0, clock.nextDue() - clock.now())) * hz / 1000 : 0;
    const Uint64 next = presented_ ? lastPresent_ + period : std::max(lastPresent_ + period, now + std::max(period, due));
    if (next <= now) return;
    const Uint32 ms = Uint32((next - now) * 1000 / hz) + 1;
    if (presented_) SDL_Delay(ms);
    else SDL_WaitEventTimeout(nullptr, int(ms));
  }

  /// Runs the loop for ms of real time, or until the player leaves.
  void runFor(long long ms) {
    std::int64_t until = elapsed() + ms;
    if (scripted_) wait_ = Wait{elapsed(), platform_.clock().now(), platform_.clock().now() + ms};
    while (!finished() && elapsed() < until) {
      turn();
      pace();
    }
    // A turn reads the time as it starts: one that drew long leaves the game behind the wait's
    // end, so what was due by then (the splash's second, a panel's step) happens now.
    if (!finished()) platform_.clock().advanceTo(scripted_ ? wait_->gameEnd : elapsed());
    wait_.reset();
  }

  /// The game's clock follows the script's waits instead of the wall clock: each wait lets exactly
  /// its milliseconds pass in the game, never faster than real time, and nothing passes between
  /// the script's lines. A busy machine then plays the same game as an idle one, only slower.
  void followScript() { scripted_ = true; }

  void runUntilDone() {
    while (!finished()) {
      turn();
      pace();
    }
  }

  /// Sets the window's size in screen points and plays on until the window has it (at most a
  /// second: a window manager may refuse).
  bool resize(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    std::int64_t until = elapsed() + 1000;
    while (!finished() && elapsed() < until) {
      turn();
      pace();
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      if (ww == w && wh == h) return true;
    }
    return false;
  }

  /// Draws the current frame and saves the window's pixels as a PNG.
  bool screenshot(const std::string& file) {
    platform_.clock().advanceTo(gameTime());
    const StageView& view = arranged();
    drawer_->drawSettled(game_.stage(), view, bars_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    SDL_RenderPresent(renderer_);
    return ok;
  }

 private:
  void findRefreshRate() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    refreshRate_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
  }
  std::int64_t elapsed() const { return std::int64_t(SDL_GetTicks64() - start_); }
  /// Where the game's clock may run to now: the wall clock's time, or under a script, the wait's
  /// progress in real time up to its end (and no further between waits).
  std::int64_t gameTime() const {
    if (!scripted_) return elapsed();
    if (!wait_) return platform_.clock().now();
    return std::min(wait_->gameEnd, wait_->gameStart + (elapsed() - wait_->realStart));
  }
  /// The stage as the window shows it now: its screen, arranged for the window's size in points.
  const StageView& arranged() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    view_.update(w, h, pointScale());
    return view_;
  }
  double pointScale() const {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? double(ow) / ww : 1;
  }

  Game& game_;
  SdlPlatform& platform_;
  FontChain fonts_;
  ArtDiskCache artCache_{defaultCacheFolder().empty() ? std::string() : defaultCacheFolder() + "/art"};
  SdlInput input_;
  mutable StageView view_;  ///< arranged again when the screen or the window's size changes
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
  SDL_Color bars_{0, 0, 0, 255};
  DrawingPolicy policy_;
  std::int64_t lastInput_ = 0;     ///< the game clock's time at the player's last touch, click or key
  int refreshRate_ = 60;           ///< the screen's refreshes a second (60 when it does not say)
  Uint64 lastPresent_ = 0;         ///< performance counter as the last frame was presented
  bool presented_ = false;         ///< the last turn drew and presented a frame
  bool redraw_ = false;            ///< the window's pixels need painting whatever changed
  Uint64 start_ = 0;
  /// A script's wait in progress: when it began in real and in game time, and the game time it ends at.
  struct Wait {
    std::int64_t realStart = 0, gameStart = 0, gameEnd = 0;
  };
  bool scripted_ = false;
  std::optional<Wait> wait_;
};

/// The window's launches remember in its cache folder that the art was found sound.
void rememberSoundArt(GameAssets& assets) {
  if (const std::string folder = defaultCacheFolder(); !folder.empty()) assets.rememberSoundArtIn(folder + "/art-checked");
}

}  // namespace

void addAudioState(const SdlPlatform& platform, nlohmann::json& state) {
  const SdlPlatform::Played& p = platform.played();
  state["audio"] = {{"device", platform.audioOpen()}, {"played", p.count}, {"lastPlayed", p.name}, {"level", p.level},
                    {"prompts", p.prompts}, {"lastPrompt", p.lastPromptText}};
}

struct WindowGame::Parts {
  SdlLibraries sdl;
  GameAssets assets;
  std::unique_ptr<Game> game;
  SdlPlatform* platform = nullptr;  ///< the game's
  std::unique_ptr<Window> window;
};

std::unique_ptr<WindowGame::Parts> WindowGame::start(std::unique_ptr<SdlPlatform> owned, const GameOptions& options,
                                                     bool phone, std::string* error) {
  // Without its fonts every answer would be blank: stop before any window opens, as for a
  // missing art file.
  if (const std::string missing = FontChain::missingFonts(); !missing.empty()) {
    *error = "missing font " + missing;
    return nullptr;
  }
  auto parts = std::make_unique<Parts>();
  if (!parts->sdl.ok) {
    *error = std::string("cannot start SDL: ") + SDL_GetError();
    return nullptr;
  }
  parts->platform = owned.get();
  rememberSoundArt(parts->assets);
  parts->game = Game::create(std::move(owned), options, error, parts->assets);
  if (!parts->game) return nullptr;
  parts->game->reportSavingTo(std::cerr);
  parts->platform->setSounds(parts->game->stage().layout().sounds);
  parts->platform->openAudio();
  parts->window = std::make_unique<Window>(*parts->game, *parts->platform, phone, options.windowW, options.windowH);
  if (!parts->window->ok()) {
    *error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  return parts;
}

int runWindow(const GameOptions& options, const std::string& script, bool phone) {
  std::ifstream scriptFile;
  if (!script.empty() && script != "-") {
    scriptFile.open(script);
    if (!scriptFile) {
      std::cerr << "picquiz: cannot read script " << script << "\n";
      return 1;
    }
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // When the window falls back to the software renderer, SDL would keep its pixels in a hidden
  // OpenGL texture: a slower first frame and present, and the GL driver's memory, for nothing.
  // The accelerated renderers never use that framebuffer, so the hint is safe for them too.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::string error;
  auto owned = std::make_unique<SdlPlatform>(options.dataRoot, deviceStores(options.dataDir), 30);
  useDeviceFolders(*owned, options.dataDir);
  auto parts = WindowGame::start(std::move(owned), options, phone, &error);
  if (!parts) {
    std::cerr << "picquiz: " << error << "\n";
    return 1;
  }
  Window& window = *parts->window;
  SdlPlatform& platform = *parts->platform;
  window.launch();
  // Start-up timing: leave once the first frame is presented.
  if (const char* once = std::getenv("PICQUIZ_EXIT_AFTER_FIRST_FRAME"); once && *once) {
    window.turn();
    return 0;
  }
  int status = 0;
  if (!script.empty()) {
    ScriptDriver driver(*parts->game);
    window.followScript();
    driver.wait = [&window](long long ms) { window.runFor(ms); };
    driver.screenshot = [&window](const std::string& file) { return window.screenshot(file); };
    driver.resize = [&window](int w, int h) { return window.resize(w, h); };
    driver.deviceState = [&platform](nlohmann::json& state) { addAudioState(platform, state); };
    status = driver.run(script == "-" ? std::cin : scriptFile, std::cout, std::cerr);
  } else {
    window.runUntilDone();
  }
  return status;
}

WindowGame::WindowGame(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

WindowGame::~WindowGame() = default;

std::unique_ptr<WindowGame> WindowGame::open(std::unique_ptr<SdlPlatform> platform, const GameOptions& options,
                                             bool active, std::string* error) {
  auto parts = start(std::move(platform), options, false, error);
  if (!parts) return nullptr;
  if (active) parts->window->launch();
  return std::unique_ptr<WindowGame>(new WindowGame(std::move(parts)));
}

bool WindowGame::turn() { return parts_->window->turn(); }
bool WindowGame::finished() const { return parts_->window->finished(); }
void WindowGame::setActive(bool active) { parts_->window->setActive(active); }
bool WindowGame::locate(const std::string& path, double* x, double* y) const { return parts_->window->locate(path, x, y); }
bool WindowGame::bounds(const std::string& path, double* x, double* y, double* w, double* h) const {
  return parts_->window->bounds(path, x, y, w, h);
}
void WindowGame::setDrawingPolicy(const DrawingPolicy& policy) { parts_->window->setPolicy(policy); }
bool WindowGame::preparing() const { return parts_->window->preparing(); }
Game& WindowGame::game() { return *parts_->game; }

}  // namespace pq
