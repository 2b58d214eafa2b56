// LtouchScroll on a small layout with exact geometry: a 280-high window at stage y 120 and a
// content 470 high (so LimitLeft 10, LimitRight -180), one button on each side.
#include "progress/LtouchScroll.h"

#include <gtest/gtest.h>

#include "engine/Stage.h"

namespace pq {
namespace {

constexpr const char* kLayout = R"({
  "design": {"width": 320, "height": 480}, "frameRate": 30, "screens": ["list", "other"],
  "elements": [
    {"name": "list", "kind": "container", "x": 20, "y": 110, "w": 300, "h": 300, "screens": ["list"], "children": [
      {"name": "Mask", "kind": "shape", "x": 5, "y": 0, "w": 260, "h": 280},
      {"name": "Masked", "kind": "container", "x": 0, "y": 10, "w": 260, "h": 470, "solid": true},
      {"name": "up_btn", "kind": "button", "x": 262, "y": 0, "w": 30, "h": 30,
       "children": [{"name": "face", "kind": "shape", "x": 0, "y": 0, "w": 30, "h": 30, "solid": true}]},
      {"name": "down_btn", "kind": "button", "x": 262, "y": 240, "w": 30, "h": 30}
    ]}
  ]
})";

Layout smallLayout() {
  std::string error;
  auto l = Layout::parse(kLayout, &error);
  EXPECT_TRUE(l) << error;
  return l ? *l : Layout{};
}

class Scroller : public ::testing::Test {
 protected:
  Clock clock{30};
  Stage stage{smallLayout(), clock};
  ElementPtr content, mask, up, down;
  std::unique_ptr<LtouchScroll> scroll;

  void SetUp() override {
    stage.enterScreen("list");
    content = stage.find("list.Masked");
    mask = stage.find("list.Mask");
    up = stage.find("list.up_btn");
    down = stage.find("list.down_btn");
    ASSERT_TRUE(content && mask && up && down);
  }
  /// Builds the scroller the way the award list does, on content of the given height.
  void build(double contentHeight = 470) {
    content->height = contentHeight;
    scroll = std::make_unique<LtouchScroll>(stage, clock, content, mask);
    scroll->LEFT(up);
    scroll->RIGHT(down);
    scroll->moveSetp = 100;
    scroll->autoMask(true);
  }
  /// Exactly one display refresh.
  void frame() {
    auto n = clock.framesRun();
    clock.advanceTo(clock.nextDue());
    ASSERT_EQ(clock.framesRun(), n + 1);
  }
  void press(const ElementPtr& b) { stage.tap(b->stageX() + 5, b->stageY() + 5); }
  static bool hidden(const ElementPtr& b) {
    return b->alpha == 0 && !b->enabled && !static_cast<Container&>(*b).mouseChildren;
  }
  static bool showing(const ElementPtr& b) {
    return b->alpha == 1 && b->enabled && static_cast<Container&>(*b).mouseChildren;
  }
  /// Stage y of a point on the content, inside the window.
  double onContent(double dy) { return content->stageY() + dy; }
};

TEST_F(Scroller, ConstructionPutsTheMaskOnTheContentAndSetsTheLimits) {
  content->height = 470;
  LtouchScroll s(stage, clock, content, mask);
  EXPECT_EQ(s.tween, 0.3);
  EXPECT_EQ(s.moveSetp, 300);
  EXPECT_FALSE(s.automask);
  EXPECT_FALSE(s.v_Lbnt.lock());
  EXPECT_FALSE(s.toPositionX);
  EXPECT_FALSE(s.StartPositionX);
  EXPECT_EQ(mask->x, 0);
  EXPECT_EQ(mask->y, 10);
  EXPECT_EQ(s.StopPos, 10);
  EXPECT_EQ(s.distance, 10);
  EXPECT_EQ(s.LimitLeft, 10);
  EXPECT_EQ(s.LimitRight, -180);
  EXPECT_TRUE(s.live());
  EXPECT_FALSE(content->mask.lock());  // only autoMask(true) masks
  s.autoMask(true);
  EXPECT_EQ(content->mask.lock(), mask);
  s.autoMask(false);  // removes nothing
  EXPECT_EQ(content->mask.lock(), mask);
  EXPECT_FALSE(s.automask);
}

