#pragma once
/// The saved progress store: its name, its keys, and the two ways a stored value is read.

#include <optional>
#include <string>

#include "store/StoreMerge.h"

namespace pq::keys {

inline constexpr const char* kStoreName = "saveDava";
inline constexpr const char* kPlayed = "played";
inline constexpr const char* kTotalScore = "totalScore";
inline constexpr const char* kHighscore = "highscore";
inline constexpr const char* kHighscoreCharactor = "highscoreCharactor";
inline constexpr const char* kTennisScore = "tennisScore";
inline constexpr const char* kNBAScore = "NBAScore";
inline constexpr const char* kPGAScore = "PGAScore";
inline constexpr const char* kMLBScore = "MLBScore";
/// Beyond the design's keys: 1 while the player wants less movement on screen (the menu's switch).
inline constexpr const char* kReducedMotion = "reducedMotion";
/// Beyond the design's keys: reading aloud switched on or off (1 or 0; absent: on).
inline constexpr const char* kReadAloud = "readAloud";

/// "chara01_clear" .. "chara04_clear": the hat flag of character n (1..4).
std::string charaClear(int n);
/// Two-digit form of a character number: "01".."04".
std::string twoDigits(int n);

/// How each key combines with the store's file when another instance of the game (a second
/// window, a second tab) flushed it meanwhile: hats and "played" once 1 stay 1, the best only
/// rises and its character goes with it, the total grows by the games each instance finished.
StoreRules storeRules();

}  // namespace pq::keys

namespace pq {

/// Flag test: the value equals 1 (absent and every other value are false).
inline bool flagTest(std::optional<double> v) { return v && *v == 1.0; }
/// Presence test: present and not 0 (absent and 0 are not told apart).
inline bool presenceTest(std::optional<double> v) { return v && *v != 0.0; }

}  // namespace pq

namespace pq {

/// A stored number as a whole number for display and sums: absent gives 0, and values outside the
/// range the game can reach are held at its ends instead of overflowing.
inline int wholeValue(std::optional<double> v) {
  if (!v || !(*v == *v)) return 0;
  if (*v <= 0) return *v <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(*v);
  return *v >= 2147483647.0 ? 2147483647 : static_cast<int>(*v);
}

}  // namespace pq
