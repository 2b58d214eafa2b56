/*
 * A bank without records: whatever the index, it gives no question and no answer, and its total is
 * 0.
 */
#pragma once
// Placeholder until the banks land.
#include <optional>
#include <string_view>
namespace pq {
class QuestionBank {
 public:
  virtual ~QuestionBank() = default;
  std::optional<std::string_view> getQuestion(int) const { return std::nullopt; }
  std::optional<std::string_view> getAnswer(int) const { return std::nullopt; }
  int getTotalNum() const { return 0; }
};
}  // namespace pq
