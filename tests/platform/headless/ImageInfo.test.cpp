/*
 * Holds readImageInfo to the width and height of two real JPEG files, and to an empty result for a
 * folder, a missing path and three small files of bad bytes written on the spot.
 */
#include "platform/headless/ImageInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace pq {
namespace {

std::string writeFile(const test::TempDir& dir, const std::string& name, const std::string& bytes) {
  std::string path = (dir.path() / name).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

TEST(ImageInfo, ReadsRealPicturesAndRefusesEverythingElse) {
  auto real = readImageInfo(std::string(PICQUIZ_DATA_DIR) + "/examBase/Tavimo/pic5140.jpg");
  ASSERT_TRUE(real);
  EXPECT_EQ(real->width, 640);  // the played bank's pictures are drawn at twice the band's size
  EXPECT_EQ(real->height, 464);
  auto food = readImageInfo(std::string(PICQUIZ_DATA_DIR) + "/examBase/food/pic1288.jpg");
  ASSERT_TRUE(food);
  EXPECT_EQ(food->width, 320);
  EXPECT_EQ(food->height, 232);
  EXPECT_FALSE(readImageInfo(std::string(PICQUIZ_DATA_DIR) + "/examBase/Tavimo"));  // a folder
  EXPECT_FALSE(readImageInfo("/nonexistent/pic.jpg"));
  test::TempDir dir;
  EXPECT_FALSE(readImageInfo(writeFile(dir, "empty.jpg", "")));
  EXPECT_FALSE(readImageInfo(writeFile(dir, "junk.jpg", "hello, not a picture")));
  // FF D8 starts a JPEG and FF C0 its frame, whose length 0x0011, or 17, runs past the end of the
  // file. The explicit 6 keeps the zero byte, where a plain literal would end after four.
  EXPECT_FALSE(readImageInfo(writeFile(dir, "cut.jpg", std::string("\xFF\xD8\xFF\xC0\x00\x11", 6))));
}

}  // namespace
}  // namespace pq
