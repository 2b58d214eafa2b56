#include "platform/sdl/TextTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/TextField.h"
#include "platform/sdl/FontChain.h"

namespace pq {

TextTextures::Sized TextTextures::text(const TextField& f, int pixelSize, int widthPx, bool settled) {
  TextKey key{TextLook{f.text, f.color(), f.align, f.bold, f.multiline}, pixelSize, widthPx};
  const std::uint64_t frame = cache_.frame();
  Texture* t = cache_.texts().find(key, frame);
  if (!t && rasterBudget_ <= 0 && !settled) {
    // As with art after a resize: the last size, scaled, until this one's turn comes.
    if (const TextKey* last = cache_.texts().latest(key.look))
      if (Texture* old = cache_.texts().find(*last, frame); old && old->texture && old->w > 0) {
        // From 20 to 30 pixels k is 1.5, so a 100 x 20 texture is drawn at 150 x 30, smoothed
        // because it grows by over a tenth.
        double k = double(pixelSize) / std::max(1, last->pixelSize);
        int w = int(std::lround(old->w * k)), h = int(std::lround(old->h * k));
        cache_.noteStandIn();
        return Sized{old, w, h, standInScale(old->w, old->h, w, h)};
      }
  }
  // Reached past the allowance too, when the text is settled or has no usable earlier size.
  if (!t) {
    TextStyle style;
    style.pixelSize = pixelSize;
    style.color = parseColor(f.color());
    style.bold = f.bold;
    t = cache_.put(cache_.texts(), key, fonts_.render(f.text, style, widthPx, f.multiline, f.align), false, false);
    --rasterBudget_;
    cache_.texts().setLatest(key);
  }
  // A failed render stays cached without a texture, so later calls end here instead of rendering
  // again.
  if (!t->texture) return {};
  return Sized{t, t->w, t->h, t->scale};
}

Texture* TextTextures::label(const std::string& text, int pixelSize) {
  LabelKey key{text, pixelSize};
  if (Texture* t = cache_.labels().find(key, cache_.frame())) return t;
  TextStyle style;
  style.pixelSize = pixelSize;
  style.bold = true;
  return cache_.put(cache_.labels(), key, fonts_.render(text, style, 0, false, TextAlign::Left), false, false);
}

}  // namespace pq
