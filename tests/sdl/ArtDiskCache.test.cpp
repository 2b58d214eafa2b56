// The disk cache of rasterised drawings: what is stored comes back pixel for pixel; a different
// drawing, size or font is a miss; a damaged, foreign or half-written file is a miss, never a
// crash; and the folder is trimmed to its cap, least recently used first.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/ArtDiskCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

SurfacePtr surface(SDL_Surface* s) { return SurfacePtr(s, SDL_FreeSurface); }

/// A w x h ARGB8888 picture whose pixels tell their place, half transparent when asked.
SurfacePtr pattern(int w, int h, bool seeThrough) {
  SurfacePtr s = surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint32 a = seeThrough && x % 2 ? 0x80u : 0xffu;
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = a << 24 | Uint32(x * 7 % 256) << 16 | Uint32(y % 256) << 8 | 0x33u;
    }
  return s;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch, static_cast<const char*>(b->pixels) + y * b->pitch,
                    std::size_t(a->w) * 4) != 0)
      return false;
  return true;
}

std::vector<fs::path> artFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
  return out;
}

TEST(ArtDiskCache, GivesBackWhatWasStoredAndMissesEverythingElse) {
  test::TempDir dir;
  ArtDiskCache cache((dir.path() / "art").string());
  const auto key = ArtDiskCache::key("art/bg.svg", "<svg/>", 37, 21, "");
  SurfacePtr picture = pattern(37, 21, true);
  bool opaque = true;
  EXPECT_EQ(cache.load(key, &opaque), nullptr) << "nothing stored yet";
  cache.store(key, picture.get(), false);

  SurfacePtr back = surface(cache.load(key, &opaque));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->format->format, Uint32(SDL_PIXELFORMAT_ARGB8888));
  EXPECT_TRUE(samePixels(back.get(), picture.get()));
  EXPECT_FALSE(opaque);
  cache.store(key, pattern(37, 21, false).get(), true);
  back = surface(cache.load(key, &opaque));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(opaque);

  // Anything that changes the pixels changes the key.
  EXPECT_NE(ArtDiskCache::key("art/bg.svg", "<svg />", 37, 21, ""), key);
  EXPECT_NE(ArtDiskCache::key("art/bh.svg", "<svg/>", 37, 21, ""), key);
  EXPECT_NE(ArtDiskCache::key("art/bg.svg", "<svg/>", 37, 22, ""), key);
  EXPECT_NE(ArtDiskCache::key("art/bg.svg", "<svg/>", 37, 21, "Andika:2"), key);
  EXPECT_NE(ArtDiskCache::key("art/bg.sv", "g<svg/>", 37, 21, ""), key);
  EXPECT_EQ(cache.load(ArtDiskCache::key("art/bg.svg", "<svg/>", 37, 22, ""), &opaque), nullptr);
  EXPECT_EQ(cache.load(key + 1, &opaque), nullptr);
}

TEST(ArtDiskCache, ADamagedOrForeignFileIsAMiss) {
  test::TempDir dir;
  ArtDiskCache cache(dir.path().string());
  const auto key = ArtDiskCache::key("art/a.svg", "<svg/>", 16, 16, "");
  cache.store(key, pattern(16, 16, false).get(), true);
  auto files = artFiles(dir.path());
  ASSERT_EQ(files.size(), 1u);
  const fs::path file = files[0];
  std::string whole;
  {
    std::ifstream in(file, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(whole.size(), 40u);
  bool opaque = false;
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = whole;
  flipped[whole.size() - 3] = char(flipped[whole.size() - 3] ^ 0x5a);
  std::string bigger = whole;
  bigger[16] = 17;  // claims a width it does not have
  for (const Case& c : {Case{"empty", ""}, Case{"cut in the header", whole.substr(0, 20)},
                        Case{"cut in the pixels", whole.substr(0, whole.size() - 10)}, Case{"longer", whole + "xx"},
                        Case{"damaged pixels", flipped}, Case{"another size", bigger},
                        Case{"another format", "\x89PNG\r\n\x1a\n" + whole.substr(8)}}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(cache.load(key, &opaque), nullptr) << c.what;
  }
  // Storing again mends it.
  cache.store(key, pattern(16, 16, false).get(), true);
  EXPECT_NE(surface(cache.load(key, &opaque)), nullptr);
}

TEST(ArtDiskCache, NoFolderOrAnUnwritableOneCachesNothingQuietly) {
  test::TempDir dir;
  const auto key = ArtDiskCache::key("art/a.svg", "<svg/>", 8, 8, "");
  bool opaque = false;
  ArtDiskCache none("");
  none.store(key, pattern(8, 8, false).get(), true);
  EXPECT_EQ(none.load(key, &opaque), nullptr);
  std::ofstream(dir.path() / "file") << "not a folder";
  ArtDiskCache blocked((dir.path() / "file" / "art").string());
  blocked.store(key, pattern(8, 8, false).get(), true);
  EXPECT_EQ(blocked.load(key, &opaque), nullptr);
  blocked.trim();
}

TEST(ArtDiskCache, TrimKeepsTheMostRecentlyUsedWithinTheCap) {
  test::TempDir dir;
  // Three entries of 64 x 64 pixels; the cap holds two and a half.
  std::uint64_t keys[3];
  std::uintmax_t one = 0;
  {
    ArtDiskCache probe(dir.path().string());
    keys[0] = ArtDiskCache::key("art/0.svg", "<svg/>", 64, 64, "");
    probe.store(keys[0], pattern(64, 64, true).get(), false);
    one = fs::file_size(artFiles(dir.path()).at(0));
  }
  ArtDiskCache cache(dir.path().string(), one * 2 + one / 2);
  for (int i = 1; i < 3; ++i) {
    keys[i] = ArtDiskCache::key("art/" + std::to_string(i) + ".svg", "<svg/>", 64, 64, "");
    cache.store(keys[i], pattern(64, 64, true).get(), false);
  }
  // All three written an hour ago; entries 0 and 2 used again now, so entry 1 is unused longest.
  auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& f : artFiles(dir.path())) fs::last_write_time(f, past);
  bool opaque = false;
  ASSERT_NE(surface(cache.load(keys[0], &opaque)), nullptr);
  ASSERT_NE(surface(cache.load(keys[2], &opaque)), nullptr);
  // A writer that stopped half way a while ago leaves a part file; trim clears it away too.
  std::ofstream(dir.path() / "0123456789abcdef.art.1.0.part") << "half";
  fs::last_write_time(dir.path() / "0123456789abcdef.art.1.0.part", past);
  cache.trim();
  EXPECT_EQ(artFiles(dir.path()).size(), 2u);
  EXPECT_NE(surface(cache.load(keys[0], &opaque)), nullptr);
  EXPECT_EQ(cache.load(keys[1], &opaque), nullptr);
  EXPECT_NE(surface(cache.load(keys[2], &opaque)), nullptr);
}

}  // namespace
}  // namespace pq
#endif
