// Resizing the real window: the letterbox is laid again for the new size and the art is drawn
// afresh at the new scale, so a resized window looks the same as one opened at that size.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include "support/WindowRun.h"

namespace pq::test {
namespace {

TEST(WindowResize, RelaysTheLetterboxAndRasterisesTheArtAgain) {
  if (!WindowRun::available()) GTEST_SKIP() << "xvfb-run is not installed";
  WindowRun resized, fresh;
  std::string d = resized.dir().string();
  ASSERT_EQ(resized.play("wait 1100\n"
                         "screenshot " + d + "/small.png\n"
                         "resize 800 1200\n"
                         "screenshot " + d + "/tall.png\n"
                         "resize 900 480\n"
                         "screenshot " + d + "/wide.png\n",
                         "320x480"),
            0)
      << resized.err();
  ASSERT_EQ(fresh.play("wait 1100\nscreenshot " + fresh.dir().string() + "/tall.png\n", "800x1200"), 0) << fresh.err();

  Shot small(resized.file("small.png")), tall(resized.file("tall.png")), wide(resized.file("wide.png"));
  Shot tallFresh(fresh.file("tall.png"));
  ASSERT_TRUE(small.ok() && tall.ok() && wide.ok() && tallFresh.ok());
  ASSERT_EQ(tall.w(), 800);
  ASSERT_EQ(tall.h(), 1200);
  ASSERT_EQ(wide.w(), 900);
  ASSERT_EQ(wide.h(), 480);

  // Grown 2.5 times: the same picture as a window opened at that size, edges as sharp (a stretched
  // copy of the small drawing would differ along every edge).
  EXPECT_LT(tall.meanDistance(tallFresh, 0, 0, 320, 480), 1.0);
  EXPECT_GT(tall.meanDistance(small, 0, 0, 320, 480), tall.meanDistance(tallFresh, 0, 0, 320, 480));

  // Landscape: the design at 1x in the middle, calm bars on both sides.
  EXPECT_EQ(wide.offsetX(), 290);
  for (int x : {2, 280, 620, 897}) EXPECT_TRUE(near(wide.pixel(x, 240), layoutBackground(), 2)) << x;
  EXPECT_LT(wide.meanDistance(small, 0, 0, 320, 480), 1.0);
}

}  // namespace
}  // namespace pq::test
#endif
