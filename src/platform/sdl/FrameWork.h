#pragma once
/// FrameWork: what a frame may still spend on making what it shows and never made before (a
/// drawing or a text). The renderer sets it up at each frame; its caches spend it (and count what
/// they leave out as a stand-in, so that a frame after it comes soon).

namespace pq {

struct FrameWork {
  bool limited = false;      ///< whether the allowance applies (not in the first frames, nor settled)
  double leftMs = 0;         ///< what is left of it

  /// Whether making something expected to take ms fits what is left.
  bool allows(double ms) const { return !limited || ms <= leftMs; }
};

}  // namespace pq
