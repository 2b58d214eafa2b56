#pragma once
/// The processor architecture as the device reports it.

#include <string>
#include <string_view>

namespace pq {

/// "ARM" for an ARM machine name (arm*, aarch64*), else the machine name itself.
std::string architectureOf(std::string_view machine);

/// architectureOf the machine name uname() gives; "unknown" when uname() fails.
std::string deviceArchitecture();

}  // namespace pq
