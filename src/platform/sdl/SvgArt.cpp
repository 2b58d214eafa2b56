#include "platform/sdl/SvgArt.h"

#include <SDL_image.h>

#include <cmath>
#include <sstream>

#include "core/FileBytes.h"
#include "engine/TextField.h"
#include "platform/sdl/FontChain.h"

namespace pq {

SvgDrawing readSvg(const std::string& doc) { return readSvgDocument(doc, SvgRead::Drawing).drawing; }

namespace {

/// Rasterises a document as it stands, then draws its labels through the fonts; view is the part of
/// the drawing the pixels show (labels are placed by it).
SDL_Surface* rasterise(const std::string& doc, const SvgRegion& view, int w, int h, FontChain& fonts) {
  // The stream reads doc's own memory without copying it, so doc must outlive the load.
  SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), int(doc.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!out) return nullptr;
  SvgDrawing d = readSvg(doc);
  // Without a positive view size there is no scale to place labels by, so the shapes are returned
  // alone.
  if (d.labels.empty() || view.w <= 0 || view.h <= 0) return out;
  // Measured from the surface obtained, since w and h may be 0. A view 100 units wide on 200
  // pixels gives sx = 2.
  double sx = out->w / view.w, sy = out->h / view.h;
  for (const auto& l : d.labels) {
    TextStyle style;
    style.pixelSize = std::max(1, int(std::lround(l.size * sy)));
    style.color = parseColor(l.fill);
    style.bold = l.bold;
    SDL_Surface* t = fonts.render(l.text, style, 0, false, TextAlign::Left);
    if (!t) continue;
    // The label's y is its baseline; the rendered line's baseline sits at the font's ascent.
    int ascent = fonts.ascent(style);
    // With sx = 2 and view.x = 10, a label at x = 30 has its anchor at pixel 40; a 30 pixel wide
    // text then starts at 40, 25 or 10 for start, middle or end.
    double left = (l.x - view.x) * sx - (l.anchor == 0 ? t->w / 2.0 : l.anchor == 1 ? t->w : 0);
    SDL_Rect dst{int(std::lround(left)), int(std::lround((l.y - view.y) * sy)) - ascent, t->w, t->h};
    SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(t, nullptr, out, &dst);
    SDL_FreeSurface(t);
  }
  return out;
}

// Ten significant digits instead of the stream's default six, so 1234.567 is not written as
// 1234.57.
std::string number(double v) {
  std::ostringstream o;
  o.precision(10);
  o << v;
  return o.str();
}

}  // namespace

std::string readFileText(const std::string& file) { return readFileBytes(file).value_or(std::string()); }

SDL_Surface* rasteriseSvg(const std::string& file, int w, int h, FontChain& fonts) {
  return rasteriseSvgDocument(readFileText(file), w, h, fonts);
}

SDL_Surface* rasteriseSvgDocument(const std::string& doc, int w, int h, FontChain& fonts) {
  if (doc.empty()) return nullptr;
  SvgDrawing d = readSvg(doc);
  return rasterise(doc, SvgRegion{d.originX, d.originY, d.width, d.height}, w, h, fonts);
}

SDL_Surface* rasteriseSvgRegion(const std::string& document, const SvgRegion& region, int w, int h, FontChain& fonts) {
  if (region.w <= 0 || region.h <= 0 || w <= 0 || h <= 0) return nullptr;
  const SvgDocument read = readSvgDocument(document, SvgRead::Drawing);
  if (read.rootEnd == 0) return nullptr;
  // The same document with its <svg> tag showing only the region, at the region's size.
  std::string tag = "<svg";
  for (const auto& [name, value] : read.rootAttributes)
    if (name != "viewBox" && name != "width" && name != "height") tag += " " + name + "=" + xmlAttributeValue(value);
  tag += " width=\"" + number(region.w) + "\" height=\"" + number(region.h) + "\" viewBox=\"" + number(region.x) + " " +
         number(region.y) + " " + number(region.w) + " " + number(region.h) + "\"";
  tag += read.rootClosed ? "/>" : ">";
  std::string doc = document.substr(0, read.rootBegin) + tag + document.substr(read.rootEnd);
  return rasterise(doc, region, w, h, fonts);
}

}  // namespace pq
