// Where a screen's bands land in windows of every shape: the design's own place near its shape,
// thumb bands at the bottom of a tall window, two columns on a wide one; a window pixel maps back
// to the design point drawn there and a gap to none; overlays fit by their board.
#include "engine/Arrangement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pq {
namespace {

// A game-like screen: a picture band with one small control, a thumb band of answers below it.
Layout twoBands() {
  std::string error;
  auto l = Layout::parse(R"({"screens":["s","plain"],
    "arrangement":{"s":[{"name":"picture","y":0,"h":266,"tall":"top","wide":"left"},
                        {"name":"answers","y":266,"h":214,"tall":"bottom","wide":"right"}]},
    "elements":[
      {"name":"menu_btn","kind":"button","x":276,"y":0,"w":44,"h":44,"screens":["s","plain"]},
      {"name":"ans_btn","kind":"button","x":8,"y":270,"w":304,"h":48,"screens":["s","plain"]},
      {"name":"letter_btn2","kind":"button","x":10,"y":271,"w":20,"h":20,"solid":false,"screens":["s"]},
      {"name":"dialog","kind":"figure","x":0,"y":0,"w":320,"h":480,"screens":["s"],
       "overlay":{"x":40,"y":96,"w":240,"h":166},
       "children":[{"name":"yes_btn","kind":"button","x":58,"y":208,"w":96,"h":44}]}]})",
                         &error);
  EXPECT_TRUE(l) << error;
  return l ? *l : Layout{};
}

// A result-like screen: a card on top, buttons under it (thumb), the friend below on the left.
Layout threeBands() {
  std::string error;
  auto l = Layout::parse(R"({"screens":["r"],
    "arrangement":{"r":[{"name":"card","y":0,"h":156,"tall":"top","wide":"right"},
                        {"name":"buttons","y":156,"h":58,"tall":"bottom","wide":"right"},
                        {"name":"friend","y":214,"h":266,"tall":"top","wide":"left"}]},
    "elements":[{"name":"next_btn","kind":"button","x":170,"y":156,"w":130,"h":52,"screens":["r"]}]})",
                         &error);
  EXPECT_TRUE(l) << error;
  return l ? *l : Layout{};
}

bool sameTransform(const ViewTransform& a, const ViewTransform& b) {
  return a.scale == b.scale && a.offsetX == b.offsetX && a.offsetY == b.offsetY;
}

const PlacedBand& named(const Arrangement& a, const std::string& name) {
  for (const auto& b : a.bands())
    if (b.band.name == name) return b;
  ADD_FAILURE() << "no band " << name;
  return a.bands().front();
}

TEST(Arrangement, KeepsTheDesignsOwnPlaceInAWindowOfItsShapeOrWider) {
  Layout l = twoBands();
  struct Case {
    int w, h;
    double scale, offsetX;
  } cases[] = {
      {640, 960, 2, 0},   // the design's shape
      {800, 960, 2, 80},  // a little wider: bars left and right, as ever
  };
  for (const auto& c : cases) {
    Arrangement a = Arrangement::arrange(l, "s", c.w, c.h);
    EXPECT_EQ(a.kind(), Arrangement::Kind::ShowAll) << c.w << "x" << c.h;
    for (const auto& b : a.bands()) {
      EXPECT_DOUBLE_EQ(b.transform.scale, c.scale) << b.band.name;
      EXPECT_DOUBLE_EQ(b.transform.offsetX, c.offsetX) << b.band.name;
      EXPECT_DOUBLE_EQ(b.transform.offsetY, 0) << b.band.name;
    }
  }
}

