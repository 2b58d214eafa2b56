#include "platform/sdl/SvgArt.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/TextField.h"
#include "platform/sdl/FontChain.h"

namespace pq {

namespace {

std::string attr(const std::string& tag, const std::string& name) {
  std::string key = " " + name + "=\"";
  auto at = tag.find(key);
  if (at == std::string::npos) return {};
  at += key.size();
  auto end = tag.find('"', at);
  return end == std::string::npos ? std::string() : tag.substr(at, end - at);
}

double number(const std::string& s, double otherwise) {
  if (s.empty()) return otherwise;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  return end == s.c_str() ? otherwise : v;
}

std::string unescape(std::string s) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (auto [from, to] : kEntities)
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, std::strlen(from), to);
  return s;
}

}  // namespace

SvgDrawing readSvg(const std::string& doc) {
  SvgDrawing d;
  auto open = doc.find("<svg");
  if (open != std::string::npos) {
    std::string tag = doc.substr(open, doc.find('>', open) - open);
    std::istringstream vb(attr(tag, "viewBox"));
    double x0 = 0, y0 = 0, w = 0, h = 0;
    if (vb >> x0 >> y0 >> w >> h) {
      d.originX = x0;
      d.originY = y0;
      d.width = w;
      d.height = h;
    } else {
      d.width = number(attr(tag, "width"), 0);
      d.height = number(attr(tag, "height"), 0);
    }
  }
  for (auto at = doc.find("<text"); at != std::string::npos; at = doc.find("<text", at + 1)) {
    auto close = doc.find('>', at);
    auto end = doc.find("</text>", close);
    if (close == std::string::npos || end == std::string::npos) break;
    std::string tag = doc.substr(at, close - at);
    SvgLabel l;
    l.x = number(attr(tag, "x"), 0);
    l.y = number(attr(tag, "y"), 0);
    l.size = number(attr(tag, "font-size"), 16);
    std::string weight = attr(tag, "font-weight");
    l.bold = weight == "bold" || number(weight, 400) >= 600;
    std::string anchor = attr(tag, "text-anchor");
    l.anchor = anchor == "middle" ? 0 : anchor == "end" ? 1 : -1;
    if (std::string fill = attr(tag, "fill"); !fill.empty()) l.fill = fill;
    l.text = unescape(doc.substr(close + 1, end - close - 1));
    d.labels.push_back(std::move(l));
  }
  return d;
}

namespace {

/// Rasterises a document as it stands, then draws its labels through the fonts; view is the part of
/// the drawing the pixels show (labels are placed by it).
SDL_Surface* rasterise(const std::string& doc, const SvgRegion& view, int w, int h, FontChain& fonts) {
  SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), int(doc.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!out) return nullptr;
  SvgDrawing d = readSvg(doc);
  if (d.labels.empty() || view.w <= 0 || view.h <= 0) return out;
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
    double left = (l.x - view.x) * sx - (l.anchor == 0 ? t->w / 2.0 : l.anchor == 1 ? t->w : 0);
    SDL_Rect dst{int(std::lround(left)), int(std::lround((l.y - view.y) * sy)) - ascent, t->w, t->h};
    SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(t, nullptr, out, &dst);
    SDL_FreeSurface(t);
  }
  return out;
}

std::string number(double v) {
  std::ostringstream o;
  o.precision(10);
  o << v;
  return o.str();
}

}  // namespace

std::string readFileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  auto open = document.find("<svg");
  if (open == std::string::npos) return nullptr;
  auto close = document.find('>', open);
  if (close == std::string::npos) return nullptr;
  // The same document with its <svg> tag showing only the region, at the region's size.
  std::string tag = document.substr(open, close - open);
  for (const char* name : {" viewBox=\"", " width=\"", " height=\""}) {
    auto at = tag.find(name);
    if (at == std::string::npos) continue;
    auto end = tag.find('"', at + std::strlen(name));
    if (end != std::string::npos) tag.erase(at, end + 1 - at);
  }
  tag += " width=\"" + number(region.w) + "\" height=\"" + number(region.h) + "\" viewBox=\"" + number(region.x) + " " +
         number(region.y) + " " + number(region.w) + " " + number(region.h) + "\"";
  std::string doc = document.substr(0, open) + tag + document.substr(close);
  return rasterise(doc, region, w, h, fonts);
}

}  // namespace pq
