#pragma once
/// A number spread over all 64 bits from another (SplitMix64's finaliser): the players' folder names
/// and the gate's numbers come from the device's clock this way, so that the headless platform's
/// virtual calendar makes the same ones in every run, and the game's own random draws (which decide
/// the questions) are left as they were.

#include <cstdint>

namespace pq {

inline std::uint64_t scramble(std::uint64_t x) {
  x += 0x9e37'79b9'7f4a'7c15u;
  x = (x ^ (x >> 30)) * 0xbf58'476d'1ce4'e5b9u;
  x = (x ^ (x >> 27)) * 0x94d0'49bb'1331'11ebu;
  return x ^ (x >> 31);
}

}  // namespace pq
