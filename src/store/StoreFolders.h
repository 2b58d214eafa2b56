#pragma once
/// StoreFolders: the folders the game keeps its stores in. The data folder itself ("") holds the
/// device's own stores, those its StoreService opens; a folder of its own inside it holds the
/// stores of one player beside them ("players/<name>"), each a StoreService with the same files and
/// promises as the data folder's, and each folder may hold append-only logs (RowLog) as well.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "store/RowLog.h"
#include "store/Store.h"
#include "store/StoreMerge.h"

namespace pq {

class StoreFolders {
 public:
  virtual ~StoreFolders() = default;
  /// The key-value stores of a folder; "" gives the data folder's own service. The same object
  /// for a folder every time, for as long as the folders live; nothing for a name refused by
  /// isValidFolder.
  virtual StoreService* stores(const std::string& folder) = 0;
  /// The log of schema.table kept in a folder ("<folder>/<table>.rows"), the same object for a
  /// folder and table every time (origin names the rows this instance writes: RowLog); nothing
  /// for a name refused by isValidFolder.
  virtual RowLog* rows(const std::string& folder, const RowSchema& schema, RowLimits limits, std::int64_t origin) = 0;
  /// Deletes what a folder holds (never the data folder itself). Its stores and logs opened so far
  /// stay usable, kept in memory only.
  virtual void drop(const std::string& folder) = 0;
  /// Where a folder lies on the device, to tell a grown-up; empty when it lies in memory.
  virtual std::filesystem::path pathOf(const std::string& folder) const = 0;

  /// StoreService::retry for the stores of every folder opened so far, the data folder's too: a
  /// player's store that could not be saved is tried again as the device's own is.
  void retry();
  /// StoreService::lookOncePerMoment for the stores of every folder, the data folder's too, those
  /// opened later as well (nothing: detached, before the clock goes).
  void lookOncePerMoment(const Clock* clock);

  /// A folder name is "" or segments of lower-case letters, digits and '-' joined by '/': never a
  /// path of the device's, never "..", never a name typed by a player.
  static bool isValidFolder(const std::string& folder);

 protected:
  /// A folder's service just made (or the data folder's, given): retry and lookOncePerMoment reach
  /// it from now on, for as long as the folders live.
  void opened(StoreService& s);
  /// A dropped folder's service: what it holds is nobody's now, never to be tried again.
  void forget(StoreService& s);

 private:
  const Clock* clock_ = nullptr;
  std::vector<StoreService*> opened_;
};

/// Folders on the device under dataDir: each folder's stores are SQLite files (SqliteStoreService,
/// with rules, through the named SQLite VFS as the data folder's are: "" is the default), its logs
/// SQLite files too. root is the data folder's own service.
class DiskStoreFolders final : public StoreFolders {
 public:
  DiskStoreFolders(std::filesystem::path dataDir, StoreRules rules, StoreService& root, std::string vfs = {});
  ~DiskStoreFolders() override;
  StoreService* stores(const std::string& folder) override;
  RowLog* rows(const std::string& folder, const RowSchema& schema, RowLimits limits, std::int64_t origin) override;
  void drop(const std::string& folder) override;
  std::filesystem::path pathOf(const std::string& folder) const override;

 private:
  std::filesystem::path dataDir_;
  StoreRules rules_;
  StoreService& root_;
  std::string vfs_;
  std::map<std::string, std::unique_ptr<StoreService>> services_;
  std::map<std::string, std::unique_ptr<RowLog>> logs_;
  /// Folders dropped in this run: deleted again once their services went, which try a last save.
  std::vector<std::filesystem::path> dropped_;
};

/// Folders in memory only (tests, the monkey runs, a game with no data folder).
class MemoryStoreFolders final : public StoreFolders {
 public:
  explicit MemoryStoreFolders(StoreService& root) : root_(root) { opened(root); }
  StoreService* stores(const std::string& folder) override;
  RowLog* rows(const std::string& folder, const RowSchema& schema, RowLimits limits, std::int64_t origin) override;
  void drop(const std::string& folder) override;
  std::filesystem::path pathOf(const std::string&) const override { return {}; }

 private:
  StoreService& root_;
  std::map<std::string, std::unique_ptr<StoreService>> services_;
  std::map<std::string, std::unique_ptr<RowLog>> logs_;
  /// Dropped folders' services and logs: whoever still holds one may use it.
  std::vector<std::unique_ptr<StoreService>> droppedServices_;
  std::vector<std::unique_ptr<RowLog>> droppedLogs_;
};

}  // namespace pq
