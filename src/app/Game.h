#pragma once
/// Game: one run of the game on a backend: platform, layout, stage and the controller.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/GameAssets.h"
#include "app/CompositionRoot.h"
#include "engine/Stage.h"
#include "platform/BasicPlatform.h"

namespace pq {

class TagCloud;

struct GameOptions {
  std::string dataRoot;  ///< installed files (assets/, examBase/)
  std::string dataDir;   ///< where stores live; empty: in memory
  std::uint64_t seed = 0;
  bool seeded = false;  ///< false: the draw is seeded from the system's entropy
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
  /// The game's parts wired for the controller, with every screen by its class.
  CompositionRoot& parts() { return parts_; }
  /// Writes one line to err the first time the progress cannot be saved (at once when that is so
  /// already), never more: the window and the runner say it; the screen shows a notice meanwhile.
  void reportSavingTo(std::ostream& err);

 private:
  Game() = default;
  std::unique_ptr<BasicPlatform> platform_;
  std::unique_ptr<Stage> stage_;
  CompositionRoot parts_;  ///< outlives the controller, which holds it
  std::unique_ptr<TagCloud> controller_;
  /// Listens to the saving of the store of the player who plays now.
  void watchSaving();
  Store* saving_ = nullptr;     ///< the store reportSavingTo() listens to
  std::ostream* savingLog_ = nullptr;
  bool savingReported_ = false;
};

/// Default folder of installed files: share/picquiz beside the executable's bin/.
std::string installedDataRoot();
/// Default folder for stores: $XDG_DATA_HOME/picquiz or ~/.local/share/picquiz.
std::string defaultStoreDir();
/// The game's stores on the device: SQLite files in dataDir, which another instance of the game
/// may share (a second window), combined by the rules of the game's keys.
std::unique_ptr<StoreService> deviceStores(const std::string& dataDir);
/// The players' folders beside the data folder's own stores (the platform's), as SQLite files in
/// dataDir by the same rules; exported files go into dataDir too.
void useDeviceFolders(BasicPlatform& platform, const std::string& dataDir);

}  // namespace pq
