#include "platform/web/WebPictures.h"

#include <SDL.h>

#include "platform/sdl/SdlPlatform.h"
#include "platform/web/WebFetch.h"
#include "platform/web/WebMediaLog.h"

namespace pq {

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
    complete(rel, *hold, bytes.data(), bytes.size());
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
      complete(rel, *done, bytes, size);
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
    if (auto done = w.lock()) complete(rel, *done, nullptr, 0);
}

void WebPictures::complete(const std::string& rel, const Done& done, const unsigned char* bytes, std::size_t size) {
  if (!bytes) {
    const std::string& sign = missingPictureSvg();
    mediaNote("picture-missing", rel);
    platform_.completeLoad(rel, SDL_RWFromConstMem(sign.data(), int(sign.size())), done);
    return;
  }
  platform_.completeLoad(rel, SDL_RWFromConstMem(bytes, int(size)), done);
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
