#pragma once
/// Text lengths in UTF-16 units, as the game counts them (never encoded bytes).

#include <string_view>

namespace pq {

/// Number of UTF-16 code units of UTF-8 text: one per BMP character, two above it.
int utf16Length(std::string_view utf8);

}  // namespace pq
