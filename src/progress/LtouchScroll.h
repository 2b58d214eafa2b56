#pragma once
/// LtouchScroll: moves one content element vertically behind a mask. It follows the pointer while
/// the content is dragged, moves its target by a fixed step per press of its two buttons, eases the
/// content toward the target at every display refresh and hides a button while the content is held
/// at that button's limit. All positions are vertical, in the content's parent units (design units),
/// growing downward; the names that say X, left or right hold vertical values too.
///
/// Lifetime: the scroller holds its elements weakly. Its per-refresh and drag updates are detached
/// when the content leaves the display (or the content is gone) and when the scroller is destroyed,
/// so scrollers built on every visit do not pile up on the clock.

#include <memory>
#include <optional>

#include "core/Clock.h"
#include "engine/Element.h"

namespace pq {

class Stage;

class LtouchScroll {
 public:
  /// Keeps content and mask, puts the mask at the content's position, sets the target and both
  /// limits from the drawn heights now, and attaches the pointer listeners and the per-refresh update.
  LtouchScroll(Stage& stage, Clock& clock, const ElementPtr& content, const ElementPtr& mask);
  ~LtouchScroll();
  LtouchScroll(const LtouchScroll&) = delete;
  LtouchScroll& operator=(const LtouchScroll&) = delete;

  double tween = 0.3;    ///< share of the remaining gap closed at each refresh
  double moveSetp = 300; ///< change of the target per button press
  std::weak_ptr<Element> v_targetMC;  ///< the content
  std::weak_ptr<Element> v_maskMC;    ///< the mask
  std::weak_ptr<Element> v_Lbnt;      ///< the button that adds the step
  std::weak_ptr<Element> v_Rbnt;      ///< the button that subtracts the step
  bool automask = false;              ///< last value given to autoMask
  double LimitLeft = 0;   ///< start limit: content y at construction (the greatest target when taller than the mask)
  double LimitRight = 0;  ///< end limit: mask y - content height + mask height
  std::optional<double> toPositionX;     ///< pointer y at the last drag-following update
  std::optional<double> StartPositionX;  ///< grab offset: pointer y - content y at the last pointer down
  double distance = 0;  ///< the target y toward which the content eases
  double StopPos = 0;   ///< the content's y at construction

  /// Keeps button as v_Lbnt; each press of it adds moveSetp to the target.
  void LEFT(const ElementPtr& button);
  /// Keeps button as v_Rbnt; each press of it subtracts moveSetp from the target.
  void RIGHT(const ElementPtr& button);
  /// Keeps on in automask; true makes the mask element the content's mask, false removes nothing.
  void autoMask(bool on);
  /// Target back to StopPos and the end limit computed again from the current mask and content.
  void reFresh();

  /// The per-refresh update: clamp the target (end limit first, then start limit) and hide that
  /// limit's button, or show both between the limits; then move the content by tween of the gap.
  void update();
  /// Whether the per-refresh update is attached to the clock.
  bool live() const;
  /// Whether the drag-following update is attached (from pointer down to up, click or roll-out).
  bool dragging() const;

 private:
  void pointerDown(const PointerEvent& event);
  void dragUpdate();
  void endDrag();
  void detach();

  Stage& stage_;
  Clock& clock_;
};

}  // namespace pq
