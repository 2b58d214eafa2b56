// Links against picquiz_shell alone: the controller built with parts that add nothing.
#include "engine/Layout.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/QuestionBank.h"
#include "shell/GameParts.h"
#include "shell/SplashScreen.h"
#include "shell/TagCloud.h"

namespace {
// Supplies the controller with the least it can be given: one splash screen under the empty name,
// nothing done for created elements, and a null question bank whatever name is asked for.
struct SplashOnly final : pq::GameParts {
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
  SplashOnly parts;
  // Declared after platform, stage and parts, so it is destroyed before the objects it was built
  // on.
  pq::TagCloud tc(platform, stage, parts);
  platform.clock().advance(1000);
  // Exit status 0 needs atStart to be set once 1000 ms have run on the headless clock.
  return tc.atStart ? 0 : 1;
}
