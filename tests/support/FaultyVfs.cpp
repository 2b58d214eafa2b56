/*
 * The functions for operations that can fail first ask shouldFail() of the owning FaultyVfs, which
 * logs the operation, counts it against the armed fault and decides. They then return the code
 * errorFor() picks, act out a special fault, or go on to the default VFS. Because asking changes
 * the counters, each operation must ask exactly once. A busy lock works through time instead: the
 * fault sets a deadline on the virtual clock, fileLock() refuses until it has passed, and
 * vfsSleep(), which SQLite calls while waiting, moves the clock on.
 */
#include "support/FaultyVfs.h"

#include <signal.h>
#include <unistd.h>

#include <utility>

#include "support/PassThroughVfs.h"

namespace pq::test {
namespace {

/// An open file of the faulty VFS; the real VFS's file follows it in the same allocation.
struct FaultyFile {
  sqlite3_file base;  // first, so SQLite's sqlite3_file* points here
  FaultyVfs* owner;
  sqlite3_file* real;
  // Null for a file opened without a name; shouldFail() and unlocked() both accept that.
  const char* name;  // SQLite keeps it valid until the file is closed
};

FaultyVfs& ownerOf(sqlite3_vfs* vfs) { return *static_cast<FaultyVfs*>(vfs->pAppData); }
FaultyFile& faulty(sqlite3_file* file) { return *reinterpret_cast<FaultyFile*>(file); }
sqlite3_file* realOf(sqlite3_file* file) { return faulty(file).real; }

int errorFor(const FaultyVfs& vfs, FileOp op) {
  if (vfs.kind() == FaultKind::kRefused) return op == FileOp::kOpen ? SQLITE_CANTOPEN : SQLITE_IOERR;
  // Disk full and short write end here. The other kinds do not arrive: shouldFail() lets a busy
  // operation pass and does not return from a kill, while fileRead() and vfsOpen() handle garbled
  // and read-only themselves.
  if (vfs.kind() != FaultKind::kIoError) return SQLITE_FULL;
  switch (op) {
    case FileOp::kOpen: return SQLITE_IOERR;
    case FileOp::kDelete: return SQLITE_IOERR_DELETE;
    case FileOp::kAccess: return SQLITE_IOERR_ACCESS;
    case FileOp::kRead: return SQLITE_IOERR_READ;
    case FileOp::kWrite: return SQLITE_IOERR_WRITE;
    case FileOp::kTruncate: return SQLITE_IOERR_TRUNCATE;
    case FileOp::kSync: return SQLITE_IOERR_FSYNC;
    case FileOp::kFileSize: return SQLITE_IOERR_FSTAT;
  }
  return SQLITE_IOERR;
}

int fileClose(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  FaultyVfs& vfs = *faulty(file).owner;
  sqlite3_file* real = realOf(file);
  if (vfs.shouldFail(FileOp::kRead, faulty(file).name)) {
    if (vfs.kind() != FaultKind::kGarbled) return errorFor(vfs, FileOp::kRead);
    // The real read runs first and its result code is kept, so SQLite sees an ordinary read whose
    // bytes are wrong: 0x0F arrives as 0xF0.
    const int rc = real->pMethods->xRead(real, buffer, amount, offset);
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (int i = 0; i < amount; ++i) bytes[i] = static_cast<unsigned char>(~bytes[i]);
    return rc;
  }
  return real->pMethods->xRead(real, buffer, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  FaultyVfs& vfs = *faulty(file).owner;
  sqlite3_file* real = realOf(file);
  if (vfs.shouldFail(FileOp::kWrite, faulty(file).name)) {
    // A 4096-byte write stores its first 2048 bytes. A one-byte write halves to nothing, so the
    // real call is skipped. The result of the partial write does not matter, as the caller gets an
    // error either way.
    if (vfs.kind() == FaultKind::kShortWrite && amount / 2 > 0) {
      real->pMethods->xWrite(real, buffer, amount / 2, offset);
    }
    return errorFor(vfs, FileOp::kWrite);
  }
  return real->pMethods->xWrite(real, buffer, amount, offset);
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
  FaultyVfs& vfs = *faulty(file).owner;
  if (vfs.shouldFail(FileOp::kTruncate, faulty(file).name)) return errorFor(vfs, FileOp::kTruncate);
  sqlite3_file* real = realOf(file);
  return real->pMethods->xTruncate(real, size);
}

int fileSync(sqlite3_file* file, int flags) {
  FaultyVfs& vfs = *faulty(file).owner;
  if (vfs.shouldFail(FileOp::kSync, faulty(file).name)) return errorFor(vfs, FileOp::kSync);
  sqlite3_file* real = realOf(file);
  return real->pMethods->xSync(real, flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
  FaultyVfs& vfs = *faulty(file).owner;
  if (vfs.shouldFail(FileOp::kFileSize, faulty(file).name)) return errorFor(vfs, FileOp::kFileSize);
  sqlite3_file* real = realOf(file);
  return real->pMethods->xFileSize(real, size);
}

int fileLock(sqlite3_file* file, int level) {
  // Applies to every file of this VFS, whichever one the fault hit, and is not counted by
  // shouldFail().
  if (faulty(file).owner->lockedByAnother()) return SQLITE_BUSY;
  sqlite3_file* real = realOf(file);
  return real->pMethods->xLock(real, level);
}

int fileUnlock(sqlite3_file* file, int level) {
  sqlite3_file* real = realOf(file);
  const int rc = real->pMethods->xUnlock(real, level);
  // Comes after the real unlock, so that the hook can take the lock itself through another
  // connection.
  if (level == SQLITE_LOCK_NONE) faulty(file).owner->unlocked(faulty(file).name);
  return rc;
}

int fileCheckReservedLock(sqlite3_file* file, int* result) {
  // Answers that someone holds a reserved lock, in keeping with the refusals of fileLock().
  if (faulty(file).owner->lockedByAnother()) {
    *result = 1;
    return SQLITE_OK;
  }
  sqlite3_file* real = realOf(file);
  return real->pMethods->xCheckReservedLock(real, result);
}

int fileControl(sqlite3_file* file, int op, void* arg) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xFileControl(real, op, arg);
}

int fileSectorSize(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xSectorSize(real);
}

int fileDeviceCharacteristics(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xDeviceCharacteristics(real);
}

int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xShmMap(real, region, size, extend, memory);
}

int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xShmLock(real, offset, n, flags);
}

void fileShmBarrier(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  real->pMethods->xShmBarrier(real);
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xShmUnmap(real, deleteFlag);
}

// Version 2: no memory-mapped fetches, so every read goes through fileRead and can be failed.
const sqlite3_io_methods kFileMethods = {
    2,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    nullptr,
    nullptr,
};

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  FaultyVfs& owner = ownerOf(vfs);
  FaultyFile& f = faulty(file);
  // Cleared before any return: null methods tell SQLite that there is nothing to close when an
  // injected error ends the open early.
  f.base.pMethods = nullptr;
  f.owner = &owner;
  f.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(FaultyFile));
  f.real->pMethods = nullptr;
  f.name = name;
  if (owner.shouldFail(FileOp::kOpen, name)) {
    if (owner.kind() != FaultKind::kReadOnly) return errorFor(owner, FileOp::kOpen);
    // An open that did not ask to write goes on unchanged, though shouldFail() has already counted
    // it as injected.
    if (flags & SQLITE_OPEN_READWRITE) {
      // What SQLite's own VFS does when the read-write open fails: the file, for reading only.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
  }
  const int rc = owner.real()->xOpen(owner.real(), name, f.real, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open.
  if (f.real->pMethods) f.base.pMethods = &kFileMethods;
  return rc;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  FaultyVfs& owner = ownerOf(vfs);
  if (owner.shouldFail(FileOp::kDelete, name)) return errorFor(owner, FileOp::kDelete);
  return owner.real()->xDelete(owner.real(), name, syncDir);
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
  FaultyVfs& owner = ownerOf(vfs);
  if (owner.shouldFail(FileOp::kAccess, name)) return errorFor(owner, FileOp::kAccess);
  return owner.real()->xAccess(owner.real(), name, flags, result);
}

// Reports the full time as slept, so SQLite's busy handling counts its waits as usual while the
// test does not wait.
int vfsSleep(sqlite3_vfs* vfs, int microseconds) {
  ownerOf(vfs).sleepMicros(microseconds);
  return microseconds;
}

}  // namespace

