#include <cstdlib>
#include <string>

#include "platform/display/Utf16.h"
#include "shell/TagCloud.h"

namespace pq {

namespace {
constexpr int kAdTime = 40000;
constexpr int kBannerBottom = 12;
constexpr int kPublisherIdLength = 15;
}  // namespace

void TagCloud::adStart() {
  // The publisher identifier is a setting, never built in. Without a well-formed one no banner is
  // asked for; the game needs nothing from the extension either way.
  const char* id = std::getenv("PICQUIZ_AD_PUBLISHER_ID");
  if (!id) return;
  std::string publisher = id;
  if (utf16Length(publisher) != kPublisherIdLength) return;
  platform_.ads().start(publisher, kAdTime);
  platform_.ads().showBanner(kBannerBottom);
}

}  // namespace pq
