// The processor architecture as the game finds it by itself, with no --arch: "ARM" on any ARM
// processor, so that a phone's build switches its device hooks on, and the machine's own name
// elsewhere. ./test runs this on an aarch64 build under qemu-user as well as natively.
#include "platform/DeviceArchitecture.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/HeadlessPlatform.h"
#include "store/Store.h"

namespace pq {
namespace {

TEST(DeviceArchitecture, ArmMachineNamesAreArmAndOthersKeepTheirName) {
  struct Case {
    const char* machine;
    const char* reported;
  } cases[] = {
      {"aarch64", "ARM"}, {"aarch64_be", "ARM"}, {"armv7l", "ARM"}, {"armv8l", "ARM"}, {"arm64", "ARM"},
      {"x86_64", "x86_64"}, {"i686", "i686"}, {"riscv64", "riscv64"}, {"ppc64le", "ppc64le"},
  };
  for (const auto& c : cases) EXPECT_EQ(architectureOf(c.machine), c.reported) << c.machine;
}

// What this very program was built for says what the device must report.
TEST(DeviceArchitecture, TheRunningMachineIsReportedAsTheBuildTargetSays) {
#if defined(__aarch64__) || defined(__arm__)
  const char* expected = "ARM";
#elif defined(__x86_64__)
  const char* expected = "x86_64";
#else
  GTEST_SKIP() << "no expected name for this build target";
  const char* expected = "";
#endif
  EXPECT_EQ(deviceArchitecture(), expected);
  HeadlessPlatform platform(".", std::make_unique<MemoryStoreService>());
  EXPECT_EQ(platform.architecture(), expected);
}

}  // namespace
}  // namespace pq
