#pragma once
/// An SQLite VFS for power-loss tests, after SQLite's own crash tests: it passes every call to the
/// default VFS and keeps, beside the real files, what a power cut would leave of them. Each file's
/// bytes count as on the disk only once synced; a write not synced yet may be lost, kept or torn
/// (each 512-byte sector of it new, old or garbage); a truncation likewise. A file created or
/// deleted becomes so on the disk only when its folder is synced: SQLite's own VFS does that at
/// the first sync of a journal it created, and at a delete asked to sync. Of the folder's changes
/// since its last sync, a power cut keeps a random first part (as a journaling file system
/// commits them in order).
///
/// It sees only what SQLite does: renames and links of the store's own (setting a damaged file
/// aside) are not modelled, so a test keeps to sound play.

#include <sqlite3.h>

#include <cstddef>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace pq::test {

class CrashVfs {
 public:
  explicit CrashVfs(std::string name = "picquiz-crash");
  ~CrashVfs();
  CrashVfs(const CrashVfs&) = delete;
  CrashVfs& operator=(const CrashVfs&) = delete;

  const std::string& name() const { return name_; }

  /// Called before each event (a write, a truncation, a sync, a delete, a file made) with its
  /// number, from 1: a power cut at that moment leaves crashImage().
  std::function<void(std::size_t event)> beforeEvent;
  std::size_t events() const { return events_; }

  /// What a power cut now could leave, chosen with rng: each file's name (without its folder)
  /// and bytes.
  std::map<std::string, std::string> crashImage(std::mt19937_64& rng) const;

  // The VFS glue's side.
  struct Change {
    bool truncate = false;
    long long offset = 0;  // a write's offset, a truncation's size
    std::string bytes;
  };
  struct Node {
    std::string synced;            // the bytes on the disk for sure
    std::vector<Change> unsynced;  // since the last sync, in order
    bool syncsFolder = false;      // a journal just made: its first sync syncs the folder
  };
  int nodeFor(const char* path, int flags);
  void wrote(int node, const void* data, int amount, long long offset);
  void truncated(int node, long long size);
  void synced(int node);
  void deleted(const char* path, bool syncFolder);
  void event();
  sqlite3_vfs* real() const { return real_; }

 private:
  struct FolderChange {
    bool made;  // else deleted
    std::string path;
    int node;
  };

  std::string name_;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  std::size_t events_ = 0;
  std::vector<Node> nodes_;
  std::map<std::string, int> now_;     // the folder as it is
  std::map<std::string, int> synced_;  // the folder as on the disk for sure
  std::vector<FolderChange> unsyncedFolder_;
};

}  // namespace pq::test
