#include <gtest/gtest.h>

#include "core/Clock.h"
#include "engine/Button.h"
#include "engine/Figure.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "support/Recorder.h"

namespace pq {
namespace {

ElementPtr box(const std::string& name) {
  auto e = std::make_shared<Element>(ElementKind::Shape);
  e->setName(name);
  return e;
}

TEST(Container, PositionsCountFromZeroAtTheBottom) {
  Container c;
  auto a = box("a"), b = box("b"), d = box("d");
  c.addChild(a);
  c.addChild(b);
  c.addChild(d);
  EXPECT_EQ(c.childIndex(*a), 0);
  EXPECT_EQ(c.childIndex(*d), 2);
  EXPECT_TRUE(c.setChildIndex(*d, 0));
  EXPECT_EQ(c.childIndex(*d), 0);
  EXPECT_EQ(c.childIndex(*a), 1);
  c.setChildIndex(*d, 99);  // clamped to the top
  EXPECT_EQ(c.childIndex(*d), 2);
  EXPECT_TRUE(c.removeChild(*b));
  EXPECT_EQ(c.childIndex(*b), -1);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_FALSE(c.removeChild(*b));
  c.addChildAt(b, 1);
  EXPECT_EQ(c.childIndex(*b), 1);
}

TEST(Listeners, SameIdentityAddsNothingAndOnePressRunsEachOnce) {
  Button b;
  int a = 0, other = 0;
  for (int i = 0; i < 5; ++i) b.addListener(PointerKind::Click, {&a, "playClick"}, [&](const PointerEvent&) { ++a; });
  b.addListener(PointerKind::Click, {&other, "playClick"}, [&](const PointerEvent&) { ++other; });
  EXPECT_EQ(b.listenerCount(PointerKind::Click), 2u);
  b.notify(PointerEvent{PointerKind::Click});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(other, 1);
}

// All of one owner's listeners leave an element at once, of every kind; another owner's stay.
TEST(Listeners, RemovingAnOwnersListenersTakesEveryKindAndLeavesOthers) {
  Button b;
  int mine = 0, other = 0, ran = 0;
  for (PointerKind k : {PointerKind::Click, PointerKind::Down, PointerKind::Up})
    b.addListener(k, {&mine, "op"}, [&](const PointerEvent&) { ++ran; });
  b.removedFromStage().add({&mine, "left"}, [&] { ++ran; });
  b.addListener(PointerKind::Click, {&other, "op"}, [&](const PointerEvent&) { ++other; });
  EXPECT_EQ(b.removeListenersOf(&mine), 4u);
  b.notify(PointerEvent{PointerKind::Click});
  b.notify(PointerEvent{PointerKind::Down});
  b.removedFromStage().dispatch();
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(b.removeListenersOf(&mine), 0u);
}

TEST(Figure, StepScriptsRunWhenReachedAndALoopGoesBack) {
  auto f = std::make_shared<Figure>();
  f->setStepCount(5);
  test::Recorder r;
  f->setScript(2, [&] { r("s2"); });
  f->setScript(5, [&] { r("s5"); f->gotoAndPlay(2); });
  f->gotoAndPlay(1);
  for (int i = 0; i < 8; ++i) f->advance();
  // 1 -> 2 3 4 5(->2) 3 4 5(->2) 3
  EXPECT_EQ(r.joined(), "s2 s5 s2 s5 s2");
  EXPECT_EQ(f->currentStep(), 3);
  // Without a script to send it back, a playing figure goes on from its last step to its first,
  // by either way of stepping.
  for (const bool scripted : {true, false}) {
    auto g = std::make_shared<Figure>();
    g->setStepCount(3);
    if (scripted) g->setScript(2, [] {});
    g->gotoAndPlay(1);
    std::string steps;
    for (int i = 0; i < 4; ++i) {
      scripted ? g->advance() : g->advanceUnscripted();
      steps += std::to_string(g->currentStep());
    }
    EXPECT_EQ(steps, "2312") << (scripted ? "advance" : "advanceUnscripted");
  }
}

TEST(Figure, LooksAreLabelsAndGotoAndStopStops) {
  Figure f;
  f.setStepCount(8);
  f.setLabel("chara01", 1);
  f.setLabel("chara01_xmas", 5);
  EXPECT_TRUE(f.gotoAndStop("chara01_xmas"));
  EXPECT_EQ(f.look(), "chara01_xmas");
  EXPECT_FALSE(f.playing());
  EXPECT_FALSE(f.gotoAndStop("nope"));
  EXPECT_EQ(f.currentStep(), 5);
}

constexpr const char* kLayout = R"({
  "screens": ["a", "b"],
  "elements": [
    {"name": "shared_btn", "kind": "button", "screens": ["a", "b"], "x": 0, "y": 0, "w": 50, "h": 50},
    {"name": "only_a", "kind": "figure", "screens": ["a"], "steps": 3},
    {"name": "only_b", "kind": "figure", "screens": ["b"], "steps": 3,
     "children": [{"name": "part_btn", "kind": "button", "x": 10, "y": 10, "w": 20, "h": 20}]},
    {"name": "cover_mc", "kind": "figure", "screens": ["a", "b"], "x": 0, "y": 0, "w": 50, "h": 50, "solid": true}
  ]
})";

