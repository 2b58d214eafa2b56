#pragma once
/// What store tests share: a game's end written as the screens write it, and a check that no kept
/// value went backwards between two readings.

#include <map>
#include <string>

#include "shell/StoreKeys.h"
#include "store/Store.h"

namespace pq::test {

/// A description of what went backwards from last to now, or empty.
inline std::string backwards(const std::map<std::string, double>& last, const std::map<std::string, double>& now) {
  std::string why;
  for (const auto& [key, value] : last) {
    if (key == keys::kHighscoreCharactor) continue;  // moves with the best, either way
    const auto it = now.find(key);
    if (it == now.end() || it->second < value) {
      why += key + " " + std::to_string(value) + " -> " +
             (it == now.end() ? std::string("absent") : std::to_string(it->second)) + "; ";
    }
  }
  return why;
}

/// What the end of a game writes and flushes, in the screens' order.
inline void finishGame(Store& store, int character, int score) {
  store.write(keys::kPlayed, 1);
  store.flush();
  const auto best = store.read(keys::kHighscore);
  if (!presenceTest(best) || score > *best) {
    store.write(keys::kHighscore, score);
    store.write(keys::kHighscoreCharactor, character);
    store.flush();
  }
  if (score >= 1200 && !flagTest(store.read(keys::charaClear(character)))) {
    store.write(keys::charaClear(character), 1);
    store.flush();
  }
  store.write(keys::kTotalScore, store.read(keys::kTotalScore).value_or(0) + score);
  store.flush();
}

}  // namespace pq::test
