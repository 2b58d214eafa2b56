#pragma once
/// A player's answers as CSV (RFC 4180, UTF-8, one header line), for a grown-up's spreadsheet. The
/// columns are listed in the README: player, time, game, bank, record, kind, picture, chosen,
/// right_answer, correct, seconds_left, points.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/AnsweredQuestion.h"

namespace pq {

/// The whole file: the header, then each answer oldest first. Times are written on the device's
/// calendar (ISO 8601 with its offset); games are numbered 1, 2, ... for the player in the order
/// they began.
std::string answersCsv(const std::string& player, const std::vector<AnsweredQuestion>& answers, int utcOffsetMinutes);

/// One cell as the file holds it: quoted when it holds a comma, a quote, a line break or a blank at
/// either end; a text that a spreadsheet would take for a formula (=, +, -, @, a tab or a carriage
/// return first) starts with an apostrophe instead.
std::string csvCell(const std::string& text);

/// "2025-03-03T09:01:02+01:00" for a time on a calendar offset from UTC.
std::string isoTime(std::int64_t timeMs, int utcOffsetMinutes);

/// The export's file name: "picquiz-answers-<player id>-<yyyy-mm-dd-hhmm>.csv" (the id is the
/// roster's own, never a typed name).
std::string exportFileName(const std::string& playerId, std::int64_t nowMs, int utcOffsetMinutes);

}  // namespace pq
