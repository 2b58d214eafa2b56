// Preparing drawings away from the loop: the pixels are the rasteriser's, each job is done once
// however often it is asked for, what is needed now is done now, and a second run takes the
// drawing from the disk cache until the drawing itself changes.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/ArtPreparer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/sdl/ArtDiskCache.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/SvgArt.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;

class ArtPreparerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
  static void TearDownTestSuite() { TTF_Quit(); }

  static ArtJob job(const std::string& art, int w, int h, const fs::path& root = PICQUIZ_SOURCE_DIR "/assets") {
    ArtJob j;
    j.key = ArtKey{art, w, h};
    j.file = (root / art).string();
    return j;
  }
  /// Whether a prepared drawing has exactly the pixels the rasteriser makes of its file.
  bool rasterised(const PreparedArt& a, const ArtJob& j) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> want(rasteriseSvg(j.file, j.key.w, j.key.h, fonts), SDL_FreeSurface);
    if (!want || !a.surface || a.surface->w != want->w || a.surface->h != want->h) return false;
    for (int y = 0; y < want->h; ++y)
      if (std::memcmp(static_cast<char*>(a.surface->pixels) + y * a.surface->pitch,
                      static_cast<char*>(want->pixels) + y * want->pitch, std::size_t(want->w) * 4) != 0)
        return false;
    return true;
  }
  FontChain fonts;
};

TEST_F(ArtPreparerTest, WithoutWorkersTheQueueRunsInThePumpOnceAJob) {
  ArtPreparer art(fonts, nullptr, 0);
  EXPECT_FALSE(art.threaded());
  const ArtJob ok = job("art/OK_btn.svg", 180, 90), bar = job("art/ans1_btn.svg", 120, 40);
  art.request(ok, false);
  art.request(bar, false);
  art.request(ok, true);  // asked again, now urgent: still one job, at the front
  EXPECT_TRUE(art.pending(ok.key));
  EXPECT_FALSE(art.idle());
  EXPECT_TRUE(art.takeDone().empty()) << "nothing runs outside the pump";
  art.pump(0);
  EXPECT_TRUE(art.takeDone().empty()) << "no time, no work";
  art.pump(60000);
  std::vector<PreparedArt> done = art.takeDone();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].key, ok.key) << "the urgent one first";
  EXPECT_TRUE(rasterised(done[0], ok)) << "labels included";
  EXPECT_TRUE(rasterised(done[1], bar));
  EXPECT_FALSE(art.pending(ok.key));
  EXPECT_TRUE(art.idle());
  for (PreparedArt& a : done) SDL_FreeSurface(a.surface);
}

TEST_F(ArtPreparerTest, WhatIsNeededNowIsTakenOffTheQueueOrWaitedFor) {
  ArtPreparer art(fonts, nullptr, 2);
  ASSERT_TRUE(art.threaded());
  std::vector<ArtJob> jobs;
  for (int w = 100; w < 110; ++w) jobs.push_back(job("art/OK_btn.svg", w, w / 2));
  for (const ArtJob& j : jobs) art.request(j, false);
  // Whatever each job's state (queued, in work, finished), now gives its own pixels, once.
  for (auto it = jobs.rbegin(); it != jobs.rend(); ++it) {
    PreparedArt a = art.now(*it);
    EXPECT_EQ(a.key, it->key);
    EXPECT_TRUE(rasterised(a, *it)) << it->key.w;
    SDL_FreeSurface(a.surface);
  }
  EXPECT_TRUE(art.takeDone().empty()) << "every job was handed over by now";
  // A job never asked for is done on the spot; a missing file gives no pixels.
  PreparedArt missing = art.now(job("art/no_such_drawing.svg", 10, 10));
  EXPECT_EQ(missing.surface, nullptr);
  // Work still queued when the preparer goes is dropped with it.
  for (const ArtJob& j : jobs) art.request(j, false);
}

