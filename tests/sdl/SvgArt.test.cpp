// Reading the size and the text labels of the game's SVG art.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/SvgArt.h"

#include <gtest/gtest.h>

namespace pq {
namespace {

TEST(SvgArt, ReadsViewBoxAndLabels) {
  SvgDrawing d = readSvg(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="260" height="110" viewBox="0 0 130 55">)"
      R"(<rect x="1" y="1" width="128" height="53" fill="#fff"/>)"
      R"(<text x="65.0" y="35.7" font-family="Andika" font-size="22" font-weight="bold" text-anchor="middle" fill="#1f2a44">Tom &amp; Kiki</text>)"
      R"(<text x="4" y="50" font-size="10">plain</text></svg>)");
  // The root's width and height say 260x110 but its viewBox spans 130x55; the viewBox wins, the
  // units the labels' x and y are written in.
  EXPECT_DOUBLE_EQ(d.width, 130);
  EXPECT_DOUBLE_EQ(d.height, 55);
  // Fatal on a mismatch, since the lines below index both labels; the rect adds none.
  ASSERT_EQ(d.labels.size(), 2u);
  EXPECT_EQ(d.labels[0].text, "Tom & Kiki");
  EXPECT_DOUBLE_EQ(d.labels[0].x, 65);
  EXPECT_DOUBLE_EQ(d.labels[0].y, 35.7);
  EXPECT_DOUBLE_EQ(d.labels[0].size, 22);
  EXPECT_TRUE(d.labels[0].bold);
  EXPECT_EQ(d.labels[0].anchor, 0);
  EXPECT_EQ(d.labels[0].fill, "#1f2a44");
  // The second label names no weight, anchor or fill, so these are the defaults: -1 for the
  // anchor, where "middle" gave 0, and black.
  EXPECT_FALSE(d.labels[1].bold);
  EXPECT_EQ(d.labels[1].anchor, -1);
  EXPECT_EQ(d.labels[1].fill, "#000000");
}

TEST(SvgArt, UsesWidthAndHeightWithoutAViewBox) {
  SvgDrawing d = readSvg(R"(<svg width="44" height="40"><circle r="3"/></svg>)");
  EXPECT_DOUBLE_EQ(d.width, 44);
  EXPECT_DOUBLE_EQ(d.height, 40);
  // A circle is no text element, so it yields no label.
  EXPECT_TRUE(d.labels.empty());
}

}  // namespace
}  // namespace pq
#endif
