// The square iris reveal: what part of a 320 x 232 picture shows at a moment.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

namespace pq {
namespace {

TEST(Iris, GrowsFromTheTopCentreDownAndSideways) {
  struct Case {
    double progress, x, y, w, h;
  } cases[] = {
      {0, 160, 0, 0, 0},           // nothing yet
      {0.25, 102, 0, 116, 58},     // half side 58 = a quarter of the reach, 232
      {0.5, 44, 0, 232, 116},      // at 1 s of 2: the top centre shows, the lower corners do not
      {0.9, 0, 0, 320, 208.8},     // wider than the picture: clipped to it
  };
  for (const auto& c : cases) {
    auto r = irisAt(c.progress, 2, 320, 232);
    ASSERT_TRUE(r) << c.progress;
    EXPECT_NEAR(r->x, c.x, 1e-9) << c.progress;
    EXPECT_NEAR(r->y, c.y, 1e-9) << c.progress;
    EXPECT_NEAR(r->w, c.w, 1e-9) << c.progress;
    EXPECT_NEAR(r->h, c.h, 1e-9) << c.progress;
  }
  EXPECT_FALSE(irisAt(1, 2, 320, 232)) << "complete: no clip at all";
  EXPECT_FALSE(irisAt(1.5, 2, 320, 232));
}

TEST(Iris, OtherStartPointsReachTheirFarthestCornerAtTheEnd) {
  auto centre = irisAt(0.5, 5, 320, 232);  // the middle
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 80, 1e-9);
  EXPECT_NEAR(centre->w, 160, 1e-9);
  auto corner = irisAt(0.999, 9, 320, 232);  // bottom right
  ASSERT_TRUE(corner);
  EXPECT_NEAR(corner->x, 0.32, 1e-6);
}

}  // namespace
}  // namespace pq
#endif
