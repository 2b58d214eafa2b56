#pragma once
/// The "food" question bank.

#include "shell/QuestionBank.h"

namespace pq {

/// Building it registers the built-in "food" records under indices 0 to count - 1.
class QA_food : public QuestionBank {
 public:
  QA_food();
};

}  // namespace pq
