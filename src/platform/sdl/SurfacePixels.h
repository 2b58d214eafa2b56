#pragma once
/// What the renderer reads of a surface's pixels before it makes a texture of it.

#include <SDL.h>

namespace pq {

/// Whether every pixel of s is fully opaque (a surface without alpha is; an unusual format is
/// taken as not, so it is blended: only slower).
bool fullyOpaque(SDL_Surface* s);

/// The one pixel of a 32-bit surface whose pixels are all the same, as a new 1 x 1 surface; else
/// null (at once, for the many drawings whose first rows differ).
SDL_Surface* onePixelOf(const SDL_Surface* s);

}  // namespace pq
