#pragma once
/// The keys the renderer keeps its textures under: a drawing at a pixel size (or the part of a
/// scenery's canvas that lies in the window), a text at a style and width, a button's label.
/// Each is a plain record, so nothing is ever read back out of a key. A key's family is what stays
/// when the pixel size changes: a new size of the same drawing or text replaces the old one,
/// which stands in, scaled, until the new one is ready.

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>

#include "engine/TextField.h"

namespace pq {

/// Whether an art file is a drawing (made at each size) rather than a bitmap (decoded once).
inline bool isSvg(const std::string& art) { return art.size() > 4 && art.compare(art.size() - 4, 4, ".svg") == 0; }

namespace keys {
inline std::size_t mix(std::size_t seed, std::size_t v) { return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }
}  // namespace keys

struct ArtFamily {
  std::string art;
  bool bleed = false;
  int piece = 0;
  bool operator<(const ArtFamily& o) const { return std::tie(art, bleed, piece) < std::tie(o.art, o.bleed, o.piece); }
};

struct ArtKey {
  using Family = ArtFamily;
  std::string art;     ///< the drawing's path under assets/
  int w = 0, h = 0;    ///< the pixels it is made at; 0 x 0 for a bitmap, at its own size
  bool bleed = false;  ///< scenery: only the part of its canvas that lies in the window
  int dx = 0, dy = 0;  ///< scenery: where that part lands from the element's resting place, in pixels
  int perMille = 0;    ///< scenery: pixels per thousand design units (bands may differ in scale)
  /// Scenery: which piece of the window's scenery it is (Arrangement::scenery); a piece stands in
  /// only for itself at another size, never for another part of the picture.
  int piece = 0;

  Family family() const { return {art, bleed, piece}; }
  auto tied() const { return std::tie(art, w, h, bleed, dx, dy, perMille, piece); }
  bool operator==(const ArtKey& o) const { return tied() == o.tied(); }
  bool operator<(const ArtKey& o) const { return tied() < o.tied(); }
};

/// A text's look but its size: its family.
struct TextLook {
  std::string text;
  std::string color;
  TextAlign align = TextAlign::Left;
  bool bold = false;
  bool multiline = false;
  auto tied() const { return std::tie(text, color, align, bold, multiline); }
  bool operator==(const TextLook& o) const { return tied() == o.tied(); }
  bool operator<(const TextLook& o) const { return tied() < o.tied(); }
};

struct TextKey {
  using Family = TextLook;
  TextLook look;
  int pixelSize = 0;
  int widthPx = 0;  ///< the width lines wrap at (and a line is aligned in)

  const Family& family() const { return look; }
  bool operator==(const TextKey& o) const { return look == o.look && pixelSize == o.pixelSize && widthPx == o.widthPx; }
  bool operator<(const TextKey& o) const {
    return std::tie(look, pixelSize, widthPx) < std::tie(o.look, o.pixelSize, o.widthPx);
  }
};

/// A button's own label (a button drawn without art): never stood in for, so its own family.
struct LabelKey {
  using Family = LabelKey;
  std::string text;
  int pixelSize = 0;

  const Family& family() const { return *this; }
  bool operator==(const LabelKey& o) const { return pixelSize == o.pixelSize && text == o.text; }
  bool operator<(const LabelKey& o) const { return std::tie(text, pixelSize) < std::tie(o.text, o.pixelSize); }
};

struct TextureKeyHash {
  std::size_t operator()(const ArtKey& k) const {
    std::size_t s = std::hash<std::string>()(k.art);
    for (int v : {k.w, k.h, int(k.bleed), k.dx, k.dy, k.piece}) s = keys::mix(s, std::hash<int>()(v));
    return s;
  }
  std::size_t operator()(const TextKey& k) const {
    std::size_t s = keys::mix(std::hash<std::string>()(k.look.text), std::hash<std::string>()(k.look.color));
    for (int v : {int(k.look.align), int(k.look.bold), int(k.look.multiline), k.pixelSize, k.widthPx})
      s = keys::mix(s, std::hash<int>()(v));
    return s;
  }
  std::size_t operator()(const LabelKey& k) const {
    return keys::mix(std::hash<std::string>()(k.text), std::hash<int>()(k.pixelSize));
  }
};

}  // namespace pq
