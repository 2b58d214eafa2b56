#include "platform/ImageInfo.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace pq {

namespace {

// Larger files are not question pictures (those are a few tens of kilobytes).
constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;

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
  // Only plain files: a folder in a picture's place would make the stream buffer throw, and a
  // device such as /dev/zero would never end.
  std::error_code ec;
  auto size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  if (ec || size == 0 || size > kMaxPictureBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  // read() turns a failing read into a stream state instead of an exception.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  if (auto p = pngInfo(bytes)) return p;
  return jpegInfo(bytes);
}

}  // namespace pq