TEST(Arrangement, ATallWindowPutsTheThumbBandsAtTheBottom) {
  Layout l = twoBands();
  Arrangement a = Arrangement::arrange(l, "s", 412, 915);
  EXPECT_EQ(a.kind(), Arrangement::Kind::Tall);
  const PlacedBand& picture = named(a, "picture");
  const PlacedBand& answers = named(a, "answers");
  double s = 412.0 / 320;
  EXPECT_DOUBLE_EQ(picture.transform.scale, s);
  EXPECT_DOUBLE_EQ(picture.drawn.y, 0);
  EXPECT_NEAR(answers.drawn.y + answers.drawn.h, 915, 0.5);  // down to the bottom edge
  // The picture's scenery fills the gap down to the answers; the answers' runs to the bottom.
  EXPECT_DOUBLE_EQ(picture.slot.y, 0);
  EXPECT_DOUBLE_EQ(picture.slot.y + picture.slot.h, answers.drawn.y);
  EXPECT_DOUBLE_EQ(answers.slot.y + answers.slot.h, 915);
  // A design point of each band maps to the pixel drawn there and back.
  for (double y : {10.0, 265.0, 270.0, 479.0}) {
    const PlacedBand& b = a.bandAt(y);
    double py = b.transform.toScreenY(y);
    const PlacedBand* under = a.bandUnder(b.transform.toScreenX(160), py);
    ASSERT_NE(under, nullptr) << y;
    EXPECT_NEAR(under->transform.toDesignY(py), y, 1e-9) << y;
  }
  // The gap between them draws no band: a press there reaches nothing.
  EXPECT_EQ(a.bandUnder(200, picture.drawn.h + 10), nullptr);
}

TEST(Arrangement, AWideWindowMakesTwoColumnsWithFingerSizedControls) {
  Layout l = twoBands();
  struct Case {
    int w, h;
    double cover;
  } cases[] = {
      {915, 412, Arrangement::kCoverAim},
      {1280, 720, Arrangement::kCoverAim},
      {1024, 600, 0.39 * 1.5},  // the aim is out of reach at 1.7 : 1; still far above show-all's 39 %
  };
  for (auto [w, h, cover] : cases) {
    Arrangement a = Arrangement::arrange(l, "s", w, h);
    ASSERT_EQ(a.kind(), Arrangement::Kind::Columns) << w << "x" << h;
    const PlacedBand& picture = named(a, "picture");
    const PlacedBand& answers = named(a, "answers");
    EXPECT_LE(picture.drawn.x + picture.drawn.w, answers.drawn.x + 0.5) << "the picture is on the left";
    EXPECT_GE(picture.transform.scale * 44, Arrangement::kFingerPoints) << w << "x" << h;
    EXPECT_GE(answers.transform.scale * 48, Arrangement::kFingerPoints) << w << "x" << h;
    for (const auto& b : a.bands()) {
      EXPECT_GE(b.drawn.x, -0.5);
      EXPECT_LE(b.drawn.x + b.drawn.w, w + 0.5) << b.band.name;
      EXPECT_LE(b.drawn.y + b.drawn.h, h + 0.5) << b.band.name;
    }
    EXPECT_GE(a.coverage(), cover) << w << "x" << h;
    // The slots tile the window: every pixel is some band's scenery.
    double area = 0;
    for (const auto& b : a.bands()) area += b.slot.w * b.slot.h;
    EXPECT_NEAR(area, double(w) * h, 1) << w << "x" << h;
  }
}

TEST(Arrangement, PixelsPerPointScaleEverythingAlike) {
  Layout l = twoBands();
  Arrangement points = Arrangement::arrange(l, "s", 915, 412, 1);
  Arrangement pixels = Arrangement::arrange(l, "s", 915, 412, 2);
  ASSERT_EQ(points.kind(), pixels.kind());
  for (std::size_t i = 0; i < points.bands().size(); ++i) {
    EXPECT_DOUBLE_EQ(pixels.bands()[i].transform.scale, 2 * points.bands()[i].transform.scale);
    EXPECT_NEAR(pixels.bands()[i].drawn.x, 2 * points.bands()[i].drawn.x, 1);
  }
  EXPECT_NEAR(pixels.coverage(), points.coverage(), 0.01);
}

