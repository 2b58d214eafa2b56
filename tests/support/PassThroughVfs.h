#pragma once
/// What the tests' VFSs (FaultyVfs, CrashVfs) pass straight to SQLite's default VFS: path names,
/// dynamic libraries, randomness, time, sleep and errors. Owner is the class pAppData points to,
/// with real() giving the VFS it wraps.

#include <sqlite3.h>

namespace pq::test {

template <class Owner>
struct PassThrough {
  static sqlite3_vfs* real(sqlite3_vfs* vfs) { return static_cast<Owner*>(vfs->pAppData)->real(); }
  static int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return real(vfs)->xFullPathname(real(vfs), name, size, out);
  }
  static void* dlOpen(sqlite3_vfs* vfs, const char* name) { return real(vfs)->xDlOpen(real(vfs), name); }
  static void dlError(sqlite3_vfs* vfs, int size, char* message) { real(vfs)->xDlError(real(vfs), size, message); }
  static void (*dlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return real(vfs)->xDlSym(real(vfs), handle, symbol);
  }
  static void dlClose(sqlite3_vfs* vfs, void* handle) { real(vfs)->xDlClose(real(vfs), handle); }
  static int randomness(sqlite3_vfs* vfs, int size, char* out) { return real(vfs)->xRandomness(real(vfs), size, out); }
  static int sleep(sqlite3_vfs* vfs, int microseconds) { return real(vfs)->xSleep(real(vfs), microseconds); }
  static int currentTime(sqlite3_vfs* vfs, double* now) { return real(vfs)->xCurrentTime(real(vfs), now); }
  static int lastError(sqlite3_vfs* vfs, int size, char* out) {
    return real(vfs)->xGetLastError ? real(vfs)->xGetLastError(real(vfs), size, out) : 0;
  }
  static int currentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    return real(vfs)->xCurrentTimeInt64(real(vfs), now);
  }

  /// A version-2 VFS over real named name, with owner as its pAppData, whose files carry
  /// fileBytes of the owner's before the real VFS's own; open, delete and access are the owner's
  /// to set.
  static void fill(sqlite3_vfs& vfs, sqlite3_vfs* realVfs, int fileBytes, const char* name, Owner* owner) {
    vfs.iVersion = 2;
    vfs.szOsFile = fileBytes + realVfs->szOsFile;
    vfs.mxPathname = realVfs->mxPathname;
    vfs.zName = name;
    vfs.pAppData = owner;
    vfs.xFullPathname = fullPathname;
    vfs.xDlOpen = dlOpen;
    vfs.xDlError = dlError;
    vfs.xDlSym = dlSym;
    vfs.xDlClose = dlClose;
    vfs.xRandomness = randomness;
    vfs.xSleep = sleep;
    vfs.xCurrentTime = currentTime;
    vfs.xGetLastError = lastError;
    vfs.xCurrentTimeInt64 = currentTimeInt64;
  }
};

}  // namespace pq::test
