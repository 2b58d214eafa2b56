/*
 * Turns a player's answers into CSV text and names the file that holds it. answersCsv builds the
 * header and the rows, passing text fields through csvCell and times through isoTime. isoTime and
 * exportFileName both take their calendar fields from civilOf, which counts days with dayOf, the
 * same day count the progress figures use. Nothing here keeps state or touches a file: the caller
 * supplies the clock reading and the offset, and writes the result.
 */
#include "corner/AnswersCsv.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "corner/ProgressFigures.h"

namespace pq {

namespace {

struct Civil {
  int year, month, day, hour, minute, second;
};

/// A calendar date from days since 1970 (the proleptic Gregorian calendar).
Civil civilOf(std::int64_t timeMs, int offsetMinutes) {
  // The offset is added before the time is split, so all the fields below belong to the local
  // calendar. dayOf rounds down, which keeps msOfDay from going negative before 1970: at -1 ms and
  // offset 0 the day is -1 and msOfDay is 86,399,999, or 23:59:59.
  const std::int64_t local = timeMs + std::int64_t{offsetMinutes} * 60'000;
  std::int64_t z = dayOf(timeMs, offsetMinutes);
  const std::int64_t msOfDay = local - z * 86'400'000;
  // The shift makes day 0 the first of March of year 0, so a leap day falls at the end of a
  // counted year. Day 0 of 1970 becomes 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, hence
  // day 1, month 1 and year 369 + 1600 + 1 = 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  const std::int64_t s = msOfDay / 1000;
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), static_cast<int>(s / 3600),
          static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
}

}  // namespace

std::string isoTime(std::int64_t timeMs, int utcOffsetMinutes) {
  const Civil c = civilOf(timeMs, utcOffsetMinutes);
  // The sign is printed separately, so hours and minutes come from the absolute value: -90 gives
  // "-01:30", where dividing -90 itself would put a minus in both parts.
  const int off = std::abs(utcOffsetMinutes);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                c.second, utcOffsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
  return buf;
}

std::string exportFileName(const std::string& playerId, std::int64_t nowMs, int utcOffsetMinutes) {
  const Civil c = civilOf(nowMs, utcOffsetMinutes);
  char stamp[24];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d", c.year, c.month, c.day, c.hour, c.minute);
  return "picquiz-answers-" + playerId + "-" + stamp + ".csv";
}

std::string csvCell(const std::string& text) {
  std::string cell = text;
  // The apostrophe goes in before the quoting test, so it ends up inside the quotes: -1,5 becomes
  // "'-1,5". Quotes within the text are doubled, so a"b becomes "a""b". An empty text stays an
  // empty cell.
  if (!cell.empty() && (cell[0] == '=' || cell[0] == '+' || cell[0] == '-' || cell[0] == '@' || cell[0] == '\t' ||
                        cell[0] == '\r'))
    cell.insert(cell.begin(), '\'');
  const bool quote = cell.find_first_of(",\"\r\n") != std::string::npos ||
                     (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!quote) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string answersCsv(const std::string& player, const std::vector<AnsweredQuestion>& answers, int utcOffsetMinutes) {
  std::vector<const AnsweredQuestion*> sorted;
  for (const AnsweredQuestion& q : answers) sorted.push_back(&q);
  // Pointers are sorted, which leaves the caller's vector as it was; answers with equal times keep
  // their order there.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->timeMs < b->timeMs; });
  std::map<std::int64_t, int> gameNumbers;
  // The map orders games by start time, so numbering takes a second pass once all starts are in.
  // Starts 500, 200, 500 give game 1 to 200 and game 2 to 500, whatever order the answers came in.
  for (const AnsweredQuestion& q : answers) gameNumbers[q.gameMs] = 0;
  int n = 0;
  for (auto& [start, number] : gameNumbers) number = ++n;
  std::string out = "player,time,game,bank,record,kind,picture,chosen,right_answer,correct,seconds_left,points\r\n";
  const std::string who = csvCell(player);
  for (const AnsweredQuestion* q : sorted) {
    out += who + "," + isoTime(q->timeMs, utcOffsetMinutes) + "," + std::to_string(gameNumbers[q->gameMs]) + "," +
           csvCell(q->bank) + "," + std::to_string(q->record) + "," + csvCell(q->kind) + "," + csvCell(q->picture) + "," +
           csvCell(q->chosen) + "," + csvCell(q->right) + "," + (q->correct() ? "yes" : "no") + "," +
           std::to_string(q->secondsLeft) + "," + std::to_string(q->points) + "\r\n";
  }
  return out;
}

}  // namespace pq
