#pragma once
/// A fresh, empty directory for one test, removed with everything in it when the test ends.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace pq::test {

class TempDir {
 public:
  TempDir() : TempDir(testing::TempDir()) {}
  /// Under base instead (a memory file system, for runs of many syncs).
  explicit TempDir(const std::string& base) {
    std::string pattern = base + (base.empty() || base.back() == '/' ? "" : "/") + "picquiz-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "cannot make a directory from " << pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  /// A folder in memory (tmpfs) where the machine has one, else the tests' folder: a store test
  /// that syncs thousands of times then takes seconds, not minutes. Faults and power cuts are the
  /// tests' own VFS's, so nothing is lost by it.
  static std::string inMemory() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                                              : testing::TempDir();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace pq::test
