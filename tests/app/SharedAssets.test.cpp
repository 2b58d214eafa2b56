// Games that share what their owner found once (the parsed layout, the decoded question records,
// the pictures' sizes, the device's architecture) play exactly as games that share nothing: the
// same state after every step, game after game.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/GameAssets.h"
#include "app/ScriptDriver.h"
#include "platform/DeviceArchitecture.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/ImageInfo.h"
#include "store/Store.h"

namespace pq {
namespace {

/// A first game on a fresh store with a state line after each step, its tutorial, nine
/// answers of every kind, and the end screen.
std::string script() {
  std::ostringstream s;
  s << "wait 1000\nstate\ntap play_btn\ntap nextPG_btn\nwait 100\nstate\ntap gameStep1_mc.OK_btn\ntap ans_btn\n"
    << "wait 100\nstate\ntap next_btn\n";
  for (int k = 2; k <= 10; ++k) {
    s << "wait " << 300 * k << "\ntap ans" << (k % 4 + 1) << "_btn\nwait 100\nstate\n";
    if (k < 10) s << "tap next_btn\n";
  }
  s << "wait 2000\nstate\n";
  return s.str();
}

std::string play(GameAssets* assets, ImageInfoCache* sizes, std::uint64_t seed) {
  auto platform = std::make_unique<HeadlessPlatform>(PICQUIZ_DATA_DIR, std::make_unique<MemoryStoreService>());
  if (sizes) {
    platform->pictureSizes = sizes;
    platform->setArchitecture(deviceArchitecture());
  }
  GameOptions options;
  options.seed = seed;
  options.seeded = true;
  std::string error;
  auto game = assets ? Game::create(std::move(platform), options, &error, *assets)
                     : Game::create(std::move(platform), options, &error);
  if (!game) return "no game: " + error;
  ScriptDriver driver(*game);
  std::istringstream in(script());
  std::ostringstream out, err;
  if (driver.run(in, out, err) != 0) return "script failed: " + err.str();
  return out.str();
}

TEST(SharedAssets, GamesSharingTheirOwnersFindingsPlayAsGamesSharingNothing) {
  GameAssets assets;
  ImageInfoCache sizes;
  for (std::uint64_t seed : {1u, 2u, 3u, 1u}) {
    const std::string alone = play(nullptr, nullptr, seed);
    ASSERT_NE(alone.find("\"screen\":\"end\""), std::string::npos) << alone;
    EXPECT_EQ(play(&assets, &sizes, seed), alone) << "seed " << seed;
  }
}

}  // namespace
}  // namespace pq