const char* nameOf(FileOp op) {
  switch (op) {
    case FileOp::kOpen: return "open";
    case FileOp::kDelete: return "delete";
    case FileOp::kAccess: return "access";
    case FileOp::kRead: return "read";
    case FileOp::kWrite: return "write";
    case FileOp::kTruncate: return "truncate";
    case FileOp::kSync: return "sync";
    case FileOp::kFileSize: return "size";
  }
  return "?";
}

const char* nameOf(FaultKind kind) {
  switch (kind) {
    case FaultKind::kIoError: return "I/O error";
    case FaultKind::kDiskFull: return "disk full";
    case FaultKind::kShortWrite: return "short write";
    case FaultKind::kGarbled: return "garbled read";
    case FaultKind::kBusy: return "locked by another process";
    case FaultKind::kRefused: return "open refused by the device";
    case FaultKind::kReadOnly: return "opened for reading only";
    case FaultKind::kKill: return "killed";
  }
  return "?";
}

// name_ must outlive the registration, since fill() is given its character pointer; copying is
// deleted, so the object stays where SQLite knows it. The overrides come after fill() so that they
// replace what it set.
FaultyVfs::FaultyVfs(std::string name) : name_(std::move(name)), real_(sqlite3_vfs_find(nullptr)) {
  PassThrough<FaultyVfs>::fill(vfs_, real_, static_cast<int>(sizeof(FaultyFile)), name_.c_str(), this);
  vfs_.xOpen = vfsOpen;
  vfs_.xDelete = vfsDelete;
  vfs_.xAccess = vfsAccess;
  vfs_.xSleep = vfsSleep;  // virtual time: a wait for a lock sleeps not at all
  sqlite3_vfs_register(&vfs_, /*makeDflt=*/0);
}

