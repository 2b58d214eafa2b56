#include "store/KeepingVfs.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "store/SqliteStoreAside.h"

namespace pq {
namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr std::string_view kJournalSuffix = "-journal";
constexpr int kRecordsLooked = 64;  // a store's flush journals a handful of pages

std::uint32_t bigEndian(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

bool validSize(std::uint32_t size, std::uint32_t least, std::uint32_t most) {
  return size >= least && size <= most && (size & (size - 1)) == 0;
}

/// Whether rolling back the journal open in file would leave the store larger than it was or
/// than the largest store. A journal SQLite would not play back (no magic, a header it rejects)
/// is left to SQLite.
bool wouldOvergrow(sqlite3_file* file) {
  unsigned char header[28] = {};
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK) return false;
  if (std::memcmp(header, kJournalMagic, sizeof kJournalMagic) != 0) return false;
  const std::uint32_t pages = bigEndian(header + 16);  // the store's page count before the flush
  const std::uint32_t sectorSize = bigEndian(header + 20);
  const std::uint32_t pageSize = bigEndian(header + 24);
  if (!validSize(pageSize, 512, 65536) || !validSize(sectorSize, 32, 65536)) return false;
  if (static_cast<std::int64_t>(pages) * pageSize > KeepingVfs::kLargestStore) return true;
  // The journal's own copy of the first page, if it holds one, says how many pages the store had.
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return false;
  const sqlite3_int64 record = 4 + static_cast<sqlite3_int64>(pageSize) + 4;
  for (sqlite3_int64 at = sectorSize, n = 0; at + record <= size && n < kRecordsLooked; at += record, ++n) {
    unsigned char number[4] = {};
    if (file->pMethods->xRead(file, number, sizeof number, at) != SQLITE_OK) return false;
    if (bigEndian(number) != 1) continue;
    unsigned char first[96] = {};
    if (file->pMethods->xRead(file, first, sizeof first, at + 4) != SQLITE_OK) return false;
    // The count in the header is valid only when the change counter matches "version valid for".
    if (bigEndian(first + 24) != bigEndian(first + 92)) return false;
    return bigEndian(first + 28) != pages;
  }
  return false;
}

}  // namespace

KeepingVfs::KeepingVfs(const std::string& base)
    : base_(sqlite3_vfs_find(base.empty() ? nullptr : base.c_str())) {
  if (!base_) return;
  name_ = "picquiz-keeping-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  // Every other method is the base's own and is called with this copy, which carries the base's
  // sizes and pAppData: the methods read nothing else of the VFS they are given.
  shim_.vfs = *base_;
  shim_.vfs.pNext = nullptr;
  shim_.vfs.zName = name_.c_str();
  shim_.vfs.xDelete = &KeepingVfs::deleteFile;
  shim_.vfs.xOpen = &KeepingVfs::openFile;
  shim_.owner = this;
  sqlite3_vfs_register(&shim_.vfs, /*makeDflt=*/0);
}

KeepingVfs::~KeepingVfs() {
  if (base_) sqlite3_vfs_unregister(&shim_.vfs);
}

int KeepingVfs::deleteFile(sqlite3_vfs* vfs, const char* path, int syncDir) {
  KeepingVfs& owner = *reinterpret_cast<Shim*>(vfs)->owner;
  if (owner.beforeDelete && path) owner.beforeDelete(path);
  return owner.base_->xDelete(owner.base_, path, syncDir);
}

int KeepingVfs::openFile(sqlite3_vfs* vfs, const char* path, sqlite3_file* file, int flags, int* outFlags) {
  KeepingVfs& owner = *reinterpret_cast<Shim*>(vfs)->owner;
  const int rc = owner.base_->xOpen(owner.base_, path, file, flags, outFlags);
  // SQLite opens a journal for reading and writing, without creating it, only to roll it back,
  // and only while it holds the store's exclusive lock: no flush of another instance is writing it.
  const bool rollback = (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_READWRITE) &&
                        !(flags & SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK || !rollback || !path || !file->pMethods || !wouldOvergrow(file)) return rc;
  file->pMethods->xClose(file);
  file->pMethods = nullptr;
  const std::string_view journal(path);
  if (journal.size() > kJournalSuffix.size() &&
      journal.substr(journal.size() - kJournalSuffix.size()) == kJournalSuffix) {
    const std::filesystem::path store(journal.substr(0, journal.size() - kJournalSuffix.size()));
    storefile::AsideNames(store).setAsideAlone(std::filesystem::path(journal), "-journal");
  }
  // The rollback fails now; the reading is tried again and finds no journal.
  return SQLITE_CANTOPEN;
}

}  // namespace pq
