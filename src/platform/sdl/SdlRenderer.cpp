#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Platform.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Button.h"
#include "platform/display/Figure.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SvgArt.h"

namespace pq {

namespace {

const std::string kNoArt;

std::optional<SDL_Rect> intersect(const std::optional<SDL_Rect>& a, const SDL_Rect& b) {
  if (!a) return b;
  SDL_Rect out;
  if (!SDL_IntersectRect(&*a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

bool empty(const std::optional<SDL_Rect>& r) { return r && (r->w <= 0 || r->h <= 0); }

// Picture area of an element for its reveal, relative to the element: its own size, else the
// bounds of its parts (a holder at the stage origin whose picture sits lower reveals the picture
// from the picture's own top centre).
struct Area {
  double x = 0, y = 0, w = 0, h = 0;
};
Area revealArea(const Element& e) {
  if ((e.width > 0 && e.height > 0) || !e.isContainer()) return {0, 0, e.width, e.height};
  const auto& kids = static_cast<const Container&>(e).children();
  if (kids.empty()) return {};
  double x0 = kids.front()->x, y0 = kids.front()->y, x1 = x0, y1 = y0;
  for (const auto& c : kids) {
    x0 = std::min(x0, c->x);
    y0 = std::min(y0, c->y);
    x1 = std::max(x1, c->x + c->width);
    y1 = std::max(y1, c->y + c->height);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::optional<IrisRect> irisAt(double p, int startPoint, double areaW, double areaH) {
  if (p >= 1) return std::nullopt;
  p = std::max(0.0, p);
  int sp = std::clamp(startPoint, 1, 9) - 1;
  double px = (sp % 3) * areaW / 2, py = (sp / 3) * areaH / 2;
  double reach = std::max({px, areaW - px, py, areaH - py});
  double half = p * reach;
  double x0 = std::max(0.0, px - half), y0 = std::max(0.0, py - half);
  double x1 = std::min(areaW, px + half), y1 = std::min(areaH, py + half);
  return IrisRect{x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

namespace {

bool fullyOpaque(SDL_Surface* s) {
  const Uint32 amask = s->format->Amask;
  if (!amask) return true;
  if (s->format->BytesPerPixel != 4) return false;  // blend anything unusual; it is only slower
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint32 px;
      std::memcpy(&px, row + 4 * x, 4);
      if ((px & amask) != amask) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

// Pixel size recorded at the front of a text texture's key ("text:<px>:...").
int oldPixelSize(const std::string& key) { return std::atoi(key.c_str() + 5); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlPlatform& platform, FontChain& fonts)
    : renderer_(renderer), platform_(platform), fonts_(fonts) {}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, t] : textures_)
    if (t.texture) SDL_DestroyTexture(t.texture);
}

SDL_Rect SdlRenderer::pixelRect(double x, double y, double w, double h) const {
  // Round both edges so that neighbouring elements meet without gaps at any scale.
  int x0 = int(std::lround(vp_.toPixelX(x))), y0 = int(std::lround(vp_.toPixelY(y)));
  int x1 = int(std::lround(vp_.toPixelX(x + w))), y1 = int(std::lround(vp_.toPixelY(y + h)));
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

SdlRenderer::Texture* SdlRenderer::cached(const std::string& key) {
  auto it = textures_.find(key);
  if (it == textures_.end()) return nullptr;
  it->second.usedAt = frame_;
  return &it->second;
}

SdlRenderer::Texture* SdlRenderer::store(const std::string& key, SDL_Surface* surface, bool smooth) {
  Texture t;
  t.usedAt = frame_;
  if (surface) {
    t.opaque = fullyOpaque(surface);
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.w = surface->w;
    t.h = surface->h;
    SDL_FreeSurface(surface);
    if (t.texture) {
      SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
  }
  return &(textures_[key] = t);  // a failed one is kept too, so it is not retried every frame
}

void SdlRenderer::evict() {
  // Art and text are rasterised per pixel size; after a resize the old sizes go unused.
  if (textures_.size() < 400) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.usedAt > 90) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::applyClip(const Clip& clip) {
  if (clip && currentClip_ && SDL_RectEquals(&*clip, &*currentClip_)) return;
  if (!clip && !currentClip_) return;
  currentClip_ = clip;
  SDL_RenderSetClipRect(renderer_, clip ? &*clip : nullptr);
}

void SdlRenderer::drawTexture(const Texture& t, const SDL_Rect& dst, double alpha, const Turn& turn) {
  if (!t.texture || dst.w <= 0 || dst.h <= 0) return;
  Uint8 a = Uint8(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  // Blending is most of a software frame's cost; opaque art at full alpha does not need it.
  SDL_SetTextureBlendMode(t.texture, t.opaque && a == 255 && turn.angle == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(t.texture, a);
  if (turn.angle != 0)
    SDL_RenderCopyEx(renderer_, t.texture, nullptr, &dst, turn.angle, &turn.pivot, SDL_FLIP_NONE);
  else
    SDL_RenderCopy(renderer_, t.texture, nullptr, &dst);
}

void SdlRenderer::drawBleed(const Element& e, const std::string& art, double ox, double oy, double alpha) {
  auto doc = documents_.find(art);
  if (doc == documents_.end()) {
    std::string file = platform_.resolve("assets/" + art);
    doc = documents_.emplace(art, file.empty() ? std::string() : readFileText(file)).first;
  }
  SvgDrawing d = readSvg(doc->second);
  if (d.width <= 0 || d.height <= 0) return;
  // The window's pixels that the canvas covers, found from where the element lies at rest (so a
  // panel sliding in moves its scenery with it instead of rasterising it again each frame).
  double rx = e.stageX(), ry = e.stageY();
  int x0 = std::max(0, int(std::floor(vp_.toPixelX(rx + d.originX))));
  int y0 = std::max(0, int(std::floor(vp_.toPixelY(ry + d.originY))));
  int x1 = std::min(vp_.outputW, int(std::ceil(vp_.toPixelX(rx + d.originX + d.width))));
  int y1 = std::min(vp_.outputH, int(std::ceil(vp_.toPixelY(ry + d.originY + d.height))));
  if (x1 <= x0 || y1 <= y0) return;
  SvgRegion region{vp_.toDesignX(x0) - rx, vp_.toDesignY(y0) - ry, (x1 - x0) / vp_.scale, (y1 - y0) / vp_.scale};
  std::string key = art + "#bleed@" + std::to_string(x0 - int(std::lround(vp_.toPixelX(rx)))) + "," +
                    std::to_string(y0 - int(std::lround(vp_.toPixelY(ry)))) + ":" + std::to_string(x1 - x0) + "x" +
                    std::to_string(y1 - y0);
  Texture* t = cached(key);
  if (!t) {
    t = store(key, rasteriseSvgRegion(doc->second, region, x1 - x0, y1 - y0, fonts_), false);
    --rasterBudget_;
  }
  applyClip(std::nullopt);  // scenery reaches past the design area, to the window's edges
  SDL_Rect dst{x0 + int(std::lround((ox - rx) * vp_.scale)), y0 + int(std::lround((oy - ry) * vp_.scale)), x1 - x0, y1 - y0};
  drawTexture(*t, dst, alpha);
}

void SdlRenderer::drawArt(const std::string& art, const SDL_Rect& dst, double alpha, const Turn& turn) {
  bool svg = art.size() > 4 && art.compare(art.size() - 4, 4, ".svg") == 0;
  std::string key = svg ? art + "@" + std::to_string(dst.w) + "x" + std::to_string(dst.h) : art;
  Texture* t = cached(key);
  if (!t && svg && rasterBudget_ <= 0) {
    // After a resize every drawing wants a new size: show the last size scaled for a frame or two
    // and rasterise a few drawings a frame, so no single frame stalls.
    if (auto last = lastSizeOf_.find(art); last != lastSizeOf_.end())
      if (Texture* old = cached(last->second); old && old->texture) {
        SDL_SetTextureScaleMode(old->texture, SDL_ScaleModeLinear);
        drawTexture(*old, dst, alpha, turn);
        return;
      }
  }
  if (!t) {
    std::string file = platform_.resolve("assets/" + art);
    SDL_Surface* s = nullptr;
    if (!file.empty()) s = svg ? rasteriseSvg(file, dst.w, dst.h, fonts_) : IMG_Load(file.c_str());
    t = store(key, s, !svg);
    if (svg) {
      --rasterBudget_;
      lastSizeOf_[art] = key;
    }
  }
  drawTexture(*t, dst, alpha, turn);
}

void SdlRenderer::drawText(const TextField& f, double ox, double oy, double alpha) {
  if (f.text.empty()) return;
  const double gutter = 2;  // a text field's inner margin, in design units
  TextStyle style;
  style.pixelSize = std::max(1, int(std::lround(f.fontSize * vp_.scale)));
  style.color = parseColor(f.color);
  style.bold = f.bold;
  int widthPx = std::max(0, int(std::lround((f.width - 2 * gutter) * vp_.scale)));
  std::string key = "text:" + std::to_string(style.pixelSize) + ":" + f.color + ":" + std::to_string(widthPx) + ":" +
                    std::to_string(int(f.align)) + (f.bold ? "b" : "") + (f.multiline ? "m" : "") + ":" + f.text;
  Texture* t = cached(key);
  SDL_Rect box = pixelRect(ox + gutter, oy + gutter, f.width - 2 * gutter, f.height - 2 * gutter);
  const std::string family = "text:" + f.color + ":" + std::to_string(int(f.align)) + (f.bold ? "b" : "") +
                             (f.multiline ? "m" : "") + ":" + f.text;
  if (!t && rasterBudget_ <= 0) {
    // As with art after a resize: the last size, scaled, until this one's turn comes.
    if (auto last = lastSizeOf_.find(family); last != lastSizeOf_.end())
      if (Texture* old = cached(last->second); old && old->texture && old->w > 0) {
        double k = double(style.pixelSize) / std::max(1, oldPixelSize(last->second));
        SDL_SetTextureScaleMode(old->texture, SDL_ScaleModeLinear);
        int w = int(std::lround(old->w * k)), h = int(std::lround(old->h * k));
        int x = f.align == TextAlign::Center ? box.x + (box.w - w) / 2 : f.align == TextAlign::Right ? box.x + box.w - w : box.x;
        int y = f.multiline && h < box.h ? box.y + (box.h - h) / 2 : box.y;
        drawTexture(*old, SDL_Rect{x, y, w, h}, alpha);
        return;
      }
  }
  if (!t) {
    t = store(key, fonts_.render(f.text, style, widthPx, f.multiline, f.align), false);
    --rasterBudget_;
    lastSizeOf_[family] = key;
  }
  if (!t->texture) return;
  // A single line wider than its field keeps its alignment and overflows evenly.
  int x = box.x;
  if (f.align == TextAlign::Center) x = box.x + (box.w - t->w) / 2;
  else if (f.align == TextAlign::Right) x = box.x + box.w - t->w;
  // A multiline field's lines sit in the middle of its height: one line and two read alike on a button.
  int y = box.y;
  if (f.multiline && t->h < box.h) y = box.y + (box.h - t->h) / 2;
  drawTexture(*t, SDL_Rect{x, y, t->w, t->h}, alpha);
}

void SdlRenderer::drawLabel(const std::string& text, const SDL_Rect& box, double alpha) {
  TextStyle style;
  style.pixelSize = std::max(1, int(std::lround(std::min(box.h * 0.5, 18 * vp_.scale))));
  style.bold = true;
  std::string key = "label:" + std::to_string(style.pixelSize) + ":" + text;
  Texture* t = cached(key);
  if (!t) t = store(key, fonts_.render(text, style, 0, false, TextAlign::Left), false);
  drawTexture(*t, SDL_Rect{box.x + (box.w - t->w) / 2, box.y + (box.h - t->h) / 2, t->w, t->h}, alpha);
}

void SdlRenderer::drawElement(Element& e, double ox, double oy, double alpha, Clip clip) {
  if (!e.visible) return;
  ox += e.x;
  oy += e.y;
  alpha *= e.alpha;
  const bool still = stage_ && stage_->reducedMotion;
  const std::string* art = &e.art;
  if (e.kind() == ElementKind::Figure) {
    const StepPose& pose = static_cast<Figure&>(e).pose();
    if (!pose.art.empty()) art = &pose.art;
    if (!still) {
      ox += pose.dx;
      oy += pose.dy;
    }
    alpha *= pose.alpha;
  }
  MotionPose motion;
  if (e.motion.kind != MotionKind::None && !still)
    motion = motionAt(e.motion, double(platform_.clock().now() - e.bornMs), e.height);
  ox += motion.dx;
  oy += motion.dy;
  alpha *= motion.alpha;
  if (alpha <= 0) return;
  if (e.bleed && !art->empty()) {
    drawBleed(e, *art, ox, oy, alpha);
    art = &kNoArt;
  }
  if (auto m = e.mask.lock()) clip = intersect(clip, pixelRect(m->stageX(), m->stageY(), m->width, m->height));
  if (e.reveal) {
    Area a = revealArea(e);
    double p = double(platform_.clock().now() - e.reveal->startMs) / std::max(1, e.reveal->durationMs);
    if (auto iris = irisAt(p, e.reveal->startPoint, a.w, a.h))
      clip = intersect(clip, pixelRect(ox + a.x + iris->x, oy + a.y + iris->y, iris->w, iris->h));
  }
  if (empty(clip)) return;
  applyClip(clip);
  SDL_Rect box = pixelRect(ox, oy, e.width, e.height);
  switch (e.kind()) {
    case ElementKind::Text:
      drawText(static_cast<TextField&>(e), ox, oy, alpha);
      return;
    case ElementKind::Bitmap: {
      const auto& b = static_cast<Bitmap&>(e);
      std::string key = "bitmap:" + b.source;
      Texture* t = cached(key);
      if (!t) {
        // The loader has decoded it already; decode here only a picture that came another way.
        SDL_Surface* s = platform_.decodedPictures().take(b.source);
        if (!s) {
          std::string file = platform_.resolve(b.source);
          if (!file.empty()) s = IMG_Load(file.c_str());
        }
        t = store(key, s, true);
      }
      drawTexture(*t, box, alpha);
      return;
    }
    default:
      break;
  }
  if (!art->empty()) {
    if (motion.scroll != 0) {
      // Falling: the drawing wraps round inside its own box.
      Clip inBox = intersect(clip, box);
      if (!empty(inBox)) {
        applyClip(inBox);
        int shift = int(std::lround(motion.scroll * vp_.scale));
        drawArt(*art, SDL_Rect{box.x, box.y + shift, box.w, box.h}, alpha);
        drawArt(*art, SDL_Rect{box.x, box.y + shift - box.h, box.w, box.h}, alpha);
        applyClip(clip);
      }
    } else if (motion.scaleX != 1 || motion.scaleY != 1 || motion.angle != 0) {
      // Squash, stretch and lean about the bottom centre, where the figure stands.
      SDL_Rect moved = pixelRect(ox + e.width * (1 - motion.scaleX) / 2, oy + e.height * (1 - motion.scaleY),
                                 e.width * motion.scaleX, e.height * motion.scaleY);
      drawArt(*art, moved, alpha, Turn{motion.angle, SDL_Point{moved.w / 2, moved.h}});
    } else {
      drawArt(*art, box, alpha);
    }
  } else if (e.kind() == ElementKind::Button && !static_cast<Button&>(e).label.empty()) {
    drawLabel(static_cast<Button&>(e).label, box, alpha);
  }
  if (!e.isContainer()) return;
  // Drawing runs no game code, so the list cannot change under it: no copy per frame.
  for (const auto& c : static_cast<Container&>(e).children()) drawElement(*c, ox, oy, alpha, clip);
}

void SdlRenderer::draw(Stage& stage, const Viewport& viewport, SDL_Color bars) {
  ++frame_;
  stage_ = &stage;
  rasterBudget_ = 6;
  vp_ = viewport;
  currentClip_.reset();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
  SDL_RenderClear(renderer_);
  // Everything is clipped to the design area but the scenery, which fills the window past it.
  Clip area = pixelRect(0, 0, vp_.designW, vp_.designH);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
  SDL_RenderFillRect(renderer_, &*area);
  Container& root = stage.root();
  for (const auto& c : root.children()) drawElement(*c, 0, 0, 1, area);
  applyClip(std::nullopt);
  evict();
}

}  // namespace pq
