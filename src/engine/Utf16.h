#pragma once
/// Text lengths as the game counts them: in UTF-16 code units, never in encoded bytes.

#include <cstddef>
#include <string_view>

namespace pq {

/// Length of the UTF-8 text utf8 in UTF-16 code units: one per character of the Basic Multilingual
/// Plane (an accented letter or a full-width comma is one), two per character beyond it. Bytes
/// that do not form UTF-8 count one unit per lead byte and nothing for stray continuation bytes.
std::size_t utf16Length(std::string_view utf8);

}  // namespace pq
