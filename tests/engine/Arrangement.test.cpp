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
  for (auto [w, h] : {std::pair{915, 412}, std::pair{412, 915}, std::pair{360, 800}}) {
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

}  // namespace
}  // namespace pq
