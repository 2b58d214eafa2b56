// Reading the size and the text labels of the game's SVG art, and drawing a part of it.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/SvgArt.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sdl/FontChain.h"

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

// The viewBox's numbers may stand apart by commas, and one that cannot be read leaves the width and
// height to give the size: the same rules as the start-up check's.
TEST(SvgArt, ReadsTheSizeByTheCheckRules) {
  SvgDrawing commas = readSvg(R"(<svg viewBox='2,4, 30 ,40' width="9" height="9"/>)");
  EXPECT_DOUBLE_EQ(commas.originX, 2);
  EXPECT_DOUBLE_EQ(commas.originY, 4);
  EXPECT_DOUBLE_EQ(commas.width, 30);
  EXPECT_DOUBLE_EQ(commas.height, 40);
  SvgDrawing unreadable = readSvg(R"(<svg viewBox="0 0 30" width="12px" height="8"/>)");
  EXPECT_DOUBLE_EQ(unreadable.width, 12);
  EXPECT_DOUBLE_EQ(unreadable.height, 8);
}

// A part of a drawing is the drawing's root shown through another viewBox: whatever way the root's
// size was written (quotes of either kind, a self-closing root), only the region is drawn.
TEST(SvgArt, DrawsOnlyTheRegionAskedFor) {
  ASSERT_EQ(TTF_Init(), 0);
  FontChain fonts;
  const std::string halves = R"(xmlns="http://www.w3.org/2000/svg"><rect x="0" y="0" width="10" height="10" fill="#ff0000"/>)"
                             R"(<rect x="10" y="0" width="10" height="10" fill="#0000ff"/></svg>)";
  for (const std::string& root : {std::string(R"(<svg width="20" height="10" viewBox="0 0 20 10" )"),
                                  std::string(R"(<svg viewBox='0,0,20,10' width='40' )")}) {
    SCOPED_TRACE(root);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> right(
        rasteriseSvgRegion(root + halves, SvgRegion{10, 0, 10, 10}, 10, 10, fonts), SDL_FreeSurface);
    ASSERT_TRUE(right);
    ASSERT_EQ(right->w, 10);
    for (int x : {0, 5, 9}) {
      const Uint32 p = static_cast<const Uint32*>(right->pixels)[5 * right->pitch / 4 + x];
      Uint8 r = 0, g = 0, b = 0, a = 0;
      SDL_GetRGBA(p, right->format, &r, &g, &b, &a);
      EXPECT_EQ(r, 0) << x;
      EXPECT_EQ(b, 255) << x;
      EXPECT_EQ(a, 255) << x;
    }
  }
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> empty(
      rasteriseSvgRegion(R"(<svg viewBox="0 0 20 10"/>)", SvgRegion{10, 0, 10, 10}, 10, 10, fonts), SDL_FreeSurface);
  EXPECT_TRUE(empty) << "a drawing of nothing draws nothing, and is still a drawing";
  EXPECT_FALSE(rasteriseSvgRegion("not a drawing", SvgRegion{0, 0, 1, 1}, 1, 1, fonts));
}

}  // namespace
}  // namespace pq
#endif
