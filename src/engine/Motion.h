#pragma once
/// Motion: a calm, looping movement the layout gives an element (a friend hopping for joy, the
/// tutorial's highlight pulsing, confetti falling). It only changes how the element is drawn, never
/// where it lies or where it is pressed, and stands still while the stage's reducedMotion is set.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pq {

enum class MotionKind {
  None,
  Pulse,      ///< fades between 1 - amount and full, a sine over the period
  Bob,        ///< rises by amount units and settles, a sine over the period (idle)
  Cheer,      ///< two quick hops of amount units with a squash, then rests until the period ends
  Droop,      ///< once: sinks and leans for 2 s, then stands up again; then breathes slowly
  Celebrate,  ///< a hop of amount units with a sway, then rests until the period ends
  Wiggle,     ///< leans amount degrees to each side, a sine over the period
  Fall,       ///< its drawing scrolls down amount units a second, wrapping, inside its box
};

struct Motion {
  MotionKind kind = MotionKind::None;
  double periodMs = 1000;  ///< one loop
  double amount = 0;       ///< units, degrees, a share or units a second, as the kind says
  double phaseMs = 0;      ///< how far into its loop it starts, so neighbours do not move as one
};

/// How the element is drawn at one moment: an offset (design units), a scale about the bottom
/// centre of its box, a lean about the same point (degrees, clockwise), a fade, and for Fall the
/// scroll of its drawing (design units down, 0 to its height).
struct MotionPose {
  double dx = 0, dy = 0;
  double scaleX = 1, scaleY = 1;
  double angle = 0;
  double alpha = 1;
  double scroll = 0;
};

/// The pose of a motion sinceMs after the element came on the stage (the rest pose for None and
/// before 0). height is the element's, for Fall's wrap.
MotionPose motionAt(const Motion& m, double sinceMs, double height);

/// The kind a layout names ("pulse", "bob", ...), or nothing.
std::optional<MotionKind> motionKindOf(std::string_view name);

}  // namespace pq
