#pragma once
/// DrawContext: what drawing the display list needs of the device: where the installed files
/// are, the game's time (motions and reveals are drawn where they are now) and the question
/// pictures the loader has decoded already.

#include <functional>
#include <string>

namespace pq {

class Clock;
class DecodedPictures;

struct DrawContext {
  /// The full path of an installed file; empty when the relative path may not be read.
  std::function<std::string(const std::string&)> resolve;
  const Clock& clock;
  DecodedPictures& pictures;
};

}  // namespace pq
