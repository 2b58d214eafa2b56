#pragma once
/// An SQLite VFS for tests that passes every call to the default VFS and, when armed, fails a
/// chosen file operation: once, or that one and every one after it (a device gone bad). Time is
/// virtual: SQLite's waits for a busy lock advance a clock of the VFS's own and sleep not at all.

#include <sqlite3.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pq::test {

/// The file operations a FaultyVfs counts and can fail. Locking, closing and queries that cannot
/// report an error are passed through uncounted.
enum class FileOp { kOpen, kDelete, kAccess, kRead, kWrite, kTruncate, kSync, kFileSize };

const char* nameOf(FileOp op);

/// How an armed fault fails its operation.
enum class FaultKind {
  kIoError,     // SQLITE_IOERR (with the operation's extended code), nothing done
  kDiskFull,    // SQLITE_FULL, nothing done
  kShortWrite,  // a write stores the first half of its bytes, then reports SQLITE_FULL;
                // any other operation fails as kDiskFull
  kGarbled,     // a read succeeds with every byte it returns inverted; other operations pass
  kBusy,        // the operation passes, and from then another process holds the file locked
                // for busyMs of virtual time: every lock request is refused as SQLITE_BUSY
  kRefused,     // an open fails as the device's refusal does (SQLITE_CANTOPEN, errno EIO); any
                // other operation fails as kIoError
  kReadOnly,    // an open that asks to write gets the file for reading only, as SQLite's own
                // fallback does when the read-write open fails; other operations pass
  kKill,        // the process dies by SIGKILL before the operation runs: a crash at that very
                // point, as files stand after the operations before it
};

const char* nameOf(FaultKind kind);

/// Registered under its name (never as the default) for its lifetime. Not thread-safe: the store
/// runs on one thread.
class FaultyVfs {
 public:
  explicit FaultyVfs(std::string name = "picquiz-faulty");
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  const std::string& name() const { return name_; }

  /// Fails the nth counted operation from now (1 = the next one); persistent: also every one
  /// after it.
  void arm(std::size_t nth, FaultKind kind, bool persistent);
  /// Fails count operations in a row, from the nth from now.
  void armBurst(std::size_t nth, std::size_t count, FaultKind kind);
  /// Counts (for arm) only operations of this kind from now on; nothing: every kind.
  void countOnly(std::optional<FileOp> op) { only_ = op; }
  /// No more faults, and a kBusy lock is released.
  void disarm();
  /// How many operations have been failed since the last arm().
  std::size_t injected() const { return injected_; }
  /// How long a kBusy lock lasts.
  long long busyMs = 3000;
  /// Virtual microseconds slept so far.
  long long nowMicros() const { return nowMicros_; }
  /// Whether a kBusy lock is held now.
  bool lockedByAnother() const { return nowMicros_ < lockedUntilMicros_; }
  void sleepMicros(int micros) { nowMicros_ += micros; }

  /// Every counted operation since the last clearTrace(), in order, and the file each was on.
  const std::vector<FileOp>& trace() const { return trace_; }
  const std::vector<std::string>& traceFiles() const { return traceFiles_; }
  void clearTrace() {
    trace_.clear();
    traceFiles_.clear();
  }
  /// The files the injected faults hit since the last arm().
  const std::vector<std::string>& hitFiles() const { return hitFiles_; }

  /// Run once, the next time a file whose name ends with afterUnlockOf gives up its last lock (a
  /// read or write transaction just ended): another instance's step at that very moment.
  std::function<void()> afterUnlock;
  std::string afterUnlockOf;

  /// Called by the VFS glue for each counted operation: records it and says whether it fails now.
  bool shouldFail(FileOp op, const char* file);
  void unlocked(const char* file);
  FaultKind kind() const { return kind_; }
  sqlite3_vfs* real() const { return real_; }

 private:
  std::string name_;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  std::vector<FileOp> trace_;
  std::vector<std::string> traceFiles_;
  std::vector<std::string> hitFiles_;
  std::optional<FileOp> only_;
  bool armed_ = false;
  bool persistent_ = false;
  std::size_t burst_ = 1;
  std::size_t nth_ = 0;
  std::size_t seen_ = 0;
  std::size_t injected_ = 0;
  FaultKind kind_ = FaultKind::kIoError;
  long long nowMicros_ = 0;
  long long lockedUntilMicros_ = 0;
};

}  // namespace pq::test
