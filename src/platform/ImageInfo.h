#pragma once
/// Reads a picture file's kind and pixel size from its header (JPEG or PNG), without decoding it.

#include <optional>
#include <string>

namespace pq {

struct ImageInfo {
  int width = 0;
  int height = 0;
};

/// Size of a readable JPEG or PNG file; nothing for a missing, unreadable or malformed one.
std::optional<ImageInfo> readImageInfo(const std::string& path);

}  // namespace pq
