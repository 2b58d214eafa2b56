#pragma once
/// The "Tavimo" question bank.

#include "shell/QuestionBank.h"

namespace pq {

/// Building it registers the built-in "Tavimo" records under indices 0 to count - 1.
class QA_Tavimo : public QuestionBank {
 public:
  QA_Tavimo();
};

}  // namespace pq
