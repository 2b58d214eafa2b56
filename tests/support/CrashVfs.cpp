/*
 * SQLite's writes, truncations, syncs and deletes are passed to the default VFS and, once they
 * succeed there, reported to the CrashVfs that owns the file. That object keeps its own account:
 * for each node the bytes as last synced plus the ordered changes since, and two maps from path to
 * node, the folder now and the folder as last synced. event() runs before the real operation, so a
 * callback that takes crashImage() sees the state without it. crashImage() builds its result from
 * this account and not from the real files, so equal state and equal generator give an equal
 * image.
 */
#include "support/CrashVfs.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "support/PassThroughVfs.h"

namespace pq::test {
namespace {

// Tearing works in units of this size, counted from the start of the file rather than of the
// write.
constexpr long long kSector = 512;

/// An open file: the real VFS's file follows it in the same allocation.
struct CrashFile {
  sqlite3_file base;  // first, so SQLite's sqlite3_file* points here
  CrashVfs* owner;
  // Points just past this struct, into the same allocation.
  sqlite3_file* real;
  // Index into the owner's nodes, or -1 for an untracked file: one opened without a name, or
  // absent and opened without the create flag.
  int node;
};

CrashVfs& ownerOf(sqlite3_vfs* vfs) { return *static_cast<CrashVfs*>(vfs->pAppData); }
// The cast holds only while base stays the first member.
CrashFile& crash(sqlite3_file* file) { return *reinterpret_cast<CrashFile*>(file); }
sqlite3_file* realOf(sqlite3_file* file) { return crash(file).real; }

// Replays one change on an in-memory copy. A gap before a write is filled with zeros: 4 bytes at
// offset 10 of a 6-byte file give 14 bytes, with 6 to 9 zero. A truncation to a larger size grows
// the copy the same way.
void applyChange(std::string& bytes, const CrashVfs::Change& change) {
  if (change.truncate) {
    bytes.resize(static_cast<std::size_t>(change.offset), '\0');
    return;
  }
  const auto end = static_cast<std::size_t>(change.offset) + change.bytes.size();
  if (bytes.size() < end) bytes.resize(end, '\0');
  std::copy(change.bytes.begin(), change.bytes.end(), bytes.begin() + change.offset);
}

// Closing is not a sync: the node keeps its unsynced changes, and a later crash image can still
// lose them.
int fileClose(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}
int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  CrashFile& f = crash(file);
  f.owner->event();
  const int rc = f.real->pMethods->xWrite(f.real, buffer, amount, offset);
  // A failed write is left out of the account, so the node follows only what the real VFS
  // accepted.
  if (rc == SQLITE_OK) f.owner->wrote(f.node, buffer, amount, offset);
  return rc;
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
  CrashFile& f = crash(file);
  f.owner->event();
  const int rc = f.real->pMethods->xTruncate(f.real, size);
  if (rc == SQLITE_OK) f.owner->truncated(f.node, size);
  return rc;
}
int fileSync(sqlite3_file* file, int flags) {
  CrashFile& f = crash(file);
  f.owner->event();
  const int rc = f.real->pMethods->xSync(f.real, flags);
  if (rc == SQLITE_OK) f.owner->synced(f.node);
  return rc;
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) { return realOf(file)->pMethods->xFileSize(realOf(file), size); }
int fileLock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xLock(realOf(file), level); }
int fileUnlock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xUnlock(realOf(file), level); }
int fileCheckReservedLock(sqlite3_file* file, int* result) {
  return realOf(file)->pMethods->xCheckReservedLock(realOf(file), result);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
  return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}
int fileSectorSize(sqlite3_file* file) { return realOf(file)->pMethods->xSectorSize(realOf(file)); }
int fileDeviceCharacteristics(sqlite3_file* file) {
  return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
  return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, memory);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) { realOf(file)->pMethods->xShmBarrier(realOf(file)); }
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
  return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}

