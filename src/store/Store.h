#pragma once
/// Key-value stores opened by name: numbers under text keys, shared in memory by every handle of a
/// name, made durable only by flush().

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/ListenerList.h"

namespace pq {

/// One named store's contents. Every handle of a name is the same object, so a write is seen by all
/// readers at once. Failures never throw: a store that cannot be persisted keeps working in memory.
class Store {
 public:
  virtual ~Store() = default;
  /// The value under key, or nothing when absent.
  virtual std::optional<double> read(std::string_view key) const = 0;
  /// Sets the in-memory value at once; not durable until flush().
  virtual void write(std::string_view key, double value) = 0;
  /// Writes all in-memory contents to persistent storage as one atomic step; false when that failed
  /// (the in-memory contents stay as they are and the previous durable contents stay intact).
  /// A store shared with another instance of the game may bring in, at a flush, the values that
  /// instance stored meanwhile, as its rules combine them.
  virtual bool flush() = 0;
  /// Every key-value pair in memory, in key order (for `state` and tests).
  virtual std::map<std::string, double> contents() const = 0;
  /// Why what is written cannot reach persistent storage now (the last flush failed, the stored
  /// contents could not be read, the folder cannot be written or the device is full), in a few
  /// words for a log line; empty when it can.
  virtual std::string savingProblem() const { return {}; }
  /// Whether what is saved was written by a newer version of the game, which this one reads but
  /// never writes over (savingProblem() says so too).
  virtual bool savedByNewerVersion() const { return false; }
  /// Told each time savingProblem() changes.
  virtual ListenerList<>& savingChanged() { return savingChanged_; }

 private:
  ListenerList<> savingChanged_;
};

/// Opens stores by name; the same name always gives the same Store for the service's lifetime.
class StoreService {
 public:
  virtual ~StoreService() = default;
  virtual Store& open(const std::string& name) = 0;
  /// Tries again, for every store opened, what could not reach persistent storage: a flush that
  /// failed, a file that could not be read. The game asks at moments of its own (going to the
  /// background, and while it shows that progress cannot be saved); a service also does before
  /// it goes.
  virtual void retry() {}
  /// The game's clock (nothing: none): openings of a store at one moment of it, the handlers of
  /// one tap or one timer, may share one look at what another instance of the game saved. The
  /// clock must outlive this call's effect; the platform detaches it before it goes.
  virtual void lookOncePerMoment(const Clock* clock) { (void)clock; }
};

/// A store service that keeps everything in memory (tests, monkey runs).
class MemoryStoreService final : public StoreService {
 public:
  Store& open(const std::string& name) override;

 private:
  std::map<std::string, std::unique_ptr<Store>> stores_;
};

}  // namespace pq
