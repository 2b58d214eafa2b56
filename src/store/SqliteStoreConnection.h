#pragma once
/// One open connection on one of a store's files, the statements a store keeps prepared on it, and
/// what it last knew of the file: which file the path named, its change counter and SQLite's data
/// version then. Used only by the store (SqliteDurableStore.cpp).

#include <sqlite3.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "store/SqliteStoreFile.h"
#include "store/StoreMerge.h"

namespace pq::storefile {

/// The file a path names now, to tell whether an open connection still reaches it.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileIdOf(const fs::path& path);

class Connection {
 public:
  Connection() = default;
  /// Takes the connection of a reading on path, noting the file as the reading found it.
  Connection(Reading& reading, fs::path path);
  Connection(Connection&&) noexcept = default;
  Connection& operator=(Connection&&) noexcept;
  ~Connection();

  explicit operator bool() const { return db_ != nullptr; }
  sqlite3* db() const { return db_.get(); }
  void reset();

  /// Whether the path still names the file this connection reaches (another instance may have
  /// set it aside, or a fresh one taken its name): one lstat.
  bool reaches() const;
  /// Whether another connection may have committed to the file since the file was noted: its
  /// change counter (which every commit raises) is read through this connection's own file
  /// handle, without a lock: one read, where asking SQLite takes and drops a lock with several
  /// calls. A read that fails says it may have.
  bool changedSinceNote() const;
  /// Notes the file as a read transaction on this connection found it: the data version and the
  /// change counter read inside it, with the values the store took.
  void noteRead(long long dataVersion, std::optional<std::uint32_t> changeCounter);
  /// Notes the file after this connection's own commit, inside whose transaction the data version
  /// was dataVersion: a connection's own commits leave its data version as it was.
  void noteCommitted(long long dataVersion);

  /// SQLite's data version now: another connection's commit since the last one changes it.
  std::optional<long long> dataVersion();
  /// The data version noted last.
  long long notedDataVersion() const { return notedDataVersion_; }
  /// The change counter now (nothing when it cannot be read).
  std::optional<std::uint32_t> changeCounter() const { return db_ ? changeCounterOf(db_.get()) : std::nullopt; }

  bool begin();  // BEGIN IMMEDIATE
  bool commit();
  void rollback();
  /// Inside the open transaction, makes the rows `to`: writes each key whose value differs from
  /// `from` (the rows the file holds; every key of a fresh file, after its schema), deletes the
  /// keys `to` does not hold, and seals `to`.
  bool write(const StoreValues& from, const StoreValues& to, bool fresh);

 private:
  sqlite3_stmt* statement(Stmt& slot, std::string_view sql);
  bool run(Stmt& slot, std::string_view sql);

  Db db_;  // first: the statements below are finalized before it closes
  fs::path path_;
  std::optional<FileId> id_;
  std::optional<std::uint32_t> counter_;
  long long notedDataVersion_ = -1;
  Stmt begin_, commit_, rollback_, dataVersion_, upsert_, remove_, clearSeal_, setSeal_;
};

}  // namespace pq::storefile