TEST_F(ArtPreparerTest, ASecondRunTakesTheDrawingFromTheDiskUntilItChanges) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "art");
  fs::copy_file(PICQUIZ_SOURCE_DIR "/assets/art/ans1_btn.svg", dir.path() / "art/ans1_btn.svg");
  ArtDiskCache disk((dir.path() / "cache").string());
  const ArtJob bar = job("art/ans1_btn.svg", 152, 24, dir.path());
  auto entries = [&] {
    std::error_code ec;
    std::size_t n = 0;
    for (fs::directory_iterator it(dir.path() / "cache", ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
  };
  auto svg = [&] {
    std::ifstream in(bar.file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  PreparedArt first = ArtPreparer(fonts, &disk, 0).prepare(bar);
  ASSERT_TRUE(rasterised(first, bar));
  EXPECT_EQ(entries(), 1u);
  // The entry is replaced by other pixels under the same key (a drawing without labels: no font
  // in its key): the next run shows those, so it read the disk and did not rasterise.
  SDL_Surface* marked = SDL_ConvertSurfaceFormat(first.surface, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(marked, nullptr);
  static_cast<Uint32*>(marked->pixels)[0] = 0xff123456u;
  disk.store(ArtDiskCache::key(bar.key.art, svg(), bar.key.w, bar.key.h, ""), marked, false);
  PreparedArt second = ArtPreparer(fonts, &disk, 0).prepare(bar);
  ASSERT_NE(second.surface, nullptr);
  EXPECT_EQ(static_cast<Uint32*>(second.surface->pixels)[0], 0xff123456u);
  EXPECT_EQ(entries(), 1u);
  // The drawing is edited: the old pixels are not used.
  std::string edited = svg();
  edited.insert(edited.rfind("</svg>"), "<!-- moved -->");
  std::ofstream(bar.file, std::ios::binary | std::ios::trunc) << edited;
  PreparedArt third = ArtPreparer(fonts, &disk, 0).prepare(bar);
  EXPECT_TRUE(rasterised(third, bar));
  EXPECT_EQ(entries(), 2u);
  for (SDL_Surface* s : {first.surface, second.surface, third.surface, marked}) SDL_FreeSurface(s);
}

TEST_F(ArtPreparerTest, ADrawingOfOneColourComesAsThatOnePixelFromTheRasteriserOrTheDisk) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "art");
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
      R"(<rect width="100" height="100" fill="#1f2a44" opacity="0.45"/></svg>)";
  std::ofstream(dir.path() / "art/dim.svg") << svg;
  ArtDiskCache disk((dir.path() / "cache").string());
  const ArtJob dim = job("art/dim.svg", 300, 200, dir.path());
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> whole(rasteriseSvg(dim.file, dim.key.w, dim.key.h, fonts), SDL_FreeSurface);
  ASSERT_TRUE(whole);
  const Uint32 pixel = static_cast<Uint32*>(whole->pixels)[0];
  EXPECT_NEAR(double(pixel >> 24), 0.45 * 255, 1) << "translucent";
  auto onePixel = [&](const PreparedArt& a) {
    return a.surface && a.surface->w == 1 && a.surface->h == 1 && static_cast<Uint32*>(a.surface->pixels)[0] == pixel &&
           !a.opaque;
  };
  PreparedArt first = ArtPreparer(fonts, &disk, 0).prepare(dim);
  EXPECT_TRUE(onePixel(first)) << "rasterised";
  PreparedArt second = ArtPreparer(fonts, &disk, 0).prepare(dim);
  EXPECT_TRUE(onePixel(second)) << "from the disk";
  // An entry holding the whole drawing (as an earlier version stored it) comes as one pixel too.
  disk.store(ArtDiskCache::key(dim.key.art, svg, dim.key.w, dim.key.h, ""), whole.get(), false);
  PreparedArt third = ArtPreparer(fonts, &disk, 0).prepare(dim);
  EXPECT_TRUE(onePixel(third)) << "from a whole entry on the disk";
  for (SDL_Surface* s : {first.surface, second.surface, third.surface}) SDL_FreeSurface(s);
}

}  // namespace
}  // namespace pq
#endif
