#include "support/RecordingStore.h"

#include <cmath>
#include <sstream>

namespace pq::test {
namespace {

class RecordingStore final : public Store {
 public:
  RecordingStore(Store& inner, Recorder& log) : inner_(inner), log_(log) {}
  std::optional<double> read(std::string_view key) const override { return inner_.read(key); }
  void write(std::string_view key, double value) override {
    std::ostringstream s;
    s << "write " << key << '=';
    if (value == std::floor(value)) s << static_cast<long long>(value); else s << value;
    log_(s.str());
    inner_.write(key, value);
  }
  bool flush() override {
    log_("flush");
    return inner_.flush();
  }
  std::map<std::string, double> contents() const override { return inner_.contents(); }
  std::string savingProblem() const override { return inner_.savingProblem(); }
  bool savedByNewerVersion() const override { return inner_.savedByNewerVersion(); }
  ListenerList<>& savingChanged() override { return inner_.savingChanged(); }

 private:
  Store& inner_;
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
