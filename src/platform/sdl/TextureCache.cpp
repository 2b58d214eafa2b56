#include "platform/sdl/TextureCache.h"

#include <algorithm>
#include <vector>

namespace pq {

namespace {

// Texture bytes kept at most: this many design areas' worth of pixels at the current scale
// (8.2 MB at 640 x 960: what the display holds and, prepared ahead, the next screen's scenery and
// more as room allows; what a new screen needs and finds missing is made by the workers with the
// loop), within bounds for very small and very large windows. The textures are most of the
// window's memory: at 10 areas a whole game's peak was 55 MiB, at 3.5 it is 38.
constexpr double kBudgetAreas = 3.5;
constexpr std::size_t kBudgetMin = 8u << 20, kBudgetMax = 96u << 20;
// A text not drawn for this many frames lets its texture go (a question's options, old scores).
constexpr std::uint64_t kTextFrames = 120;
// Textures drawn within this many frames count as in use when making room ahead.
constexpr std::uint64_t kRecentFrames = 60;

/// The candidates of one table for eviction, taken oldest first.
template <class Key>
struct Oldest {
  std::vector<std::pair<std::uint64_t, Key>> list;
  std::size_t next = 0;
  bool left() const { return next < list.size(); }
  std::uint64_t usedAt() const { return list[next].first; }
};

}  // namespace

TextureCache::~TextureCache() {
  art_.clear(maker_);
  texts_.clear(maker_);
  labels_.clear(maker_);
}

void TextureCache::beginFrame(const Viewport& vp) {
  ++frame_;
  standIns_ = 0;
  budget_ = std::clamp(std::size_t(kBudgetAreas * double(bytesOf(vp.areaW(), vp.areaH()))), kBudgetMin, kBudgetMax);
}

std::size_t TextureCache::recentBytes() const {
  return art_.recentBytes(frame_, kRecentFrames) + texts_.recentBytes(frame_, kRecentFrames) +
         labels_.recentBytes(frame_, kRecentFrames);
}

void TextureCache::evict(std::size_t waiting) {
  texts_.dropUndrawn(frame_, kTextFrames, maker_);
  labels_.dropUndrawn(frame_, kTextFrames, maker_);
  if (maker_.bytes() + waiting <= budget_) return;
  // The three tables' textures in one order of age; at the same age drawings go before labels
  // and labels before texts.
  Oldest<ArtKey> art{art_.undrawnOldestFirst(frame_)};
  Oldest<LabelKey> labels{labels_.undrawnOldestFirst(frame_)};
  Oldest<TextKey> texts{texts_.undrawnOldestFirst(frame_)};
  while (maker_.bytes() + waiting > budget_ && (art.left() || labels.left() || texts.left())) {
    const std::uint64_t a = art.left() ? art.usedAt() : UINT64_MAX, l = labels.left() ? labels.usedAt() : UINT64_MAX,
                        t = texts.left() ? texts.usedAt() : UINT64_MAX;
    if (art.left() && a <= l && a <= t) art_.erase(art.list[art.next++].second, maker_);
    else if (labels.left() && l <= t) labels_.erase(labels.list[labels.next++].second, maker_);
    else texts_.erase(texts.list[texts.next++].second, maker_);
  }
}

}  // namespace pq
