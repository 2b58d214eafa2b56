/*
 * Works out a player's progress from the list of answers. progressOf makes two passes: one over
 * answers grouped by game, for games and time played, and one over single answers, for points,
 * kinds and missed questions. Both place times on local days through dayOf, so the offset decides
 * where a day begins. The results are sorted at the end and the missed list is cut to its limit.
 */
#include "corner/ProgressFigures.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace pq {

namespace {
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// Division in C++ rounds toward zero; one is taken off when there is a remainder and the signs
// differ. So -1 ms falls on day -1, not day 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

std::int64_t dayOf(std::int64_t timeMs, int utcOffsetMinutes) {
  return floorDiv(timeMs + std::int64_t{utcOffsetMinutes} * 60'000, kDayMs);
}

// Part minutes are dropped, and minutes after an hour get two digits: 3,900,000 ms is 65 minutes,
// written "1 h 05 min".
std::string playedText(std::int64_t ms) {
  const std::int64_t minutes = ms / 60'000;
  if (minutes < 1) return "less than a minute";
  if (minutes < 60) return std::to_string(minutes) + " min";
  const std::int64_t m = minutes % 60;
  return std::to_string(minutes / 60) + " h " + (m < 10 ? "0" : "") + std::to_string(m) + " min";
}

ProgressFigures progressOf(const std::vector<AnsweredQuestion>& answers, std::int64_t nowMs, int utcOffsetMinutes) {
  ProgressFigures f;
  const std::int64_t today = dayOf(nowMs, utcOffsetMinutes);
  // The days run from oldest to newest, with today in the last slot.
  for (int i = 0; i < ProgressFigures::kDays; ++i) f.days[static_cast<std::size_t>(i)].day = today - (ProgressFigures::kDays - 1) + i;
  auto dayIndex = [&](std::int64_t timeMs) -> int {
    const std::int64_t back = today - dayOf(timeMs, utcOffsetMinutes);
    // Today has back 0 and gets the last index, yesterday the one before. A time after today or
    // before the first slot gives -1, and callers skip it.
    return back >= 0 && back < ProgressFigures::kDays ? ProgressFigures::kDays - 1 - static_cast<int>(back) : -1;
  };

  // Each game's answers in time order, named by its start.
  std::map<std::int64_t, std::vector<const AnsweredQuestion*>> games;
  for (const AnsweredQuestion& q : answers) games[q.gameMs].push_back(&q);
  for (auto& [start, list] : games) {
    std::sort(list.begin(), list.end(), [](const auto* a, const auto* b) { return a->timeMs < b->timeMs; });
    ++f.games;
    // Ten answers or more count as a finished game.
    if (list.size() >= 10) ++f.finished;
    std::int64_t last = start;
    for (const AnsweredQuestion* q : list) {
      // The first gap runs from the game's start, the others from the answer before. A long pause
      // adds at most kLongestGapMs, and a time before the start adds nothing.
      f.playedMs += std::clamp<std::int64_t>(q->timeMs - last, 0, ProgressFigures::kLongestGapMs);
      last = q->timeMs;
    }
    // A game counts on the day it began, while points below count on the day of the answer, so a
    // game across midnight touches two days.
    if (int d = dayIndex(start); d >= 0) ++f.days[static_cast<std::size_t>(d)].games;
  }

  std::map<std::string, KindFigure> kinds;
  std::map<std::pair<std::string, int>, MissedFigure> byQuestion;
  std::map<std::pair<std::string, int>, std::int64_t> lastMiss;
  for (const AnsweredQuestion& q : answers) {
    ++f.answers;
    if (q.correct()) ++f.right;
    if (int d = dayIndex(q.timeMs); d >= 0) f.days[static_cast<std::size_t>(d)].points += q.points;
    KindFigure& k = kinds[q.kind];
    k.kind = q.kind;
    ++k.asked;
    if (q.correct()) ++k.right;
    // Bank and record together name a question. Its picture and right answer come from the last
    // entry in the list that has it.
    MissedFigure& m = byQuestion[{q.bank, q.record}];
    m.bank = q.bank;
    m.record = q.record;
    m.picture = q.picture;
    m.right = q.right;
    ++m.asked;
    if (!q.correct()) {
      ++m.missed;
      auto& at = lastMiss[{q.bank, q.record}];
      // Keeps the latest miss even when the answers are not in time order.
      at = std::max(at, q.timeMs);
    }
  }
  for (auto& [name, k] : kinds) f.kinds.push_back(k);
  // The map hands kinds over by name, and the stable sort keeps that order among kinds asked
  // equally often.
  std::stable_sort(f.kinds.begin(), f.kinds.end(), [](const KindFigure& a, const KindFigure& b) { return a.asked > b.asked; });
  for (auto& [key, m] : byQuestion)
    if (m.missed > 0) f.missed.push_back(m);
  // Most missed first; then the one missed most of the times it came; then the one missed last.
  std::sort(f.missed.begin(), f.missed.end(), [&](const MissedFigure& a, const MissedFigure& b) {
    // Converted to double, as whole-number division would lose the share: 2 missed of 3 ranks
    // above 2 of 4. asked is at least 1 for an entry made above.
    const auto share = [](const MissedFigure& m) { return double(m.missed) / m.asked; };
    return std::make_tuple(a.missed, share(a), lastMiss[{a.bank, a.record}]) >
           std::make_tuple(b.missed, share(b), lastMiss[{b.bank, b.record}]);
  });
  // Cut after sorting, so the questions dropped are those lowest in the order.
  if (f.missed.size() > ProgressFigures::kMostMissed) f.missed.resize(ProgressFigures::kMostMissed);
  return f;
}

}  // namespace pq