Stage makeStage(Clock& clock) {
  std::string err;
  auto layout = Layout::parse(kLayout, &err);
  EXPECT_TRUE(layout) << err;
  return Stage(std::move(*layout), clock);
}

TEST(Screens, EnteringKeepsSharedCreatesNewAndDropsTheRest) {
  Clock clock;
  Stage stage = makeStage(clock);
  test::Recorder made;
  stage.onCreate = [&](Element& e) { made(e.name()); };
  stage.enterScreen("a");
  EXPECT_EQ(made.joined(), "shared_btn only_a cover_mc");
  auto shared = stage.find("shared_btn");
  auto onlyA = stage.find("only_a");
  int presses = 0;
  shared->addListener(PointerKind::Click, {&presses, "p"}, [&](const PointerEvent&) { ++presses; });
  shared->x = 7;
  bool dropped = false;
  onlyA->removedFromStage().add({&dropped, "d"}, [&] { dropped = true; });

  stage.enterScreen("b");
  EXPECT_EQ(stage.find("shared_btn"), shared);  // same object, same state
  EXPECT_EQ(shared->x, 7);
  EXPECT_EQ(shared->listenerCount(PointerKind::Click), 1u);
  EXPECT_EQ(stage.find("only_a"), nullptr);
  EXPECT_TRUE(dropped);
  EXPECT_FALSE(onlyA->onDisplay());
  EXPECT_NE(stage.find("only_b.part_btn"), nullptr);
  EXPECT_EQ(made.joined(), "shared_btn only_a cover_mc only_b part_btn");

  stage.enterScreen("a");  // created fresh again, in its layout state
  auto again = stage.find("only_a");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, onlyA);
  auto& f = static_cast<Figure&>(*again);
  EXPECT_EQ(f.currentStep(), 1);
  EXPECT_TRUE(f.playing());
  clock.advance(34);  // one frame later it is at step 2
  EXPECT_EQ(f.currentStep(), 2);
}

// Elements code put on the stage stay at their place among the layout's, across entries.
TEST(Screens, ElementsAddedByCodeKeepTheirPlace) {
  Clock clock;
  Stage stage = makeStage(clock);
  stage.enterScreen("a");
  auto mine = box("mine");
  stage.root().addChildAt(mine, 1);
  auto names = [&] {
    std::string out;
    for (const auto& c : stage.root().children()) out += c->name() + " ";
    return out;
  };
  EXPECT_EQ(names(), "shared_btn mine only_a cover_mc ");
  auto shared = stage.find("shared_btn");
  stage.enterScreen("b");
  EXPECT_EQ(names(), "shared_btn mine only_b cover_mc ");
  EXPECT_EQ(stage.find("shared_btn"), shared);
  EXPECT_EQ(stage.find("mine"), mine);
  EXPECT_EQ(mine->parent(), &stage.root());
  stage.enterScreen("b");  // the same screen again: the same elements
  EXPECT_EQ(names(), "shared_btn mine only_b cover_mc ");
}