TEST_F(Scroller, TheFirstRefreshAtTheStartLimitHidesOnlyTheLeftButton) {
  build();
  frame();
  EXPECT_TRUE(hidden(up));
  EXPECT_TRUE(showing(down));
  EXPECT_EQ(content->y, 10);
  press(up);  // hidden and disabled: the press reaches nothing
  EXPECT_EQ(scroll->distance, 10);
}

TEST_F(Scroller, EachRefreshClosesThirtyPercentOfTheGap) {
  build();
  press(down);  // before the first refresh: target 10 - 100
  const double expected[] = {70, 49, 34.3, 24.01};
  for (double gap : expected) {
    frame();
    EXPECT_NEAR(content->y - scroll->distance, gap, 1e-9);
  }
  EXPECT_TRUE(showing(up));
  EXPECT_TRUE(showing(down));
  scroll->tween = 0.5;  // the next update uses the new value
  frame();
  EXPECT_NEAR(content->y - scroll->distance, 24.01 * 0.5, 1e-9);
}

TEST_F(Scroller, RepeatedPressesNeverTakeTheContentPastTheEndLimit) {
  build();
  for (int i = 0; i < 12; ++i) {
    scroll->v_Rbnt.lock()->notify(PointerEvent{PointerKind::Click});  // a press whatever the button shows
    frame();
    EXPECT_GE(content->y, scroll->LimitRight) << i;
    EXPECT_LE(content->y, scroll->LimitLeft) << i;
  }
  EXPECT_EQ(scroll->distance, -180);
  EXPECT_TRUE(hidden(down));
  EXPECT_TRUE(showing(up));
  press(up);  // back between the limits: both shown again
  EXPECT_EQ(scroll->distance, -80);
  frame();
  EXPECT_TRUE(showing(up));
  EXPECT_TRUE(showing(down));
}

TEST_F(Scroller, APressAtItsOwnLimitIsClampedBackAtTheNextRefresh) {
  build();
  press(up);  // still shown before the first refresh
  EXPECT_EQ(scroll->distance, 110);
  frame();
  EXPECT_EQ(scroll->distance, 10);
  EXPECT_EQ(content->y, 10);
  EXPECT_TRUE(hidden(up));
}

TEST_F(Scroller, DraggingFollowsThePointerAndIsClampedBeforeEveryMove) {
  build();
  frame();
  stage.pointerDown(30, onContent(260));  // stage y 380
  EXPECT_EQ(*scroll->StartPositionX, 370);
  EXPECT_TRUE(scroll->dragging());
  stage.pointerMove(30, 300);
  frame();
  EXPECT_EQ(*scroll->toPositionX, 300);
  EXPECT_EQ(scroll->distance, -70);
  stage.pointerMove(30, 125);  // far past the end limit, still on the content
  for (int i = 0; i < 40; ++i) {
    frame();
    EXPECT_GE(content->y, -180) << i;
    EXPECT_LE(content->y, 10) << i;
  }
  EXPECT_NEAR(content->y, -180, 1e-3);
  // A press arriving during the drag (one finger cannot leave the content for the button without
  // a roll-out, so it comes straight to the button) is overridden by the next drag-following update.
  up->notify(PointerEvent{PointerKind::Click});
  EXPECT_EQ(scroll->distance, 125 - 370 + 100);
  frame();
  EXPECT_EQ(scroll->distance, 125 - 370);
  stage.pointerUp(30, 125);
  EXPECT_FALSE(scroll->dragging());
  frame();
  EXPECT_EQ(scroll->distance, -180);  // the last target, clamped, and the content eases on to it
}

class DragEnd : public Scroller, public ::testing::WithParamInterface<bool> {};

