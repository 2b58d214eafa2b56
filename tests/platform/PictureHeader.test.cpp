// A picture's size from its header, on bytes written out here: the sizes are the bytes' own, so
// that a width read for a height, or a segment read for the frame, shows.
#include "platform/PictureHeader.h"

#include <gtest/gtest.h>

#include <string>

namespace pq {
namespace {

std::string be16(int v) { return {char(v >> 8 & 0xff), char(v & 0xff)}; }
std::string be32(unsigned v) { return be16(int(v >> 16)) + be16(int(v & 0xffff)); }

/// The first bytes of a PNG: its signature and the size in its header chunk.
std::string png(unsigned w, unsigned h) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x02\0\0\0", 5);
}

std::string segment(int marker, const std::string& body) { return std::string{'\xff', char(marker)} + be16(int(body.size()) + 2) + body; }

/// A JPEG's start, an application segment, a Huffman table (whose bytes, read as a frame, would
/// say 4112 x 514), its frame of w x h and the start of its scan.
std::string jpeg(int w, int h, const std::string& beforeFrame = "") {
  const std::string huffman = std::string("\x00\x02\x02\x10\x10\x00\x00\x00", 8) + std::string(16, '\x01');
  return std::string("\xff\xd8", 2) + segment(0xe0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)) +
         segment(0xc4, huffman) + beforeFrame + segment(0xc0, std::string("\x08", 1) + be16(h) + be16(w) + std::string("\x01\x01\x11\x00", 4)) +
         segment(0xda, std::string("\x01\x01\x00\x00\x3f\x00", 6)) + std::string("\x12\x34\x56", 3);
}

PictureHeader read(const std::string& bytes, bool whole = true) {
  return readPictureHeader({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, whole);
}

TEST(PictureHeader, ReadsTheSizeItsBytesSay) {
  struct Case {
    const char* what;
    std::string bytes;
    int w, h;  // 0: no picture
  };
  const std::string frameOnly = jpeg(320, 232).substr(0, jpeg(320, 232).find("\xff\xda"));
  const Case cases[] = {
      {"a PNG wider than tall", png(5, 3), 5, 3},
      {"a PNG taller than wide", png(3, 16384), 3, 16384},
      {"a PNG of no width", png(0, 3), 0, 0},
      {"a PNG of 20000 rows", png(5, 20000), 0, 0},
      {"a PNG of 20000 columns", png(20000, 5), 0, 0},
      {"a PNG's first 23 bytes", png(5, 3).substr(0, 23), 0, 0},
      {"a JPEG with a Huffman table before its frame", jpeg(320, 232), 320, 232},
      {"a JPEG with fill bytes before its frame", jpeg(200, 100, std::string(3, '\xff')), 200, 100},
      {"a JPEG of no width", jpeg(0, 232), 0, 0},
      {"a whole JPEG that ends after its frame", frameOnly, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureHeader header = read(c.bytes);
    EXPECT_FALSE(header.needMore) << "the bytes are the whole file";
    ASSERT_EQ(header.info.has_value(), c.w > 0);
    if (header.info) {
      EXPECT_EQ(header.info->width, c.w);
      EXPECT_EQ(header.info->height, c.h);
    }
  }
  // The first bytes of a longer file that end after the frame: more are needed before it is known.
  EXPECT_TRUE(read(frameOnly, /*whole=*/false).needMore);
  EXPECT_FALSE(read(frameOnly, /*whole=*/false).info);
}

}  // namespace
}  // namespace pq