// An element the stage dropped (or never dropped) stays whole while someone holds it, also after
// the stage itself is gone.
TEST(Screens, ElementsHeldOutliveTheirStage) {
  Clock clock;
  ElementPtr dropped, part, last;
  {
    Stage stage = makeStage(clock);
    stage.enterScreen("b");
    dropped = stage.find("only_b");
    part = stage.find("only_b.part_btn");
    stage.enterScreen("a");
    stage.enterScreen("b");  // a new panel, where the stage made the last one
    EXPECT_NE(stage.find("only_b"), dropped);
    last = stage.find("only_b");
  }
  ASSERT_TRUE(dropped && part && last);
  EXPECT_EQ(part->parent(), dropped.get());
  EXPECT_EQ(dropped->name(), "only_b");
  EXPECT_EQ(static_cast<Figure&>(*last).totalSteps(), 3);
  EXPECT_EQ(static_cast<Container&>(*last).childByName("part_btn")->parent(), last.get());
  dropped.reset();
  EXPECT_EQ(part->parent(), nullptr);
  part.reset();
  last.reset();
}

TEST(HitTest, ShownCoverBlocksAndHiddenOrDisabledLetsThrough) {
  Clock clock;
  Stage stage = makeStage(clock);
  stage.enterScreen("a");
  int presses = 0;
  auto button = stage.find("shared_btn");
  button->addListener(PointerKind::Click, {&presses, "p"}, [&](const PointerEvent&) { ++presses; });
  auto cover = stage.find("cover_mc");

  stage.tap(25, 25);
  EXPECT_EQ(presses, 0);  // the cover is on top
  cover->visible = false;
  stage.tap(25, 25);
  EXPECT_EQ(presses, 1);
  cover->visible = true;
  cover->enabled = false;
  stage.tap(25, 25);
  EXPECT_EQ(presses, 2);
  button->visible = false;
  stage.tap(25, 25);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(stage.hitTest(200, 200), nullptr);
}

TEST(HitTest, PressesBubbleFromPartsAndRollOutFollowsThePointer) {
  Clock clock;
  Stage stage = makeStage(clock);
  stage.enterScreen("b");
  stage.find("cover_mc")->visible = false;
  test::Recorder r;
  auto panel = stage.find("only_b");
  auto part = stage.find("only_b.part_btn");
  panel->addListener(PointerKind::Down, {&r, "down"}, [&](const PointerEvent& e) { r("down:" + e.target->name()); });
  part->addListener(PointerKind::RollOut, {&r, "out"}, [&](const PointerEvent&) { r("out"); });
  stage.pointerDown(15, 15);
  stage.pointerMove(16, 16);
  stage.pointerMove(100, 100);
  EXPECT_EQ(r.joined(), "down:part_btn out");
}

// A press and its release make a click only on one element: not when the release lands on nothing,
// nor when it lands on another button (neither of the two is clicked).
TEST(HitTest, ClickNeedsDownAndUpOnTheSameElement) {
  Clock clock;
  Stage stage = makeStage(clock);
  stage.enterScreen("a");
  stage.find("cover_mc")->visible = false;
  auto other = box("other_btn");
  other->solid = true;
  other->x = 60;
  other->width = other->height = 50;
  stage.root().addChild(other);
  test::Recorder r;
  stage.find("shared_btn")->addListener(PointerKind::Click, {&r, "p"}, [&](const PointerEvent&) { r("shared"); });
  other->addListener(PointerKind::Click, {&r, "p"}, [&](const PointerEvent&) { r("other"); });
  stage.pointerDown(10, 10);
  stage.pointerUp(200, 200);
  EXPECT_EQ(r.joined(), "");
  stage.pointerDown(10, 10);
  stage.pointerUp(80, 10);
  EXPECT_EQ(r.joined(), "") << "pressed on one button, released on another";
  stage.pointerDown(80, 10);
  stage.pointerUp(10, 10);
  EXPECT_EQ(r.joined(), "");
  stage.pointerDown(10, 10);
  stage.pointerUp(40, 40);
  stage.pointerDown(70, 20);
  stage.pointerUp(100, 40);
  EXPECT_EQ(r.joined(), "shared other");
}

