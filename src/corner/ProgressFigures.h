#pragma once
/// What a player's answers come to, for a grown-up at a glance: games and time played, the last 30
/// days, right answers per kind of question, and the questions most often missed.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/AnsweredQuestion.h"

namespace pq {

struct DayFigure {
  std::int64_t day = 0;  ///< days since 1970 on the device's calendar
  int games = 0;         ///< games begun that day
  int points = 0;        ///< points earned that day
};

struct KindFigure {
  std::string kind;
  int asked = 0;
  int right = 0;
};

struct MissedFigure {
  std::string bank;
  int record = 0;
  std::string picture;
  std::string right;  ///< the right answer
  int missed = 0;
  int asked = 0;
};

struct ProgressFigures {
  static constexpr int kDays = 30;
  static constexpr std::size_t kMostMissed = 10;
  /// A gap longer than this between two answers of a game (a pause, the game left open) counts as
  /// this much time played.
  static constexpr std::int64_t kLongestGapMs = 60'000;

  int games = 0;                ///< games begun (with at least one answer)
  int finished = 0;             ///< of those, games with all ten answers
  int answers = 0;
  int right = 0;
  std::int64_t playedMs = 0;    ///< from each game's first question to its last answer
  std::array<DayFigure, kDays> days{};  ///< oldest first; the last is today
  std::vector<KindFigure> kinds;        ///< most asked first
  std::vector<MissedFigure> missed;     ///< most missed first, at most kMostMissed
};

/// The figures of answers (in any order), as of nowMs, with days told apart by the device's
/// offset from UTC.
ProgressFigures progressOf(const std::vector<AnsweredQuestion>& answers, std::int64_t nowMs, int utcOffsetMinutes);

/// The day (days since 1970) a time falls on, on a calendar offset from UTC.
std::int64_t dayOf(std::int64_t timeMs, int utcOffsetMinutes);

/// "38 min", "1 h 05 min", "less than a minute".
std::string playedText(std::int64_t ms);

}  // namespace pq
