// Layout::parse on hostile files: each input that crashed the fuzz target (tests/fuzz/layout.fuzz.cpp)
// is replayed here through the same path: parse, and when it parses, a stage
// that enters every screen and takes a tap.
#include "engine/Layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/Clock.h"
#include "engine/Figure.h"
#include "engine/LayoutCache.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "support/TempDir.h"

namespace pq {
namespace {

std::string figure(const std::string& fields) {
  return R"({"screens":["s"],"elements":[{"name":"f","kind":"figure","screens":["s"],)" + fields + "}]}";
}

/// Parts nested depth levels below one top-level container.
std::string nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"(,"children":[{"name":"p")";
    close += "}]";
  }
  return R"({"screens":["s"],"elements":[{"name":"top","kind":"container","screens":["s"])" + open + close + "}]}";
}

/// Parses text and, when that works, runs it on a stage; the error text when it does not.
std::optional<std::string> refusal(const std::string& text) {
  std::string error;
  auto layout = Layout::parse(text, &error);
  if (!layout) return error;
  Clock clock(layout->frameRate);
  Stage stage(std::move(*layout), clock);
  stage.enterScreen("s");
  clock.advance(100);
  stage.tap(160, 240);
  return std::nullopt;
}

TEST(LayoutParse, RefusesFieldsOfTheWrongTypeOrRangeWithAMessage) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      // Found by the fuzzer: a step count beyond int made the conversion undefined.
      {"steps 8e68", figure(R"("steps":8.22222e68)")},
      // Found by reading the loader, each confirmed to crash the fuzz target: a thrown type error
      // or an undefined conversion.
      {"design width text", R"({"design":{"width":"x"},"elements":[]})"},
      {"design width 1e300", R"({"design":{"width":1e300},"elements":[]})"},
      {"tween bound text", figure(R"("steps":3,"tweens":[{"from":"1","to":3}])")},
      {"tween entry a number", figure(R"("steps":3,"tweens":[5])")},
      {"tween value text", figure(R"("steps":3,"tweens":[{"from":1,"to":3,"dx":["a",1]}])")},
      // Found by a hand-made input to the fuzz target: reading the parts recursed until the stack ran out.
      {"parts 50000 deep", nested(50000)},
      {"parts 32 deep", nested(32)},
      // Accepted before and misread: truncated, wrapped or silently ignored.
      {"steps a fraction", figure(R"("steps":2.5)")},
      {"steps 0", figure(R"("steps":0)")},
      {"label step beyond int", figure(R"("steps":3,"labels":{"a":4294967297})")},
      {"step art step with a tail", figure(R"("steps":3,"stepArt":{"1x":"art/a.svg"})")},
      {"tween value a single number", figure(R"("steps":3,"tweens":[{"from":1,"to":3,"dy":7}])")},
      {"motion a text", figure(R"("motion":"bob")")},
      {"motion without a kind", figure(R"("motion":{"period":100})")},
      {"motion of an unknown kind", figure(R"("motion":{"kind":"spin"})")},
      {"motion period 0", figure(R"("motion":{"kind":"bob","period":0})")},
      {"motion amount 1e300", figure(R"("motion":{"kind":"bob","amount":1e300})")},
      {"motion phase below 0", figure(R"("motion":{"kind":"bob","phase":-1})")},
      {"bleed a number", figure(R"("bleed":1)")},
      // Bands and overlays: a band must lie in the design, after the one before it, and say where
      // it goes; an overlay's board needs a size.
      {"arrangement a list", R"({"arrangement":[],"elements":[]})"},
      {"band past the design's bottom", R"({"arrangement":{"s":[{"name":"a","y":400,"h":100}]},"elements":[]})"},
      {"band of no height", R"({"arrangement":{"s":[{"name":"a","y":0,"h":0}]},"elements":[]})"},
      {"bands overlapping", R"({"arrangement":{"s":[{"name":"a","y":0,"h":200},{"name":"b","y":100,"h":50}]},"elements":[]})"},
      {"band going sideways", R"({"arrangement":{"s":[{"name":"a","y":0,"h":100,"tall":"left"}]},"elements":[]})"},
      {"band of a scenery of no kind", R"({"arrangement":{"s":[{"name":"a","y":0,"h":100,"tall":"bottom","scenery":"mine"}]},"elements":[]})"},
      {"top band of its own scenery", R"({"arrangement":{"s":[{"name":"a","y":0,"h":100,"scenery":"own"}]},"elements":[]})"},
      {"overlay without a size", figure(R"("overlay":{"x":0,"y":0})")},
      {"overlay a number", figure(R"("overlay":1)")},
      // Pointers: what they point at needs a size, and a turned one a place for its tail.
      {"pointer at a box of no size", figure(R"("pointsAt":{"x":0,"y":0},"aside":{"x":1,"y":1})")},
      {"pointer without its aside point", figure(R"("pointsAt":{"x":0,"y":0,"w":9,"h":9})")},
      {"pointer aside from elsewhere", figure(R"("pointsAt":{"x":0,"y":0,"w":9,"h":9},"aside":{"x":1,"y":1,"from":"stage"})")},
      {"pointer aside a number", figure(R"("pointsAt":{"x":0,"y":0,"w":9,"h":9},"aside":3)")},
  };
  for (const auto& c : cases) {
    auto why = refusal(c.text);
    ASSERT_TRUE(why) << c.what << " was accepted";
    EXPECT_FALSE(why->empty()) << c.what;
  }
}

