#pragma once
// A whole game on the headless platform with the real layout, an in-memory store and a virtual
// clock: arrange the store, act with taps and time, assert on what the player sees and what is stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/StateJson.h"
#include "engine/Figure.h"
#include "engine/TextField.h"
#include "platform/headless/HeadlessPlatform.h"
#include "progress/AwardScreen.h"
#include "progress/EndScreen.h"
#include "quiz/GameScreen.h"
#include "quiz/ResultScreens.h"
#include "shell/TagCloud.h"
#include "store/Store.h"
#include "support/Recorder.h"

namespace pq::test {

class GameFixture : public ::testing::Test {
 protected:
  /// Builds the game; call after arranging `initialStore`, `arch` or `seed`.
  void launch();
  /// Launch, let the splash pass, and stand on "start".
  void launchToStart();
  /// From "start": play, pick character n (0: no pick), begin the game.
  void beginGame(int character = 0);

  void wait(long long ms) { platform().clock().advance(ms); }
  /// Presses the centre of an element by hit testing, like a finger. Fails the test if it is not on display.
  void tap(const std::string& path);
  ElementPtr el(const std::string& path) { return game->stage().find(path); }
  bool shown(const std::string& path);
  std::string textOf(const std::string& path);
  std::string lookOf(const std::string& path);
  Store& store() { return platform().stores().open("saveDava"); }
  std::optional<double> stored(const std::string& key) { return store().read(key); }
  /// What another run would read now: the key as the store's files hold it, read by a store
  /// service of its own (so writes not yet flushed are not seen). Needs storeDir.
  std::optional<double> flushed(const std::string& key);
  HeadlessPlatform& platform() { return *headless; }
  TagCloud& tc() { return game->controller(); }
  GameScreen& gameScreen() { return *game->parts().game; }
  SuccessScreen& successScreen() { return *game->parts().success; }
  EndScreen& endScreen() { return *game->parts().end; }
  AwardScreen& awardScreen() { return *game->parts().award; }

  /// Holds a press on an element for ms, like a finger that stays on it.
  void hold(const std::string& path, long long ms);
  /// From the start screen: the menu's Grown-ups, the two-second press and the number asked for:
  /// the corner's home page.
  void passGate();
  /// Plays a whole game as the player who plays now, from the start screen back to it, answering
  /// right where right[k] is true; its score.
  int playGame(const std::vector<bool>& right);

  /// Index of the option whose text equals the current record's answer (1..4), 0 when none.
  int correctOption();
  /// Answers the current question (correctly or not) by tapping an option; handles the tutorial.
  void answer(bool correct);

  std::map<std::string, double> initialStore;
  /// When set, the store is the real one, kept in SQLite files in this folder (initialStore is
  /// written into it and flushed at launch); otherwise it lives in memory.
  std::filesystem::path storeDir;
  /// With storeDir: the players' folders and logs are kept there too, and exports written there,
  /// as the game does on a device; otherwise they live in memory.
  bool playerFolders = false;
  /// The SQLite VFS of the real store (tests inject faults this way); empty: SQLite's default.
  std::string storeVfs;
  std::string arch = "x86_64";
  std::uint64_t seed = 7;
  /// What the device says of less movement (a browser's prefers-reduced-motion).
  bool deviceAsksLessMotion = false;
  /// Installed files the game reads (layout, pictures); a test may point it elsewhere.
  std::string dataRoot = PICQUIZ_DATA_DIR;
  HeadlessPlatform* headless = nullptr;
  /// Every store write and flush since launch (initialStore included), in order; clear it to start afresh.
  Recorder* storeLog = nullptr;
  std::unique_ptr<Game> game;
};

}  // namespace pq::test
