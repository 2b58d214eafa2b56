#pragma once
/// FrameDigest: a number for what a frame of the stage would show on a viewport at a moment: every
/// shown element's place in output pixels (its figure pose and motion at that moment included),
/// fade, drawing, clip (mask, iris), text and picture. Two moments with the same digest draw the
/// same pixels, so a window whose display has not changed need not draw at all. Walks the display
/// list as the renderer does, and costs a small part of drawing it.

#include <cstdint>

#include "platform/sdl/Viewport.h"

namespace pq {

class Element;
class Stage;

/// nowMs: the game clock's time (motions and reveals are worked out at it); restFromMs: when the
/// looping motions come to rest (negative: never), as the renderer draws them.
std::uint64_t frameDigest(Stage& stage, const Viewport& viewport, std::int64_t nowMs, std::int64_t restFromMs = -1);

/// The moment element e's motion shows at the clock's nowMs, coming to rest from restFromMs on
/// (negative: never): ms since the element came on the stage.
double motionMoment(const Element& e, std::int64_t nowMs, std::int64_t restFromMs);

}  // namespace pq
