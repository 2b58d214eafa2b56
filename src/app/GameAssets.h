#pragma once
/// GameAssets: what the games one owner creates may share: the parsed layout, the table of the
/// entries each of its screens holds, the set of the game's element names their stages remember,
/// the knowledge that every art file the layout names was found in a data folder, the question
/// records decoded so far (the banks never change), and the memory their elements use (so the
/// owner's games run on one thread). The owner (the program, a test fixture, a benchmark, a
/// fuzzer) keeps it and passes it to each Game::create; a fresh one shares nothing.

#include <memory>
#include <string>

#include "core/BlockPool.h"
#include "engine/LayoutCache.h"
#include "engine/ScreenTable.h"
#include "engine/LookupCache.h"
#include "quiz/RecordText.h"

namespace pq {

class GameAssets {
 public:
  GameAssets() = default;
  ~GameAssets() { pool_->release(); }
  GameAssets(const GameAssets&) = delete;
  GameAssets& operator=(const GameAssets&) = delete;
  /// The layout of the installed files under dataRoot, every art file it names checked present
  /// (once per parse and data folder); on failure nothing, and why, naming the file, in *error.
  std::shared_ptr<const Layout> layout(const std::string& dataRoot, std::string* error);
  /// Where to remember that the art files, as they are now, were found sound (the window's cache
  /// folder): a later launch finding them byte for byte the same reads them but does not check
  /// their drawings again. Empty (the default): every launch checks.
  void rememberSoundArtIn(std::string file) { soundArtRecord_ = std::move(file); }
  /// The screen table of layout (one this owner's layout() gave), made once per layout.
  std::shared_ptr<const ScreenTable> screens(const std::shared_ptr<const Layout>& layout);
  /// The game's element names (shell/ElementNames.h), for the stages to remember where they lead.
  const std::shared_ptr<const WatchedNames>& names();
  /// The question records its games decoded, held by each game too.
  const std::shared_ptr<DecodedRecords>& records() const { return records_; }
  /// The memory its games' elements take and give back, kept from game to game.
  BlockPool* pool() const { return pool_; }

 private:
  std::shared_ptr<DecodedRecords> records_ = std::make_shared<DecodedRecords>();
  LayoutCache layouts_;
  std::weak_ptr<const Layout> checkedLayout_;
  std::weak_ptr<const Layout> tableLayout_;
  std::shared_ptr<const ScreenTable> table_;
  std::shared_ptr<const WatchedNames> names_;
  std::string checkedRoot_;
  std::string soundArtRecord_;
  BlockPool* pool_ = BlockPool::make();
};

}  // namespace pq
