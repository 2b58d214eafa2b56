#pragma once
/// StageView: the stage as a window of one size shows it. It holds the current screen's
/// arrangement, tells how each element on the display is drawn (its overlay's fit, or the band
/// that holds its box's centre at rest) and which design point a window pixel shows, so that a
/// press lands on what is drawn under it. The window's drawing, its input and the browser page's
/// element finder all read it.

#include <optional>
#include <string>

#include "engine/Arrangement.h"

namespace pq {

class Element;
class Stage;

/// A point: design units or window pixels, as the call says.
struct ViewPoint {
  double x = 0, y = 0;
};

/// How a pointer is drawn where the window does not draw what it points at above it: its tail's
/// place at rest in stage units, the band it is drawn through there (its holder's, or its
/// target's), and the angle it is turned by, in degrees clockwise from pointing up.
struct PointerTurn {
  double tailX = 0, tailY = 0;
  std::size_t band = 0;
  double degrees = 0;
};

class StageView {
 public:
  explicit StageView(const Stage& stage) : stage_(&stage) {}
  /// Arranges the stage's current screen for a window of widthPt x heightPt points (pixels:
  /// points x pixelsPerPoint); again only when the screen or the size changed since the last call.
  void update(double widthPt, double heightPt, double pixelsPerPoint = 1);

  const Arrangement& arrangement() const { return arrangement_; }
  /// The pixels a design point of element e lands on come from this transform.
  ViewTransform transformOf(const Element& e) const;
  /// The layout entry of the overlay that e is part of, or null when it is part of a screen.
  static const ElementSpec* overlayOf(const Element& e);
  /// Index in arrangement().bands() of the band that draws e (one of a screen's, not an
  /// overlay's), at rest: Arrangement::bandFor, up its parents. parentBand: its parent's, when the
  /// caller knows it.
  std::size_t bandOf(const Element& e, std::optional<std::size_t> parentBand = std::nullopt) const;
  /// Another screen's arrangement in the same window (what is made ahead of it).
  Arrangement arrangementOf(const std::string& screen) const;
  /// The design point a window pixel shows. While an overlay is shown it takes every pixel (it
  /// covers the screen); otherwise nothing in a gap or margin, where no band is drawn.
  std::optional<ViewPoint> toDesign(double px, double py) const;
  /// How pointer e (an element whose layout entry has a Pointer) is drawn: nothing when as the
  /// design places it (what it points at is drawn above it, across its middle); else turned from
  /// its aside point, on the side of its holder (or target) that faces the other, toward the centre
  /// of where its target is drawn.
  std::optional<PointerTurn> pointerTurn(const Element& e) const;
  /// The window pixel of the centre of an element's box.
  ViewPoint centreOnScreen(const Element& e) const;

 private:
  const Stage* stage_;
  Arrangement arrangement_;
  std::string screen_;
  double widthPt_ = -1, heightPt_ = -1, pixelsPerPoint_ = 0;
};

}  // namespace pq
