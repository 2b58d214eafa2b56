// Fuzz target: Layout::parse on arbitrary bytes; a layout that parses is put on a stage, and every
// screen it names is entered, stepped, hit-tested and tapped at a few points. Nothing may crash.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "engine/Layout.h"
#include "engine/Stage.h"

namespace {

// Corners, centre and a point outside the design area, in design units.
constexpr double kPoints[][2] = {{0, 0}, {160, 240}, {319.5, 479.5}, {40, 400}, {-1, 600}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto layout = pq::Layout::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!layout) return 0;
  std::set<std::string> screens(layout->screens.begin(), layout->screens.end());
  for (const auto& spec : layout->elements) screens.insert(spec.screens.begin(), spec.screens.end());
  if (screens.size() > 64) return 0;  // each entry rebuilds the display; keep an input cheap
  pq::Clock clock(layout->frameRate);
  pq::Stage stage(std::move(*layout), clock);
  for (const auto& id : screens) {
    stage.enterScreen(id);
    clock.advance(100);
    for (const auto& p : kPoints) {
      (void)stage.hitTest(p[0], p[1]);
      stage.tap(p[0], p[1]);
    }
    stage.pointerDown(10, 10);
    stage.pointerMove(200, 300);
    stage.pointerUp(200, 300);
    for (const auto& spec : stage.layout().elements) (void)stage.find(spec.path);
  }
  return 0;
}
