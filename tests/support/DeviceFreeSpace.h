#pragma once
/// What the device says of its free space, as a test wants it. The store asks statvfs() how much
/// room its folder has before any flush, so that a full device is told from the first screen; no
/// folder of the test machine is about full, so without this that path would never run.
///
/// The test program defines statvfs() itself (DeviceFreeSpace.cpp), which every call in it,
/// the game's libraries included, reaches first: while a DeviceFreeSpace lives, a call on its
/// folder (or a path under it) answers `bytes` available, in blocks of one byte; any other call
/// gets the device's own answer. One at a time, on the test's thread.

#include <filesystem>

namespace pq::test {

class DeviceFreeSpace {
 public:
  DeviceFreeSpace(const std::filesystem::path& folder, unsigned long long bytes);
  ~DeviceFreeSpace();
  DeviceFreeSpace(const DeviceFreeSpace&) = delete;
  DeviceFreeSpace& operator=(const DeviceFreeSpace&) = delete;

  /// How many calls on the folder were answered so far (the test can see the path ran).
  int asked() const { return asked_; }

  /// The answer for path, when a DeviceFreeSpace covers it; called by the statvfs() stand-in.
  static const DeviceFreeSpace* covering(const char* path);
  unsigned long long bytes() const { return bytes_; }
  void noteAsked() const { ++asked_; }

 private:
  std::filesystem::path folder_;
  unsigned long long bytes_;
  mutable int asked_ = 0;
};

}  // namespace pq::test
