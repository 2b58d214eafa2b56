#pragma once
/// Reads a picture file's pixel size from its header (JPEG or PNG, platform/PictureHeader.h),
/// reading no more of the file than the header needs.

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/PictureHeader.h"

namespace pq {

/// Size of a readable JPEG or PNG file; nothing for a missing, unreadable or malformed one.
std::optional<ImageInfo> readImageInfo(const std::string& path);

/// Picture sizes already read, by path: for a program that plays many games over the same
/// installed files (benchmarks, long test runs), which do not change while it runs. Its owner
/// keeps it and hands it to each platform it makes.
class ImageInfoCache {
 public:
  /// readImageInfo(path), read once.
  std::optional<ImageInfo> read(const std::string& path);

 private:
  std::unordered_map<std::string, std::optional<ImageInfo>> known_;
};

}  // namespace pq
