#pragma once
/// The whole first game the headless benchmarks play: launch, splash, tutorial, ten answers, the
/// end screen, through the script driver on a fresh in-memory store.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/GameAssets.h"
#include "app/ScriptDriver.h"
#include "platform/DeviceArchitecture.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq::bench {

/// The taps of a first game on a fresh store: the tutorial question, then nine quick answers.
inline std::string wholeGameScript() {
  std::ostringstream s;
  s << "wait 1000\ntap play_btn\ntap nextPG_btn\nwait 100\ntap gameStep1_mc.OK_btn\ntap ans_btn\nwait 100\ntap next_btn\n";
  for (int k = 2; k <= 10; ++k) {
    s << "wait 1500\ntap ans1_btn\n";
    if (k < 10) s << "wait 100\ntap next_btn\n";
  }
  s << "wait 2000\n";
  return s.str();
}

/// Virtual time the script lets pass, in ms.
constexpr std::int64_t kWholeGameMs = 1000 + 100 + 100 + 9 * 1500 + 8 * 100 + 2000;

/// What a program that plays game after game shares among them: the parsed layout, the
/// pictures' sizes and the device's architecture, each found once.
struct SharedGames {
  GameAssets assets;
  ImageInfoCache pictureSizes;
  std::string architecture = deviceArchitecture();
};

/// Plays the script once in a new game sharing what the owner's other games share; empty on
/// success, else why it failed. *frames: frames run.
inline std::string playWholeGame(const std::string& script, const std::string& dataRoot, SharedGames& shared,
                                 std::uint64_t* frames) {
  auto platform = std::make_unique<HeadlessPlatform>(dataRoot, std::make_unique<MemoryStoreService>());
  platform->pictureSizes = &shared.pictureSizes;
  platform->setArchitecture(shared.architecture);
  GameAssets& assets = shared.assets;
  GameOptions options;
  options.seed = 11;
  options.seeded = true;
  std::string error;
  auto game = Game::create(std::move(platform), options, &error, assets);
  if (!game) return error;
  ScriptDriver driver(*game);
  std::istringstream in(script);
  std::ostringstream out, err;
  if (driver.run(in, out, err) != 0 || game->controller().screen() != "end")
    return "the game did not reach the end screen: " + err.str();
  if (frames) *frames = game->platform().clock().framesRun();
  return {};
}

}  // namespace pq::bench
