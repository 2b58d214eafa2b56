#pragma once
/// Stores in one copy of a folder that several copies share through one saved record: the
/// browser's tabs, each with the store folder in its own memory, and the folder saved for all of
/// them in the page's IndexedDB. The stores are SqliteStoreService's, on this copy's folder.
///
/// The keeper of the record (the page, WebStore.pre.js) runs every save as one step that no other
/// copy's save can come between (one IndexedDB read-write transaction):
///  1. needs() / bringIn(): the record as it is now. When it holds what this copy does not
///     (another copy saved since this one last loaded or saved), its files replace this copy's;
///  2. commit(): the flushes asked for since the last save run now, so each reads the record's
///     file and merges it with this copy's values by the rules, as two instances of the game on one
///     folder do (SqliteStore.h);
///  3. the keeper saves the folder as the new record and says saved() or failed().
/// So a flush only ever writes over the newest record, and each record is the one before it plus
/// one copy's progress: a copy's save never drops what another copy saved. Records another copy
/// announced (a message between tabs) may be brought in between saves, when newer than what this
/// copy holds, so that the screens show the other copy's progress at their next opening.
///
/// A save the keeper could not keep (failed()) leaves this copy's folder holding progress that no
/// record holds. The folder goes back to the last record it held whole, and what was written since
/// is written again into its stores, as not yet saved: the next save merges it into whatever the
/// record is by then, as it merges any flush, instead of bringing a record in over it.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/SqliteStore.h"
#include "store/Store.h"
#include "store/StoreMerge.h"

namespace pq {

/// Which save made a record: a name no other save has, and its place in the line of records
/// (each save's is above the one of the record it read).
struct FolderRecord {
  std::string token;
  long long seq = 0;
};

class SharedFolderStoreService final : public StoreService {
 public:
  /// dir: this copy's folder, restored from the record `loaded` names. copyName is this copy's own
  /// (it starts the tokens of its saves). startSave asks the keeper for a save: false when there is
  /// no record to keep (a page that may keep no storage); then every flush is this copy's alone.
  SharedFolderStoreService(std::filesystem::path dir, StoreRules rules, std::string copyName,
                           FolderRecord loaded, std::function<bool()> startSave);
  ~SharedFolderStoreService() override;

  /// The same store for a name every time; each opening first brings in what the folder got since.
  Store& open(const std::string& name) override;
  /// Asks the keeper for a save when flushes wait for one (the last save failed).
  void retry() override;
  void lookOncePerMoment(const Clock* clock) override {
    clock_ = clock;
    inner_->lookOncePerMoment(clock);
  }

  /// Whether the record `saved` holds what this copy does not: during a save, whenever it is not a
  /// record this copy made or brought in; announced between saves (newerOnly), only when it is
  /// also above every record this copy holds, and this copy's own last save is answered.
  bool needs(const FolderRecord& saved, bool newerOnly) const;
  /// Takes the record's files, put in `staged` (a folder of its own), as this copy's: its store
  /// files and their journals replace this copy's; a file set aside by a copy is never written
  /// over. `staged` is left empty.
  void bringIn(const FolderRecord& saved, const std::filesystem::path& staged);
  /// Runs the flushes asked for since the last save. The record to save the folder as, when one
  /// worked; nothing when there is nothing new to save.
  std::optional<FolderRecord> commit();
  /// The keeper saved the folder as `token`, or could not (then the folder is put back as the
  /// last record it held, the progress since is written into the stores again, the next save
  /// flushes every store, and each says why until a save works).
  void saved(const std::string& token);
  void failed(const std::string& token);

  /// This copy's folder.
  const std::filesystem::path& dir() const { return dir_; }

 private:
  class SharedStore;

  bool holds(const std::string& token) const;
  void setSaveProblem(const std::string& problem);
  /// The folder's store files as they are now, kept aside as the last record it holds whole.
  void keepFolder();
  /// The folder back as keepFolder() left it, read by stores of their own, and the progress
  /// written since its record written into them again.
  void putBackFolder();

  std::filesystem::path dir_;
  /// The store files of the last record this copy holds whole: loaded, brought in, or made and
  /// kept. Beside the folder, never in it (the whole folder is saved as the record).
  std::filesystem::path kept_;
  StoreRules rules_;
  std::unique_ptr<SqliteStoreService> inner_;
  std::string copyName_;
  std::function<bool()> startSave_;
  std::map<std::string, std::unique_ptr<SharedStore>> stores_;
  std::set<std::string> pending_;  // names whose flush waits for the next save
  /// The records whose contents this copy's folder holds (made or brought in), by seq; the ones
  /// below a record this copy saved are dropped: no save can meet them again.
  std::vector<FolderRecord> held_;
  long long seq_ = 0;   // the highest seq among them
  long long saves_ = 0;  // tokens made so far
  std::optional<std::string> answerDue_;  // the token of this copy's save the keeper has not answered
  bool keptWhole_ = false;               // kept_ holds the folder's store files, all of them
  const Clock* clock_ = nullptr;         // handed on to the stores of a folder put back
};

}  // namespace pq
