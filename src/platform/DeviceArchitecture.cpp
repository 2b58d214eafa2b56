#include "platform/DeviceArchitecture.h"

#include <sys/utsname.h>

namespace pq {

std::string deviceArchitecture() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  std::string m = u.machine;
  if (m.rfind("arm", 0) == 0 || m.rfind("aarch64", 0) == 0) return "ARM";
  return m;
}

}  // namespace pq
