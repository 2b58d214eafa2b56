// The game's own layout on the phones and windows it is played on: at each size, every screen's
// controls (its panels' and dialogs' too) are drawn at least a finger (48 points) wide and high
// and inside the window, and the design covers as much of the window as its shape allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/Arrangement.h"

namespace pq {
namespace {

Layout gameLayout() {
  std::string err;
  auto l = Layout::load(std::string(PICQUIZ_SOURCE_DIR) + "/assets/layout.json", &err);
  EXPECT_TRUE(l) << err;
  return l ? *l : Layout{};
}

struct Size {
  int w, h;
  std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
const Size kSizes[] = {{360, 800}, {412, 915}, {915, 412}, {1280, 720}};

bool takesPresses(const ElementSpec& s) { return s.kind == ElementKind::Button && s.solid.value_or(true); }

/// Calls f with every control of a top-level element that takes presses and its box on the screen.
void eachControl(const Arrangement& a, const ElementSpec& top,
                 const std::function<void(const ElementSpec&, const ScreenRect&)>& f) {
  std::function<void(const ElementSpec&, double, double, std::optional<std::size_t>)> walk =
      [&](const ElementSpec& s, double ox, double oy, std::optional<std::size_t> parent) {
        double x = ox + s.x, y = oy + s.y;
        std::size_t band = a.bandFor(y, s.h, parent);
        if (takesPresses(s)) f(s, a.transformFor(top, y, s.h, parent).map(DesignBox{x, y, s.w, s.h}));
        for (const auto& c : s.children) walk(c, x, y, band);
      };
  walk(top, 0, 0, std::nullopt);
}

TEST(ScreenFit, EveryControlIsAFingerWideAndHighAndInTheWindow) {
  Layout l = gameLayout();
  int controls = 0;
  for (const Size& z : kSizes)
    for (const auto& screen : l.screens) {
      Arrangement a = Arrangement::arrange(l, screen, z.w, z.h);
      for (const auto& top : l.elements) {
        if (!Layout::holds(top, screen)) continue;
        eachControl(a, top, [&](const ElementSpec& s, const ScreenRect& r) {
          ++controls;
          std::string where = z.name() + " " + screen + " " + s.path;
          EXPECT_GE(r.w, Arrangement::kFingerPoints - 1e-9) << where;
          EXPECT_GE(r.h, Arrangement::kFingerPoints - 1e-9) << where;
          EXPECT_GE(r.x, -0.5) << where;
          EXPECT_GE(r.y, -0.5) << where;
          EXPECT_LE(r.x + r.w, z.w + 0.5) << where;
          EXPECT_LE(r.y + r.h, z.h + 0.5) << where;
        });
      }
    }
  EXPECT_GT(controls, 4 * 100);
}

TEST(ScreenFit, TheDesignCoversTheWindowAsFarAsItsShapeAllows) {
  Layout l = gameLayout();
  for (const Size& z : kSizes)
    for (const auto& screen : l.screens) {
      Arrangement a = Arrangement::arrange(l, screen, z.w, z.h);
      std::string where = z.name() + " " + screen;
      std::printf("coverage %-9s %-10s %.3f\n", z.name().c_str(), screen.c_str(), a.coverage());
      if (z.w < z.h) {
        // A phone upright: the design as wide as the phone, which covers 1.5 x w / h of it (67 %
        // at 9:20) and no more without stretching or cutting it; the bands reach from the top
        // edge to the bottom one, the thumb bands at the bottom.
        EXPECT_EQ(a.kind(), Arrangement::Kind::Tall) << where;
        EXPECT_NEAR(a.coverage(), 1.5 * z.w / z.h, 0.005) << where;
        double top = z.h, bottom = 0;
        for (const auto& b : a.bands()) {
          top = std::min(top, b.drawn.y);
          bottom = std::max(bottom, b.drawn.y + b.drawn.h);
          if (b.band.thumb) {
            EXPECT_GT(b.drawn.y, z.h / 2.0) << where << " " << b.band.name;
          }
        }
        EXPECT_NEAR(top, 0, 0.5) << where;
        EXPECT_NEAR(bottom, z.h, 0.5) << where;
      } else {
        EXPECT_EQ(a.kind(), Arrangement::Kind::Columns) << where;
        // The hats list is tall and the screen's other rows short: on 16:9 their columns cover 77 %.
        double aim = screen == "award" && z.w == 1280 ? 0.76 : Arrangement::kCoverAim;
        EXPECT_GE(a.coverage(), aim) << where;
      }
    }
}

}  // namespace
}  // namespace pq
