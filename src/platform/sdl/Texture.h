#pragma once
/// Texture: one texture the renderer keeps, with what drawing it needs to know of its pixels.

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace pq {

struct Texture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  bool opaque = false;           ///< every pixel fully opaque: copied without blending when not faded
  bool plain = false;            ///< one pixel standing for a drawing of that colour all over: filled
  SDL_Color colour{0, 0, 0, 0};  ///< that pixel's colour
  /// How a copy of it at another size is sampled, its own way whatever it was drawn as before (a
  /// frame's pixels never depend on what earlier frames did with the texture).
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  std::uint64_t usedAt = 0;      ///< the last frame that drew it
  std::uint64_t id = 0;          ///< names these pixels: a texture given other pixels gets another id
};

/// Bytes of pixels a w x h texture holds (32 bits a pixel).
inline std::size_t bytesOf(int w, int h) { return std::size_t(std::max(0, w)) * std::size_t(std::max(0, h)) * 4; }

/// How a texture standing in at another size is stretched: within a tenth of its own size (a
/// window dragged a few pixels) the nearest pixel looks the same as smoothing and costs the
/// software renderer a fraction of it.
inline SDL_ScaleMode standInScale(int fromW, int fromH, int toW, int toH) {
  auto near = [](int from, int to) { return from > 0 && std::abs(to - from) * 10 <= from; };
  return near(fromW, toW) && near(fromH, toH) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

/// Milliseconds since a reading of SDL's performance counter.
inline double msSince(Uint64 start) {
  return double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

}  // namespace pq
