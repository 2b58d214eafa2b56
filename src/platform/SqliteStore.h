#pragma once
/// Stores kept on disk: one SQLite database file per store name, "<dir>/<name>.sqlite", read whole
/// at open and written whole, in one transaction, at each flush.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/Store.h"

namespace pq {

/// Opens stores as SQLite files in one data directory. Never throws and never stops the game:
/// - a name that is empty or holds '/', ".." or NUL gives a store that lives in memory only
///   (its flush() returns false);
/// - a file that cannot be opened or read, or is not a store (not a database, damaged, foreign
///   schema, non-numeric values), is renamed to "<name>.sqlite.damaged-<N>" (companion journals
///   likewise, "-<N>-journal"), never deleted; the store starts with the values it could trust
///   and the next flush writes a fresh file. An empty (zero-byte) file is an empty store;
/// - a flush that fails leaves memory and the previous file contents as they were; the next
///   flush tries again.
/// A value is any double; NaN is stored as NULL and read back as NaN.
class SqliteStoreService final : public StoreService {
 public:
  /// dataDir is created, with its parents, when missing. vfsName picks a registered SQLite VFS
  /// (tests inject faults this way); empty means SQLite's default.
  explicit SqliteStoreService(std::filesystem::path dataDir, std::string vfsName = {});
  ~SqliteStoreService() override;
  SqliteStoreService(const SqliteStoreService&) = delete;
  SqliteStoreService& operator=(const SqliteStoreService&) = delete;

  Store& open(const std::string& name) override;

  /// The file that holds a store name (whether or not it exists yet).
  std::filesystem::path pathOf(const std::string& name) const;

  /// Whether name can name a file of its own in the data directory.
  static bool isValidName(const std::string& name);

 private:
  std::filesystem::path dataDir_;
  std::string vfsName_;
  std::map<std::string, std::unique_ptr<Store>> stores_;
};

}  // namespace pq
