#pragma once
/// Game: one run of the game on a backend: platform, layout, stage and the controller.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/GameAssets.h"
#include "app/GameRooms.h"
#include "platform/BasicPlatform.h"
#include "platform/display/Stage.h"

namespace pq {

class TagCloud;

struct GameOptions {
  std::string dataRoot;  ///< installed files (assets/, examBase/)
  std::string dataDir;   ///< where stores live; empty: in memory
  std::uint64_t seed = 0;
  bool seeded = false;
  std::optional<std::string> arch;
  int windowW = 0, windowH = 0;  ///< window size in screen points; 0: twice the design, less on small screens
};

class Game {
 public:
  /// Loads the layout, checks that every art file it names is there, and builds the controller on
  /// platform; on failure says why, naming the file, in *error. Shares nothing with other games.
  static std::unique_ptr<Game> create(std::unique_ptr<BasicPlatform> platform, const GameOptions& options, std::string* error);
  /// The same, sharing with the other games made with assets what they may share (the layout's parse).
  static std::unique_ptr<Game> create(std::unique_ptr<BasicPlatform> platform, const GameOptions& options, std::string* error,
                                      GameAssets& assets);
  ~Game();

  BasicPlatform& platform() { return *platform_; }
  Stage& stage() { return *stage_; }
  TagCloud& controller() { return *controller_; }
  /// The rooms wired for the controller, with every screen by its class.
  GameRooms& rooms() { return rooms_; }

 private:
  Game() = default;
  std::unique_ptr<BasicPlatform> platform_;
  std::unique_ptr<Stage> stage_;
  GameRooms rooms_;  ///< outlives the controller, which holds it
  std::unique_ptr<TagCloud> controller_;
};

/// Default folder of installed files: share/picquiz beside the executable's bin/.
std::string installedDataRoot();
/// Default folder for stores: $XDG_DATA_HOME/picquiz or ~/.local/share/picquiz.
std::string defaultStoreDir();

}  // namespace pq
