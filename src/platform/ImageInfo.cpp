#include "platform/ImageInfo.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace pq {

namespace {

std::optional<ImageInfo> pngInfo(const std::vector<unsigned char>& b) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() < 24) return std::nullopt;
  for (int i = 0; i < 8; ++i)
    if (b[static_cast<std::size_t>(i)] != sig[i]) return std::nullopt;
  auto be32 = [&](std::size_t o) { return (uint32_t(b[o]) << 24) | (uint32_t(b[o + 1]) << 16) | (uint32_t(b[o + 2]) << 8) | b[o + 3]; };
  uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
  return ImageInfo{int(w), int(h)};
}

std::optional<ImageInfo> jpegInfo(const std::vector<unsigned char>& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    unsigned char marker = b[i + 1];
    if (marker == 0xFF) { ++i; continue; }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before the data
    std::size_t len = (std::size_t(b[i + 2]) << 8) | b[i + 3];
    if (len < 2 || i + 2 + len > b.size()) return std::nullopt;
    bool sof = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (len < 7) return std::nullopt;
      int h = (b[i + 5] << 8) | b[i + 6];
      int w = (b[i + 7] << 8) | b[i + 8];
      if (w == 0 || h == 0) return std::nullopt;
      // The scan data must follow; a file cut right after its header does not count as a picture.
      for (std::size_t j = i + 2 + len; j + 1 < b.size(); ++j)
        if (b[j] == 0xFF && b[j + 1] == 0xDA) return ImageInfo{w, h};
      return std::nullopt;
    }
    i += 2 + len;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageInfo> readImageInfo(const std::string& path) {
  // Only regular files: reading a folder through a stream throws in some standard libraries.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || ec) return std::nullopt;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<unsigned char> bytes;
  unsigned char buf[8192];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) {
    bytes.insert(bytes.end(), buf, buf + n);
    if (bytes.size() > (64u << 20)) break;  // no picture of ours is near this; stop reading junk
  }
  std::fclose(f);
  if (auto p = pngInfo(bytes)) return p;
  return jpegInfo(bytes);
}

}  // namespace pq
