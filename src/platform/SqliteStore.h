#pragma once
// Placeholder until the SQLite store lands: memory only.
#include "platform/Store.h"
namespace pq {
class SqliteStoreService final : public StoreService {
 public:
  explicit SqliteStoreService(std::string) {}
  Store& open(const std::string& name) override { return mem_.open(name); }
 private:
  MemoryStoreService mem_;
};
}  // namespace pq