TEST_P(DragEnd, RollOutEndsADragExactlyAsPointerUpDoes) {
  const bool rollOut = GetParam();
  build();
  frame();
  stage.pointerDown(30, onContent(100));
  stage.pointerMove(30, onContent(60));
  frame();  // the update (target still 10), then the drag-following update
  EXPECT_EQ(scroll->distance, -30);
  if (rollOut)
    stage.pointerMove(310, 300);  // off the content, nothing under the pointer
  else
    stage.pointerUp(30, onContent(60));
  EXPECT_FALSE(scroll->dragging());
  frame();
  EXPECT_EQ(scroll->distance, -30);  // kept, and the content eases on to it
  EXPECT_NEAR(content->y, 10 - 40 * 0.3, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(, DragEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RollOut" : "PointerUp"; });

TEST_F(Scroller, ContentAsTallAsTheMaskStaysAndHidesTheRightButton) {
  build(280);
  EXPECT_EQ(scroll->LimitLeft, scroll->LimitRight);
  frame();
  EXPECT_TRUE(hidden(down));
  EXPECT_TRUE(showing(up));  // as drawn until it is pressed
  press(up);
  frame();
  EXPECT_EQ(scroll->distance, 10);
  EXPECT_TRUE(hidden(up));
  EXPECT_EQ(content->y, 10);
}

TEST_F(Scroller, ShorterContentEasesDownUntilItsBottomMeetsTheMaskBottom) {
  build(200);
  EXPECT_EQ(scroll->LimitRight, 90);
  frame();
  EXPECT_EQ(scroll->distance, 90);
  EXPECT_TRUE(hidden(down));
  EXPECT_NEAR(content->y, 34, 1e-9);
  press(up);  // above both limits: set to the start limit, then to the end limit again
  frame();
  EXPECT_EQ(scroll->distance, 10);
  EXPECT_TRUE(hidden(up));
  frame();
  EXPECT_EQ(scroll->distance, 90);
  for (int i = 0; i < 80; ++i) frame();
  EXPECT_NEAR(content->y + content->height, mask->y + mask->height, 1e-3);  // bottom meets the mask bottom
}

TEST_F(Scroller, ReFreshGoesBackToTheStartAndMeasuresTheEndLimitAgain) {
  build();
  press(down);
  frame();
  mask->height = 300;
  scroll->reFresh();
  EXPECT_EQ(scroll->distance, 10);
  EXPECT_EQ(scroll->LimitRight, 10 - 470 + 300);
  EXPECT_EQ(scroll->LimitLeft, 10);
}

TEST_F(Scroller, LeavingTheDisplayDetachesAndDestructionLetsGoOfEverything) {
  const std::size_t before = clock.refresh().size();
  build();
  stage.pointerDown(30, onContent(100));
  EXPECT_EQ(clock.refresh().size(), before + 2);
  stage.enterScreen("other");
  EXPECT_FALSE(scroll->live());
  EXPECT_FALSE(scroll->dragging());
  EXPECT_EQ(clock.refresh().size(), before);
  scroll.reset();
  EXPECT_EQ(content->listenerCount(PointerKind::Down), 0u);
  EXPECT_EQ(content->listenerCount(PointerKind::RollOut), 0u);
  EXPECT_EQ(up->listenerCount(PointerKind::Click), 0u);
  std::weak_ptr<Element> gone = content;
  content.reset();
  mask.reset();
  up.reset();
  down.reset();
  EXPECT_TRUE(gone.expired());  // the scroller kept nothing alive
}

TEST_F(Scroller, ContentFreedWhileTheScrollerLivesIsNeverTouched) {
  auto loose = std::make_shared<Container>();
  auto window = std::make_shared<Element>(ElementKind::Shape);
  loose->height = 400;
  window->height = 100;
  LtouchScroll s(stage, clock, loose, window);
  loose.reset();
  frame();  // the update finds the content gone and detaches itself
  EXPECT_FALSE(s.live());
}

}  // namespace
}  // namespace pq
