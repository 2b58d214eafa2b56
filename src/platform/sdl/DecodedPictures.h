#pragma once
/// DecodedPictures: the question picture the window's loader read last, held until the renderer
/// takes it, so a picture is read once (a JPEG is decoded by the renderer, straight into its
/// texture). Only the latest is kept: one never drawn (answered before it arrived) must not pile
/// up over a game.

#include <optional>
#include <string>

#include "platform/sdl/PictureDecode.h"

namespace pq {

class DecodedPictures {
 public:
  /// Keeps picture under its relative path, dropping any kept before.
  void keep(const std::string& relativePath, LoadedPicture picture) {
    path_ = relativePath;
    picture_ = std::move(picture);
  }
  /// The picture of a path, handed over; nothing when none is kept.
  std::optional<LoadedPicture> take(const std::string& relativePath) {
    if (!picture_ || path_ != relativePath) return std::nullopt;
    std::optional<LoadedPicture> picture = std::move(picture_);
    picture_.reset();
    path_.clear();
    return picture;
  }

 private:
  std::string path_;
  std::optional<LoadedPicture> picture_;
};

}  // namespace pq