TEST(LayoutParse, AcceptsWholeNumbersWrittenAsDecimalsAndNestingWithinTheLimit) {
  EXPECT_EQ(refusal(figure(R"("steps":3.0,"labels":{"a":3},"tweens":[{"from":1,"to":3,"dx":[0,9]}])")), std::nullopt);
  EXPECT_EQ(refusal(nested(31)), std::nullopt);
  std::string error;
  auto layout = Layout::parse(
      figure(R"("steps":4,"tweens":[{"from":2,"to":4,"dx":[0,10]},{"from":3,"to":3,"dy":[0,7]}])"), &error);
  ASSERT_TRUE(layout) << error;
  const auto& poses = layout->elements[0].poses;
  ASSERT_EQ(poses.size(), 4u);
  EXPECT_EQ(poses[0].dx, 0);
  EXPECT_EQ(poses[2].dx, 5);
  EXPECT_EQ(poses[3].dx, 10);
  EXPECT_EQ(poses[2].dy, 7) << "a tween of one step is at its end value on it";
  EXPECT_EQ(poses[1].dy, 0);
}

// What the fields say of each element is what the built element does: a text's alignment and
// colour (black unless given), a part kept out of presses by its container, a control the
// layout disables.
TEST(LayoutParse, BuildsElementsAsTheirFieldsSay) {
  const char* text = R"({"screens":["s"],"elements":[
    {"name":"mid_text","kind":"text","screens":["s"],"align":"center","text":"a"},
    {"name":"end_text","kind":"text","screens":["s"],"align":"right","color":"#ff0000"},
    {"name":"card","kind":"container","screens":["s"],"x":0,"y":0,"w":100,"h":100,"solid":true,"mouseChildren":false,
     "children":[{"name":"part_btn","kind":"button","x":0,"y":0,"w":50,"h":50}]},
    {"name":"off_btn","kind":"button","screens":["s"],"x":200,"y":0,"w":50,"h":50,"enabled":false}]})";
  std::string error;
  auto layout = Layout::parse(text, &error);
  ASSERT_TRUE(layout) << error;
  Clock clock;
  Stage stage(std::move(*layout), clock);
  stage.enterScreen("s");
  auto mid = std::dynamic_pointer_cast<TextField>(stage.find("mid_text"));
  auto end = std::dynamic_pointer_cast<TextField>(stage.find("end_text"));
  ASSERT_TRUE(mid && end);
  EXPECT_EQ(mid->align, TextAlign::Center);
  EXPECT_EQ(mid->color(), "#000000");
  EXPECT_EQ(end->align, TextAlign::Right);
  EXPECT_EQ(end->color(), "#ff0000");
  EXPECT_EQ(stage.hitTest(25, 25), stage.find("card").get()) << "the card takes the press, not its part";
  EXPECT_EQ(stage.hitTest(225, 25), nullptr) << "a disabled button takes none";
}

