// Quitting through the exit dialog, driven by a script on an "ARM" device.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "platform/headless/HeadlessPlatform.h"

namespace pq {
namespace {

TEST(ScriptDriverExit, BackThenYesMakesStateReportExited) {
  GameOptions options;
  options.arch = "ARM";
  options.seed = 3;
  options.seeded = true;
  std::string error;
  auto game = Game::create(std::make_unique<HeadlessPlatform>(PICQUIZ_DATA_DIR, std::make_unique<MemoryStoreService>()),
                           options, &error);
  ASSERT_TRUE(game) << error;
  ScriptDriver driver(*game);
  std::istringstream script("wait 1000\nstate\nkey back\ntap exit_mc.exit_yes_btn\nstate\n");
  std::ostringstream out, err;
  ASSERT_EQ(driver.run(script, out, err), 0) << err.str();
  std::istringstream lines(out.str());
  std::string before, after;
  std::getline(lines, before);
  std::getline(lines, after);
  EXPECT_EQ(nlohmann::json::parse(before).at("exited"), false);
  auto state = nlohmann::json::parse(after);
  EXPECT_EQ(state.at("exited"), true);
  EXPECT_EQ(state.at("screen"), "start");
}

}  // namespace
}  // namespace pq