// A release handler may change what lies under the finger (hide its button, or show a cover over
// it, as a screen change does): the click then goes to nothing.
TEST(HitTest, AButtonTheReleaseTookAwayIsNotClicked) {
  for (const bool cover : {false, true}) {
    SCOPED_TRACE(cover ? "a cover shown over it" : "the button hidden");
    Clock clock;
    Stage stage = makeStage(clock);
    stage.enterScreen("a");
    stage.find("cover_mc")->visible = false;
    auto button = stage.find("shared_btn");
    test::Recorder r;
    button->addListener(PointerKind::Up, {&r, "up"}, [&](const PointerEvent&) {
      r("up");
      (cover ? stage.find("cover_mc")->visible : button->visible) = cover;
    });
    button->addListener(PointerKind::Click, {&r, "click"}, [&](const PointerEvent&) { r("click"); });
    stage.tap(25, 25);
    EXPECT_EQ(r.joined(), "up");
  }
}

// A masked element takes the pointer only inside its mask, as it shows only there (a list's rows
// scrolled out of view).
TEST(HitTest, AMaskedElementTakesPressesOnlyInsideItsMask) {
  Clock clock;
  Stage stage = makeStage(clock);
  stage.enterScreen("a");
  stage.find("cover_mc")->visible = false;
  auto window = box("window");
  window->width = 50;
  window->height = 20;
  stage.root().addChild(window);
  auto button = stage.find("shared_btn");
  button->mask = window;
  int presses = 0;
  button->addListener(PointerKind::Click, {&presses, "p"}, [&](const PointerEvent&) { ++presses; });
  stage.tap(25, 10);
  EXPECT_EQ(presses, 1);
  stage.tap(25, 40);  // on the button, outside the mask
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(stage.hitTest(25, 40), nullptr);
  stage.tap(25, 20);  // the first row below the mask
  stage.tap(50, 10);  // the first column beside it
  EXPECT_EQ(presses, 1);
}

// A label drawn over its button never takes the press, even one the layout marks solid: the
// finger on an option's text answers with the option.
TEST(HitTest, ATextTakesNoPressEvenMarkedSolid) {
  Clock clock;
  Stage stage = makeStage(clock);
  stage.enterScreen("a");
  stage.find("cover_mc")->visible = false;
  auto label = std::make_shared<TextField>();
  label->setName("label_text");
  label->width = label->height = 50;
  label->solid = true;
  stage.root().addChild(label);
  int presses = 0;
  stage.find("shared_btn")->addListener(PointerKind::Click, {&presses, "p"}, [&](const PointerEvent&) { ++presses; });
  stage.tap(25, 25);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(stage.hitTest(25, 25), stage.find("shared_btn").get());
}

TEST(Layout, RejectsBrokenFilesWithAReason) {
  struct Case {
    const char* json;
    const char* why;
  } cases[] = {
      {"not json", "JSON"},
      {R"({"elements": [{"kind": "button", "screens": ["a"]}]})", "without a name"},
      {R"({"elements": [{"name": "x", "kind": "wobble", "screens": ["a"]}]})", "unknown kind"},
      {R"({"elements": [{"name": "x", "screens": ["a"]}, {"name": "x", "screens": ["a"]}]})", "twice"},
      {R"({"elements": [{"name": "x"}]})", "screens"},
      {R"({"elements": [{"name": "x", "kind": "figure", "steps": 2, "labels": {"l": 3}, "screens": ["a"]}]})", "label"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(Layout::parse(c.json, &err)) << c.json;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace pq

namespace pq {
namespace {

// A button is a container too: its parts are found by path and told when they leave the stage.
TEST(Container, ButtonPartsAreFoundAndToldWhenTheyLeave) {
  Clock clock;
  std::string err;
  auto layout = Layout::parse(R"({"elements": [
    {"name": "go_btn", "kind": "button", "screens": ["a"], "w": 50, "h": 50,
     "children": [{"name": "icon", "kind": "shape", "w": 10, "h": 10}]}]})", &err);
  ASSERT_TRUE(layout) << err;
  Stage stage(std::move(*layout), clock);
  stage.enterScreen("a");
  auto icon = stage.find("go_btn.icon");
  ASSERT_NE(icon, nullptr);
  bool left = false;
  icon->removedFromStage().add({&left, "left"}, [&] { left = true; });
  stage.enterScreen("b");
  EXPECT_TRUE(left);
}

}  // namespace
}  // namespace pq
