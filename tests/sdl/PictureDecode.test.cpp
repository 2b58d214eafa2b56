// Question pictures from file to texture: a JPEG decoded straight into its texture shows what
// SDL_image shows of it, a PNG still loads, a broken file is no picture, and a texture left by
// one picture takes the next.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/PictureDecode.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/headless/ImageInfo.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;

// Returns the first .jpg that the directory walk yields. That order is unspecified, so no test may
// rely on which picture it gets. The result is an empty string when the folder is missing or holds
// no .jpg, and each caller has to check for that.
std::string someJpeg() {
  fs::path folder = fs::path(PICQUIZ_DATA_DIR) / "examBase" / "food";
  if (fs::is_directory(folder))
    for (const auto& f : fs::directory_iterator(folder))
      if (f.path().extension() == ".jpg") return f.path().string();
  return {};
}

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string, not an error.
std::string bytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a software renderer that draws into a 64x64 surface in memory, so textures can
// be made without opening a window.
class PictureDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_TRUE(renderer);
  }
  // Runs before the fixture's members are destroyed, so the renderer goes while the surface it
  // draws into still exists.
  void TearDown() override { SDL_DestroyRenderer(renderer); }
  /// Every pixel of a streaming RGB888 texture, as ARGB8888.
  static std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> pixels(SDL_Texture* t) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> out(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    void* p = nullptr;
    int pitch = 0;
    // If the lock fails, the copy keeps the zeroed pixels it was created with, and the caller's
    // comparison has to notice.
    if (SDL_LockTexture(t, nullptr, &p, &pitch) == 0) {
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, p, pitch, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch);
      SDL_UnlockTexture(t);
    }
    return out;
  }
  // A function-pointer deleter must be supplied at construction, so this starts as null with its
  // deleter and SetUp only resets the pointer.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> target{nullptr, SDL_FreeSurface};
  SDL_Renderer* renderer = nullptr;
};

TEST_F(PictureDecodeTest, AJpegDecodedIntoItsTextureShowsWhatSdlImageShows) {
  const std::string file = someJpeg();
  if (file.empty()) GTEST_SKIP() << "no question pictures were built";
  auto picture = readPicture(SDL_RWFromFile(file.c_str(), "rb"));
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->jpeg.empty()) << "kept as its bytes until the texture is made";
  SDL_Texture* t = pictureTexture(renderer, *picture, nullptr);
  ASSERT_NE(t, nullptr);
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  SDL_QueryTexture(t, &format, &access, &w, &h);
  EXPECT_EQ(format, Uint32(SDL_PIXELFORMAT_RGB888)) << "no alpha: drawn without blending";
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
  ASSERT_TRUE(loaded);
  // Brings the reference to the same layout that pixels() returns, so both can be compared with
  // the same shifts.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> want(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
  ASSERT_TRUE(want);
  ASSERT_EQ(w, want->w);
  ASSERT_EQ(h, want->h);
  EXPECT_EQ(picture->w, w);
  EXPECT_EQ(picture->h, h);
  auto got = pixels(t);
  // The same decoder; SDL_image may pick a faster, coarser transform, so colours may differ a little.
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The pitch counts bytes and a pixel takes four, so y * pitch / 4 is the index of the row's
      // first pixel, even if rows are padded.
      Uint32 a = static_cast<Uint32*>(got->pixels)[y * got->pitch / 4 + x];
      Uint32 b = static_cast<Uint32*>(want->pixels)[y * want->pitch / 4 + x];
      // Shifts 0, 8 and 16 pick blue, green and red; 0xff336699 gives 0x99, 0x66 and 0x33. Alpha,
      // at shift 24, is left out.
      for (int c = 0; c < 24; c += 8) worst = std::max(worst, std::abs(int((a >> c) & 0xff) - int((b >> c) & 0xff)));
    }
  EXPECT_LE(worst, 24);
  // The next picture of the same size is decoded into the same texture.
  auto next = readPicture(SDL_RWFromFile(file.c_str(), "rb"));
  ASSERT_TRUE(next);
  SDL_Texture* again = pictureTexture(renderer, *next, t);
  EXPECT_EQ(again, t);
  // Both names hold the same texture here, so it is destroyed once.
  SDL_DestroyTexture(again);
}