// Version 2: no memory-mapped I/O, so every write goes through fileWrite.
const sqlite3_io_methods kFileMethods = {
    2,           fileClose,    fileRead,   fileWrite,      fileTruncate,
    fileSync,    fileSize,     fileLock,   fileUnlock,     fileCheckReservedLock,
    fileControl, fileSectorSize, fileDeviceCharacteristics, fileShmMap, fileShmLock,
    fileShmBarrier, fileShmUnmap, nullptr, nullptr,
};

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  CrashVfs& owner = ownerOf(vfs);
  CrashFile& f = crash(file);
  f.base.pMethods = nullptr;
  f.owner = &owner;
  f.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(CrashFile));
  f.real->pMethods = nullptr;
  // Must come before the real open: nodeFor() looks whether the file exists, and an open with the
  // create flag would already have made it.
  f.node = name ? owner.nodeFor(name, flags) : -1;
  const int rc = owner.real()->xOpen(owner.real(), name, f.real, flags, outFlags);
  // Follows the real file's methods rather than rc, so that SQLite calls xClose, and the real file
  // is closed, even when a failed open left methods set.
  if (f.real->pMethods) f.base.pMethods = &kFileMethods;
  return rc;
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  CrashVfs& owner = ownerOf(vfs);
  owner.event();
  const int rc = owner.real()->xDelete(owner.real(), name, syncDir);
  if (rc == SQLITE_OK) owner.deleted(name, syncDir != 0);
  return rc;
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
  return ownerOf(vfs).real()->xAccess(ownerOf(vfs).real(), name, flags, result);
}

std::string fileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The default VFS is looked up before this one is registered. fill() gets the size of CrashFile
// for the room vfsOpen needs ahead of the real file, and it runs before the three overrides so
// that they stand.
CrashVfs::CrashVfs(std::string name) : name_(std::move(name)), real_(sqlite3_vfs_find(nullptr)) {
  PassThrough<CrashVfs>::fill(vfs_, real_, static_cast<int>(sizeof(CrashFile)), name_.c_str(), this);
  vfs_.xOpen = vfsOpen;
  vfs_.xDelete = vfsDelete;
  vfs_.xAccess = vfsAccess;
  sqlite3_vfs_register(&vfs_, /*makeDflt=*/0);
}

CrashVfs::~CrashVfs() { sqlite3_vfs_unregister(&vfs_); }

void CrashVfs::event() {
  ++events_;
  if (beforeEvent) beforeEvent(events_);
}

// Finds or makes the node for a path. A known path keeps its node across closing and reopening, so
// its pending changes stay attached; a path made again after a delete gets a new one.
int CrashVfs::nodeFor(const char* path, int flags) {
  const auto known = now_.find(path);
  if (known != now_.end()) return known->second;
  struct stat st {};
  const bool exists = ::lstat(path, &st) == 0;
  if (!exists && !(flags & SQLITE_OPEN_CREATE)) return -1;
  const int node = static_cast<int>(nodes_.size());
  nodes_.push_back(Node{});
  now_[path] = node;
  if (exists) {
    // There before this VFS saw it: on the disk as it is.
    nodes_.back().synced = fileBytes(path);
    synced_[path] = node;
  } else {
    // Runs before the creation is queued, so an image taken in this callback does not have the
    // file yet.
    event();
    unsyncedFolder_.push_back({true, path, node});
    // Only a main journal gets this flag. Any other new file waits for such a journal's first
    // sync, or for a syncing delete, to be in the synced folder.
    nodes_.back().syncsFolder = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
  }
  return node;
}

void CrashVfs::wrote(int node, const void* data, int amount, long long offset) {
  if (node < 0) return;
  // The bytes are copied because the buffer is the caller's and the change is replayed later.
  nodes_[static_cast<std::size_t>(node)].unsynced.push_back(
      {false, offset, std::string(static_cast<const char*>(data), static_cast<std::size_t>(amount))});
}

