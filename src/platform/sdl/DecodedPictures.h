#pragma once
/// DecodedPictures: the question picture the window's loader decoded last, held until the renderer
/// takes it, so a picture is decoded once. Only the latest is kept: one never drawn (answered
/// before it arrived) must not pile up over a game.

#include <SDL.h>

#include <string>

namespace pq {

class DecodedPictures {
 public:
  DecodedPictures() = default;
  ~DecodedPictures() { drop(); }
  DecodedPictures(const DecodedPictures&) = delete;
  DecodedPictures& operator=(const DecodedPictures&) = delete;

  /// Keeps picture (taking ownership) under its relative path, freeing any kept before.
  void keep(const std::string& relativePath, SDL_Surface* picture) {
    drop();
    path_ = relativePath;
    picture_ = picture;
  }
  /// The decoded picture of a path, handed over (the caller frees it); null when none is kept.
  SDL_Surface* take(const std::string& relativePath) {
    if (!picture_ || path_ != relativePath) return nullptr;
    SDL_Surface* picture = picture_;
    picture_ = nullptr;
    path_.clear();
    return picture;
  }

 private:
  void drop() {
    if (picture_) SDL_FreeSurface(picture_);
    picture_ = nullptr;
  }
  std::string path_;
  SDL_Surface* picture_ = nullptr;
};

}  // namespace pq
