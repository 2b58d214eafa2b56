#pragma once
/// A picture file's pixel size read from its header (JPEG or PNG), without decoding it: one reader
/// for every backend, so that the headless platform's picture sizes and the window's check before
/// it decodes a JPEG agree on which files are pictures.

#include <cstddef>
#include <optional>
#include <span>

namespace pq {

struct ImageInfo {
  int width = 0;
  int height = 0;
};

/// What a header read from the first bytes of a file gives: a size, a refusal, or a need for more
/// bytes (only while the bytes are not the whole file).
struct PictureHeader {
  std::optional<ImageInfo> info;
  bool needMore = false;
};

/// Reads the header at the start of bytes; whole says whether they are the whole file. A JPEG counts
/// only with its frame header and the start of its scan data, a PNG with its size above 0 and at
/// most 16384 on each side.
PictureHeader readPictureHeader(std::span<const unsigned char> bytes, bool whole);

}  // namespace pq
