#pragma once
// Notes what happened, in order, so a test can assert a whole sequence in one line.
#include <string>
#include <vector>

namespace pq::test {

struct Recorder {
  std::vector<std::string> events;
  void operator()(const std::string& e) { events.push_back(e); }
  std::string joined() const {
    std::string s;
    for (const auto& e : events) s += (s.empty() ? "" : " ") + e;
    return s;
  }
};

}  // namespace pq::test
