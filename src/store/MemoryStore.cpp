/*
 * Keeps each named store as a sorted map in memory: opening a name again returns the same store
 * with its values, and flush has nothing to write out, so it reports success.
 */
#include "store/Store.h"

namespace pq {
namespace {

class MemoryStore final : public Store {
 public:
  std::optional<double> read(std::string_view key) const override {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void write(std::string_view key, double value) override { values_[std::string(key)] = value; }
  bool flush() override { return true; }
  std::map<std::string, double> contents() const override { return values_; }

 private:
  std::map<std::string, double> values_;
};

}  // namespace

Store& MemoryStoreService::open(const std::string& name) {
  auto& slot = stores_[name];
  if (!slot) slot = std::make_unique<MemoryStore>();
  return *slot;
}

}  // namespace pq
