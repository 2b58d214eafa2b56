#pragma once
// An in-memory store service that also notes every write and flush, in order, so a test can tell
// a value written again (and flushed) from a value left alone.
#include <map>
#include <memory>
#include <string>

#include "store/Store.h"
#include "support/Recorder.h"

namespace pq::test {

class RecordingStoreService final : public StoreService {
 public:
  /// Records the stores of inner (in memory when none is given).
  explicit RecordingStoreService(std::unique_ptr<StoreService> inner = nullptr);
  Store& open(const std::string& name) override;
  void retry() override;
  void lookOncePerMoment(const Clock* clock) override;
  /// "write KEY=VALUE" and "flush" entries; values without a fraction are written as whole numbers.
  Recorder log;

 private:
  std::unique_ptr<StoreService> inner_;
  std::map<std::string, std::unique_ptr<Store>> wrappers_;
};

}  // namespace pq::test
