// Random play: taps on what is shown and on random points, drags, keys, background and foreground,
// waits of random length, with the game's invariants checked after every event, on the in-memory
// store and on the real SQLite store. A failure prints the seed and the event number;
// PICQUIZ_MONKEY_SEED and PICQUIZ_MONKEY_EVENTS (PICQUIZ_MONKEY_SQLITE_EVENTS for the real store)
// replay or lengthen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/Container.h"
#include "shell/StoreKeys.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace pq {
namespace {

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

void collectShown(Element& e, std::vector<Element*>& out) {
  if (!e.visible) return;
  if (e.solid && e.width > 0 && e.height > 0) out.push_back(&e);
  if (e.isContainer())
    for (const auto& c : static_cast<Container&>(e).children()) collectShown(*c, out);
}

std::size_t maxClickListeners(Element& e) {
  std::size_t m = e.listenerCount(PointerKind::Click);
  if (e.isContainer())
    for (const auto& c : static_cast<Container&>(e).children()) m = std::max(m, maxClickListeners(*c));
  return m;
}

class Monkey : public test::GameFixture {
 protected:
  struct Progress {
    std::map<std::string, double> last;
    double baseTotal = 0;           // the stored total at launch
    std::set<int> hats;             // characters whose hat is stored at launch or was earned since
    double finished = 0;            // the scores of the games finished since launch
    std::string screen;             // the screen after the previous event
  };

  /// What the store holds at launch, for the invariants that count from there.
  Progress startProgress() {
    Progress p;
    p.baseTotal = stored(keys::kTotalScore).value_or(0);
    for (int n = 1; n <= 4; ++n)
      if (flagTest(stored(keys::charaClear(n)))) p.hats.insert(n);
    p.screen = tc().screen();
    return p;
  }

  // Returns a description of the first broken invariant, or empty.
  std::string check(Progress& p) {
    std::ostringstream why;
    TagCloud& t = tc();
    const std::string& s = t.screen();
    static const std::set<std::string> screens = {"splash", "start", "award", "charactor", "game", "success", "failure", "end"};
    if (!screens.count(s)) why << "screen '" << s << "' ";
    if (t.score % 10 != 0 || t.score < 0 || t.score > 2500) why << "score " << t.score << " ";
    if (t.questionNo != 0 && (t.questionNo < 1 || t.questionNo > 11)) why << "questionNo " << t.questionNo << " ";
    for (const auto& v : t.addScoreList)
      if (v && *v != 0 && (*v < 100 || *v > 250)) why << "points entry " << *v << " ";
    for (const char* k : {"chara01_clear", "chara02_clear", "chara03_clear", "chara04_clear", "played", "totalScore", "highscore"}) {
      auto v = stored(k);
      auto it = p.last.find(k);
      if (it != p.last.end() && (!v || *v < it->second)) why << k << " went back ";
      if (v) p.last[k] = *v;
    }
    // Each entry into "end" finishes a game: its score joins the total, and 1200 earns the hat.
    if (s == "end" && p.screen != "end") {
      p.finished += t.score;
      if (t.score >= t.hatScore && t.charactor >= 1 && t.charactor <= 4) p.hats.insert(t.charactor);
    }
    p.screen = s;
    const double total = stored(keys::kTotalScore).value_or(0);
    if (total != p.baseTotal + p.finished)
      why << "total " << total << " is not " << p.baseTotal << " + finished games " << p.finished << " ";
    for (int n = 1; n <= 4; ++n)
      if (flagTest(stored(keys::charaClear(n))) != (p.hats.count(n) != 0)) why << "hat " << n << " stored wrongly ";
    std::size_t listeners = maxClickListeners(game->stage().root());
    if (listeners > 3) why << "an element holds " << listeners << " click listeners ";
    Clock& c = platform().clock();
    // A countdown whose question ended within the same second as the next draw counts on to its own
    // 0 (at most 15 s), so quick answers leave a few; they never pile up beyond two games' worth.
    if (t.q_timer.listeners().size() > 20) why << "countdown handlers " << t.q_timer.listeners().size() << " ";
    if (c.liveTimers() > 8) why << "live timers " << c.liveTimers() << " ";
    if (c.refresh().size() > 4) why << "refresh callbacks " << c.refresh().size() << " ";
    if (c.pendingDelays() > 6) why << "pending delays " << c.pendingDelays() << " ";
    return why.str();
  }


