/*
 * Picks a caption table by category and checks the index against it; an unknown category leaves
 * the table empty, so every index, like -1, gives an empty view.
 */
#include "quiz/QuestionCaptions.h"

namespace pq {

std::string_view questionCaption(std::string_view category, int index) {
  std::span<const std::string_view> table;
  if (category == "food") table = bankrecords::foodCaptions;
  else if (category == "life") table = bankrecords::lifeCaptions;
  else if (category == "Tavimo") table = bankrecords::TavimoCaptions;
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return {};
  return table[static_cast<std::size_t>(index)];
}

}  // namespace pq
