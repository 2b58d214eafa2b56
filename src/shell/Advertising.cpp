#include "shell/Advertising.h"

#include <cstdlib>
#include <string>

#include "engine/Utf16.h"
#include "platform/Platform.h"

namespace pq {

namespace {
constexpr int kAdTime = 40000;
constexpr int kBannerBottom = 12;
constexpr int kPublisherIdLength = 15;
}  // namespace

void adStart(Platform& platform) {
  // The publisher identifier is a setting, never built in.
  const char* id = std::getenv("PICQUIZ_AD_PUBLISHER_ID");
  if (!id) return;
  std::string publisher = id;
  if (utf16Length(publisher) != kPublisherIdLength) return;
  platform.ads().start(publisher, kAdTime);
  platform.ads().showBanner(kBannerBottom);
}

}  // namespace pq
