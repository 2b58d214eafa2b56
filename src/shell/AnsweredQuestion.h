#pragma once
/// One answered question as the history keeps it, a row of each player's log "answers": when it was
/// answered, its game, which record of which bank it was, its kind, the picture, the option
/// chosen and the right one, the seconds left on the countdown and the points it earned.

#include <cstdint>
#include <optional>
#include <string>

#include "store/RowLog.h"

namespace pq {

struct AnsweredQuestion {
  std::int64_t timeMs = 0;  ///< when it was answered, ms since 1970 (UTC)
  std::int64_t gameMs = 0;  ///< when its game's first question came: names the game
  std::string bank;         ///< "Tavimo", "food" or "life"
  int record = 0;           ///< the record's index in its bank
  std::string kind;         ///< what it asks about ("Counting", "Colours" ...)
  std::string picture;      ///< its picture's file, in the bank's picture folder
  std::string chosen;       ///< the text of the option pressed
  std::string right;        ///< the text of the right option
  int secondsLeft = 0;      ///< what the countdown showed, 0 to 15
  int points = 0;           ///< 0 for a wrong answer, else 100 + 10 per second left
  bool correct() const { return points > 0; }
};

/// The log's table: its columns in the order of the fields above.
const RowSchema& answersSchema();
/// How long answers are kept: at least a year (400 days), and at most 30,000 of them (8 games a
/// day, every day of a year), the oldest going first.
RowLimits answersLimits();

Row toRow(const AnsweredQuestion& q);
/// Nothing for a row of another shape.
std::optional<AnsweredQuestion> answeredFrom(const Row& row);

}  // namespace pq
