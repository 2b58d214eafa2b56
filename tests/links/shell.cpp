// Links against picquiz_shell alone: the controller built with rooms that add nothing.
#include "platform/display/Layout.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/QuestionBank.h"
#include "shell/Rooms.h"
#include "shell/SplashScreen.h"
#include "shell/TagCloud.h"

namespace {
// Supplies the least the controller can be built with: one screen, no work on new elements and no
// question bank.
struct SplashOnly final : pq::Rooms {
  void addScreens(pq::TagCloud& tc) override { tc.addScreen("", std::make_unique<pq::SplashScreen>(tc)); }
  void elementCreated(pq::Element&, pq::TagCloud&) override {}
  std::unique_ptr<pq::QuestionBank> makeBank(std::string_view) override { return nullptr; }
};
}  // namespace

int main() {
  pq::HeadlessPlatform platform(".", std::make_unique<pq::MemoryStoreService>());
  auto layout = pq::Layout::parse(R"({"design": {"width": 320, "height": 480}, "screens": [], "elements": []})", nullptr);
  if (!layout) return 1;
  pq::Stage stage(std::move(*layout), platform.clock());
  // Declared before the controller, which is handed a reference to it, and so destroyed after it.
  SplashOnly rooms;
  pq::TagCloud tc(platform, stage, rooms);
  platform.clock().advance(1000);
  // Exits with 0 only if atStart is set after the clock has been advanced by 1000 ms.
  return tc.atStart ? 0 : 1;
}
