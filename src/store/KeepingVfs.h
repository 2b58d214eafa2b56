#pragma once
/// An SQLite VFS that passes every call to another VFS and lets its owner see each file SQLite is
/// about to delete, so a journal that SQLite consumes while a store is being judged can be kept
/// under a second name (it belongs with the file if that file turns out to be damaged).

#include <sqlite3.h>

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

 private:
  struct Shim {
    sqlite3_vfs vfs;  // first, so SQLite's sqlite3_vfs* points here
    KeepingVfs* owner;
  };
  static int deleteFile(sqlite3_vfs* vfs, const char* path, int syncDir);

  std::string name_;
  sqlite3_vfs* base_ = nullptr;
  Shim shim_{};
};

}  // namespace pq
