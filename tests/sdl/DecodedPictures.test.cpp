// The pictures the loader read, held for the renderer: several that come together (the corner's
// missed questions) are all kept; one left undrawn goes once newer ones came a few seconds later.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include "platform/sdl/DecodedPictures.h"

namespace pq {
namespace {

LoadedPicture picture(int w) {
  LoadedPicture p;
  p.w = w;
  p.h = 1;
  p.jpeg = {0xff, 0xd8};
  return p;
}

TEST(DecodedPictures, PicturesThatComeTogetherAreAllKeptUntilTaken) {
  DecodedPictures kept;
  for (int i = 0; i < 10; ++i) kept.keep("p" + std::to_string(i), picture(i + 1), 1000 + i * 20);
  for (int i = 9; i >= 0; --i) {
    auto p = kept.take("p" + std::to_string(i));
    ASSERT_TRUE(p) << i;
    EXPECT_EQ(p->w, i + 1);
  }
  EXPECT_FALSE(kept.take("p3")) << "taken once";
  EXPECT_EQ(kept.size(), 0u);
}

TEST(DecodedPictures, OneLeftUndrawnGoesAndTheyNeverPileUp) {
  DecodedPictures kept;
  kept.keep("old", picture(1), 0);
  kept.keep("same", picture(1), 10);
  kept.keep("same", picture(2), 20);
  EXPECT_EQ(kept.size(), 2u);
  kept.keep("new", picture(3), DecodedPictures::kFreshMs + 5);
  EXPECT_FALSE(kept.take("old"));
  EXPECT_EQ(kept.take("same")->w, 2);
  for (int i = 0; i < 40; ++i) kept.keep("q" + std::to_string(i), picture(1), 100'000 + static_cast<std::uint64_t>(i));
  EXPECT_EQ(kept.size(), DecodedPictures::kMost);
  EXPECT_TRUE(kept.take("q39"));
  EXPECT_FALSE(kept.take("q0"));
}

}  // namespace
}  // namespace pq
#endif  // PICQUIZ_HAVE_SDL
