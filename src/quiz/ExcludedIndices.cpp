/*
 * Keeps one fixed list of record indices per category key and answers membership by binary search
 * over it.
 */
#include "quiz/ExcludedIndices.h"

#include <algorithm>
#include <array>

namespace pq {

namespace {

// Each list must stay in increasing order, or binary_search below can miss an index it holds.
constexpr std::array kFood{1, 20, 40, 59, 69, 79, 92, 100, 102, 106, 114, 139, 141, 144, 167, 173, 189, 226, 252, 271, 294};
constexpr std::array kTavimo{146, 199};
constexpr std::array kLife{0, 27, 45, 50, 55, 57, 63, 101, 105, 155, 177, 205, 210};

}  // namespace

std::span<const int> excludedIndices(std::string_view category) {
  if (category == "food") return kFood;
  if (category == "Tavimo") return kTavimo;
  if (category == "life") return kLife;
  return {};
}

bool isExcluded(std::string_view category, int index) {
  auto list = excludedIndices(category);
  return std::binary_search(list.begin(), list.end(), index);
}

}  // namespace pq
