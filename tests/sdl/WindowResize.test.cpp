// Resizing the real window: the design is arranged again for the new size and the art is drawn
// afresh at the new scale, so a resized window looks the same as one opened at that size; the
// scenery fills what the bands leave of the window.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include "support/WindowRun.h"

namespace pq::test {
namespace {

/// Mean of the largest channel difference between a's pixels in a rectangle and b's the same
/// size, moved down by dy.
double meanDistance(const Image& a, const Image& b, int x, int y, int w, int h, int dy = 0) {
  double sum = 0;
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px) sum += distance(a.pixel(px, py), b.pixel(px, py + dy));
  return sum / (double(w) * h);
}

TEST(WindowResize, RelaysTheArrangementAndRasterisesTheArtAgain) {
  if (!WindowRun::available()) GTEST_SKIP() << "Xvfb is not installed";
  WindowRun resized;
  // Still friends: the runs take their pictures at different moments.
  resized.initialStore = {{"reducedMotion", 1}};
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
  Shot small(resized.file("small.png")), tall(resized.file("tall.png"));
  ASSERT_TRUE(small.ok() && tall.ok());
  ASSERT_EQ(tall.w(), 800);
  ASSERT_EQ(tall.h(), 1200);

  // Each size looks as a window opened at that size: edges as sharp (a stretched copy of the
  // small drawing would differ along every edge), the bands where that size puts them.
  for (const char* size : {"800x1200", "900x480", "320x800"}) {
    SCOPED_TRACE(size);
    WindowRun fresh;
    fresh.initialStore = resized.initialStore;
    ASSERT_EQ(fresh.play("wait 1100\nscreenshot " + fresh.dir().string() + "/shot.png\n", size), 0) << fresh.err();
    Image now(fresh.file("shot.png"));
    const std::string name = std::string(size) == "800x1200" ? "tall" : std::string(size) == "900x480" ? "wide" : "phone";
    Image then(resized.file(name + ".png"));
    ASSERT_TRUE(now.ok() && then.ok());
    ASSERT_EQ(then.w(), now.w());
    ASSERT_EQ(then.h(), now.h());
    EXPECT_LT(meanDistance(then, now, 0, 0, now.w(), now.h()), 1.0);
    // No bars: the scenery fills every part of the window that the bands leave.
    for (int x = 2; x < now.w(); x += 37)
      for (int y = 2; y < now.h(); y += 41) EXPECT_FALSE(near(then.pixel(x, y), layoutBackground(), 8)) << x << "," << y;
  }
  EXPECT_GT(tall.meanDistance(small, 0, 0, 320, 480), 1.0) << "drawn afresh at 2.5x, not stretched";

  // Upright and taller than the design: the friends' band at the top, as in the design's own
  // window; the buttons' band at the bottom, where the scenery under them is the meadow that goes
  // on below the design (one picture behind the window), so only the buttons look the same.
  Image phone(resized.file("phone.png"));
  ASSERT_EQ(phone.h(), 800);
  EXPECT_LT(meanDistance(small, phone, 0, 0, 320, 240), 1.5) << "the friends at the top";
  EXPECT_LT(meanDistance(small, phone, 70, 262, 180, 52, 320), 1.5) << "Play at the bottom";
  EXPECT_LT(meanDistance(small, phone, 80, 346, 160, 40, 320), 1.5) << "My hats at the bottom";
}

}  // namespace
}  // namespace pq::test
#endif
