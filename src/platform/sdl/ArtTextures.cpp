/*
 * Turns art files into textures, held in the TextureCache under keys of art name and pixel size. A
 * drawing becomes an ArtJob, goes to the preparer through handOver or drawing, and returns through
 * uploadFinished, which holds it in finished_ until there is time to make its texture. drawing can
 * also take one straight from finished_ or have it made on the spot. inFlight_ and finished_
 * together feed the byte count of onTheirWay.
 */
#include "platform/sdl/ArtTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/SurfacePixels.h"
#include "platform/sdl/SvgArt.h"

namespace pq {

namespace {

// A drawing without a surface counts 0 bytes. The pq:: is needed: unqualified, the name would find
// just this one-argument function.
std::size_t bytesOf(const PreparedArt& a) { return a.surface ? pq::bytesOf(a.surface->w, a.surface->h) : 0; }

}  // namespace

ArtTextures::ArtTextures(TextureCache& cache, const DrawContext& context, FontChain& fonts, const ArtDiskCache* disk)
    : cache_(cache), context_(context), preparer_(fonts, disk) {}

ArtTextures::~ArtTextures() {
  for (PreparedArt& a : finished_) SDL_FreeSurface(a.surface);
}

ArtJob ArtTextures::job(const std::string& art, int w, int h) const {
  ArtJob job;
  job.key = ArtKey{art, w, h};
  job.file = context_.resolve("assets/" + art);
  return job;
}

std::optional<ArtJob> ArtTextures::sceneryJob(const std::string& art, double rx, double ry, const Viewport& vp,
                                              const SDL_Rect& within, SDL_Point* offset, int piece) {
  // Whatever readSvg gives is stored, also an empty canvas, so the file is read once per art.
  auto canvas = canvases_.find(art);
  if (canvas == canvases_.end()) {
    std::string file = context_.resolve("assets/" + art);
    SvgDrawing read = readSvg(file.empty() ? std::string() : readFileText(file));
    canvas = canvases_.emplace(art, Canvas{read.originX, read.originY, read.width, read.height}).first;
  }
  const Canvas& d = canvas->second;
  if (d.width <= 0 || d.height <= 0) return std::nullopt;
  // The window's pixels that the canvas covers, found from where the element lies at rest (so a
  // panel sliding in moves its scenery with it instead of rasterising it again each frame).
  int x0 = std::max(within.x, int(std::floor(vp.toPixelX(rx + d.originX))));
  // Floor and ceil take in partly covered pixels: canvas edges at 10.4 and 90.2 give 10 to 91, 81
  // pixels.
  int y0 = std::max(within.y, int(std::floor(vp.toPixelY(ry + d.originY))));
  int x1 = std::min(within.x + within.w, int(std::ceil(vp.toPixelX(rx + d.originX + d.width))));
  int y1 = std::min(within.y + within.h, int(std::ceil(vp.toPixelY(ry + d.originY + d.height))));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  // Measured from the rounded rest point: with x0 = 10 and the point at 20.6, rounded to 21,
  // offset->x is -11.
  offset->x = x0 - int(std::lround(vp.toPixelX(rx)));
  offset->y = y0 - int(std::lround(vp.toPixelY(ry)));
  ArtJob job;
  // The scale is keyed in whole thousandths (1.25 as 1250), since equal pixel sizes at two scales
  // show different parts of the art.
  job.key = ArtKey{art, x1 - x0, y1 - y0, true, offset->x, offset->y, int(std::lround(vp.scale * 1000)), piece};
  job.file = context_.resolve("assets/" + art);
  job.region = SvgRegion{vp.toDesignX(x0) - rx, vp.toDesignY(y0) - ry, (x1 - x0) / vp.scale, (y1 - y0) / vp.scale};
  return job;
}

Texture* ArtTextures::keep(PreparedArt prepared) {
  Texture* t = cache_.put(cache_.art(), prepared.key, prepared.surface, false, prepared.opaque);
  cache_.art().setLatest(prepared.key);
  return t;
}

Texture* ArtTextures::drawing(const ArtKey& key, const std::function<ArtJob()>& job, int w, int h, bool settled,
                              SDL_ScaleMode* scale) {
  const std::uint64_t frame = cache_.frame();
  Texture* t = cache_.art().find(key, frame);
  if (!t) {
    auto ready = std::find_if(finished_.begin(), finished_.end(), [&](const PreparedArt& a) { return a.key == key; });
    if (ready != finished_.end()) {
      // Copied before the erase invalidates ready; once out of finished_, the surface is no longer
      // the destructor's to free.
      PreparedArt a = *ready;
      finished_.erase(ready);
      inFlight_.erase(a.key);
      t = keep(a);
    }
  }
  if (!t && !settled) {
    // Not ready at this size (a resize, a figure moved by a pixel): the last size it has stands
    // in, scaled, while the preparer makes this one.
    if (const ArtKey* last = cache_.art().latest(key.family()))
      if (Texture* old = cache_.art().find(*last, frame); old && old->texture) {
        preparer_.request(job(), true);
        cache_.noteStandIn();
        *scale = standInScale(old->w, old->h, w, h);
        return old;
      }
  }
  if (!t) {
    // No longer counted as coming; should the preparer still deliver this key, uploadFinished
    // frees the duplicate.
    inFlight_.erase(key);
    t = keep(preparer_.now(job()));
  }
  *scale = t->scale;
  return t;
}

Texture* ArtTextures::bitmap(const std::string& art) {
  // No size to make it at: one texture, under the bitmap's own name.
  const ArtKey key{art};
  if (Texture* t = cache_.art().find(key, cache_.frame())) return t;
  std::string file = context_.resolve("assets/" + art);
  SDL_Surface* s = file.empty() ? nullptr : IMG_Load(file.c_str());
  return cache_.put(cache_.art(), key, s, true, s && fullyOpaque(s));
}

void ArtTextures::uploadFinished(double ms) {
  // Each moves from inFlight_ to finished_, so its bytes count once, now by its real surface.
  for (PreparedArt& a : preparer_.takeDone()) {
    inFlight_.erase(a.key);
    finished_.push_back(a);
  }
  const Uint64 start = SDL_GetPerformanceCounter();
  std::size_t n = 0;
  // Checked before each upload, so the last may overrun: with ms = 2, one begun at 1.9 still
  // completes.
  while (n < finished_.size() && msSince(start) < ms) {
    PreparedArt& a = finished_[n++];
    // Made on the spot meanwhile: not wanted twice.
    if (cache_.art().contains(a.key)) SDL_FreeSurface(a.surface);
    else keep(a);
  }
  finished_.erase(finished_.begin(), finished_.begin() + std::ptrdiff_t(n));
}

void ArtTextures::handOver(ArtJob job) {
  // Read before the move, which may empty job.key. Keyed, so a drawing handed over twice counts
  // once.
  inFlight_[job.key] = pq::bytesOf(job.key.w, job.key.h);
  preparer_.request(std::move(job), false);
}

void ArtTextures::handOverNow(ArtJob job) {
  inFlight_[job.key] = pq::bytesOf(job.key.w, job.key.h);
  preparer_.request(std::move(job), true);
}

bool ArtTextures::madeOrComing(const ArtKey& key) const {
  return cache_.art().contains(key) || preparer_.pending(key);
}

std::size_t ArtTextures::waiting() const {
  std::size_t bytes = 0;
  for (const PreparedArt& a : finished_) bytes += bytesOf(a);
  return bytes;
}

std::size_t ArtTextures::onTheirWay() const {
  std::size_t bytes = waiting();
  for (const auto& [key, b] : inFlight_) bytes += b;
  return bytes;
}

// finished_ stays, so drawings already back can still become textures.
void ArtTextures::dropQueued() {
  preparer_.dropQueued();
  inFlight_.clear();
}

}  // namespace pq