TEST(Arrangement, AScreenWithoutBandsIsTheWholeDesign) {
  Layout l = twoBands();
  Arrangement a = Arrangement::arrange(l, "plain", 915, 412);
  ASSERT_EQ(a.bands().size(), 1u);
  EXPECT_EQ(a.kind(), Arrangement::Kind::ShowAll);
  EXPECT_DOUBLE_EQ(a.bands()[0].transform.scale, 412.0 / 480);
}

TEST(Arrangement, APartGoesToTheBandThatHoldsItAllElseStaysWithItsParent) {
  Layout l = twoBands();
  Arrangement a = Arrangement::arrange(l, "s", 915, 412);
  struct Case {
    const char* what;
    double y, h;
    std::optional<std::size_t> parent;
    std::size_t band;
  } cases[] = {
      {"a button over the picture, of a panel on the answers", 194, 60, 1, 0},
      {"a list row reaching out of its list", 240, 60, 0, 0},
      {"the same row of a list in the answers", 240, 60, 1, 1},
      {"a top-level element across both: its centre's", 230, 100, std::nullopt, 1},
      {"one past the design's bottom: the nearest", 470, 40, std::nullopt, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(a.bandFor(c.y, c.h, c.parent), c.band) << c.what;
}

TEST(Arrangement, SmallestControlsCountOnlyButtonsThatTakePresses) {
  Layout l = twoBands();
  Arrangement a = Arrangement::arrange(l, "s", 320, 480);
  EXPECT_DOUBLE_EQ(named(a, "picture").smallestControl, 44);
  EXPECT_DOUBLE_EQ(named(a, "answers").smallestControl, 48);  // the see-through letter is not one
}

TEST(Arrangement, AnOverlayFitsItsBoardAndKeepsItsControlsFingerSized) {
  Layout l = twoBands();
  const ElementSpec& dialog = *l.find("dialog");
  // 300x450: a window smaller than the design, whose bands draw every control below a finger.
  for (auto [w, h] : {std::pair{915, 412}, std::pair{412, 915}, std::pair{360, 800}, std::pair{300, 450}}) {
    Arrangement a = Arrangement::arrange(l, "s", w, h);
    ViewTransform t = a.overlay(dialog);
    ScreenRect board = t.map(*dialog.overlay);
    EXPECT_GE(board.x, 0) << w << "x" << h;
    EXPECT_GE(board.y, 0) << w << "x" << h;
    EXPECT_LE(board.x + board.w, w) << w << "x" << h;
    EXPECT_LE(board.y + board.h, h) << w << "x" << h;
    EXPECT_NEAR(board.x + board.w / 2, w / 2.0, 1) << "centred across";
    EXPECT_NEAR(board.y + board.h / 2, h / 2.0, 1) << "centred down";
    EXPECT_GE(t.scale * 44, Arrangement::kFingerPoints) << w << "x" << h;
  }
  // At the design's own shape, where the design put it.
  ViewTransform own = Arrangement::arrange(l, "s", 640, 960).overlay(dialog);
  EXPECT_DOUBLE_EQ(own.scale, 2);
  EXPECT_DOUBLE_EQ(own.offsetY, 0);
}

TEST(Arrangement, AnOverlayAsLargeAsTheWindowLeavesSomeOfTheScreenInView) {
  // A board of the design's whole size, in windows of the design's shape: it is drawn a little
  // smaller than the window, centred, so that it reads as over the screen.
  Layout l = twoBands();
  ElementSpec sheet;
  sheet.overlay = DesignBox{0, 0, 320, 480};
  for (auto [w, h] : {std::pair{320, 480}, std::pair{640, 960}}) {
    ScreenRect board = Arrangement::arrange(l, "s", w, h).overlay(sheet).map(*sheet.overlay);
    EXPECT_GT(board.x, 0) << w << "x" << h;
    EXPECT_GT(board.y, 0) << w << "x" << h;
    EXPECT_LT(board.x + board.w, w) << w << "x" << h;
    EXPECT_LT(board.y + board.h, h) << w << "x" << h;
  }
}

TEST(Arrangement, TheSlotsTileEveryWindowFromItsTopEdge) {
  // However a window places the bands, their scenery covers it: each column's first band from
  // the window's top edge (also when the layout's first band begins below the design's top),
  // each later one from its own top down to the next.
  std::string error;
  auto below = Layout::parse(R"({"screens":["s"],
    "arrangement":{"s":[{"name":"title","y":40,"h":200,"tall":"top","wide":"left"},
                        {"name":"answers","y":240,"h":240,"tall":"bottom","wide":"right"}]},
    "elements":[{"name":"ans_btn","kind":"button","x":8,"y":250,"w":304,"h":48,"screens":["s"]}]})",
                             &error);
  ASSERT_TRUE(below) << error;
  for (const Layout& l : {twoBands(), *below}) {
    for (auto [w, h] : {std::pair{320, 480}, std::pair{412, 915}, std::pair{915, 412}, std::pair{1024, 600},
                        std::pair{1280, 720}, std::pair{800, 600}, std::pair{600, 800}, std::pair{2000, 500},
                        std::pair{500, 2000}, std::pair{1000, 1000}}) {
      Arrangement a = Arrangement::arrange(l, "s", w, h);
      double area = 0;
      for (const auto& b : a.bands()) area += b.slot.w * b.slot.h;
      EXPECT_NEAR(area, double(w) * h, 1) << w << "x" << h;
      for (const auto& b : a.bands()) {
        bool first = true;
        for (const auto& o : a.bands())
          if (&o != &b && o.slot.x == b.slot.x && o.drawn.y < b.drawn.y) first = false;
        if (first) {
          EXPECT_EQ(b.slot.y, 0) << b.band.name << " in " << w << "x" << h;
        }
      }
    }
  }
}