void CrashVfs::truncated(int node, long long size) {
  if (node < 0) return;
  nodes_[static_cast<std::size_t>(node)].unsynced.push_back({true, size, {}});
}

void CrashVfs::synced(int node) {
  if (node < 0) return;
  Node& n = nodes_[static_cast<std::size_t>(node)];
  // Order matters: where two writes overlap, the later one must win.
  for (const Change& change : n.unsynced) applyChange(n.synced, change);
  n.unsynced.clear();
  if (n.syncsFolder) {
    n.syncsFolder = false;
    // Takes over the whole folder, so the pending creations and deletions of other files become
    // durable too, not just the journal's.
    synced_ = now_;
    unsyncedFolder_.clear();
  }
}

// The node itself stays in nodes_, because until the folder is synced a crash image may still
// bring the file back.
void CrashVfs::deleted(const char* path, bool syncFolder) {
  const auto it = now_.find(path);
  if (it == now_.end()) return;
  // Queued before the erase, which would invalidate the iterator this reads the node from.
  unsyncedFolder_.push_back({false, path, it->second});
  now_.erase(it);
  if (syncFolder) {
    synced_ = now_;
    unsyncedFolder_.clear();
  }
}

std::map<std::string, std::string> CrashVfs::crashImage(std::mt19937_64& rng) const {
  std::map<std::string, int> folder = synced_;
  // Picks how many pending changes survive, none and all included: with 3 pending, the remainder
  // by 4 gives 0 to 3. With none pending, no number is drawn.
  const std::size_t kept = unsyncedFolder_.empty() ? 0 : rng() % (unsyncedFolder_.size() + 1);
  // Replaying a prefix keeps cause before effect. For a journal made and then deleted, keeping 1
  // change leaves the journal there, while keeping 0 or 2 leaves none.
  for (std::size_t i = 0; i < kept; ++i) {
    const FolderChange& change = unsyncedFolder_[i];
    if (change.made) {
      folder[change.path] = change.node;
    } else {
      folder.erase(change.path);
    }
  }
  std::map<std::string, std::string> image;
  for (const auto& [path, node] : folder) {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    std::string bytes = n.synced;
    for (const Change& change : n.unsynced) {
      // Each change is drawn on its own, so a later write can survive when an earlier one is lost.
      // Values 2 and 3 both tear, which makes half of the draws torn.
      switch (rng() % 4) {
        case 0:  // lost
          break;
        case 1:  // kept
          applyChange(bytes, change);
          break;
        default:  // torn: sector by sector new, old or garbage
          if (change.truncate) {
            // A truncation has no sectors to tear, so it happens whole or not at all.
            if (rng() % 2) applyChange(bytes, change);
            break;
          }
          for (long long at = change.offset; at < change.offset + static_cast<long long>(change.bytes.size());) {
            // Ends the piece at the next sector boundary or at the end of the write. A write of
            // 1000 bytes at offset 300 is cut into 300 to 512, 512 to 1024 and 1024 to 1300.
            const long long end = std::min<long long>((at / kSector + 1) * kSector,
                                                      change.offset + static_cast<long long>(change.bytes.size()));
            const auto from = static_cast<std::size_t>(at - change.offset);
            Change piece{false, at, change.bytes.substr(from, static_cast<std::size_t>(end - at))};
            // 0 leaves what the image already holds there, 1 writes the new bytes and 2 writes
            // random ones.
            const auto pick = rng() % 3;
            if (pick == 1) {
              applyChange(bytes, piece);
            } else if (pick == 2) {
              for (char& c : piece.bytes) c = static_cast<char>(rng());
              applyChange(bytes, piece);
            }
            at = end;
          }
      }
    }
    // Keyed by file name alone, so tracked files need distinct names even across folders.
    image[std::filesystem::path(path).filename().string()] = std::move(bytes);
  }
  return image;
}

}  // namespace pq::test
