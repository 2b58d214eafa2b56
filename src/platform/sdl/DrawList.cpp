#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>

namespace pq {

namespace {

// Changed areas painted apart at most; more are painted as the one rectangle around them.
constexpr std::size_t kMostAreas = 4;

bool same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

SDL_Rect around(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

long long area(const SDL_Rect& r) { return (long long)r.w * r.h; }

}  // namespace

bool DrawOp::operator==(const DrawOp& o) const {
  return textureId == o.textureId && (texture == nullptr) == (o.texture == nullptr) && same(dst, o.dst) &&
         clip.has_value() == o.clip.has_value() && (!clip || same(*clip, *o.clip)) && colour.r == o.colour.r &&
         colour.g == o.colour.g && colour.b == o.colour.b && colour.a == o.colour.a && blend == o.blend &&
         alpha == o.alpha && scale == o.scale && angle == o.angle && pivot.x == o.pivot.x && pivot.y == o.pivot.y;
}

SDL_Rect DrawOp::bounds() const {
  SDL_Rect b = dst;
  if (angle != 0) {
    // The turned box's corners about the pivot, and a pixel of smoothing around them.
    const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const double px = dst.x + pivot.x, py = dst.y + pivot.y;
    double x0 = px, y0 = py, x1 = px, y1 = py;
    for (int k = 0; k < 4; ++k) {
      const double dx = (k & 1 ? dst.x + dst.w : dst.x) - px, dy = (k & 2 ? dst.y + dst.h : dst.y) - py;
      const double x = px + dx * c - dy * s, y = py + dx * s + dy * c;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
    b = SDL_Rect{int(std::floor(x0)) - 2, int(std::floor(y0)) - 2, int(std::ceil(x1 - x0)) + 5,
                 int(std::ceil(y1 - y0)) + 5};
  }
  if (clip) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&b, &*clip, &in)) return SDL_Rect{0, 0, 0, 0};
    b = in;
  }
  return b;
}

std::vector<SDL_Rect> DrawList::changedSince(const DrawList& before, int w, int h) const {
  const SDL_Rect window{0, 0, w, h};
  if (ops_.size() != before.ops_.size()) return {window};
  std::vector<SDL_Rect> areas;
  auto add = [&](const SDL_Rect& r) {
    SDL_Rect in;
    if (r.w <= 0 || r.h <= 0 || !SDL_IntersectRect(&r, &window, &in)) return;
    // Joined to an area it touches; else an area of its own.
    for (SDL_Rect& a : areas)
      if (SDL_HasIntersection(&a, &in)) {
        a = around(a, in);
        return;
      }
    areas.push_back(in);
  };
  for (std::size_t i = 0; i < ops_.size(); ++i)
    if (!(ops_[i] == before.ops_[i])) {
      add(before.ops_[i].bounds());
      add(ops_[i].bounds());
    }
  // An area takes in the whole of every stretched or turned op it reaches, and areas that come to
  // touch are joined, until nothing more changes.
  for (bool grown = true; grown;) {
    grown = false;
    for (const DrawOp& op : ops_) {
      if (!op.whole) continue;
      const SDL_Rect b = op.bounds();
      for (SDL_Rect& a : areas) {
        SDL_Rect both;
        if (SDL_HasIntersection(&a, &b) && !(SDL_UnionRect(&a, &b, &both), same(both, a))) {
          a = both;
          grown = true;
        }
      }
    }
    for (std::size_t i = 0; i < areas.size(); ++i)
      for (std::size_t j = i + 1; j < areas.size();)
        if (SDL_HasIntersection(&areas[i], &areas[j])) {
          areas[i] = around(areas[i], areas[j]);
          areas.erase(areas.begin() + std::ptrdiff_t(j));
          grown = true;
        } else {
          ++j;
        }
  }
  if (areas.size() > kMostAreas) {
    SDL_Rect all = areas.front();
    for (const SDL_Rect& a : areas) all = around(all, a);
    areas = {all};
  }
  // An area nearly the whole window is painted as the whole window, in one go.
  for (const SDL_Rect& a : areas)
    if (area(a) * 10 >= area(window) * 9) return {window};
  return areas;
}

void DrawList::paint(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas) const {
  for (const SDL_Rect& a : areas) {
    for (const DrawOp& op : ops_) {
      SDL_Rect reach = op.bounds();
      if (!SDL_HasIntersection(&reach, &a)) continue;
      // A whole op lies inside the area (it was grown to hold it): its own clip alone.
      SDL_Rect clip = a;
      if (op.whole) {
        if (op.clip) clip = *op.clip;
        SDL_RenderSetClipRect(renderer, op.clip ? &clip : nullptr);
      } else {
        if (op.clip && !SDL_IntersectRect(&*op.clip, &a, &clip)) continue;
        SDL_RenderSetClipRect(renderer, &clip);
      }
      if (!op.texture) {
        SDL_SetRenderDrawBlendMode(renderer, op.blend);
        SDL_SetRenderDrawColor(renderer, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
        SDL_RenderFillRect(renderer, &op.dst);
        continue;
      }
      SDL_SetTextureScaleMode(op.texture, op.scale);
      SDL_SetTextureBlendMode(op.texture, op.blend);
      SDL_SetTextureAlphaMod(op.texture, op.alpha);
      if (op.angle != 0)
        SDL_RenderCopyEx(renderer, op.texture, nullptr, &op.dst, op.angle, &op.pivot, SDL_FLIP_NONE);
      else
        SDL_RenderCopy(renderer, op.texture, nullptr, &op.dst);
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace pq
