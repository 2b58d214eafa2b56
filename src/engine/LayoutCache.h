#pragma once
/// LayoutCache: the last layout file read, kept by whoever creates games, so the games it creates
/// share one parse. Nothing is shared between two caches. Used from one thread.

#include <memory>
#include <string>
#include <sys/types.h>
#include <time.h>

#include "engine/Layout.h"

namespace pq {

class LayoutCache {
 public:
  /// The layout in file, shared and read-only. An unchanged file (same device, inode, size, change
  /// and write times as at the last call) is not read again; a changed one is read and parsed only
  /// when its text differs. On failure nothing, and why in *error.
  std::shared_ptr<const Layout> load(const std::string& file, std::string* error);

 private:
  /// What the file system says about a file: equal stamps mean the same, unchanged file (a write
  /// moves its change time, which no program can set back).
  struct FileStamp {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const;
  };
  static FileStamp stampOf(const std::string& file);

  std::string file_, text_;
  FileStamp stamp_;
  std::shared_ptr<const Layout> layout_;
};

}  // namespace pq
