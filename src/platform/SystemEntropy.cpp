#include "platform/SystemEntropy.h"

#include <chrono>
#include <random>

namespace pq {

std::uint64_t systemEntropy() {
  // The standard library reports a device it cannot open by throwing; this is the one place the
  // game lets it, and only to fall back.
  try {
    std::random_device device;
    const std::uint64_t high = device(), low = device();
    return high << 32 ^ low;
  } catch (...) {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9e3779b97f4a7c15ull;
  }
}

}  // namespace pq
