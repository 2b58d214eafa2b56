#pragma once
/// The question of each record: the caption printed on its picture ("What is this?"), compiled
/// from the picture list so that the game can speak it.

#include <span>
#include <string_view>

namespace pq {

namespace bankrecords {
/// Entry i is the caption of record i's picture; empty when the picture list has none.
extern const std::span<const std::string_view> foodCaptions;
extern const std::span<const std::string_view> lifeCaptions;
extern const std::span<const std::string_view> TavimoCaptions;
}  // namespace bankrecords

/// The caption of record index of the bank of category; empty for an unknown category or index.
std::string_view questionCaption(std::string_view category, int index);

}  // namespace pq