TEST(Arrangement, AnEmptyWindowGivesNoDivisionByZero) {
  Layout l = twoBands();
  for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 400}, std::pair{-5, 300}}) {
    Arrangement a = Arrangement::arrange(l, "s", w, h);
    EXPECT_EQ(a.coverage(), 0);
    EXPECT_EQ(a.bandUnder(1, 1), nullptr);
    ViewTransform t = a.overlay(*l.find("dialog"));
    EXPECT_TRUE(std::isfinite(t.scale) && t.scale > 0);
  }
}

TEST(Arrangement, ATallWindowKeepsTheTopBandsOnTheDesignsRowsAndTheSceneryWithThem) {
  Layout l = threeBands();
  struct Case {
    int w, h;
    double friendRow;  // the design row drawn at the friend band's top, on the card's transform
  } cases[] = {
      {360, 800, 214},  // room for all: the friend where the design has it, the buttons below
      {320, 520, 196},  // 18 rows short: the buttons' rows between card and friend close that much
      {320, 482, 158},  // no room at all: the friend right under the card
  };
  for (auto [w, h, friendRow] : cases) {
    Arrangement a = Arrangement::arrange(l, "r", w, h);
    ASSERT_EQ(a.kind(), Arrangement::Kind::Tall) << w << "x" << h;
    const PlacedBand& card = named(a, "card");
    const PlacedBand& buttons = named(a, "buttons");
    const PlacedBand& friendBand = named(a, "friend");
    EXPECT_TRUE(sameTransform(a.scenery().front().transform, card.transform)) << w << "x" << h;
    // Bands begin on whole pixels: within half a pixel.
    EXPECT_NEAR(card.transform.toDesignY(friendBand.drawn.y), friendRow, 0.5 / card.transform.scale) << w << "x" << h;
    EXPECT_NEAR(buttons.drawn.y + buttons.drawn.h, h, 0.5) << "the buttons at the bottom edge";
    EXPECT_GE(buttons.drawn.y, friendBand.drawn.y + friendBand.drawn.h - 0.5) << "under the friend, never over it";
  }
}

