#pragma once
/// WebPage: the page's own events as the device's: the page hidden or shown (visibilitychange,
/// pagehide, and pageshow from the back-forward cache) and the back gesture or button, which is
/// history navigation: the page keeps one history entry of its own in front, so going back lands
/// on the page itself; when the game keeps the back key the entry is put back, otherwise the page
/// goes back for real. Also tells the page when the first frame is on screen.

#include <functional>

namespace pq {

class WebPage {
 public:
  /// The page became visible (true) or hidden (false); may repeat a state.
  std::function<void(bool visible)> onVisibility;
  /// The back gesture or button; returns whether the game kept it (suppressed the default).
  std::function<bool()> onBack;

  /// Starts listening; the page calls back for as long as this object lives (the whole run).
  void listen();
  static bool visible();
  /// The first frame is drawn: the loading dots go (page.js) and the boot time is noted.
  static void firstFrameShown();
};

}  // namespace pq
