// SVG shapes on the desktop: SDL_image's rasteriser; a band is rasterised as a region of its own.
#include <SDL_image.h>

#include "platform/sdl/SvgArt.h"

namespace pq {

Uint32 drawingPixelFormat() { return SDL_PIXELFORMAT_ARGB8888; }

// Labels are not drawn here, unlike in rasteriseSvgDocument; the caller owns the new surface.
SDL_Surface* rasteriseShapes(const std::string& doc, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), int(doc.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return out;
}

namespace {

class RegionBands final : public SvgBands {
 public:
  RegionBands(std::string doc, const SvgRegion& region, int w, int h, FontChain& fonts)
      : doc_(std::move(doc)), region_(region), w_(w), h_(h), fonts_(fonts) {}
  void draw(int row, int rows, SDL_Surface* into) override {
    // Pixel rows become drawing units in proportion: for a region 480 units high over 960 pixels,
    // row 240 with 120 rows starts 120 units down and is 60 high. The sums are in doubles, so no
    // fraction is cut off.
    const SvgRegion band{region_.x, region_.y + region_.h * row / h_, region_.w, region_.h * rows / h_};
    SDL_Surface* part = rasteriseSvgRegion(doc_, band, w_, rows, fonts_);
    if (!part) return;
    // Without this the band would be blended with what into already holds; now its pixels replace
    // that, alpha included.
    SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
    SDL_Rect at{0, row, w_, rows};
    SDL_BlitSurface(part, nullptr, into, &at);
    SDL_FreeSurface(part);
  }

 private:
  std::string doc_;
  SvgRegion region_;
  int w_, h_;
  FontChain& fonts_;
};

}  // namespace

std::unique_ptr<SvgBands> SvgBands::open(const std::string& doc, const SvgRegion& region, int w, int h, FontChain& fonts) {
  // Refusing h of zero or less here keeps draw's divisions by h_ valid.
  if (doc.empty() || region.w <= 0 || region.h <= 0 || w <= 0 || h <= 0) return nullptr;
  return std::make_unique<RegionBands>(doc, region, w, h, fonts);
}

}  // namespace pq
