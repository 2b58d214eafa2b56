/*
 * Texts whose readable parts match, such as "Go!" and "Go?", are told apart by the hash, which is
 * taken from the bytes before any folding.
 */
#include "platform/PromptPath.h"

#include <cstdint>

namespace pq {

namespace {

constexpr std::size_t kMaxNameLength = 40;

std::uint32_t fnv1a(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace

std::string promptPath(std::string_view text) {
  if (text.empty()) return {};
  std::string name;
  bool gap = false;
  for (unsigned char c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      // The dash waits for the next kept character, so none leads or trails: "Hi, Bob!" gives
      // "hi-bob".
      if (gap && !name.empty()) name += '-';
      name += static_cast<char>(c);
      gap = false;
    } else {
      gap = true;
    }
  }
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  // The cut can fall right after a dash.
  if (!name.empty() && name.back() == '-') name.pop_back();
  static constexpr char kHex[] = "0123456789abcdef";
  const std::uint32_t h = fnv1a(text);
  std::string hash(8, '0');
  // Fills from the right, lowest four bits first, so leading zeros stay.
  for (int i = 0; i < 8; ++i) hash[7 - i] = kHex[(h >> (4 * i)) & 0xF];
  std::string path(kPromptFolder);
  path += '/';
  if (!name.empty()) path += name + '-';
  return path + hash + ".ogg";
}

}  // namespace pq
