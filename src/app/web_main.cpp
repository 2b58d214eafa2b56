// The game in a browser page: the window backend on the page's canvas, one loop turn per frame of
// the page (emscripten's main loop, which gives the page back after each), with the page's own
// services from platform/web: pictures fetched on demand, the store kept in IndexedDB, the page's
// visibility as activate / deactivate, the back gesture as the back key, the wake lock and the bye
// page. The page may ask it, for its tests, what `state` and `element` print, where an element is
// and whether a finger there would reach its press handlers, which characters of the game's texts (and of those on the display) no packed font has, and how long the last frames took.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "app/SdlApp.h"
#include "engine/Container.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "platform/sdl/FontChain.h"
#include "platform/web/WebMediaLog.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPaths.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebStoreFolders.h"
#include "platform/web/WebStoreService.h"
#include "quiz/Banks.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"

namespace {

/// The last turns' start (ms since the page opened), the game's own time in them (update and
/// draw, ms) and whether they drew a frame, for the page's tests and benchmarks.
struct FrameLog {
  static constexpr std::size_t kSize = 4096;
  std::array<double, kSize> start{}, spent{};
  std::array<bool, kSize> drew{};
  std::size_t count = 0;
  void add(double at, double ms, bool drawn) {
    start[count % kSize] = at;
    spent[count % kSize] = ms;
    drew[count % kSize] = drawn;
    ++count;
  }
};

struct PageGame {
  std::unique_ptr<pq::WindowGame> window;
  pq::WebPlatform* platform = nullptr;  ///< the window game's
  pq::WebPage page;
  FrameLog frames;
  bool firstFrame = true;
  double lastTurn = 0;  ///< when the game last turned (ms of the page's clock)
  int stillTurns = 0;   ///< turns in a row that drew nothing
  std::string notedScreen = "?";  ///< the screen last noted in the media log
  int noted = 0;                  ///< the question last noted in the media log
  const void* notedPicture = nullptr;  ///< the picture container last noted on the display
};

/// Notes in the page's media log each question at the start of the frame that entered it (its
/// input and time came first), and each screen and a question's picture on the display at the end
/// of the frame that drew them: the measures of the page's tests, from a question to its picture
/// and caption, from a tap to the frame that showed its screen.
void noteQuestion(PageGame& g, double frameStart) {
  pq::TagCloud& tc = g.window->game().controller();
  if (tc.screen() != g.notedScreen) {
    g.notedScreen = tc.screen();
    pq::mediaNote("screen", g.notedScreen);
  }
  if (tc.screen() != "game") {
    g.noted = 0;
    return;
  }
  if (tc.questionNo != g.noted) {
    g.noted = tc.questionNo;
    pq::mediaNoteAt(frameStart, "question", tc.category, tc.questionNo);
  }
  if (tc.holder && tc.holder.get() != g.notedPicture && tc.holder->onDisplay() && !tc.holder->children().empty()) {
    g.notedPicture = tc.holder.get();
    pq::mediaNote("shown", tc.category, tc.questionNo);
  }
}

// A still display with nothing due soon puts the page's frames to sleep: no frame asked of the
// browser at all until the player touches the page, a file the game asked for arrives, the page
// turns, or the game's next timer is due (at the latest kSleepMs on, to look again).
constexpr int kStillTurnsBeforeSleep = 2;
constexpr double kSleepMs = 3000;

EM_JS(void, picquiz_loop_listen, (PageGame* g), {
  var loop = Module.picquizLoop = { paused: false, sleeps: 0, timer: 0, input: false };
  loop.wake = function () {
    if (!loop.paused) return;
    loop.paused = false;
    clearTimeout(loop.timer);
    _picquiz_loop_wake(g);
  };
  var touched = function () {
    loop.input = true;
    loop.wake();
  };
  ["pointerdown", "pointerup", "pointermove", "touchstart", "touchmove", "touchend", "keydown", "keyup"].forEach(function (type) {
    window.addEventListener(type, touched, { capture: true, passive: true });
  });
  ["resize", "orientationchange", "visibilitychange", "pageshow"].forEach(function (type) {
    window.addEventListener(type, loop.wake, { capture: true, passive: true });
  });
});

// Whether the player touched the page since the last turn (and forgets it).
EM_JS(int, picquiz_loop_take_input, (), {
  var loop = Module.picquizLoop;
  var input = loop && loop.input;
  if (loop) loop.input = false;
  return input ? 1 : 0;
});

EM_JS(void, picquiz_loop_sleep, (double ms), {
  var loop = Module.picquizLoop;
  loop.paused = true;
  loop.sleeps++;
  clearTimeout(loop.timer);
  loop.timer = setTimeout(loop.wake, ms);
});

// The layout's frame rate: the page's frames (60 or more a second) beyond it change nothing a
// player sees, so the game turns on every second one (at 60) or so.
constexpr double kTurnMs = 1000.0 / 30;

void frame(void* arg) {
  auto* g = static_cast<PageGame*>(arg);
  if (g->window->finished()) {
    emscripten_cancel_main_loop();
    return;
  }
  double at = emscripten_get_now();
  // A few ms early still turns: the page's frames come a little early or late. A touch turns at
  // once: its answer shows in the next frame the page gives.
  if (!g->firstFrame && at - g->lastTurn < kTurnMs - 4 && !picquiz_loop_take_input()) return;
  g->lastTurn = at;
  const bool drew = g->window->turn();
  g->frames.add(at, emscripten_get_now() - at, drew);
  g->stillTurns = drew || g->window->preparing() ? 0 : g->stillTurns + 1;
  if (g->stillTurns >= kStillTurnsBeforeSleep) {
    const pq::Clock& clock = g->window->game().platform().clock();
    double ms = kSleepMs;
    if (auto due = clock.nextTimed()) ms = std::clamp(double(*due - clock.now()), 0.0, kSleepMs);
    if (ms > kTurnMs) {
      g->stillTurns = 0;
      emscripten_pause_main_loop();
      picquiz_loop_sleep(ms);
    }
  }
  noteQuestion(*g, at);
  if (g->firstFrame) {
    g->firstFrame = false;
    pq::WebPage::firstFrameShown();
    // Everything else the game may want from the site comes after its first frame.
    g->platform->fetchSounds();
  }
}

// The page's tests reach the game through these exported functions.
EM_JS(void, picquiz_page_hooks, (PageGame* g), {
  Module.picquiz = {
    query: function (line) { return Module.picquizCall("_picquiz_query", g, line); },
    locate: function (path) { return Module.picquizCall("_picquiz_locate", g, path); },
    bounds: function (path) { return Module.picquizCall("_picquiz_bounds", g, path); },
    takesPress: function (path) { return Module.picquizCall("_picquiz_takes_press", g, path) === "1"; },
    missingCharacters: function () { return Module.picquizCall("_picquiz_missing_characters", g, null); },
    frames: function () { return JSON.parse(Module.picquizCall("_picquiz_frames", g, null)); },
  };
  Module.picquizCall = function (name, game, text) {
    var arg = 0;
    if (text !== null) {
      var size = lengthBytesUTF8(text) + 1;
      arg = _malloc(size);
      stringToUTF8(text, arg, size);
    }
    var out = text === null ? Module[name](game) : Module[name](game, arg);
    if (arg) _free(arg);
    var result = UTF8ToString(out);
    _free(out);
    return result;
  };
});

char* copyOut(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::copy(text.c_str(), text.c_str() + text.size() + 1, out);
  return out;
}

void layoutTexts(const pq::ElementSpec& spec, std::string& all) {
  all += spec.text;
  for (const auto& child : spec.children) layoutTexts(child, all);
}

/// The texts of every text field on the display now, whatever composed them.
void displayedTexts(const pq::Element& e, std::string& all) {
  if (e.kind() == pq::ElementKind::Text) all += static_cast<const pq::TextField&>(e).text;
  if (e.isContainer())
    for (const auto& child : static_cast<const pq::Container&>(e).children()) displayedTexts(*child, all);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void picquiz_loop_wake(PageGame*) { emscripten_resume_main_loop(); }

// What `state` (with the window's audio) or `element NAME` prints now; other lines are refused
// (empty answer), so a page script can look but never play the game by any way but the page's own
// input.
extern "C" EMSCRIPTEN_KEEPALIVE char* picquiz_query(PageGame* g, const char* line) {
  std::string text = line ? line : "";
  if (text != "state" && text.rfind("element ", 0) != 0) return copyOut("");
  pq::ScriptDriver driver(g->window->game());
  driver.deviceState = [g](nlohmann::json& state) { pq::addAudioState(*g->platform, state); };
  std::ostringstream out;
  std::string why;
  if (!driver.runLine(text, out, &why)) return copyOut("");
  return copyOut(out.str());
}

// "X Y" of an element's centre in CSS pixels of the canvas, or "" when it is not on the display.
extern "C" EMSCRIPTEN_KEEPALIVE char* picquiz_locate(PageGame* g, const char* path) {
  double x = 0, y = 0;
  if (!path || !g->window->locate(path, &x, &y)) return copyOut("");
  return copyOut(std::to_string(x) + " " + std::to_string(y));
}

// "X Y W H" of the box an element is drawn in, in CSS pixels of the canvas, or "" when it is not
// on the display.
extern "C" EMSCRIPTEN_KEEPALIVE char* picquiz_bounds(PageGame* g, const char* path) {
  double x = 0, y = 0, w = 0, h = 0;
  if (!path || !g->window->bounds(path, &x, &y, &w, &h)) return copyOut("");
  return copyOut(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
}

// "1" when a finger at an element's centre would now reach a press handler of the element (on it
// or on its part under the finger): nothing covers it and it is wired, which a panel's buttons are
// only from the panel's wiring step on. A test waits for this rather than guessing how long that
// takes.
extern "C" EMSCRIPTEN_KEEPALIVE char* picquiz_takes_press(PageGame* g, const char* path) {
  pq::Stage& stage = g->window->game().stage();
  pq::ElementPtr e = path ? stage.find(path) : nullptr;
  if (!e || !e->onDisplay()) return copyOut("");
  pq::Element* hit = stage.hitTest(e->stageX() + e->width / 2, e->stageY() + e->height / 2);
  bool listening = false;
  for (pq::Element* t = hit; t; t = t->parent()) {
    listening = listening || t->listenerCount(pq::PointerKind::Click) > 0;
    if (t == e.get()) return copyOut(listening ? "1" : "");
  }
  return copyOut("");  // something else lies over it
}

// The logged turns, oldest first, as JSON: [[start ms, game ms, 1 when it drew a frame], ...].
extern "C" EMSCRIPTEN_KEEPALIVE char* picquiz_frames(PageGame* g) {
  const FrameLog& f = g->frames;
  std::size_t n = std::min(f.count, FrameLog::kSize);
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = f.count - n; i < f.count; ++i)
    out.push_back({f.start[i % FrameLog::kSize], f.spent[i % FrameLog::kSize], f.drew[i % FrameLog::kSize] ? 1 : 0});
  return copyOut(out.dump());
}

// Every character of every question's options and answer, of every text of the layout, of the
// numbers the game composes and of every text on the display now, that no packed font has, as a
// UTF-8 string.
extern "C" EMSCRIPTEN_KEEPALIVE char* picquiz_missing_characters(PageGame* g) {
  std::string all = "0123456789 /-+:";
  displayedTexts(g->window->game().stage().root(), all);
  for (const char* key : {"food", "life", "Tavimo"}) {
    auto bank = pq::makeBank(key);
    if (!bank) continue;
    for (int i = 0; i < bank->getTotalNum(); ++i) {
      auto record = nlohmann::json::parse(*bank->getQuestion(i), nullptr, false);
      if (!record.is_object()) continue;
      if (record.contains("answer") && record["answer"].is_string()) all += record["answer"].get<std::string>();
      if (record.contains("options") && record["options"].is_array())
        for (const auto& o : record["options"])
          if (o.is_string()) all += o.get<std::string>();
    }
  }
  for (const auto& spec : g->window->game().stage().layout().elements) layoutTexts(spec, all);
  pq::FontChain fonts;
  std::string missing;
  if (!fonts.ready()) return copyOut("no fonts");
  std::set<char32_t> seen;
  for (char32_t c : fonts.missing(all)) {
    if (!seen.insert(c).second) continue;
    std::string one;
    // UTF-8 of one code point.
    if (c < 0x80) one = char(c);
    else if (c < 0x800) one = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    else if (c < 0x10000) one = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    else one = {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    missing += one;
  }
  return copyOut(missing);
}

int main() {
  pq::GameOptions options;
  options.dataRoot = pq::web::kDataRoot;
  options.dataDir = pq::web::kStoreDir;
  auto stores = pq::WebStoreService::inBrowser(pq::keys::storeRules());
  pq::WebStoreService& root = *stores;
  auto platform = std::make_unique<pq::WebPlatform>(options.dataRoot, std::move(stores));
  platform->setFolders(std::make_unique<pq::WebStoreFolders>(pq::keys::storeRules(), root));
  auto* g = new PageGame();  // lives as long as the page
  g->platform = platform.get();
  std::string error;
  g->window = pq::WindowGame::open(std::move(platform), options, pq::WebPage::visible(), &error);
  if (!g->window) {
    std::cerr << "picquiz: " << error << "\n";
    return 1;
  }
  // A phone's single page thread: a frame makes what it never drew before only within its
  // allowance, and art is made at two pixels a point at most (the question pictures and texts keep
  // the screen's own pixels); the backgrounds, soft shapes that fill the screen, at one and a half.
  pq::DrawingPolicy policy;
  policy.frameAllowance = true;
  policy.artPerPoint = 2;
  policy.sceneryPerPoint = 1.5;
  // A screen nobody has touched for a while stands still (its figures' idle bob at rest).
  policy.restAfterMs = 8000;
  g->window->setDrawingPolicy(policy);
  g->page.onVisibility = [g](bool visible) { g->window->setActive(visible); };
  g->page.onBack = [g] { return g->window->game().platform().deliverKey(pq::Key::Back); };
  g->page.listen();
  picquiz_page_hooks(g);
  picquiz_loop_listen(g);
  emscripten_set_main_loop_arg(frame, g, 0, 0);
  return 0;
}
