#pragma once
/// Viewport: where the design area lands in the window's pixels. Show-all scaling (all of the
/// design visible, uniform), aligned to the top and centred across; the rest is letterbox.

#include <algorithm>
#include <cmath>

#include "engine/Arrangement.h"

namespace pq {

struct Viewport {
  double scale = 1;    ///< output pixels per design unit
  double offsetX = 0;  ///< output pixels left of the design area (letterbox bar width)
  double offsetY = 0;  ///< output pixels above the design area: 0 for show-all, aligned to the top
  int outputW = 0, outputH = 0;
  int designW = 320, designH = 480;

  static Viewport fit(int outputW, int outputH, int designW, int designH) {
    Viewport v;
    v.outputW = outputW;
    v.outputH = outputH;
    v.designW = designW;
    v.designH = designH;
    if (outputW <= 0 || outputH <= 0 || designW <= 0 || designH <= 0) return v;
    v.scale = std::min(double(outputW) / designW, double(outputH) / designH);
    v.offsetX = std::floor((outputW - designW * v.scale) / 2);
    return v;
  }

  /// The viewport of one of an arrangement's transforms (a band's, an overlay's).
  static Viewport of(const ViewTransform& t, int outputW, int outputH, int designW, int designH) {
    Viewport v;
    v.scale = t.scale;
    v.offsetX = t.offsetX;
    v.offsetY = t.offsetY;
    v.outputW = outputW;
    v.outputH = outputH;
    v.designW = designW;
    v.designH = designH;
    return v;
  }

  /// Output pixel of a design point.
  double toPixelX(double x) const { return offsetX + x * scale; }
  double toPixelY(double y) const { return offsetY + y * scale; }
  /// Design point of an output pixel (may lie outside the design area, in a bar).
  double toDesignX(double px) const { return (px - offsetX) / scale; }
  double toDesignY(double py) const { return (py - offsetY) / scale; }
  /// Width and height of the design area in output pixels.
  int areaW() const { return int(std::lround(designW * scale)); }
  int areaH() const { return int(std::lround(designH * scale)); }
};

/// Default window size in screen points: twice the design, smaller when the screen is smaller
/// (keeping room for panels and title bars), never below the design size's half.
inline void defaultWindowSize(int designW, int designH, double wantScale, int usableW, int usableH, int* w, int* h) {
  double s = wantScale;
  if (usableW > 0 && usableH > 0) s = std::min({s, usableW * 0.95 / designW, usableH * 0.95 / designH});
  s = std::max(s, 0.5);
  *w = int(std::lround(designW * s));
  *h = int(std::lround(designH * s));
}

}  // namespace pq
