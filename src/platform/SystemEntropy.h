#pragma once
/// A seed from the system's entropy, so that every launch draws its own game.

#include <cstdint>

namespace pq {

/// 64 bits from std::random_device: the kernel's entropy on the desktop and headless, the page's
/// crypto.getRandomValues in a browser (emscripten's getentropy), node's crypto in the node
/// runner. Where the device has none, the steady clock's nanoseconds stand in: still a new value
/// at every launch, never a constant.
std::uint64_t systemEntropy();

}  // namespace pq
