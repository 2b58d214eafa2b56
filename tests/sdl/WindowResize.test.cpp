// Resizing the real window: the design is laid again for the new size and the art is drawn afresh
// at the new scale, so a resized window looks the same as one opened at that size; the scenery
// fills what the design leaves of the window.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include "support/WindowRun.h"

namespace pq::test {
namespace {

TEST(WindowResize, RelaysTheLetterboxAndRasterisesTheArtAgain) {
  if (!WindowRun::available()) GTEST_SKIP() << "Xvfb is not installed";
  WindowRun resized, fresh;
  // Still friends: the two runs take their pictures at different moments.
  resized.initialStore = fresh.initialStore = {{"reducedMotion", 1}};
  std::string d = resized.dir().string();
  ASSERT_EQ(resized.play("wait 1100\n"
                         "screenshot " + d + "/small.png\n"
                         "resize 800 1200\n"
                         "wait 300\n"  // a few drawings are rasterised afresh each frame
                         "screenshot " + d + "/tall.png\n"
                         "resize 900 480\n"
                         "wait 300\n"
                         "screenshot " + d + "/wide.png\n"
                         "resize 320 800\n"
                         "wait 300\n"
                         "screenshot " + d + "/phone.png\n",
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

  // Landscape: the design at 1x in the middle; the scenery goes on at both sides, no bars: the
  // sky beside the design is the sky at its edge, and the hills go on below it.
  EXPECT_EQ(wide.offsetX(), 290);
  for (int x : {2, 280, 620, 897}) {
    SCOPED_TRACE("x " + std::to_string(x));
    for (int y : {12, 470}) EXPECT_FALSE(near(wide.pixel(x, y), layoutBackground(), 8)) << y << " " << str(wide.pixel(x, y));
    EXPECT_TRUE(near(wide.pixel(x, 12), wide.pixel(x < 450 ? 292 : 607, 12), 6)) << str(wide.pixel(x, 12));
  }
  EXPECT_LT(wide.meanDistance(small, 0, 0, 320, 480), 1.0);

  // Portrait taller than the design: the design at the top, the meadow below it, no dead band.
  Shot tallPhone(resized.file("phone.png"));
  ASSERT_TRUE(tallPhone.ok());
  ASSERT_EQ(tallPhone.h(), 800);
  EXPECT_LT(tallPhone.meanDistance(small, 0, 0, 320, 480), 1.0) << "the design itself does not move";
  Rgb ground = tallPhone.pixel(160, 476);
  for (int y : {500, 640, 797}) {
    SCOPED_TRACE("y " + std::to_string(y));
    EXPECT_FALSE(near(tallPhone.pixel(4, y), layoutBackground(), 8));
    EXPECT_LT(distance(tallPhone.around(60, y, 6), ground), 40) << str(tallPhone.around(60, y, 6)) << " ground " << str(ground);
  }
}

}  // namespace
}  // namespace pq::test
#endif
