/*
 * Puts a noting wrapper around each store that a service opens. A write or flush is logged first
 * and then passed on, so the log shows the attempt even when the inner store fails; reads pass
 * through unlogged.
 */
#include "support/RecordingStore.h"

#include <cmath>
#include <sstream>

#include "support/ForwardingStore.h"

namespace pq::test {
namespace {

class RecordingStore final : public ForwardingStore {
 public:
  RecordingStore(Store& inner, Recorder& log) : ForwardingStore(inner), log_(log) {}
  void write(std::string_view key, double value) override {
    std::ostringstream s;
    s << "write " << key << '=';
    // Whole values go through an integer because the stream's default six digits would turn
    // 1234567 into 1.23457e+06; 2.5 stays 2.5.
    if (value == std::floor(value)) s << static_cast<long long>(value); else s << value;
    log_(s.str());
    ForwardingStore::write(key, value);
  }
  bool flush() override {
    log_("flush");
    return ForwardingStore::flush();
  }

 private:
  Recorder& log_;
};

}  // namespace

RecordingStoreService::RecordingStoreService(std::unique_ptr<StoreService> inner)
    : inner_(inner ? std::move(inner) : std::make_unique<MemoryStoreService>()) {}

void RecordingStoreService::retry() { inner_->retry(); }
void RecordingStoreService::lookOncePerMoment(const Clock* clock) { inner_->lookOncePerMoment(clock); }

Store& RecordingStoreService::open(const std::string& name) {
  // Every opening reaches the inner service: a store kept in a file reads afresh there.
  Store& inner = inner_->open(name);
  auto& slot = wrappers_[name];
  if (!slot) slot = std::make_unique<RecordingStore>(inner, log);
  return *slot;
}

}  // namespace pq::test
