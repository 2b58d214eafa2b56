#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Figure.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "platform/Platform.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/FrameDigest.h"
#include "platform/sdl/PictureDecode.h"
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

namespace {

// Texture bytes kept at most: this many design areas' worth of pixels at the current scale
// (23 MiB at 640 x 960: what the display holds and, prepared ahead, what the next screens will;
// with less, entering a screen more often waits for drawings from the disk), within bounds for
// very small and very large windows.
constexpr double kBudgetAreas = 10;
constexpr std::size_t kBudgetMin = 16u << 20, kBudgetMax = 96u << 20;
// A text not drawn for this many frames lets its texture go (a question's options, old scores).
constexpr std::uint64_t kTextFrames = 120;
// Time a frame may spend turning prepared drawings into textures.
constexpr double kUploadMs = 3;
// Time every frame gives the drawings ahead, however long it took itself (no worker thread), and
// what a frame with its drawing ahead should take at most.
constexpr double kPumpMinMs = 1;
constexpr double kFrameMs = 6;

std::size_t bytesOf(int w, int h) { return std::size_t(std::max(0, w)) * std::size_t(std::max(0, h)) * 4; }

// How a stand-in is stretched: within a tenth of its own size (a window dragged a few pixels)
// the nearest pixel looks the same as smoothing and costs the software renderer a fraction of it.
SDL_ScaleMode standInScale(int fromW, int fromH, int toW, int toH) {
  auto near = [](int from, int to) { return from > 0 && std::abs(to - from) * 10 <= from; };
  return near(fromW, toW) && near(fromH, toH) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

bool isSvg(const std::string& art) { return art.size() > 4 && art.compare(art.size() - 4, 4, ".svg") == 0; }

double msSince(Uint64 start) {
  return double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

std::string sizeKey(const std::string& art, int w, int h) { return art + "@" + std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlPlatform& platform, FontChain& fonts, const ArtDiskCache* disk)
    : renderer_(renderer), platform_(platform), fonts_(fonts), art_(fonts, disk) {
  // Opaque drawings are kept in the window's own format when it is XRGB8888: copying one is then a
  // plain copy, and stretching one (a stand-in after a resize) needs no converted copy first.
  SDL_RendererInfo info;
  SDL_Window* window = renderer_ ? SDL_RenderGetWindow(renderer_) : nullptr;
  if (window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888 && SDL_GetRendererInfo(renderer_, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == SDL_PIXELFORMAT_RGB888) opaqueFormat_ = SDL_PIXELFORMAT_RGB888;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, t] : textures_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [e, p] : pictures_)
    if (p.texture.texture) SDL_DestroyTexture(p.texture.texture);
  if (spare_.texture) SDL_DestroyTexture(spare_.texture);
  for (PreparedArt& a : finished_) SDL_FreeSurface(a.surface);
}

bool SdlRenderer::artIdle() const { return art_.idle() && finished_.empty(); }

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
  it->second.usedScreen = screenCount_;
  return &it->second;
}

void SdlRenderer::setPolicy(const DrawingPolicy& policy, double pixelsPerPoint) {
  policy_ = policy;
  auto share = [pixelsPerPoint](double cap) { return cap > 0 && pixelsPerPoint > cap ? cap / pixelsPerPoint : 1.0; };
  artDetail_ = share(policy.artPerPoint);
  sceneryDetail_ = share(policy.sceneryPerPoint);
}

int SdlRenderer::detailed(int px, bool scenery) const {
  const double k = scenery ? sceneryDetail_ : artDetail_;
  return k >= 1 ? px : std::max(1, int(std::lround(px * k)));
}

SdlRenderer::Texture SdlRenderer::make(SDL_Surface* surface, bool smooth, bool opaque, Kind kind) {
  Texture t;
  t.usedAt = frame_;
  t.usedScreen = screenCount_;
  t.kind = kind;
  if (!surface) return t;
  t.opaque = opaque;
  if (surface->w == 1 && surface->h == 1 && surface->format->BytesPerPixel == 4) {
    t.plain = true;
    Uint32 px;
    std::memcpy(&px, surface->pixels, 4);
    SDL_GetRGBA(px, surface->format, &t.colour.r, &t.colour.g, &t.colour.b, &t.colour.a);
  }
  if (opaque && opaqueFormat_ != SDL_PIXELFORMAT_UNKNOWN && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // XRGB8888 is ARGB8888's layout with the alpha byte unread: the pixels go in as they are.
    t.texture = SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (t.texture && SDL_UpdateTexture(t.texture, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(t.texture);
      t.texture = nullptr;
    }
  }
  if (!t.texture) t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  t.w = surface->w;
  t.h = surface->h;
  SDL_FreeSurface(surface);
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    bytes_ += bytesOf(t.w, t.h);
  }
  return t;
}

void SdlRenderer::release(Texture& t) {
  if (!t.texture) return;
  SDL_DestroyTexture(t.texture);
  t.texture = nullptr;
  bytes_ -= bytesOf(t.w, t.h);
}

SdlRenderer::Texture* SdlRenderer::store(const std::string& key, SDL_Surface* surface, bool smooth, Kind kind,
                                          bool opaque) {
  Texture t = make(surface, smooth, opaque, kind);
  auto [it, fresh] = textures_.try_emplace(key, t);
  if (!fresh) {
    release(it->second);
    it->second = t;
  }
  return &it->second;  // a failed one is kept too, so it is not retried every frame
}

ArtJob SdlRenderer::artJob(const std::string& art, int w, int h) const {
  ArtJob job;
  job.key = sizeKey(art, w, h);
  job.name = art;
  job.file = platform_.resolve("assets/" + art);
  job.w = w;
  job.h = h;
  return job;
}

SdlRenderer::Texture* SdlRenderer::storeArt(const std::string& family, PreparedArt prepared) {
  Texture t = make(prepared.surface, false, prepared.opaque, Kind::Art);
  auto [it, fresh] = textures_.try_emplace(prepared.key, t);
  if (!fresh) {
    release(it->second);
    it->second = t;
  }
  lastSizeOf_[family] = prepared.key;
  return &it->second;
}

void SdlRenderer::uploadFinished(double ms) {
  for (PreparedArt& a : art_.takeDone()) {
    inFlight_.erase(a.key);
    finished_.push_back(a);
  }
  const Uint64 start = SDL_GetPerformanceCounter();
  std::size_t n = 0;
  while (n < finished_.size() && msSince(start) < ms) {
    PreparedArt& a = finished_[n++];
    // Made on the spot meanwhile: not wanted twice.
    if (textures_.count(a.key)) {
      SDL_FreeSurface(a.surface);
    } else {
      // Made for what may come: not drawn yet.
      Texture* t = storeArt(a.key.substr(0, a.key.rfind('@')), a);
      t->aheadFor = screenCount_;
      t->usedScreen = 0;
    }
  }
  finished_.erase(finished_.begin(), finished_.begin() + std::ptrdiff_t(n));
}

void SdlRenderer::evict() {
  // Pictures go with their element; texts soon after they stop being drawn.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    auto e = it->second.element.lock();
    if (!e || !e->onDisplay()) {
      releasePicture(it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    Texture& t = it->second;
    if (t.kind != Kind::Art && frame_ - t.usedAt > kTextFrames) {
      release(t);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  // Drawings made but not yet textures count too: they are on their way in.
  std::size_t waiting = 0;
  for (const PreparedArt& a : finished_)
    if (a.surface) waiting += bytesOf(a.surface->w, a.surface->h);
  if (bytes_ + waiting <= budget_) return;
  // Over the budget: first what was drawn on neither this screen nor the last and was not made
  // for this screen's look-ahead, then what the look-ahead made and this screen has not drawn,
  // then (after resizes, mostly) anything else; in each, what went unused longest first, and
  // never what this frame drew.
  std::vector<std::tuple<int, std::uint64_t, std::string>> old;
  for (const auto& [k, t] : textures_) {
    if (t.usedAt >= frame_) continue;
    const bool recent = t.usedScreen + 1 >= screenCount_;
    const bool ahead = t.aheadFor == screenCount_ && t.usedScreen < screenCount_;
    old.emplace_back(!recent && !ahead ? 0 : ahead ? 1 : 2, t.usedAt, k);
  }
  std::sort(old.begin(), old.end());
  for (const auto& [rank, used, k] : old) {
    if (bytes_ + waiting <= budget_) break;
    auto it = textures_.find(k);
    release(it->second);
    if (auto last = lastSizeOf_.find(k.substr(0, k.rfind('@'))); last != lastSizeOf_.end() && last->second == k)
      lastSizeOf_.erase(last);
    textures_.erase(it);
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
  if (t.plain && turn.angle == 0) {
    // A fill: no pixels to read, and blending a colour costs the software renderer less than
    // stretching one pixel over the box.
    const Uint8 fill = Uint8((int(t.colour.a) * a + 127) / 255);
    SDL_SetRenderDrawBlendMode(renderer_, fill == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, t.colour.r, t.colour.g, t.colour.b, fill);
    SDL_RenderFillRect(renderer_, &dst);
    return;
  }
  // Blending is most of a software frame's cost; opaque art at full alpha does not need it.
  SDL_SetTextureBlendMode(t.texture, t.opaque && a == 255 && turn.angle == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(t.texture, a);
  if (turn.angle != 0)
    SDL_RenderCopyEx(renderer_, t.texture, nullptr, &dst, turn.angle, &turn.pivot, SDL_FLIP_NONE);
  else
    SDL_RenderCopy(renderer_, t.texture, nullptr, &dst);
}

std::optional<ArtJob> SdlRenderer::bleedJob(const std::string& art, double rx, double ry, SDL_Point* offset,
                                            SDL_Point* size) {
  auto doc = documents_.find(art);
  if (doc == documents_.end()) {
    std::string file = platform_.resolve("assets/" + art);
    doc = documents_.emplace(art, file.empty() ? std::string() : readFileText(file)).first;
  }
  SvgDrawing d = readSvg(doc->second);
  if (d.width <= 0 || d.height <= 0) return std::nullopt;
  // The window's pixels that the canvas covers, found from where the element lies at rest (so a
  // panel sliding in moves its scenery with it instead of rasterising it again each frame).
  int x0 = std::max(0, int(std::floor(vp_.toPixelX(rx + d.originX))));
  int y0 = std::max(0, int(std::floor(vp_.toPixelY(ry + d.originY))));
  int x1 = std::min(vp_.outputW, int(std::ceil(vp_.toPixelX(rx + d.originX + d.width))));
  int y1 = std::min(vp_.outputH, int(std::ceil(vp_.toPixelY(ry + d.originY + d.height))));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  ArtJob job;
  job.name = art;
  job.file = platform_.resolve("assets/" + art);
  size->x = x1 - x0;
  size->y = y1 - y0;
  job.w = detailed(size->x, true);
  job.h = detailed(size->y, true);
  job.part = true;
  job.region = SvgRegion{vp_.toDesignX(x0) - rx, vp_.toDesignY(y0) - ry, (x1 - x0) / vp_.scale, (y1 - y0) / vp_.scale};
  offset->x = x0 - int(std::lround(vp_.toPixelX(rx)));
  offset->y = y0 - int(std::lround(vp_.toPixelY(ry)));
  job.key = art + "#bleed@" + std::to_string(offset->x) + "," + std::to_string(offset->y) + ":" + std::to_string(job.w) +
            "x" + std::to_string(job.h);
  return job;
}

void SdlRenderer::drawBleed(const Element& e, const std::string& art, double ox, double oy, double alpha) {
  double rx = e.stageX(), ry = e.stageY();
  SDL_Point offset{0, 0}, size{0, 0};
  std::optional<ArtJob> job = bleedJob(art, rx, ry, &offset, &size);
  if (!job) return;
  applyClip(std::nullopt);  // scenery reaches past the design area, to the window's edges
  int x = int(std::lround(vp_.toPixelX(rx))) + offset.x + int(std::lround((ox - rx) * vp_.scale));
  int y = int(std::lround(vp_.toPixelY(ry))) + offset.y + int(std::lround((oy - ry) * vp_.scale));
  drawPrepared(art + "#bleed", job->key, [&] { return *job; }, SDL_Rect{x, y, size.x, size.y}, alpha, kUpright);
}

void SdlRenderer::drawPrepared(const std::string& family, const std::string& key,
                               const std::function<ArtJob()>& job, const SDL_Rect& dst, double alpha,
                               const Turn& turn) {
  Texture* t = cached(key);
  if (!t) {
    auto ready = std::find_if(finished_.begin(), finished_.end(), [&](const PreparedArt& a) { return a.key == key; });
    if (ready != finished_.end()) {
      PreparedArt a = *ready;
      finished_.erase(ready);
      inFlight_.erase(a.key);
      t = storeArt(family, a);
    }
  }
  if (!t && !settled_) {
    // Not ready at this size (a resize, a figure moved by a pixel): the last size it has stands
    // in, scaled, while the preparer makes this one.
    if (auto last = lastSizeOf_.find(family); last != lastSizeOf_.end())
      if (Texture* old = cached(last->second); old && old->texture) {
        art_.request(job(), true);
        SDL_SetTextureScaleMode(old->texture, standInScale(old->w, old->h, dst.w, dst.h));
        drawTexture(*old, dst, alpha, turn);
        unsettled_ = true;
        return;
      }
  }
  if (!t) {
    const ArtJob wanted = job();
    // Never drawn: made now, as far as this frame's time for that goes; past it, made first
    // among the drawings ahead and shown a frame or two later.
    if (!settled_ && frame_ > 2 && art_.expectedMs(wanted) > syncLeftMs_) {
      art_.request(wanted, true);
      unsettled_ = true;
      return;
    }
    inFlight_.erase(key);
    const Uint64 start = SDL_GetPerformanceCounter();
    t = storeArt(family, art_.now(wanted));
    syncLeftMs_ -= msSince(start);
  }
  if (artDetail_ < 1 || sceneryDetail_ < 1) {
    // Made smaller than it shows, under the policy's cap: stretched smoothly.
    if (t->texture && !t->smooth && (t->w != dst.w || t->h != dst.h)) SDL_SetTextureScaleMode(t->texture, SDL_ScaleModeLinear);
    t->smooth = true;
  }
  drawTexture(*t, dst, alpha, turn);
}

void SdlRenderer::drawArt(const std::string& art, int w, int h, const SDL_Rect& dst, double alpha, const Turn& turn) {
  if (dst.w <= 0 || dst.h <= 0 || w <= 0 || h <= 0) return;
  if (!isSvg(art)) {
    // A bitmap drawing: no size to make it at, decoded once.
    Texture* t = cached(art);
    if (!t) {
      std::string file = platform_.resolve("assets/" + art);
      SDL_Surface* s = file.empty() ? nullptr : IMG_Load(file.c_str());
      t = store(art, s, true, Kind::Art, s && fullyOpaque(s));
    }
    drawTexture(*t, dst, alpha, turn);
    return;
  }
  // The key is built in a buffer kept from call to call: most frames find every texture at once.
  keyBuffer_.assign(art);
  keyBuffer_ += '@';
  keyBuffer_ += std::to_string(w);  // short: no allocation
  keyBuffer_ += 'x';
  keyBuffer_ += std::to_string(h);
  drawPrepared(art, keyBuffer_, [&] { return artJob(art, w, h); }, dst, alpha, turn);
}

void SdlRenderer::drawText(const TextField& f, double ox, double oy, double alpha) {
  if (f.text.empty()) return;
  const double gutter = 2;  // a text field's inner margin, in design units
  TextStyle style;
  style.pixelSize = std::max(1, int(std::lround(f.fontSize * vp_.scale)));
  style.color = parseColor(f.color());
  style.bold = f.bold;
  int widthPx = std::max(0, int(std::lround((f.width - 2 * gutter) * vp_.scale)));
  std::string key = "text:" + std::to_string(style.pixelSize) + ":" + f.color() + ":" + std::to_string(widthPx) + ":" +
                    std::to_string(int(f.align)) + (f.bold ? "b" : "") + (f.multiline ? "m" : "") + ":" + f.text;
  Texture* t = cached(key);
  SDL_Rect box = pixelRect(ox + gutter, oy + gutter, f.width - 2 * gutter, f.height - 2 * gutter);
  const std::string family = "text:" + f.color() + ":" + std::to_string(int(f.align)) + (f.bold ? "b" : "") +
                             (f.multiline ? "m" : "") + ":" + f.text;
  if (!t && rasterBudget_ <= 0 && !settled_) {
    // As with art after a resize: the last size, scaled, until this one's turn comes.
    if (auto last = lastSizeOf_.find(family); last != lastSizeOf_.end())
      if (Texture* old = cached(last->second); old && old->texture && old->w > 0) {
        double k = double(style.pixelSize) / std::max(1, oldPixelSize(last->second));
        int w = int(std::lround(old->w * k)), h = int(std::lround(old->h * k));
        SDL_SetTextureScaleMode(old->texture, standInScale(old->w, old->h, w, h));
        int x = f.align == TextAlign::Center ? box.x + (box.w - w) / 2 : f.align == TextAlign::Right ? box.x + box.w - w : box.x;
        int y = f.multiline && h < box.h ? box.y + (box.h - h) / 2 : box.y;
        drawTexture(*old, SDL_Rect{x, y, w, h}, alpha);
        unsettled_ = true;
        return;
      }
  }
  if (!t) {
    // A text never drawn before takes its time from the frame's kSyncMs too: past it, it shows a
    // frame or two later.
    if (!settled_ && frame_ > 2 && syncLeftMs_ <= 0) {
      unsettled_ = true;
      return;
    }
    const Uint64 made = SDL_GetPerformanceCounter();
    t = store(key, fonts_.render(f.text, style, widthPx, f.multiline, f.align), false, Kind::Text);
    syncLeftMs_ -= msSince(made);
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
  if (!t) t = store(key, fonts_.render(text, style, 0, false, TextAlign::Left), false, Kind::Label);
  drawTexture(*t, SDL_Rect{box.x + (box.w - t->w) / 2, box.y + (box.h - t->h) / 2, t->w, t->h}, alpha);
}

void SdlRenderer::drawElement(Element& e, double ox, double oy, double alpha, Clip clip) {
  if (!e.visible) return;
  ox += e.x;
  oy += e.y;
  alpha *= e.alpha;
  const bool still = stage_ && stage_->reducedMotion;
  const std::string* art = &e.art();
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
    motion = motionAt(e.motion, motionMoment(e, platform_.clock().now(), restFrom()), e.height);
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
    case ElementKind::Bitmap:
      drawPicture(e, box, alpha);
      return;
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
        drawArt(*art, detailed(box.w, false), detailed(box.h, false), SDL_Rect{box.x, box.y + shift, box.w, box.h}, alpha);
        drawArt(*art, detailed(box.w, false), detailed(box.h, false), SDL_Rect{box.x, box.y + shift - box.h, box.w, box.h},
                alpha);
        applyClip(clip);
      }
    } else if (motion.scaleX != 1 || motion.scaleY != 1 || motion.angle != 0) {
      // Squash, stretch and lean about the bottom centre, where the figure stands.
      SDL_Rect moved = pixelRect(ox + e.width * (1 - motion.scaleX) / 2, oy + e.height * (1 - motion.scaleY),
                                 e.width * motion.scaleX, e.height * motion.scaleY);
      // Rasterised once at its own size and scaled: a size a frame would mean a drawing a frame.
      drawArt(*art, detailed(box.w, false), detailed(box.h, false), moved, alpha,
              Turn{motion.angle, SDL_Point{moved.w / 2, moved.h}});
    } else {
      drawArt(*art, detailed(box.w, false), detailed(box.h, false), box, alpha);
    }
  } else if (e.kind() == ElementKind::Button && !static_cast<Button&>(e).label().empty()) {
    drawLabel(static_cast<Button&>(e).label(), box, alpha);
  }
  if (!e.isContainer()) return;
  // Drawing runs no game code, so the list cannot change under it: no copy per frame.
  for (const auto& c : static_cast<Container&>(e).children()) drawElement(*c, ox, oy, alpha, clip);
}

void SdlRenderer::drawPicture(Element& e, const SDL_Rect& box, double alpha) {
  const auto& b = static_cast<Bitmap&>(e);
  auto it = pictures_.find(&e);
  if (it != pictures_.end() && (it->second.element.expired() || it->second.source != b.source)) {
    // Another element at the same address, or another picture in this one.
    releasePicture(it->second.texture);
    pictures_.erase(it);
    it = pictures_.end();
  }
  if (it == pictures_.end()) {
    // The loader has read it already; read it here only when it came another way.
    std::optional<LoadedPicture> loaded = platform_.decodedPictures().take(b.source);
    if (!loaded) {
      std::string file = platform_.resolve(b.source);
      if (!file.empty()) loaded = readPicture(SDL_RWFromFile(file.c_str(), "rb"));
    }
    Picture p;
    p.element = e.weak_from_this();
    p.source = b.source;
    p.texture.usedAt = frame_;
    if (loaded) {
      // Decoded into the texture the last picture left, when it has the size (they all have).
      if (spare_.texture) bytes_ -= bytesOf(spare_.w, spare_.h);
      p.texture.texture = pictureTexture(renderer_, *loaded, spare_.texture);
      spare_ = Texture{};
      if (p.texture.texture) {
        p.texture.w = loaded->w;
        p.texture.h = loaded->h;
        Uint32 format = 0;
        SDL_QueryTexture(p.texture.texture, &format, nullptr, nullptr, nullptr);
        p.texture.opaque = !SDL_ISPIXELFORMAT_ALPHA(format);
        SDL_SetTextureScaleMode(p.texture.texture, SDL_ScaleModeLinear);
        bytes_ += bytesOf(p.texture.w, p.texture.h);
      }
    }
    it = pictures_.emplace(&e, std::move(p)).first;
  }
  it->second.texture.usedAt = frame_;
  drawTexture(it->second.texture, box, alpha);
}

void SdlRenderer::releasePicture(Texture& t) {
  // The one texture kept aside is the next picture's: no fresh memory (and its page faults) each
  // question.
  release(spare_);
  if (t.texture) bytes_ -= bytesOf(t.w, t.h);
  spare_ = t;
  if (spare_.texture) bytes_ += bytesOf(spare_.w, spare_.h);
  t = Texture{};
}

void SdlRenderer::followScreen(const Stage& stage) {
  if (stage.screen() == lastScreen_) return;
  lastScreen_ = stage.screen();
  ++screenCount_;
  screenFrom_ = frame_;
}

void SdlRenderer::prepareOnly(Stage& stage, Uint64 start) {
  stage_ = &stage;
  followScreen(stage);
  uploadFinished(kUploadMs);
  prepareAhead(stage);
  topUpAhead();
  art_.pump(std::max(kPumpMinMs, kFrameMs - msSince(start)));
}

void SdlRenderer::drawAll(Stage& stage, const Viewport& viewport, SDL_Color bars) {
  const Uint64 start = SDL_GetPerformanceCounter();
  ++frame_;
  stage_ = &stage;
  followScreen(stage);
  rasterBudget_ = 6;
  // A screen's first frame may wait longest for what it shows (the screen before stays until
  // then), its next few a little: a screen is seldom left half drawn for long.
  const std::uint64_t intoScreen = frame_ - screenFrom_;
  syncLeftMs_ = intoScreen == 0 ? kEntrySyncMs : intoScreen < 15 ? 2 * kSyncMs : kSyncMs;
  unsettled_ = false;
  vp_ = viewport;
  budget_ = std::clamp(std::size_t(kBudgetAreas * double(bytesOf(vp_.areaW(), vp_.areaH()))), kBudgetMin, kBudgetMax);
  const bool resized = vp_.outputW != lastW_ || vp_.outputH != lastH_;
  if (resized) {
    // Work queued for the old size is stale; what this frame draws asks again.
    art_.dropQueued();
    ahead_.clear();
    inFlight_.clear();
    lastW_ = vp_.outputW;
    lastH_ = vp_.outputH;
  }
  // A resized frame already pays for the window's new pixels and every stand-in's stretch; the
  // drawings finished meanwhile (the old size's, better stand-ins) wait for the next frame.
  uploadFinished(resized ? 0 : kUploadMs);
  prepareAhead(stage);
  topUpAhead();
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
  // Without a worker thread, the drawings ahead are made in what is left of a short frame (a
  // little even in a long one).
  art_.pump(std::max(kPumpMinMs, kFrameMs - msSince(start)));
}

bool SdlRenderer::draw(Stage& stage, const Viewport& viewport, SDL_Color bars) {
  settled_ = false;
  if (policy_.skipStill) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const std::uint64_t digest = frameDigest(stage, viewport, platform_.clock().now(), restFrom());
    // The same picture as the last frame drawn, and nothing of it waiting to be made: the
    // window keeps that frame; this one only gets drawings ready.
    if (drewOnce_ && digest == shownDigest_ && !unsettled_ && viewport.outputW == lastW_ && viewport.outputH == lastH_) {
      prepareOnly(stage, start);
      return false;
    }
    shownDigest_ = digest;
  }
  drawAll(stage, viewport, bars);
  drewOnce_ = true;
  return true;
}

void SdlRenderer::drawSettled(Stage& stage, const Viewport& viewport, SDL_Color bars) {
  settled_ = true;
  drawAll(stage, viewport, bars);
  settled_ = false;
}

}  // namespace pq
