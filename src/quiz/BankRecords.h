#pragma once
/// The built-in record texts of the three question banks, compiled from content/<bank>.jsonl.

#include <span>
#include <string_view>

namespace pq::bankrecords {

/// Record index i is entry i; the views point into text that lives as long as the program.
extern const std::span<const std::string_view> food;
extern const std::span<const std::string_view> life;
extern const std::span<const std::string_view> Tavimo;

}  // namespace pq::bankrecords
