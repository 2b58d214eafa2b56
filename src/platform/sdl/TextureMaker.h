#pragma once
/// TextureMaker: turns surfaces into textures of one SDL renderer and counts the bytes every
/// texture made or adopted through it holds, which the caches keep within their budget.

#include <SDL.h>

#include <cstddef>

#include "platform/sdl/Texture.h"

namespace pq {

class TextureMaker {
 public:
  explicit TextureMaker(SDL_Renderer* renderer);

  SDL_Renderer* renderer() const { return renderer_; }
  /// A texture of surface (freed here; null gives a texture of nothing), filtered linearly when
  /// smooth; opaque ones in the window's own format where it allows, and a 1 x 1 surface as the
  /// plain colour it is.
  Texture make(SDL_Surface* surface, bool smooth, bool opaque);
  /// Destroys t's texture and stops counting it.
  void release(Texture& t);
  /// Counts (or stops counting) a texture made elsewhere.
  void adopt(const Texture& t) { bytes_ += bytesOf(t.w, t.h); }
  void disown(const Texture& t) { bytes_ -= bytesOf(t.w, t.h); }
  /// An id no texture has had (TextureMaker::make gives each texture one).
  std::uint64_t newId() { return ++lastId_; }
  /// Bytes of pixels the textures hold now.
  std::size_t bytes() const { return bytes_; }

 private:
  SDL_Renderer* renderer_;
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_UNKNOWN;  ///< texture format for opaque drawings; unknown: as SDL picks
  std::size_t bytes_ = 0;
  std::uint64_t lastId_ = 0;
};

}  // namespace pq
