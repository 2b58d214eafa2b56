/*
 * Looks records up by index in a span it does not own, so the texts must outlive the bank.
 */
#include "shell/QuestionBank.h"

#include <cstddef>

namespace pq {

QuestionBank::QuestionBank(std::string_view categoryKey, std::span<const std::string_view> records)
    : category(categoryKey), qHashMap(records) {}

std::optional<std::string_view> QuestionBank::getQuestion(int num) const {
  // Negatives are rejected before the unsigned cast; with 10 records, 9 is the last valid index.
  if (num < 0 || static_cast<std::size_t>(num) >= qHashMap.size()) return std::nullopt;
  return qHashMap[static_cast<std::size_t>(num)];
}

std::optional<std::string_view> QuestionBank::getAnswer(int num) const { return getQuestion(num); }

int QuestionBank::getTotalNum() const { return static_cast<int>(qHashMap.size()); }

}  // namespace pq
