/*
 * The program's own statvfs() asks the real one first, then lets covering() decide whether the
 * live DeviceFreeSpace applies to the path. If it does, only the block size and the free counts
 * are overwritten.
 */
#include "support/DeviceFreeSpace.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <algorithm>

namespace pq::test {
namespace {

// The live instance, set by the constructor and cleared by the destructor; null means real answers
// only.
const DeviceFreeSpace* current = nullptr;

// Works on the text alone: "a/../b" becomes "b", but symbolic links are not followed.
std::filesystem::path normal(const std::filesystem::path& p) { return p.lexically_normal(); }

/// The C library's statvfs, found past this program's own.
int realStatvfs(const char* path, struct statvfs* buf) {
  using Fn = int (*)(const char*, struct statvfs*);
  // RTLD_NEXT skips this program's definition, which would otherwise call itself without end.
  static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "statvfs"));
  if (real) return real(path, buf);
  // A statically linked program (the aarch64 build under qemu) has no C library's statvfs past
  // this one: ask the kernel's statfs, which says the same.
  struct statfs fs {};
  if (::statfs(path, &fs) != 0) return -1;
  *buf = {};
  buf->f_bsize = static_cast<unsigned long>(fs.f_bsize);
  buf->f_frsize = static_cast<unsigned long>(fs.f_frsize ? fs.f_frsize : fs.f_bsize);
  buf->f_blocks = fs.f_blocks;
  buf->f_bfree = fs.f_bfree;
  buf->f_bavail = fs.f_bavail;
  buf->f_files = fs.f_files;
  buf->f_ffree = buf->f_favail = fs.f_ffree;
  buf->f_namemax = static_cast<unsigned long>(fs.f_namelen);
  return 0;
}

}  // namespace

DeviceFreeSpace::DeviceFreeSpace(const std::filesystem::path& folder, unsigned long long bytes)
    : folder_(normal(folder)), bytes_(bytes) {
  EXPECT_EQ(current, nullptr) << "one DeviceFreeSpace at a time";
  current = this;
}

DeviceFreeSpace::~DeviceFreeSpace() { current = nullptr; }

const DeviceFreeSpace* DeviceFreeSpace::covering(const char* path) {
  if (!current || !path) return nullptr;
  const std::filesystem::path asked = normal(path);
  auto [end, at] = std::mismatch(current->folder_.begin(), current->folder_.end(), asked.begin(), asked.end());
  // Compares whole path components: "/data/store" covers "/data/store/x.db" but not
  // "/data/store2".
  return end == current->folder_.end() ? current : nullptr;
}

}  // namespace pq::test

extern "C" int statvfs(const char* __restrict path, struct statvfs* __restrict buf) noexcept {
  const int rc = pq::test::realStatvfs(path, buf);
  const pq::test::DeviceFreeSpace* space = pq::test::DeviceFreeSpace::covering(path);
  // A failed real call keeps its error and is not counted as asked.
  if (rc != 0 || !space) return rc;
  space->noteAsked();
  buf->f_frsize = 1;
  buf->f_bavail = buf->f_bfree = static_cast<fsblkcnt_t>(space->bytes());
  return 0;
}
