#pragma once
/// The names beside a store's file: its companions ("-journal", "-wal", "-shm"), the kept second
/// names of journals SQLite consumed while the file was being judged, and the "damaged-<N>" names
/// a damaged file and its companions are renamed to. Nothing here ever deletes bytes that exist
/// under no other name. Used only by SqliteStore.cpp.

#include <filesystem>
#include <optional>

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

}  // namespace pq::storefile
