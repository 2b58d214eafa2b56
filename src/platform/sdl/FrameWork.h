#pragma once
/// FrameWork: what a frame may still spend on making what it shows and never made before (a
/// drawing or a text), and whether it left something out or let an old size stand in, so that a
/// frame after it must draw again. The renderer sets it up at each frame; its caches spend it.

namespace pq {

struct FrameWork {
  bool limited = false;      ///< whether the allowance applies (not in the first frames, nor settled)
  double leftMs = 0;         ///< what is left of it
  bool unsettled = false;    ///< something was left out or stood in for

  /// Whether making something expected to take ms fits what is left.
  bool allows(double ms) const { return !limited || ms <= leftMs; }
};

}  // namespace pq
