#include "shell/StoreKeys.h"

namespace pq::keys {

std::string twoDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

std::string charaClear(int n) { return "chara" + twoDigits(n) + "_clear"; }

}  // namespace pq::keys
