#pragma once
/// The "life" question bank.

#include "shell/QuestionBank.h"

namespace pq {

/// Building it registers the built-in "life" records under indices 0 to count - 1.
class QA_life : public QuestionBank {
 public:
  QA_life();
};

}  // namespace pq