FaultyVfs::~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }

// Starts a new count from zero. The trace, the countOnly() filter and a busy lock already running
// are left as they are.
void FaultyVfs::arm(std::size_t nth, FaultKind kind, bool persistent) {
  armed_ = true;
  nth_ = nth;
  kind_ = kind;
  persistent_ = persistent;
  burst_ = 1;
  seen_ = 0;
  injected_ = 0;
  hitFiles_.clear();
}

void FaultyVfs::armBurst(std::size_t nth, std::size_t count, FaultKind kind) {
  arm(nth, kind, /*persistent=*/false);
  // Set after arm(), which puts the burst back to 1.
  burst_ = count;
}

// The counters and hitFiles_ stay readable afterwards. The clock starts at 0 and waits only move
// it forward, so a deadline of 0 is already past.
void FaultyVfs::disarm() {
  armed_ = false;
  lockedUntilMicros_ = 0;
}

void FaultyVfs::unlocked(const char* file) {
  if (!afterUnlock || !file) return;
  const std::string name(file);
  // The length test comes first, since the subtraction would wrap for a name shorter than the
  // suffix. "store.db-journal" does not match "store.db", and an empty suffix matches every named
  // file.
  if (name.size() < afterUnlockOf.size() || name.compare(name.size() - afterUnlockOf.size(), afterUnlockOf.size(), afterUnlockOf) != 0) {
    return;
  }
  // The hook is taken out and cleared before it runs. It may unlock a matching file itself, which
  // leads back here and would run it again, and it may also set a new hook that must not be wiped.
  auto then = std::move(afterUnlock);
  afterUnlock = nullptr;
  then();
}

bool FaultyVfs::shouldFail(FileOp op, const char* file) {
  // Logged before the armed test, so a run without faults yields the full list of operations, from
  // which a test can choose what to fail.
  trace_.push_back(op);
  traceFiles_.push_back(file ? file : "");
  if (!armed_ || (only_ && op != *only_)) return false;
  ++seen_;
  // seen_ counts from 1. With nth 3 and a burst of 2, operations 3 and 4 fail; with nth 3 and
  // persistent, 3 fails through the burst of 1 and everything from 4 on through the second part.
  bool fail = (seen_ >= nth_ && seen_ < nth_ + burst_) || (persistent_ && seen_ > nth_);
  // The operation has still used up its place in the count. If the third operation is a write, a
  // single garbled fault armed for 3 hits nothing, unless countOnly() limits the count to reads.
  if (fail && kind_ == FaultKind::kGarbled && op != FileOp::kRead) fail = false;
  if (fail && kind_ == FaultKind::kReadOnly && op != FileOp::kOpen) fail = false;
  if (fail) {
    ++injected_;
    hitFiles_.push_back(file ? file : "");
  }
  // SIGKILL cannot be caught, so no destructor or rollback runs and the files stay as the earlier
  // operations left them.
  if (fail && kind_ == FaultKind::kKill) ::kill(::getpid(), SIGKILL);
  if (fail && kind_ == FaultKind::kBusy) {
    // Converts milliseconds to the clock's microseconds: the default 3000 locks for 3,000,000 from
    // now. Returning false lets the operation itself through, though it has been counted as
    // injected.
    lockedUntilMicros_ = nowMicros_ + busyMs * 1000;
    return false;
  }
  return fail;
}

}  // namespace pq::test
