#pragma once
/// DecodedPictures: the pictures the window's loader read lately, each held until the renderer takes
/// it, so a picture is read once (a JPEG is decoded by the renderer, straight into its texture).
/// A question shows one picture; the corner's missed questions show ten that come together. One
/// never drawn (a question answered before its picture arrived) must not pile up over a game: a
/// picture is let go once pictures that came a few seconds after it are kept, and at most a dozen
/// are kept at all.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/PictureDecode.h"

namespace pq {

class DecodedPictures {
 public:
  /// The longest a picture waits for the renderer while newer ones come.
  static constexpr std::uint64_t kFreshMs = 3000;
  static constexpr std::size_t kMost = 12;

  /// Keeps picture under its relative path (in place of one kept under it before); nowMs is any
  /// steady clock's time.
  void keep(const std::string& relativePath, LoadedPicture picture, std::uint64_t nowMs) {
    std::erase_if(kept_, [&](const Kept& k) { return k.path == relativePath || nowMs - k.at > kFreshMs; });
    if (kept_.size() >= kMost) kept_.erase(kept_.begin());
    kept_.push_back({relativePath, std::move(picture), nowMs});
  }
  /// The picture of a path, handed over; nothing when none is kept.
  std::optional<LoadedPicture> take(const std::string& relativePath) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->path != relativePath) continue;
      std::optional<LoadedPicture> picture = std::move(it->picture);
      kept_.erase(it);
      return picture;
    }
    return std::nullopt;
  }
  std::size_t size() const { return kept_.size(); }

 private:
  struct Kept {
    std::string path;
    LoadedPicture picture;
    std::uint64_t at = 0;
  };
  std::vector<Kept> kept_;
};

}  // namespace pq
