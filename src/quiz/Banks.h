#pragma once
/// Building the question bank of a category key.

#include <memory>
#include <string_view>

#include "shell/QuestionBank.h"

namespace pq {

/// A new QA_food, QA_Tavimo or QA_life for "food", "Tavimo" or "life"; nothing for any other key.
std::unique_ptr<QuestionBank> makeBank(std::string_view key);

}  // namespace pq
