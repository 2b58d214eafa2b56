/* Preloaded into the real game by scripts/store_syscall_sweep.py: fails one kind of system call
 * (open, pread, pwrite, fdatasync) with EIO on files under one folder, from its Nth call on, for a
 * number of calls or from then on, as a device that goes bad does. Environment:
 *   PICQUIZ_FAULT_DIR    the folder whose files it fails (the store's);
 *   PICQUIZ_FAULT_OP     open, pread, pwrite or fdatasync (fsync counts as fdatasync);
 *   PICQUIZ_FAULT_FROM   the first call to fail, from 1; 0 fails none and only counts;
 *   PICQUIZ_FAULT_COUNT  how many calls in a row fail; 0: every one from then on;
 *   PICQUIZ_FAULT_CALLS  a file the number of such calls is written to at exit. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum { kMaxFd = 65536 };

static const char* folder;
static size_t folderLength;
static const char* op = "";
static long from, count;
static long calls;
static unsigned char underFolder[kMaxFd];

static void setUp(void) __attribute__((constructor));
static void setUp(void) {
  folder = getenv("PICQUIZ_FAULT_DIR");
  folderLength = folder ? strlen(folder) : 0;
  if (getenv("PICQUIZ_FAULT_OP")) op = getenv("PICQUIZ_FAULT_OP");
  if (getenv("PICQUIZ_FAULT_FROM")) from = atol(getenv("PICQUIZ_FAULT_FROM"));
  if (getenv("PICQUIZ_FAULT_COUNT")) count = atol(getenv("PICQUIZ_FAULT_COUNT"));
}

static void tearDown(void) __attribute__((destructor));
static void tearDown(void) {
  const char* out = getenv("PICQUIZ_FAULT_CALLS");
  if (!out) return;
  FILE* f = fopen(out, "w");
  if (!f) return;
  fprintf(f, "%ld\n", calls);
  fclose(f);
}

static int inFolder(const char* path) {
  return folder && path && strncmp(path, folder, folderLength) == 0;
}

static int fdInFolder(int fd) { return fd >= 0 && fd < kMaxFd && underFolder[fd]; }

/* Whether this call of kind fails: counted only for the kind asked and files under the folder. */
static int fails(const char* kind) {
  if (strcmp(kind, op) != 0) return 0;
  ++calls;
  if (from <= 0 || calls < from) return 0;
  return count == 0 || calls < from + count;
}

#define REAL(name, type) static type real = 0; if (!real) real = (type)dlsym(RTLD_NEXT, name)

static int opened(int fd, const char* path) {
  if (fd >= 0 && fd < kMaxFd) underFolder[fd] = (unsigned char)inFolder(path);
  return fd;
}

static int openWith(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
  if (inFolder(path) && fails("open")) {
    errno = EIO;
    return -1;
  }
  if (dirfd == AT_FDCWD && strcmp(name, "openat") != 0 && strcmp(name, "openat64") != 0) {
    typedef int (*Open)(const char*, int, ...);
    REAL(name, Open);
    return opened(real(path, flags, mode), path);
  }
  typedef int (*OpenAt)(int, const char*, int, ...);
  REAL(name, OpenAt);
  return opened(real(dirfd, path, flags, mode), path);
}

static mode_t modeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  return openWith("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  return openWith("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  return openWith("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  return openWith("openat64", dirfd, path, flags, mode);
}

int close(int fd) {
  typedef int (*Close)(int);
  REAL("close", Close);
  if (fd >= 0 && fd < kMaxFd) underFolder[fd] = 0;
  return real(fd);
}

#define READ_OR_WRITE(name, kind, buffer_type)                                  \
  ssize_t name(int fd, buffer_type buffer, size_t size, off_t offset) {        \
    typedef ssize_t (*Call)(int, buffer_type, size_t, off_t);                  \
    REAL(#name, Call);                                                         \
    if (fdInFolder(fd) && fails(kind)) {                                       \
      errno = EIO;                                                             \
      return -1;                                                               \
    }                                                                          \
    return real(fd, buffer, size, offset);                                     \
  }

READ_OR_WRITE(pread, "pread", void*)
READ_OR_WRITE(pread64, "pread", void*)
READ_OR_WRITE(pwrite, "pwrite", const void*)
READ_OR_WRITE(pwrite64, "pwrite", const void*)

#define SYNC(name)                             \
  int name(int fd) {                           \
    typedef int (*Call)(int);                  \
    REAL(#name, Call);                         \
    if (fdInFolder(fd) && fails("fdatasync")) { \
      errno = EIO;                             \
      return -1;                               \
    }                                          \
    return real(fd);                           \
  }

SYNC(fdatasync)
SYNC(fsync)
