#pragma once
/// Record indices of each category that are never drawn (their records are kept in the banks but
/// must not be asked). A category key with no entry has none.

#include <span>
#include <string_view>

namespace pq {

/// The excluded record indices of a category, in increasing order; empty for an unknown key.
std::span<const int> excludedIndices(std::string_view category);
/// Whether index is excluded for category.
bool isExcluded(std::string_view category, int index);

}  // namespace pq
