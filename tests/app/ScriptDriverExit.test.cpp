// Quitting through the exit dialog, driven by a script on an "ARM" device.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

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

std::vector<nlohmann::json> runLines(const std::string& text) {
  GameOptions options;
  options.arch = "ARM";
  options.seed = 3;
  options.seeded = true;
  std::string error;
  auto game = Game::create(std::make_unique<HeadlessPlatform>(PICQUIZ_DATA_DIR, std::make_unique<MemoryStoreService>()),
                           options, &error);
  EXPECT_TRUE(game) << error;
  if (!game) return {};
  ScriptDriver driver(*game);
  std::istringstream script(text);
  std::ostringstream out, err;
  EXPECT_EQ(driver.run(script, out, err), 0) << err.str();
  std::vector<nlohmann::json> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Once the game has exited nothing runs any more, as in the window, whose loop stops: the splash
// delay does not fire, presses, keys and the lifecycle change nothing, and `state` and `element`
// still tell the screen as it was at exit.
TEST(ScriptDriverExit, AfterExitNothingRunsAndTheScreenStaysAsItWas) {
  auto lines = runLines(
      "wait 100\nkey back\nwait 100\ntap exit_mc.exit_yes_btn\nstate\n"  // quit on the splash screen
      "wait 1000\nstate\n"                                                // its delay to "start" is due
      "wait 60000\nkey back\nkey menu\ndeactivate\ntap 160 288\ndown 10 10\nup 10 10\nstate\n"
      "element exit_mc\n");
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].at("exited"), true);
    EXPECT_TRUE(lines[i].at("screen").is_null()) << lines[i].at("screen");
    EXPECT_EQ(lines[i].at("atStart"), true);
    EXPECT_EQ(lines[i].at("timePause"), false) << "deactivate after exit pauses nothing";
    EXPECT_EQ(lines[i].at("volume"), 1.0);
  }
  EXPECT_EQ(lines[3].at("visible"), true) << "the exit dialog is not hidden by its yes";
  EXPECT_EQ(lines[3].at("step"), 2);

  // On the start screen: the dialog's own No and the buttons under it do nothing after exit.
  auto start = runLines("wait 1000\nkey back\nwait 100\ntap exit_mc.exit_yes_btn\ntap exit_mc.exit_no_btn\n"
                        "tap play_btn\nwait 5000\nstate\nelement exit_mc\n");
  ASSERT_EQ(start.size(), 2u);
  EXPECT_EQ(start[0].at("screen"), "start");
  EXPECT_EQ(start[0].at("exited"), true);
  EXPECT_EQ(start[1].at("visible"), true);
}

}  // namespace
}  // namespace pq
