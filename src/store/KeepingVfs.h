#pragma once
/// An SQLite VFS that passes every call to another VFS, with two additions for the store's files:
/// - its owner sees each file SQLite is about to delete, so a journal that SQLite consumes while a
///   store is being judged can be kept under a second name (it belongs with the file if that file
///   turns out to be damaged);
/// - a journal SQLite opens to roll it back (a flush was cut short) is refused when its header
///   would make the rollback leave the store larger than the store was (its page count, kept in
///   the journal's copy of the first page), or larger than 1 MiB: a flipped bit in the page count
///   would otherwise grow the file to gigabytes. Such a journal is set aside under a
///   "damaged-<N>-journal" name, and the file is then read as it is.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>

namespace pq {

class KeepingVfs {
 public:
  /// Wraps the VFS registered as base (empty: SQLite's default). Registered, never as the
  /// default, under a name of its own for its lifetime; ok() is false when base is unknown.
  explicit KeepingVfs(const std::string& base);
  ~KeepingVfs();
  KeepingVfs(const KeepingVfs&) = delete;
  KeepingVfs& operator=(const KeepingVfs&) = delete;

  bool ok() const { return base_ != nullptr; }
  const std::string& name() const { return name_; }

  /// Called with each path SQLite deletes through this VFS, before it is deleted; empty: none.
  std::function<void(const char* path)> beforeDelete;

  /// The largest store a rollback may leave.
  static constexpr std::int64_t kLargestStore = 1 << 20;

 private:
  struct Shim {
    sqlite3_vfs vfs;  // first, so SQLite's sqlite3_vfs* points here
    KeepingVfs* owner;
  };
  static int deleteFile(sqlite3_vfs* vfs, const char* path, int syncDir);
  static int openFile(sqlite3_vfs* vfs, const char* path, sqlite3_file* file, int flags, int* outFlags);

  std::string name_;
  sqlite3_vfs* base_ = nullptr;
  Shim shim_{};
};

}  // namespace pq
