#include "platform/headless/ImageInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/PictureHeader.h"

namespace pq {

namespace {

// Larger files are not question pictures (those are a few tens of kilobytes).
constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;
// The header is read in growing pieces, starting with this many bytes; most headers fit in it.
constexpr std::size_t kFirstRead = 4096;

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
    PictureHeader r = readPictureHeader(bytes, whole);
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
