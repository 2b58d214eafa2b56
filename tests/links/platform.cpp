// Links against picquiz_platform alone: a stage on a layout, on the headless platform.
#include "engine/Layout.h"
#include "engine/Stage.h"
#include "platform/headless/HeadlessPlatform.h"

int main() {
  pq::HeadlessPlatform platform(".", std::make_unique<pq::MemoryStoreService>());
  auto layout = pq::Layout::parse(R"({"design": {"width": 320, "height": 480}, "screens": [], "elements": []})", nullptr);
  if (!layout) return 1;
  pq::Stage stage(std::move(*layout), platform.clock());
  platform.clock().advance(100);
  return 0;
}
