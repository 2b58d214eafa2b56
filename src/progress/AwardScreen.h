#pragma once
/// The "award" screen: the stored total, the award list of hat bars (award_mc) and its touch
/// scroller, and the way back to the start.

#include <memory>

#include "shell/Screen.h"

namespace pq {

class Clock;
class Element;
class Figure;
class LtouchScroll;
class TagCloud;

class AwardScreen final : public Screen {
 public:
  explicit AwardScreen(TagCloud& tc);
  ~AwardScreen() override;
  void enter() override;
  void awardClose();

  /// The award list's scroller, while the award list is on the display.
  std::shared_ptr<LtouchScroll> awardScroll;

  /// Moves the list's scroll thumb along its track at every display refresh, to show where the
  /// list is between its two limits; stopThumb ends that when the list leaves the display.
  void followWithThumb(Figure& list);
  void stopThumb();

  /// Says the line of the hat whose bar lies under (x, y), in stage units: whose hat, then its
  /// goal or that it is earned.
  void sayHatLine(double x, double y);

 private:
  /// How far a press may move and still be a tap, in design units.
  static constexpr double kTapSlop = 12;
  void moveThumb();
  double downY_ = 0;
  TagCloud& tc_;
  std::weak_ptr<Element> thumb_, track_;
  Clock* thumbClock_ = nullptr;  ///< the clock the thumb follows, while it does
};

/// The award list's scripts: goal texts and earned bars at its first step, the scroller at its
/// second; the scroller goes when the list leaves the display.
void attachAwardList(Figure& list, TagCloud& tc, AwardScreen& award);

}  // namespace pq
