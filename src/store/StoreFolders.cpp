/*
 * Makes a folder's service or log on first request and keeps it in a map, so later requests get
 * the same pointer. stores, rows and drop check the name with isValidFolder before using it in a
 * path or key, and stores answers the empty name with the root service passed in. A new service
 * goes through opened into the list that retry and lookOncePerMoment walk, and drop takes it out
 * with forget.
 */
#include "store/StoreFolders.h"

#include <system_error>

#include "store/SqliteStore.h"

namespace pq {

namespace fs = std::filesystem;

bool StoreFolders::isValidFolder(const std::string& folder) {
  if (folder.empty()) return true;
  if (folder.size() > 120 || folder.front() == '/' || folder.back() == '/') return false;
  // True until the current segment has a character: "a//b" fails at the second slash, and ".."
  // fails below because a dot is not an allowed character.
  bool segmentEmpty = true;
  for (char c : folder) {
    if (c == '/') {
      if (segmentEmpty) return false;
      segmentEmpty = true;
      continue;
    }
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    segmentEmpty = false;
  }
  return !segmentEmpty;
}

void StoreFolders::retry() {
  for (StoreService* s : opened_) s->retry();
}

void StoreFolders::lookOncePerMoment(const Clock* clock) {
  clock_ = clock;
  for (StoreService* s : opened_) s->lookOncePerMoment(clock);
}

void StoreFolders::opened(StoreService& s) {
  opened_.push_back(&s);
  // A service made after lookOncePerMoment was called gets the same clock as the earlier ones, or
  // null if none is set.
  s.lookOncePerMoment(clock_);
}

void StoreFolders::forget(StoreService& s) { std::erase(opened_, &s); }

namespace {

// Neither a valid folder nor a valid table can contain a newline, so two different pairs never
// share a key.
std::string logKey(const std::string& folder, const std::string& table) { return folder + "\n" + table; }

/// A table name is a word of letters, digits and '_' (it is written into SQL and a file name).
bool isValidTable(const std::string& table) {
  if (table.empty() || table.size() > 40) return false;
  for (char c : table)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

DiskStoreFolders::DiskStoreFolders(fs::path dataDir, StoreRules rules, StoreService& root, std::string vfs)
    : dataDir_(std::move(dataDir)), rules_(std::move(rules)), root_(root), vfs_(std::move(vfs)) {
  opened(root);
}

DiskStoreFolders::~DiskStoreFolders() {
  // Members are destroyed only after this body, so the services must be cleared here for the
  // deletion to come after their last save.
  services_.clear();
  for (const fs::path& folder : dropped_) {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
}

StoreService* DiskStoreFolders::stores(const std::string& folder) {
  if (!isValidFolder(folder)) return nullptr;
  if (folder.empty()) return &root_;
  auto& slot = services_[folder];
  if (!slot) opened(*(slot = std::make_unique<SqliteStoreService>(dataDir_ / folder, vfs_, rules_)));
  return slot.get();
}


RowLog* DiskStoreFolders::rows(const std::string& folder, const RowSchema& schema, RowLimits limits, std::int64_t origin) {
  if (!isValidFolder(folder) || !isValidTable(schema.table)) return nullptr;
  auto& slot = logs_[logKey(folder, schema.table)];
  // schema, limits and origin count only on the first call for a folder and table; later calls get
  // the existing log whatever they pass.
  if (!slot) slot = std::make_unique<RowLog>(pathOf(folder) / (schema.table + ".rows"), schema, limits, origin);
  return slot.get();
}

void DiskStoreFolders::drop(const std::string& folder) {
  // An empty name would make the path below the data folder itself and delete everything in it.
  if (folder.empty() || !isValidFolder(folder)) return;
  if (auto it = services_.find(folder); it != services_.end()) forget(*it->second);
  std::error_code ec;
  fs::remove_all(dataDir_ / folder, ec);
  dropped_.push_back(dataDir_ / folder);
}

fs::path DiskStoreFolders::pathOf(const std::string& folder) const {
  return folder.empty() ? dataDir_ : dataDir_ / folder;
}

StoreService* MemoryStoreFolders::stores(const std::string& folder) {
  if (!isValidFolder(folder)) return nullptr;
  if (folder.empty()) return &root_;
  auto& slot = services_[folder];
  if (!slot) opened(*(slot = std::make_unique<MemoryStoreService>()));
  return slot.get();
}


RowLog* MemoryStoreFolders::rows(const std::string& folder, const RowSchema& schema, RowLimits limits,
                                 std::int64_t origin) {
  if (!isValidFolder(folder) || !isValidTable(schema.table)) return nullptr;
  auto& slot = logs_[logKey(folder, schema.table)];
  if (!slot) slot = std::make_unique<RowLog>(fs::path(), schema, limits, origin);
  return slot.get();
}

void MemoryStoreFolders::drop(const std::string& folder) {
  if (folder.empty() || !isValidFolder(folder)) return;
  if (auto it = services_.find(folder); it != services_.end()) {
    forget(*it->second);
    // Moving the pointer leaves the object at its address, and with the entry erased the next
    // stores call for this name makes a new service.
    droppedServices_.push_back(std::move(it->second));
    services_.erase(it);
  }
  for (auto it = logs_.begin(); it != logs_.end();) {
    // The compared prefix includes the newline, so dropping "players/a" leaves the logs of
    // "players/ab" and "players/a/b".
    if (it->first.compare(0, folder.size() + 1, folder + "\n") == 0) {
      droppedLogs_.push_back(std::move(it->second));
      it = logs_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pq