  void step(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> kind(0, 99);
    int k = kind(rng);
    Stage& stage = game->stage();
    auto coord = [&](double hi) { return std::uniform_real_distribution<double>(-10, hi + 10)(rng); };
    if (k < 45) {
      std::vector<Element*> shown;
      collectShown(stage.root(), shown);
      if (shown.empty()) return;
      Element* e = shown[std::uniform_int_distribution<std::size_t>(0, shown.size() - 1)(rng)];
      stage.tap(e->stageX() + e->width / 2, e->stageY() + e->height / 2);
    } else if (k < 55) {
      stage.tap(coord(320), coord(480));
    } else if (k < 63) {
      double x = coord(320), y = coord(480);
      stage.pointerDown(x, y);
      for (int i = 0; i < 3; ++i) {
        stage.pointerMove(x + coord(40) - 20, y + coord(200) - 100);
        wait(34);
      }
      stage.pointerUp(coord(320), coord(480));
    } else if (k < 68) {
      static const Key keysList[] = {Key::Back, Key::Menu, Key::Search, Key::Other};
      platform().deliverKey(keysList[std::uniform_int_distribution<int>(0, 3)(rng)]);
    } else if (k < 71) {
      platform().deliverDeactivate();
      wait(std::uniform_int_distribution<int>(0, 3000)(rng));
      platform().deliverActivate();
    } else if (k < 97) {
      wait(std::uniform_int_distribution<int>(0, 600)(rng));
    } else {
      wait(std::uniform_int_distribution<int>(1000, 16000)(rng));
    }
  }

  /// Plays `total` events in runs of up to 20,000 (a fresh launch now and then also covers the
  /// splash and first runs). On the real store, a run either starts on a new folder (empty, or
  /// with a played store) or launches again on the previous run's folder.
  void play(std::uint64_t total, bool realStore) {
    const std::uint64_t seed0 = envNumber("PICQUIZ_MONKEY_SEED", 20261223);
    const std::uint64_t perRun = 20000;
    std::uint64_t done = 0;
    std::map<std::string, std::uint64_t> seen;  // events that ended on each screen, to show the reach
    std::unique_ptr<test::TempDir> folder;
    for (std::uint64_t run = 0; done < total; ++run) {
      const std::uint64_t seed = seed0 + run;
      arch = run % 2 == 0 ? "ARM" : "x86_64";
      this->seed = seed;
      initialStore.clear();
      if (run % 3 == 1) initialStore = {{"played", 1}, {"totalScore", 2400}, {"highscore", 1300}, {"chara02_clear", 1}};
      if (realStore) {
        if (run % 3 != 2 || !folder) folder = std::make_unique<test::TempDir>();
        if (run % 3 == 2) initialStore.clear();  // the same folder again: what the last run left
        storeDir = folder->path();
      }
      launch();
      std::mt19937_64 rng(seed);
      Progress p = startProgress();
      for (std::uint64_t i = 0; i < perRun && done < total; ++i, ++done) {
        step(rng);
        ++seen[tc().screen()];
        std::string broken = check(p);
        ASSERT_TRUE(broken.empty()) << "seed " << seed << ", event " << i << ": " << broken
                                    << "(replay: PICQUIZ_MONKEY_SEED=" << seed0 << ")";
        if (platform().exited()) break;  // the player quit through the exit dialog: a new run begins
      }
      game.reset();
    }
    std::cout << "monkey" << (realStore ? " (SQLite store)" : "") << ": " << done << " events;";
    for (const auto& [screen, n] : seen) std::cout << " " << screen << " " << n;
    std::cout << std::endl;
    for (const char* screen : {"game", "success", "failure", "end", "award"}) EXPECT_GT(seen[screen], 0u) << screen;
  }
};

TEST_F(Monkey, RandomPlayKeepsEveryInvariant) {
  play(envNumber("PICQUIZ_MONKEY_EVENTS", 200000), /*realStore=*/false);
}

TEST_F(Monkey, RandomPlayOnTheRealStoreKeepsEveryInvariant) {
  play(envNumber("PICQUIZ_MONKEY_SQLITE_EVENTS", 60000), /*realStore=*/true);
}

}  // namespace
}  // namespace pq
