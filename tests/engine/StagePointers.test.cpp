// A pointer (a tutorial's arrow) on a stage arranged for windows of every shape: drawn as the
// design has it where what it points at is drawn above it; turned toward it from beside its holder
// or its target where the window puts the two side by side.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Clock.h"
#include "engine/Stage.h"
#include "engine/StageView.h"

namespace pq {
namespace {

// The game's first question in brief: a picture band with an OK in its lower left corner, a board
// in the answers' band with an arrow up to the picture and one up to the OK.
constexpr const char* kLayout = R"({"screens":["s"],
  "arrangement":{"s":[{"name":"picture","y":0,"h":266,"tall":"top","wide":"left"},
                      {"name":"answers","y":266,"h":214,"tall":"bottom","wide":"right"}]},
  "elements":[{"name":"board","kind":"figure","x":8,"y":270,"w":304,"h":204,"screens":["s"],"children":[
    {"name":"ok_btn","kind":"button","x":-4,"y":-76,"w":46,"h":60},
    {"name":"look","x":143,"y":3,"w":18,"h":21,"pointsAt":{"x":0,"y":32,"w":320,"h":232},"aside":{"x":22,"y":40}},
    {"name":"ok","x":13,"y":6,"w":18,"h":30,"pointsAt":{"x":4,"y":194,"w":46,"h":60},
     "aside":{"x":74,"y":30,"from":"target"}}]}]})";

struct Arranged {
  Clock clock{30};
  Stage stage;
  StageView view;
  explicit Arranged(const char* text) : stage(parse(text), clock), view(stage) { stage.enterScreen("s"); }
  static Layout parse(const char* text) {
    std::string error;
    auto l = Layout::parse(text, &error);
    EXPECT_TRUE(l) << error;
    return l ? std::move(*l) : Layout{};
  }
  const Element& at(const char* path) { return *stage.find(path); }
};

/// Window pixel of a stage point drawn through band.
ViewPoint onScreen(const Arrangement& a, std::size_t band, double x, double y) {
  const ViewTransform& t = a.bands()[band].transform;
  return {t.toScreenX(x), t.toScreenY(y)};
}

TEST(StagePointers, AsTheDesignHasThemWhereWhatTheyPointAtIsAbove) {
  Arranged s(kLayout);
  for (auto [w, h] : {std::pair{320, 480}, std::pair{360, 800}, std::pair{412, 915}}) {
    s.view.update(w, h);
    EXPECT_FALSE(s.view.pointerTurn(s.at("board.look"))) << w << "x" << h;
    EXPECT_FALSE(s.view.pointerTurn(s.at("board.ok"))) << w << "x" << h;
  }
  EXPECT_FALSE(s.view.pointerTurn(s.at("board"))) << "not a pointer";
}

TEST(StagePointers, BesideTheirMarkTheyTurnTowardItFromTheirAsidePoint) {
  Arranged s(kLayout);
  for (auto [w, h] : {std::pair{915, 412}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    s.view.update(w, h);
    const Arrangement& a = s.view.arrangement();
    ASSERT_EQ(a.kind(), Arrangement::Kind::Columns);
    const std::size_t picture = a.bandIndexAt(100), answers = a.bandIndexAt(300);

    // The picture's: from the board's left margin, in the board's band, toward the picture's
    // middle, which is to its left.
    auto look = s.view.pointerTurn(s.at("board.look"));
    ASSERT_TRUE(look);
    EXPECT_DOUBLE_EQ(look->tailX, 8 + 22);
    EXPECT_DOUBLE_EQ(look->tailY, 270 + 40);
    EXPECT_EQ(look->band, answers);
    ViewPoint tail = onScreen(a, answers, look->tailX, look->tailY), mark = onScreen(a, picture, 160, 148);
    double toMark = std::atan2(mark.x - tail.x, -(mark.y - tail.y)) * 180 / std::acos(-1.0);
    EXPECT_NEAR(look->degrees, toMark, 1e-9);
    EXPECT_LT(look->degrees, -45) << "it points left";
    EXPECT_GT(look->degrees, -135);

    // The OK's: from right beside the OK, drawn with the OK in the picture's band, straight at it.
    auto ok = s.view.pointerTurn(s.at("board.ok"));
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(ok->tailX, 4 + 74);
    EXPECT_DOUBLE_EQ(ok->tailY, 194 + 30);
    EXPECT_EQ(ok->band, picture);
    EXPECT_NEAR(ok->degrees, -90, 1e-9);
  }
}

TEST(StagePointers, ATargetOnTheRightMirrorsTheAsidePoint) {
  // The same board in the left column, pointing at a box drawn in the right one.
  Arranged s(R"({"screens":["s"],
    "arrangement":{"s":[{"name":"board","y":0,"h":240,"tall":"top","wide":"left"},
                        {"name":"mark","y":240,"h":240,"tall":"bottom","wide":"right"}]},
    "elements":[{"name":"board","kind":"figure","x":8,"y":20,"w":304,"h":204,"screens":["s"],"children":[
      {"name":"look","x":143,"y":3,"w":18,"h":21,"pointsAt":{"x":0,"y":300,"w":320,"h":100},"aside":{"x":22,"y":40}},
      {"name":"near","x":13,"y":6,"w":18,"h":30,"pointsAt":{"x":4,"y":300,"w":46,"h":60},
       "aside":{"x":74,"y":30,"from":"target"}}]}]})");
  s.view.update(915, 412);
  ASSERT_EQ(s.view.arrangement().kind(), Arrangement::Kind::Columns);
  auto look = s.view.pointerTurn(s.at("board.look"));
  ASSERT_TRUE(look);
  EXPECT_DOUBLE_EQ(look->tailX, 8 + 304 - 22) << "the board's right margin";
  EXPECT_GT(look->degrees, 45) << "it points right";
  EXPECT_LT(look->degrees, 135);
  auto nearIt = s.view.pointerTurn(s.at("board.near"));
  ASSERT_TRUE(nearIt);
  EXPECT_DOUBLE_EQ(nearIt->tailX, 4 + 46 - 74) << "left of the mark, facing the board";
  EXPECT_NEAR(nearIt->degrees, 90, 1e-9);
}

}  // namespace
}  // namespace pq
