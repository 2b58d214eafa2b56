// Show-all scaling aligned to the top and centred across, and the default window size.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/Viewport.h"

#include <gtest/gtest.h>

namespace pq {
namespace {

TEST(Viewport, FitsTheWholeDesignAlignedTopAndCentredAcross) {
  struct Case {
    int w, h;
    double scale, offsetX;
  } cases[] = {
      {640, 960, 2, 0},      // exact
      {800, 960, 2, 80},     // wide: bars left and right
      {640, 1200, 2, 0},     // tall: the spare height is below, not above
      {800, 1200, 2.5, 0},   // 2.5x
      {321, 480, 1, 0},      // an odd pixel goes to the right-hand bar
  };
  for (const auto& c : cases) {
    Viewport v = Viewport::fit(c.w, c.h, 320, 480);
    EXPECT_DOUBLE_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(v.offsetX, c.offsetX) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(v.offsetY, 0) << c.w << "x" << c.h;
    EXPECT_LE(v.areaW(), c.w);
    EXPECT_LE(v.areaH(), c.h);
  }
}

TEST(Viewport, MapsWindowPixelsBackToDesignPoints) {
  Viewport v = Viewport::fit(800, 960, 320, 480);
  EXPECT_DOUBLE_EQ(v.toDesignX(80), 0);
  EXPECT_DOUBLE_EQ(v.toDesignX(400), 160);
  EXPECT_DOUBLE_EQ(v.toDesignY(960), 480);
  EXPECT_LT(v.toDesignX(40), 0);  // a press on the left bar lands outside the design
  EXPECT_DOUBLE_EQ(v.toPixelX(v.toDesignX(123)), 123);
}

TEST(Viewport, DefaultWindowIsTwiceTheDesignUnlessTheScreenIsSmaller) {
  struct Case {
    int usableW, usableH, w, h;
  } cases[] = {
      {1920, 1080, 640, 960},
      {1280, 1024, 640, 960},
      {1366, 768, 486, 730},  // 95 % of the height
      {0, 0, 640, 960},       // unknown screen
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    defaultWindowSize(320, 480, 2, c.usableW, c.usableH, &w, &h);
    EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
    EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
  }
}

}  // namespace
}  // namespace pq
#endif
