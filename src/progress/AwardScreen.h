#pragma once
/// The "award" screen: the stored total, the award list of hat bars (award_mc) and its touch
/// scroller, and the way back to the start.

#include <memory>

#include "shell/Screen.h"

namespace pq {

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

 private:
  TagCloud& tc_;
};

/// The award list's scripts: goal texts and earned bars at its first step, the scroller at its
/// second; the scroller goes when the list leaves the display.
void attachAwardList(Figure& list, TagCloud& tc, AwardScreen& award);

}  // namespace pq
