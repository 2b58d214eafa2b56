// SVG shapes in a browser page: SDL_image's own nanosvg, called directly (SDL_image is built
// without SVG there), so that a drawing made in bands over several frames is read once and each
// band draws only the shapes that reach it.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl/SvgArt.h"

// The library's implementation, private to this file.
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#define NANOSVGRAST_IMPLEMENTATION
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-parameter"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#pragma clang diagnostic ignored "-Wdouble-promotion"
#pragma clang diagnostic ignored "-Wshadow"
#endif
#include <nanosvg/nanosvg.h>
#include <nanosvg/nanosvgrast.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace pq {

namespace {

/// A document read by nanosvg (which writes into the text it reads, so it gets its own copy).
struct Parsed {
  NSVGimage* image = nullptr;
  explicit Parsed(const std::string& doc) {
    std::vector<char> text(doc.begin(), doc.end());
    text.push_back('\0');
    image = nsvgParse(text.data(), "px", 96.0f);
  }
  ~Parsed() {
    if (image) nsvgDelete(image);
  }
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;
};

}  // namespace

Uint32 drawingPixelFormat() { return SDL_PIXELFORMAT_RGBA32; }

SDL_Surface* rasteriseShapes(const std::string& doc, int w, int h) {
  if (doc.empty() || w <= 0 || h <= 0) return nullptr;
  Parsed parsed(doc);
  if (!parsed.image || parsed.image->width <= 0 || parsed.image->height <= 0) return nullptr;
  // As SDL_image does: scaled uniformly to fit, the surface as large as the scaled drawing.
  const float scale = std::min(float(w) / parsed.image->width, float(h) / parsed.image->height);
  const int sw = int(std::ceil(parsed.image->width * scale)), sh = int(std::ceil(parsed.image->height * scale));
  NSVGrasterizer* rast = nsvgCreateRasterizer();
  if (!rast) return nullptr;
  // nanosvg writes RGBA bytes: the surface's own pixels.
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32);
  if (out) nsvgRasterize(rast, parsed.image, 0, 0, scale, static_cast<unsigned char*>(out->pixels), sw, sh, out->pitch);
  nsvgDeleteRasterizer(rast);
  return out;
}

namespace {

class ParsedBands final : public SvgBands {
 public:
  ParsedBands(const std::string& regionDoc, const SvgRegion& region, int w, int h, FontChain& fonts)
      : parsed_(regionDoc), drawing_(readSvg(regionDoc)), region_(region), w_(w), h_(h), fonts_(fonts),
        rast_(nsvgCreateRasterizer()) {}
  ~ParsedBands() override {
    if (rast_) nsvgDeleteRasterizer(rast_);
  }
  bool ok() const { return parsed_.image && parsed_.image->width > 0 && rast_; }

  void draw(int row, int rows, SDL_Surface* into) override {
    NSVGimage* image = parsed_.image;
    const float scale = float(w_) / image->width;
    // Only the shapes that reach the band (with their strokes): each band would otherwise walk
    // every curve of the drawing again.
    const float top = float(row) / scale, bottom = float(row + rows) / scale;
    NSVGshape* all = image->shapes;
    NSVGshape* kept = nullptr;
    NSVGshape** tail = &kept;
    std::vector<std::pair<NSVGshape*, NSVGshape*>> links;  // each shape and what followed it
    for (NSVGshape* s = all; s; s = s->next) links.emplace_back(s, s->next);
    for (auto& [s, next] : links) {
      const float reach = s->strokeWidth;
      if (s->bounds[3] + reach < top || s->bounds[1] - reach > bottom) continue;
      *tail = s;
      tail = &s->next;
    }
    *tail = nullptr;
    image->shapes = kept;
    unsigned char* rows0 = static_cast<unsigned char*>(into->pixels) + std::ptrdiff_t(row) * into->pitch;
    nsvgRasterize(rast_, image, 0, -float(row), scale, rows0, w_, rows, into->pitch);
    // The shapes as they were.
    for (auto& [s, next] : links) s->next = next;
    image->shapes = all;
    if (drawing_.labels.empty()) return;
    SDL_Surface* band = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(into->pixels) + std::ptrdiff_t(row) * into->pitch,
                                                          w_, rows, 32, into->pitch, into->format->format);
    if (!band) return;
    drawSvgLabels(band, drawing_, SvgRegion{region_.x, region_.y + region_.h * row / h_, region_.w, region_.h * rows / h_},
                  fonts_);
    SDL_FreeSurface(band);
  }

 private:
  Parsed parsed_;
  SvgDrawing drawing_;
  SvgRegion region_;
  int w_, h_;
  FontChain& fonts_;
  NSVGrasterizer* rast_;
};

}  // namespace

std::unique_ptr<SvgBands> SvgBands::open(const std::string& doc, const SvgRegion& region, int w, int h, FontChain& fonts) {
  if (doc.empty() || region.w <= 0 || region.h <= 0 || w <= 0 || h <= 0) return nullptr;
  auto bands = std::make_unique<ParsedBands>(regionDocument(doc, region), region, w, h, fonts);
  if (!bands->ok()) return nullptr;
  return bands;
}

}  // namespace pq