TEST(Arrangement, AWideWindowPutsThumbBandsAtTheirColumnsBottomAndTheSceneryWithTheLeftColumn) {
  for (const char* screen : {"s", "r"}) {
    Layout l = std::string(screen) == "s" ? twoBands() : threeBands();
    for (auto [w, h] : {std::pair{915, 412}, std::pair{1280, 720}}) {
      Arrangement a = Arrangement::arrange(l, screen, w, h);
      ASSERT_EQ(a.kind(), Arrangement::Kind::Columns) << screen << " " << w << "x" << h;
      for (const auto& b : a.bands()) {
        std::string where = std::string(screen) + " " + std::to_string(w) + "x" + std::to_string(h) + " " + b.band.name;
        if (!b.band.right) {
          EXPECT_TRUE(sameTransform(a.scenery().front().transform, b.transform)) << where;
        }
        if (b.band.thumb) {
          EXPECT_NEAR(b.drawn.y + b.drawn.h, h, 0.5) << where << ": down to the bottom edge";
        } else if (b.band.y == 0) {
          EXPECT_NEAR(b.drawn.y, 0, 0.5) << where << ": the design's top stays at the top edge";
        } else {
          // The friend, short of the window's height, stands in the middle of it.
          EXPECT_NEAR(b.drawn.y, h - (b.drawn.y + b.drawn.h), 2) << where;
        }
      }
    }
  }
}

TEST(Arrangement, AThumbBandWithASceneryOfItsOwnLiesOnItsOwnRowsOnATallWindow) {
  std::string error;
  auto parsed = Layout::parse(R"({"screens":["s"],
    "arrangement":{"s":[{"name":"picture","y":0,"h":266},
                        {"name":"answers","y":266,"h":214,"tall":"bottom","wide":"right","scenery":"own"}]},
    "elements":[]})",
                              &error);
  ASSERT_TRUE(parsed) << error;
  const Layout& l = *parsed;
  Arrangement tall = Arrangement::arrange(l, "s", 412, 915);
  const PlacedBand& picture = named(tall, "picture");
  const PlacedBand& answers = named(tall, "answers");
  const auto& pieces = tall.scenery();
  ASSERT_EQ(pieces.size(), 3u);
  // The picture's rows, then the gap on the rows below the design, then the answers' own rows.
  EXPECT_TRUE(sameTransform(pieces[0].transform, picture.transform));
  EXPECT_NEAR(pieces[0].within.y + pieces[0].within.h, picture.drawn.y + picture.drawn.h, 0.5);
  EXPECT_DOUBLE_EQ(pieces[1].within.y, pieces[0].within.y + pieces[0].within.h);
  EXPECT_DOUBLE_EQ(pieces[1].transform.toDesignY(pieces[1].within.y), 480) << "the gap begins below the design";
  EXPECT_DOUBLE_EQ(pieces[1].within.y + pieces[1].within.h, answers.drawn.y);
  EXPECT_TRUE(sameTransform(pieces[2].transform, answers.transform));
  EXPECT_DOUBLE_EQ(pieces[2].within.y + pieces[2].within.h, 915);
  for (const auto& p : pieces) EXPECT_DOUBLE_EQ(p.within.w, 412);
  // Elsewhere the scenery is the one picture, whole.
  for (auto [w, h] : {std::pair{320, 480}, std::pair{915, 412}}) {
    const Arrangement a = Arrangement::arrange(l, "s", w, h);
    const auto& one = a.scenery();
    ASSERT_EQ(one.size(), 1u) << w << "x" << h;
    EXPECT_DOUBLE_EQ(one[0].within.w * one[0].within.h, double(w) * h) << w << "x" << h;
  }
  EXPECT_TRUE(Arrangement::arrange(l, "s", 0, 0).scenery().empty());
  EXPECT_EQ(Arrangement::arrange(twoBands(), "s", 412, 915).scenery().size(), 1u) << "shared unless it says so";
}

}  // namespace
}  // namespace pq
