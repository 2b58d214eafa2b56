// Two instances of the game on one data folder, as a double-click on the desktop starts them: two
// processes, the second started at a random moment of the first's play, each playing whole games
// on the real SQLite store. Virtual time would play a game in milliseconds, so the test takes the
// players' place: it lets the instances take their steps (start a game, answer and go on, reach
// the end screen) in a random order, one of them or both at once, as two children playing at
// their own pace would. The test process reads the store after every step, as a third instance.
// No stored value may ever go backwards, nothing may be set aside, and at the end the total is the
// sum of every finished game, the best is the best game, and each hat is there exactly when some
// game of its character reached 1200. PICQUIZ_TWO_INSTANCE_ROUNDS sets the rounds,
// PICQUIZ_TWO_INSTANCE_SEED the seed (a fixed one by default, so that a failure replays).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/GameFixture.h"
#include "support/StoreFiles.h"
#include "support/StoreHistory.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using test::backwards;

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

/// One message from an instance after each step; writes of this size to a pipe are atomic.
struct Report {
  char kind;  // 'S': a step was taken; 'G': a game was finished, with its character and score
  int character;
  int score;
};

void send(int fd, const Report& report) {
  if (write(fd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(4);
}

const std::map<std::string, double>& progressBefore() {
  static const std::map<std::string, double> contents = {
      {"played", 1}, {"totalScore", 6440}, {"highscore", 2300}, {"highscoreCharactor", 2}, {"chara02_clear", 1}};
  return contents;
}

constexpr int kStepsPerGame = 12;  // start, nine answers with the next button, the tenth, the end

class TwoInstances : public test::GameFixture {
 protected:
  /// One instance on dir: plays `games` whole games, taking each step when told on goFd and
  /// reporting it on fd. Launches again now and then (with a new character), else restarts from
  /// the end screen.
  [[noreturn]] void runInstance(const fs::path& dir, std::uint64_t instanceSeed, int games, int goFd, int fd) {
    std::mt19937_64 rng(instanceSeed);
    storeDir = dir;
    seed = instanceSeed;
    initialStore.clear();
    auto go = [&] {
      char c = 0;
      if (read(goFd, &c, 1) != 1) _exit(5);
    };
    bool onEnd = false;
    for (int g = 0; g < games && !HasFailure(); ++g) {
      go();
      if (!onEnd || rng() % 3 == 0) {
        game.reset();
        launchToStart();
        if (!HasFailure()) beginGame(1 + static_cast<int>(rng() % 4));
      } else {
        tap("restart_btn");
      }
      send(fd, {'S', 0, 0});
      for (int q = 1; q <= 10 && !HasFailure(); ++q) {
        go();
        wait(std::uniform_int_distribution<int>(0, 9000)(rng));
        answer(rng() % 100 < 85);
        if (q < 10) {
          wait(100);
          tap("next_btn");
        }
        send(fd, {'S', 0, 0});
      }
      go();
      wait(2000);
      if (tc().screen() != "end") ADD_FAILURE() << "no end screen after ten answers";
      send(fd, {'G', tc().charactor, tc().score});
      onEnd = true;
    }
    game.reset();
    _exit(HasFailure() ? 1 : 0);
  }
};

/// The store as a third instance reads it now.
std::map<std::string, double> readNow(const fs::path& dir) {
  SqliteStoreService service(dir, {}, keys::storeRules());
  return service.open(keys::kStoreName).contents();
}

TEST_F(TwoInstances, PlayingAtOnceOnOneFolderLosesNothing) {
  const long rounds = envNumber("PICQUIZ_TWO_INSTANCE_ROUNDS", 20);
  const auto seed0 = static_cast<std::uint64_t>(
      envNumber("PICQUIZ_TWO_INSTANCE_SEED", 20270102));
  SCOPED_TRACE("PICQUIZ_TWO_INSTANCE_SEED=" + std::to_string(seed0));
  std::mt19937_64 rng(seed0);
  long games = 0;
  long readings = 0;
  long overlapped = 0;  // rounds where the second started before the first had finished
  long together = 0;    // rounds where both took a step at the same moment
  for (long round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::TempDir tmp;
    {
      SqliteStoreService service(tmp.path());
      Store& store = service.open(keys::kStoreName);
      for (const auto& [key, value] : progressBefore()) store.write(key, value);
      ASSERT_TRUE(store.flush());
    }
    const int gamesEach = 2;
    const int steps = gamesEach * kStepsPerGame;
    // The second instance starts after a random number of the first's steps: at once, during its
    // first or second game, or once it is done.
    const int startAfter = std::uniform_int_distribution<int>(0, steps)(rng);

    int goFds[2][2];
    int fds[2][2];
    pid_t children[2] = {-1, -1};
    int taken[2] = {0, 0};
    auto start = [&](int i) {
      ASSERT_EQ(pipe(goFds[i]), 0);
      ASSERT_EQ(pipe(fds[i]), 0);
      children[i] = fork();
      ASSERT_GE(children[i], 0);
      if (children[i] == 0) {
        close(goFds[i][1]);
        close(fds[i][0]);
        runInstance(tmp.path(), seed0 * 1000 + static_cast<std::uint64_t>(round * 2 + i), gamesEach,
                    goFds[i][0], fds[i][1]);
      }
      close(goFds[i][0]);
      close(fds[i][1]);
    };
    std::vector<Report> finished;
    std::map<std::string, double> last = progressBefore();
    auto observe = [&] {
      const auto now = readNow(tmp.path());
      ++readings;
      const std::string why = backwards(last, now);
      ASSERT_TRUE(why.empty()) << "went backwards: " << why;
      for (const auto& name : test::entries(tmp.path())) {
        ASSERT_TRUE(test::isStoreFileName(name)) << "left " << name;
      }
      last = now;
    };
    auto receive = [&](int i) {
      Report report{};
      ASSERT_EQ(read(fds[i][0], &report, sizeof report), static_cast<ssize_t>(sizeof report))
          << "instance " << i << " stopped";
      if (report.kind == 'G') finished.push_back(report);
      ++taken[i];
    };
    start(0);
    bool both = false;
    while (!HasFatalFailure() && (taken[0] < steps || taken[1] < steps)) {
      if (children[1] < 0 && taken[0] >= startAfter) {
        start(1);
        if (taken[0] < steps) ++overlapped;
      }
      std::vector<int> movers;
      for (int i = 0; i < 2; ++i) {
        if (children[i] > 0 && taken[i] < steps) movers.push_back(i);
      }
      // One of them, or both at once (their flushes then meet on the file's lock).
      if (movers.size() == 2) {
        const int pick = std::uniform_int_distribution<int>(0, 2)(rng);
        if (pick < 2) movers = {pick};
        both = both || pick == 2;
      }
      for (int i : movers) ASSERT_EQ(write(goFds[i][1], "g", 1), 1);
      for (int i : movers) receive(i);
      observe();
    }
    for (int i = 0; i < 2; ++i) {
      if (children[i] <= 0) continue;
      close(goFds[i][1]);
      close(fds[i][0]);
      if (HasFatalFailure()) kill(children[i], SIGKILL);
      int status = 0;
      ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an instance failed";
    }
    if (both) ++together;
    ASSERT_EQ(finished.size(), 2u * gamesEach);
    games += static_cast<long>(finished.size());

    double total = progressBefore().at("totalScore");
    double best = progressBefore().at("highscore");
    std::set<int> hats = {2};
    for (const Report& game : finished) {
      total += game.score;
      best = std::max<double>(best, game.score);
      if (game.score >= 1200) hats.insert(game.character);
    }
    const auto stored = readNow(tmp.path());
    EXPECT_EQ(stored.at("totalScore"), total) << "the total must be the sum of every finished game";
    EXPECT_EQ(stored.at("highscore"), best);
    // A game that only equals the best does not take it: the character goes with the first to
    // reach it, so the old holder keeps it unless some game went higher.
    std::set<int> bestCharacters;
    if (best == progressBefore().at("highscore")) {
      bestCharacters.insert(static_cast<int>(progressBefore().at("highscoreCharactor")));
    } else {
      for (const Report& game : finished) {
        if (game.score == best) bestCharacters.insert(game.character);
      }
    }
    EXPECT_TRUE(bestCharacters.count(static_cast<int>(stored.at("highscoreCharactor"))));
    for (int n = 1; n <= 4; ++n) {
      const auto it = stored.find(keys::charaClear(n));
      EXPECT_EQ(it != stored.end() && it->second == 1, hats.count(n) != 0) << "hat of character " << n;
    }
    EXPECT_EQ(test::entries(tmp.path()), test::storeFiles());
    if (HasFailure()) break;
  }
  std::cout << rounds << " rounds, " << overlapped << " with the second started before the first was done, "
            << together << " with steps at the same moment, " << games
            << " games, " << readings << " readings by a third instance, seed " << seed0 << "\n";
}

}  // namespace
}  // namespace pq
