/*
 * Scans a surface's pixels to tell whether all are opaque, and whether they are all the same so
 * that one can stand for the whole. Both scans stop at the first pixel that settles the answer.
 */
#include "platform/sdl/SurfacePixels.h"

#include <cstddef>
#include <cstring>

namespace pq {

bool fullyOpaque(SDL_Surface* s) {
  const Uint32 amask = s->format->Amask;
  if (!amask) return true;
  // False also covers what can't be checked: alpha in a pixel size other than four bytes, or a
  // failed lock.
  if (s->format->BytesPerPixel != 4) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint32 px;
      std::memcpy(&px, row + 4 * x, 4);
      // Every alpha bit must be set: with mask 0xFF000000, 0xFE102030 gives 0xFE000000 and ends
      // the scan.
      if ((px & amask) != amask) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

SDL_Surface* onePixelOf(const SDL_Surface* s) {
  // A surface already 1 x 1 gives null too, as there is nothing to shrink.
  if (s->format->BytesPerPixel != 4 || s->w < 1 || s->h < 1 || (s->w == 1 && s->h == 1)) return nullptr;
  Uint32 first;
  std::memcpy(&first, s->pixels, 4);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (std::memcmp(row + 4 * x, &first, 4) != 0) return nullptr;
  }
  // The source's own format lets the four bytes be copied unconverted. The caller owns the result,
  // null if creation fails.
  SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, s->format->format);
  if (one) std::memcpy(one->pixels, &first, 4);
  return one;
}

}  // namespace pq