TEST(LayoutParse, ReadsAMotionAndScenery) {
  std::string error;
  auto layout = Layout::parse(figure(R"("bleed":true,"motion":{"kind":"cheer","period":2400,"amount":12,"phase":300})"), &error);
  ASSERT_TRUE(layout) << error;
  const ElementSpec& s = layout->elements[0];
  EXPECT_TRUE(s.bleed);
  EXPECT_EQ(s.motion.kind, MotionKind::Cheer);
  EXPECT_EQ(s.motion.periodMs, 2400);
  EXPECT_EQ(s.motion.amount, 12);
  EXPECT_EQ(s.motion.phaseMs, 300);
  auto e = Layout::create(s);
  EXPECT_TRUE(e->bleed);
  EXPECT_EQ(e->motion.kind, MotionKind::Cheer);
}

TEST(LayoutParse, ReadsAPointer) {
  std::string error;
  auto layout = Layout::parse(figure(R"("pointsAt":{"x":4,"y":194,"w":46,"h":60},"aside":{"x":74,"y":30,"from":"target"})"), &error);
  ASSERT_TRUE(layout) << error;
  ASSERT_TRUE(layout->elements[0].pointer);
  const Pointer& p = *layout->elements[0].pointer;
  EXPECT_EQ(p.at.y, 194);
  EXPECT_EQ(p.at.h, 60);
  EXPECT_EQ(p.asideX, 74);
  EXPECT_TRUE(p.fromTarget);
  layout = Layout::parse(figure(R"("pointsAt":{"x":0,"y":0,"w":9,"h":9},"aside":{"x":22,"y":40})"), &error);
  ASSERT_TRUE(layout) << error;
  EXPECT_FALSE(layout->elements[0].pointer->fromTarget) << "from its holder unless it says otherwise";
  EXPECT_FALSE(Layout::parse(figure("\"steps\":1"), &error)->elements[0].pointer);
}

// A keyframe's art holds until the next keyframe, and the last one to the figure's last step.
TEST(LayoutParse, KeyframedArtHoldsUntilTheNextKeyAndTheLastToTheEnd) {
  std::string error;
  auto layout = Layout::parse(figure(R"("steps":5,"labels":{"end":5},"stepArt":{"1":"a.svg","3":"b.svg"})"), &error);
  ASSERT_TRUE(layout) << error;
  auto e = Layout::create(layout->elements[0]);
  auto& f = static_cast<Figure&>(*e);
  const char* expected[] = {"a.svg", "a.svg", "b.svg", "b.svg", "b.svg"};
  for (int step = 1; step <= 5; ++step) {
    f.gotoAndStop(step);
    EXPECT_EQ(f.pose().art, expected[step - 1]) << "step " << step;
  }
  f.gotoAndStop("end");
  EXPECT_EQ(f.pose().art, "b.svg");
}

// Games made with one cache share the parse of an unchanged file; a file written again, even to the same size, is read
// and parsed again, and writing the same text back gives the same layout again.
TEST(LayoutLoadShared, SharesAnUnchangedFileAndRereadsARewrittenOne) {
  test::TempDir dir;
  auto file = dir.path() / "layout.json";
  auto write = [&](int width) {
    std::ofstream(file, std::ios::trunc) << R"({"design": {"width": )" << width
                                         << R"(, "height": 480}, "screens": ["s"], "elements": []})";
  };
  std::string error;
  LayoutCache cache;
  write(320);
  auto first = cache.load(file.string(), &error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(cache.load(file.string(), &error), first);
  write(640);
  auto second = cache.load(file.string(), &error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->width, 640);
  write(640);
  EXPECT_EQ(cache.load(file.string(), &error), second) << "same text, same parse";
  std::filesystem::remove(file);
  EXPECT_FALSE(cache.load(file.string(), &error));
}

}  // namespace
}  // namespace pq
