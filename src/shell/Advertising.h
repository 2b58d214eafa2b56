#pragma once
/// Advertising start-up: the banner extension is started with the publisher identifier (a setting,
/// PICQUIZ_AD_PUBLISHER_ID) and asked for a banner at the bottom. Without a well-formed identifier
/// nothing is asked for; the game needs nothing from the extension either way.

namespace pq {

class Platform;

void adStart(Platform& platform);

}  // namespace pq
