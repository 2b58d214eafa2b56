/*
 * Turns a category key into a newly built bank owned by the caller; matching is exact, so "tavimo"
 * gives null.
 */
#include "quiz/Banks.h"

#include "quiz/QA_Tavimo.h"
#include "quiz/QA_food.h"
#include "quiz/QA_life.h"

namespace pq {

std::unique_ptr<QuestionBank> makeBank(std::string_view key) {
  if (key == "food") return std::make_unique<QA_food>();
  if (key == "Tavimo") return std::make_unique<QA_Tavimo>();
  if (key == "life") return std::make_unique<QA_life>();
  return nullptr;
}

}  // namespace pq
