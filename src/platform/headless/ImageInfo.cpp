#include "platform/headless/ImageInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace pq {

namespace {

// Larger files are not question pictures (those are a few tens of kilobytes).
constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;
// The header is read in growing pieces, starting with this many bytes; most headers fit in it.
constexpr std::size_t kFirstRead = 4096;

/// What a header read from the first bytes of a file gives: a size, a refusal, or a need for more
/// bytes (only while the bytes are not the whole file).
struct Reading {
  std::optional<ImageInfo> info;
  bool needMore = false;
};

Reading refused() { return {}; }

Reading pngInfo(const std::vector<unsigned char>& b) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() < 24) return refused();  // a first read has 4 kB or the whole file
  for (int i = 0; i < 8; ++i)
    if (b[static_cast<std::size_t>(i)] != sig[i]) return refused();
  auto be32 = [&](std::size_t o) { return (uint32_t(b[o]) << 24) | (uint32_t(b[o + 1]) << 16) | (uint32_t(b[o + 2]) << 8) | b[o + 3]; };
  uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return refused();
  return {ImageInfo{int(w), int(h)}};
}

Reading jpegInfo(const std::vector<unsigned char>& b, bool whole) {
  const Reading cut{std::nullopt, !whole};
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

Reading headerInfo(const std::vector<unsigned char>& b, bool whole) {
  Reading png = pngInfo(b);
  if (png.info) return png;
  return jpegInfo(b, whole);
}

}  // namespace

std::optional<ImageInfo> readImageInfo(const std::string& path) {
  // Only plain files: a folder in a picture's place cannot be read as one, and a device such as
  // /dev/zero would never end.
  std::error_code ec;
  auto size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  if (ec || size == 0 || size > kMaxPictureBytes) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!in) return std::nullopt;
  // Reads only as far as the header needs: the whole file is the same answer, since a header's
  // verdict depends on its own bytes alone. A file shorter than its size is refused.
  std::vector<unsigned char> bytes;
  std::size_t want = std::min<std::size_t>(kFirstRead, static_cast<std::size_t>(size));
  while (true) {
    std::size_t have = bytes.size();
    bytes.resize(want);
    std::size_t got = std::fread(bytes.data() + have, 1, want - have, in.get());
    if (got != want - have) return std::nullopt;
    bool whole = want == static_cast<std::size_t>(size);
    Reading r = headerInfo(bytes, whole);
    if (!r.needMore) return r.info;
    want = std::min<std::size_t>(want * 2, static_cast<std::size_t>(size));
  }
}

std::optional<ImageInfo> ImageInfoCache::read(const std::string& path) {
  auto it = known_.find(path);
  if (it == known_.end()) it = known_.emplace(path, readImageInfo(path)).first;
  return it->second;
}

}  // namespace pq
