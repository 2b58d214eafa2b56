#pragma once
/// OfflineAdExtension: the advertising extension the game ships with. It serves no network ads and
/// sends nothing; it records what it was asked, in order.

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace pq {

class OfflineAdExtension final : public AdExtension {
 public:
  struct Call {
    std::string what;
    std::string text;
    int number = 0;
  };
  std::string start(const std::string& publisherId, int adTime) override;
  bool showBanner(int alignment) override;
  std::vector<Call> calls;
};

}  // namespace pq
