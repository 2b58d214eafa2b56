// Everything a finger presses is at least 44 x 44 design units and lies inside the design area.
// The option letters (ans*_btn2) take no press: their option button under them does.
#include <gtest/gtest.h>

#include "engine/Layout.h"

namespace pq {
namespace {

struct Target {
  std::string path;
  double x, y, w, h;  // in design units, from the top left of the screen
};

void collect(const std::vector<ElementSpec>& list, double ox, double oy, std::vector<Target>& out) {
  for (const auto& s : list) {
    bool letter = s.name.size() > 5 && s.name.compare(s.name.size() - 5, 5, "_btn2") == 0;
    if (s.kind == ElementKind::Button && !letter) out.push_back({s.path, ox + s.x, oy + s.y, s.w, s.h});
    collect(s.children, ox + s.x, oy + s.y, out);
  }
}

std::vector<Target> targets() {
  std::string err;
  auto l = Layout::load(std::string(PICQUIZ_SOURCE_DIR) + "/assets/layout.json", &err);
  EXPECT_TRUE(l) << err;
  std::vector<Target> out;
  if (l) collect(l->elements, 0, 0, out);
  EXPECT_GT(out.size(), 30u);
  return out;
}

TEST(TouchTargets, AreAtLeastFortyFourUnitsSquare) {
  for (const auto& t : targets()) {
    EXPECT_GE(t.w, 44) << t.path;
    EXPECT_GE(t.h, 44) << t.path;
  }
}

TEST(TouchTargets, LieInsideTheScreen) {
  for (const auto& t : targets()) {
    EXPECT_GE(t.x, 0) << t.path;
    EXPECT_GE(t.y, 0) << t.path;
    EXPECT_LE(t.x + t.w, 320) << t.path;
    EXPECT_LE(t.y + t.h, 480) << t.path;
  }
}

}  // namespace
}  // namespace pq
