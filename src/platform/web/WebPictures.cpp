#include "platform/web/WebPictures.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SvgArt.h"
#include "platform/web/WebFetch.h"
#include "platform/web/WebMediaLog.h"

namespace pq {

namespace {

/// A picture file given to the browser to decode (off the page's thread): its load's hold, weakly
/// (a question answered meanwhile drops it), and its bytes for SDL_image when the browser cannot.
struct Decoding {
  SdlPlatform* platform;
  std::string rel;
  std::weak_ptr<WebPictures::Done> done;
  std::vector<unsigned char> bytes;
};

// The browser's decoder: an image bitmap of the file's bytes, drawn once to read its pixels back
// (RGBA, straight alpha). A browser without it, or a file it cannot read, answers with nothing.
EM_JS(void, picquiz_picture_decode, (const unsigned char* bytes, int size, Decoding* token), {
  if (typeof createImageBitmap !== "function" || typeof OffscreenCanvas !== "function") {
    _picquiz_picture_decoded(token, 0, 0, 0);
    return;
  }
  createImageBitmap(new Blob([HEAPU8.slice(bytes, bytes + size)])).then(function (bitmap) {
    var canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    var context = canvas.getContext("2d", { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    var pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    var at = _malloc(pixels.length);
    HEAPU8.set(pixels, at);
    if (Module.picquizLoop) Module.picquizLoop.wake();
    _picquiz_picture_decoded(token, at, bitmap.width, bitmap.height);  // takes the pixels
    bitmap.close();
  }).catch(function () {
    _picquiz_picture_decoded(token, 0, 0, 0);
  });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void picquiz_picture_decoded(Decoding* token, unsigned char* pixels, int w, int h) {
  std::unique_ptr<Decoding> d(token);
  std::shared_ptr<WebPictures::Done> done = d->done.lock();
  if (done && pixels && w > 0 && h > 0) {
    // Every pixel opaque (a JPEG): kept without alpha, so it is drawn without blending.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XBGR8888);
    if (s) {
      for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch, pixels + std::ptrdiff_t(y) * w * 4,
                    std::size_t(w) * 4);
      LoadedPicture picture;
      picture.w = w;
      picture.h = h;
      picture.surface.reset(s);
      d->platform->completeLoad(d->rel, std::move(picture), *done);
    }
  } else if (done) {
    d->platform->completeLoad(d->rel, SDL_RWFromConstMem(d->bytes.data(), int(d->bytes.size())), *done);
  }
  std::free(pixels);
}

WebPictures::WebPictures(SdlPlatform& platform, FetchQueue& queue) : platform_(platform), queue_(queue) {}

WebPictures::~WebPictures() = default;

void WebPictures::fetch(const std::string& rel, Entry& entry, bool forNow) {
  entry.request = queue_.fetch(
      rel, forNow ? FetchNeed::Shown : FetchNeed::Ahead,
      [this, rel](const std::uint8_t* bytes, std::size_t size) { arrived(rel, bytes, size); },
      [this, rel] { failed(rel); });
}

WebPictures::Hold WebPictures::load(const std::string& rel, Done done) {
  Hold hold = std::make_shared<Done>(std::move(done));
  auto it = entries_.find(rel);
  if (it != entries_.end() && it->second.here) {
    // Fetched ahead: here already.
    std::vector<unsigned char> bytes = std::move(it->second.bytes);
    entries_.erase(it);
    complete(rel, hold, bytes.data(), bytes.size());
    return hold;
  }
  if (it == entries_.end()) {
    it = entries_.emplace(rel, Entry{}).first;
    fetch(rel, it->second, true);
  } else {
    it->second.request->raise(FetchNeed::Shown);  // fetched ahead, and now on screen
  }
  it->second.waiting.push_back(hold);
  return hold;
}

void WebPictures::ahead(const std::string& rel) {
  // Only the latest question ahead is kept: others fetched ahead were never asked for.
  for (auto it = entries_.begin(); it != entries_.end();) {
    bool waited = false;
    for (const auto& w : it->second.waiting) waited = waited || !w.expired();
    if (it->first != rel && !waited) it = entries_.erase(it);
    else ++it;
  }
  if (rel.empty() || entries_.count(rel)) return;
  fetch(rel, entries_.emplace(rel, Entry{}).first->second, false);
}

void WebPictures::arrived(const std::string& rel, const unsigned char* bytes, std::size_t size) {
  auto it = entries_.find(rel);
  if (it == entries_.end()) return;
  std::vector<std::weak_ptr<Done>> waiting = std::move(it->second.waiting);
  bool taken = false;
  for (const auto& w : waiting)
    if (auto done = w.lock()) {
      complete(rel, done, bytes, size);
      taken = true;
    }
  if (taken) {
    entries_.erase(rel);
    return;
  }
  it->second.bytes.assign(bytes, bytes + size);  // for its question, later
  it->second.here = true;
  it->second.request.reset();
}

void WebPictures::failed(const std::string& rel) {
  auto it = entries_.find(rel);
  if (it == entries_.end()) return;
  std::vector<std::weak_ptr<Done>> waiting = std::move(it->second.waiting);
  entries_.erase(it);  // asked again, it is fetched again: the network may be back
  for (const auto& w : waiting)
    if (auto done = w.lock()) complete(rel, done, nullptr, 0);
}

void WebPictures::complete(const std::string& rel, const Hold& hold, const unsigned char* bytes, std::size_t size) {
  if (!bytes) {
    mediaNote("picture-missing", rel);
    LoadedPicture sign;
    sign.surface.reset(rasteriseShapes(missingPictureSvg(), 640, 464));
    if (!sign.surface) return;
    sign.w = sign.surface->w;
    sign.h = sign.surface->h;
    platform_.completeLoad(rel, std::move(sign), *hold);
    return;
  }
  // Decoded by the browser, away from the page's thread: a question's entry never waits for it.
  auto* token = new Decoding{&platform_, rel, hold, std::vector<unsigned char>(bytes, bytes + size)};
  picquiz_picture_decode(token->bytes.data(), int(token->bytes.size()), token);
}

const std::string& missingPictureSvg() {
  // The card of a question's picture, its picture drawn faint, and a small cloud struck through
  // over it, in the game's ink and colours.
  static const std::string kSign = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="464" viewBox="0 0 320 232">
<rect width="320" height="232" fill="#e9f1fb"/>
<rect x="70" y="40" width="180" height="124" rx="16" fill="#ffffff" stroke="#b8c6dc" stroke-width="6"/>
<circle cx="112" cy="80" r="14" fill="#d8e2f0"/>
<path d="M86 150 L132 104 L160 132 L180 114 L234 150 Z" fill="#d8e2f0" stroke="#b8c6dc" stroke-width="5" stroke-linejoin="round"/>
<g transform="translate(160 176)">
<circle r="40" fill="#ffffff" stroke="#1f2a44" stroke-width="5"/>
<path d="M-22 10 a11 11 0 0 1 4 -21 a15 15 0 0 1 27 -6 a12 12 0 0 1 13 27 z" fill="#cfe8ff" stroke="#1f2a44" stroke-width="4" stroke-linejoin="round"/>
<path d="M-26 -26 L26 26" stroke="#ef476f" stroke-width="7" stroke-linecap="round"/>
</g>
</svg>)svg";
  return kSign;
}

}  // namespace pq
