/*
 * Turns an answered question into a log row and back, and supplies the columns and limits of the
 * log that holds it. The schema, toRow and answeredFrom agree by position alone, so a column moved
 * in one must move in the other two.
 */
#include "shell/AnsweredQuestion.h"

namespace pq {

const RowSchema& answersSchema() {
  // The flag is true for text columns and false for whole numbers, matching the types answeredFrom
  // demands.
  static const RowSchema schema{"answers",
                                {{"time", false},
                                 {"game", false},
                                 {"bank", true},
                                 {"record", false},
                                 {"kind", true},
                                 {"picture", true},
                                 {"chosen", true},
                                 {"right_answer", true},
                                 {"seconds_left", false},
                                 {"points", false}}};
  return schema;
}

RowLimits answersLimits() {
  // 400 days come to 34,560,000,000 ms, past 32 bits, hence the 64-bit constant.
  constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;
  return {400 * kDay, 30000};
}

Row toRow(const AnsweredQuestion& q) {
  return {q.timeMs, q.gameMs, q.bank, std::int64_t{q.record}, q.kind, q.picture, q.chosen, q.right,
          std::int64_t{q.secondsLeft}, std::int64_t{q.points}};
}

std::optional<AnsweredQuestion> answeredFrom(const Row& row) {
  // The length is settled first, because the fixed indices below read the row unchecked.
  if (row.size() != answersSchema().columns.size()) return std::nullopt;
  auto number = [&row](std::size_t i) { return std::get_if<std::int64_t>(&row[i]); };
  auto text = [&row](std::size_t i) { return std::get_if<std::string>(&row[i]); };
  // Types are checked before any field is read, so no dereference below meets a null pointer.
  for (std::size_t i : {0u, 1u, 3u, 8u, 9u})
    if (!number(i)) return std::nullopt;
  for (std::size_t i : {2u, 4u, 5u, 6u, 7u})
    if (!text(i)) return std::nullopt;
  AnsweredQuestion q;
  q.timeMs = *number(0);
  q.gameMs = *number(1);
  q.bank = *text(2);
  q.record = static_cast<int>(*number(3));
  q.kind = *text(4);
  q.picture = *text(5);
  q.chosen = *text(6);
  q.right = *text(7);
  q.secondsLeft = static_cast<int>(*number(8));
  q.points = static_cast<int>(*number(9));
  return q;
}

}  // namespace pq
