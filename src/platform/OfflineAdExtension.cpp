/*
 * Appends each request to calls before answering with a constant; start's adTime and showBanner's
 * alignment share number.
 */
#include "platform/OfflineAdExtension.h"

namespace pq {

std::string OfflineAdExtension::start(const std::string& publisherId, int adTime) {
  calls.push_back({"start", publisherId, adTime});
  return "offline";
}

bool OfflineAdExtension::showBanner(int alignment) {
  calls.push_back({"showBanner", "", alignment});
  return false;
}

}  // namespace pq
