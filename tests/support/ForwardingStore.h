#pragma once
/// A store that passes everything to another: the base of the tests' stores that note what the
/// game does (a decorator overrides what it notes and passes it on).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/Store.h"

namespace pq::test {

class ForwardingStore : public Store {
 public:
  explicit ForwardingStore(Store& inner) : inner_(inner) {}
  std::optional<double> read(std::string_view key) const override { return inner_.read(key); }
  void write(std::string_view key, double value) override { inner_.write(key, value); }
  bool flush() override { return inner_.flush(); }
  std::map<std::string, double> contents() const override { return inner_.contents(); }
  std::string savingProblem() const override { return inner_.savingProblem(); }
  bool savedByNewerVersion() const override { return inner_.savedByNewerVersion(); }
  ListenerList<>& savingChanged() override { return inner_.savingChanged(); }

 protected:
  Store& inner() const { return inner_; }

 private:
  Store& inner_;
};

}  // namespace pq::test
