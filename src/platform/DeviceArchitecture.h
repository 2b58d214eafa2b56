#pragma once
/// The processor architecture as the device reports it.

#include <string>

namespace pq {

/// "ARM" on ARM processors (arm*, aarch64), else the machine name uname() gives; "unknown" when
/// uname() fails.
std::string deviceArchitecture();

}  // namespace pq
