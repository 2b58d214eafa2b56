#pragma once
/// The window pixels a design-unit rectangle covers in a viewport, and those of a screen rectangle.

#include <SDL.h>

#include <cmath>

#include "platform/sdl/Viewport.h"

namespace pq {

inline SDL_Rect pixelRect(const Viewport& vp, double x, double y, double w, double h) {
  // Round both edges so that neighbouring elements meet without gaps at any scale.
  int x0 = int(std::lround(vp.toPixelX(x))), y0 = int(std::lround(vp.toPixelY(y)));
  int x1 = int(std::lround(vp.toPixelX(x + w))), y1 = int(std::lround(vp.toPixelY(y + h)));
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

inline SDL_Rect pixelRect(const ScreenRect& r) {
  int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
  return SDL_Rect{x0, y0, int(std::lround(r.x + r.w)) - x0, int(std::lround(r.y + r.h)) - y0};
}

}  // namespace pq
