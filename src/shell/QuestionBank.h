#pragma once
/// A question bank: one category's fixed, ordered list of question records, each an undecoded
/// compact JSON text registered under its 0-based index.

#include <optional>
#include <span>
#include <string_view>

namespace pq {

/// Common base of QA_food, QA_life and QA_Tavimo. Building a bank only registers views into the
/// texts compiled into the program: nothing is copied, decoded or checked. A bank never changes.
class QuestionBank {
 public:
  virtual ~QuestionBank() = default;

  /// The record text under index num; nothing when num is outside 0 to getTotalNum() - 1.
  std::optional<std::string_view> getQuestion(int num) const;
  /// The same record text as getQuestion(num).
  std::optional<std::string_view> getAnswer(int num) const;
  /// The number of records in the bank.
  int getTotalNum() const;

  /// The bank's category key: "food", "life" or "Tavimo".
  std::string_view category;

 protected:
  QuestionBank(std::string_view categoryKey, std::span<const std::string_view> records);

  /// Index -> record text; filled once when the bank is built, then only looked up.
  std::span<const std::string_view> qHashMap;
};

}  // namespace pq
