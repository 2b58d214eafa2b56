// Links against picquiz_engine alone: a stage on a layout, on a bare clock.
#include "core/Clock.h"
#include "engine/Layout.h"
#include "engine/Stage.h"

int main() {
  pq::Clock clock;
  auto layout = pq::Layout::parse(R"({"design": {"width": 320, "height": 480}, "screens": [], "elements": []})", nullptr);
  if (!layout) return 1;
  pq::Stage stage(std::move(*layout), clock);
  clock.advance(100);
  return 0;
}
