#include "engine/Utf16.h"

namespace pq {

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0U) == 0x80U) continue;  // continuation byte: part of the character before
    units += byte >= 0xF0U ? 2 : 1;         // four-byte sequences need a surrogate pair
  }
  return units;
}

}  // namespace pq
