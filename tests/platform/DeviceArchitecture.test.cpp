// The processor architecture as the game finds it by itself, with no --arch: "ARM" on any ARM
// processor, so that a phone's build switches its device hooks on, and the machine's own name
// elsewhere. ./test runs this on an aarch64 build under qemu-user as well as natively.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <memory>

#include "platform/DeviceArchitecture.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "store/Store.h"

namespace pq {
namespace {

TEST(DeviceArchitecture, ArmProcessorsReportArmAndOthersTheirMachineName) {
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
#if defined(__aarch64__) || defined(__arm__)
  EXPECT_EQ(deviceArchitecture(), "ARM") << u.machine;
#else
  EXPECT_EQ(deviceArchitecture(), u.machine);
  EXPECT_NE(deviceArchitecture(), "ARM");
#endif
  HeadlessPlatform platform(".", std::make_unique<MemoryStoreService>());
  EXPECT_EQ(platform.architecture(), deviceArchitecture());
}

}  // namespace
}  // namespace pq
