#include "store/KeepingVfs.h"

#include <cstdint>

namespace pq {

KeepingVfs::KeepingVfs(const std::string& base)
    : base_(sqlite3_vfs_find(base.empty() ? nullptr : base.c_str())) {
  if (!base_) return;
  name_ = "picquiz-keeping-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  // Every method but xDelete is the base's own and is called with this copy, which carries the
  // base's sizes and pAppData: the methods read nothing else of the VFS they are given.
  shim_.vfs = *base_;
  shim_.vfs.pNext = nullptr;
  shim_.vfs.zName = name_.c_str();
  shim_.vfs.xDelete = &KeepingVfs::deleteFile;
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

}  // namespace pq