TEST_F(PictureDecodeTest, APngLoadsAndABrokenFileIsNoPicture) {
  test::TempDir dir;
  const fs::path png = dir.path() / "p.png";
  // Unequal sides, so a swapped width and height would fail the checks below.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xff336699u);
  ASSERT_EQ(IMG_SavePNG(s, png.string().c_str()), 0);
  SDL_FreeSurface(s);
  auto picture = readPicture(SDL_RWFromFile(png.string().c_str(), "rb"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->w, 5);
  EXPECT_EQ(picture->h, 3);
  SDL_Texture* t = pictureTexture(renderer, *picture, nullptr);
  EXPECT_NE(t, nullptr);
  SDL_DestroyTexture(t);

  // With no built picture this stays empty, and the last case below falls back to a bare
  // three-byte start.
  const std::string jpeg = someJpeg().empty() ? std::string() : bytesOf(someJpeg());
  for (const std::string& bytes : {std::string(), std::string("not a picture at all"),
                                   std::string("\xff\xd8\xff\xe0 only the start of a JPEG", 28),
                                   jpeg.empty() ? std::string("\xff\xd8\xff") : jpeg.substr(0, 40)}) {
    const fs::path f = dir.path() / "broken.jpg";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is read back.
    std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(readPicture(SDL_RWFromFile(f.string().c_str(), "rb"))) << bytes.size() << " bytes";
  }
  // SDL_RWFromFile returns null for a file it cannot open, so this covers a missing picture.
  EXPECT_FALSE(readPicture(nullptr));
}

// The window and the headless platform read a picture's header with one reader: they take the same
// files as pictures, at the same size, so a script plays the same on both.
TEST(PictureHeaderTest, TheWindowAndTheHeadlessPlatformTakeTheSameFiles) {
  const std::string jpeg = someJpeg().empty() ? std::string() : bytesOf(someJpeg());
  // Every case but the empty one is cut from this picture, so its absence fails the test instead
  // of skipping it.
  ASSERT_FALSE(jpeg.empty());
  // FF DA is JPEG's start-of-scan marker: the headers come before it and the compressed data
  // after. The cuts below are placed around its first occurrence.
  const std::size_t scan = jpeg.find("\xff\xda");
  ASSERT_NE(scan, std::string::npos);
  struct Case {
    const char* what;
    std::string bytes;
    bool picture;
  };
  // The cases turn on whether the headers are complete up to the scan. Cutting at scan + 40 keeps
  // the marker and 38 bytes after it, which is still a picture; cutting at scan drops the marker,
  // which is not.
  const Case cases[] = {
      {"the whole picture", jpeg, true},
      {"cut inside its scan data", jpeg.substr(0, scan + 40), true},  // drawn as far as it goes
      {"cut just before its scan data", jpeg.substr(0, scan), false},
      {"cut inside its headers", jpeg.substr(0, 40), false},
      {"its start marker alone", jpeg.substr(0, 3), false},
      {"its end marker before any frame", jpeg.substr(0, 2) + std::string("\xff\xd9", 2) + jpeg.substr(2), false},
      {"empty", "", false},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path f = dir.path() / "picture.jpg";
    std::ofstream(f, std::ios::binary | std::ios::trunc) << c.bytes;
    const std::optional<ImageInfo> headless = readImageInfo(f.string());
    const auto window = readPicture(SDL_RWFromFile(f.string().c_str(), "rb"));
    EXPECT_EQ(headless.has_value(), c.picture);
    // Stops on a mismatch, because the size checks below read the headless result whenever the
    // window has one.
    ASSERT_EQ(window.has_value(), headless.has_value());
    if (window) {
      EXPECT_EQ(window->w, headless->width);
      EXPECT_EQ(window->h, headless->height);
    }
  }
}

}  // namespace
}  // namespace pq
#endif
