#pragma once
/// Whole games of the real game on a store folder, for the store's fault and power-loss tests:
/// the script of a first game with its tutorial and games restarted from the end screen, played on
/// the headless platform through a store service that notes what every flush left.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/Store.h"

namespace pq::test {

/// The contents after every flush that changed them (the first entry: before any), and whether a
/// flush is under way now.
struct Flushes {
  std::vector<std::map<std::string, double>> done{{}};
  bool underWay = false;
};

/// The script lines of `games` whole games, the first with its tutorial, each next one restarted
/// from the end screen (its hat notice closed when it comes).
std::vector<std::string> wholeGames(int games);

/// A store service that passes everything to inner and notes each flush in flushes.
std::unique_ptr<StoreService> notingFlushes(std::unique_ptr<StoreService> inner, Flushes& flushes);

/// Plays the script on a new game over stores (a game's life, from launch to exit), calling
/// betweenLines after each line: the game exits when it returns false. False when the game could
/// not be made.
bool playLines(std::unique_ptr<StoreService> stores, const std::vector<std::string>& lines,
               const std::function<bool()>& betweenLines = {});

}  // namespace pq::test
