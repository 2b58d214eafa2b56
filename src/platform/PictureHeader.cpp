#include "platform/PictureHeader.h"

#include <cstdint>

namespace pq {

namespace {

PictureHeader refused() { return {}; }

PictureHeader pngHeader(std::span<const unsigned char> b) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() < 24) return refused();  // a first read has 4 kB or the whole file
  for (int i = 0; i < 8; ++i)
    if (b[static_cast<std::size_t>(i)] != sig[i]) return refused();
  auto be32 = [&](std::size_t o) { return (uint32_t(b[o]) << 24) | (uint32_t(b[o + 1]) << 16) | (uint32_t(b[o + 2]) << 8) | b[o + 3]; };
  uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return refused();
  return {ImageInfo{int(w), int(h)}};
}

PictureHeader jpegHeader(std::span<const unsigned char> b, bool whole) {
  const PictureHeader cut{std::nullopt, !whole};
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return refused();  // a first read has 4 kB or the whole file
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return refused();
    unsigned char marker = b[i + 1];
    if (marker == 0xFF) { ++i; continue; }
    if (marker == 0xD9 || marker == 0xDA) return refused();  // no frame header before the data
    std::size_t len = (std::size_t(b[i + 2]) << 8) | b[i + 3];
    if (len < 2) return refused();
    if (i + 2 + len > b.size()) return cut;
    bool sof = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (len < 7) return refused();
      int h = (b[i + 5] << 8) | b[i + 6];
      int w = (b[i + 7] << 8) | b[i + 8];
      if (w == 0 || h == 0) return refused();
      // The scan data must follow; a file cut right after its header does not count as a picture.
      for (std::size_t j = i + 2 + len; j + 1 < b.size(); ++j)
        if (b[j] == 0xFF && b[j + 1] == 0xDA) return {ImageInfo{w, h}};
      return cut;
    }
    i += 2 + len;
  }
  return cut;
}

}  // namespace

PictureHeader readPictureHeader(std::span<const unsigned char> bytes, bool whole) {
  PictureHeader png = pngHeader(bytes);
  if (png.info) return png;
  return jpegHeader(bytes, whole);
}

}  // namespace pq
