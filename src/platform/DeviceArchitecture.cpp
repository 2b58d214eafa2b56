/*
 * Turns the machine name from uname() into a label, so "armv7l" gives "ARM" while "x86_64" stays
 * as it is.
 */
#include "platform/DeviceArchitecture.h"

#include <sys/utsname.h>

namespace pq {

std::string architectureOf(std::string_view machine) {
  if (machine.starts_with("arm") || machine.starts_with("aarch64")) return "ARM";
  return std::string(machine);
}

std::string deviceArchitecture() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return architectureOf(u.machine);
}

}  // namespace pq
