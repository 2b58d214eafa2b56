#pragma once
/// The names beside a store's file: its companions ("-journal", "-wal", "-shm"), the kept second
/// names of journals SQLite consumed while the file was being judged, and the "damaged-<N>" names
/// a damaged file and its companions are renamed to. Nothing here ever deletes bytes that exist
/// under no other name. Used only by SqliteStore.cpp.

#include <filesystem>
#include <optional>

#include "store/KeepingVfs.h"

namespace pq::storefile {

class AsideNames {
 public:
  explicit AsideNames(std::filesystem::path file) : file_(std::move(file)) {}

  /// Where keep() links a companion.
  std::filesystem::path keptName(const char* companion) const;
  /// Links a companion that SQLite is about to delete to its kept name, so that it can go with
  /// its file if that file is then judged damaged. Any other path is left alone.
  void keep(const std::filesystem::path& deleted) const;
  /// Drops the kept names: a reading found the file sound, so the journals they name were
  /// rightly consumed (rolled back into it).
  void dropKept() const;
  /// Whether a companion or a kept name exists; nothing when that cannot be told.
  std::optional<bool> anyCompanion() const;
  /// Renames the file, if there, and its companions (or their kept names) to the first
  /// "damaged-<N>" whose names are all free.
  bool setAside() const;
  /// Renames one companion (at from) alone to the first free "damaged-<N>" name for it.
  bool setAsideAlone(const std::filesystem::path& from, const char* companion) const;

 private:
  std::optional<std::filesystem::path> freeAsideName() const;

  std::filesystem::path file_;
};

/// While alive, each journal SQLite deletes through vfs (nothing: none) keeps a second name
/// (AsideNames::keep) beside whichever of the two files it belongs to: what SQLite consumes while
/// a file is judged can go with it if it is then found damaged.
class KeptWhileJudged {
 public:
  KeptWhileJudged(KeepingVfs* vfs, const AsideNames& a, const AsideNames& b) : vfs_(vfs) {
    if (vfs_) {
      vfs_->beforeDelete = [&a, &b](const char* path) {
        a.keep(path);
        b.keep(path);
      };
    }
  }
  ~KeptWhileJudged() {
    if (vfs_) vfs_->beforeDelete = nullptr;
  }
  KeptWhileJudged(const KeptWhileJudged&) = delete;
  KeptWhileJudged& operator=(const KeptWhileJudged&) = delete;

 private:
  KeepingVfs* vfs_;
};

}  // namespace pq::storefile
