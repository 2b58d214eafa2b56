// The layout's motions: where each one stands at a few moments of its loop.
#include "engine/Motion.h"

#include <gtest/gtest.h>

namespace pq {
namespace {

Motion motion(MotionKind kind, double period, double amount, double phase = 0) { return Motion{kind, period, amount, phase}; }

// Two ways to the same neutral pose: a default Motion at 500 ms, and a real bob asked about -1 ms.
// Neutral is 0 for offsets, angle and scroll, but 1 for scales and alpha.
TEST(Motion, StandsAtRestWithoutAKindAndBeforeItsElementWasMade) {
  for (MotionPose p : {motionAt(Motion{}, 500, 40), motionAt(motion(MotionKind::Bob, 1000, 10), -1, 40)}) {
    EXPECT_EQ(p.dx, 0);
    EXPECT_EQ(p.dy, 0);
    EXPECT_EQ(p.scaleX, 1);
    EXPECT_EQ(p.scaleY, 1);
    EXPECT_EQ(p.angle, 0);
    EXPECT_EQ(p.alpha, 1);
    EXPECT_EQ(p.scroll, 0);
  }
}

// Negative dy is upward, so a 10-unit bob stands at -10 half way through its 1000 ms, and a phase
// of 500 puts it there at time 0. Pulse takes its amount off alpha: 1 - 0.6 = 0.4.
TEST(Motion, LoopsThroughItsPeriodFromItsPhase) {
  struct Row {
    const char* what;
    Motion m;
    double at;
    double dy, alpha, angle, scroll;
  } rows[] = {
      {"bob at its start", motion(MotionKind::Bob, 1000, 10), 0, 0, 1, 0, 0},
      {"bob at its top", motion(MotionKind::Bob, 1000, 10), 500, -10, 1, 0, 0},
      {"bob a loop later", motion(MotionKind::Bob, 1000, 10), 1000, 0, 1, 0, 0},
      {"bob started half way", motion(MotionKind::Bob, 1000, 10, 500), 0, -10, 1, 0, 0},
      {"pulse at its faintest", motion(MotionKind::Pulse, 900, 0.6), 450, 0, 0.4, 0, 0},
      {"pulse bright again", motion(MotionKind::Pulse, 900, 0.6), 900, 0, 1, 0, 0},
      {"cheer at the top of its first hop", motion(MotionKind::Cheer, 2400, 12), 400, -12, 1, 0, 0},
      {"cheer resting after two hops", motion(MotionKind::Cheer, 2400, 12), 2000, 0, 1, 0, 0},
      {"droop at its lowest", motion(MotionKind::Droop, 3000, 6), 1000, 6, 1, -7, 0},
      {"droop stood up again", motion(MotionKind::Droop, 3000, 6), 2000, 0, 1, 0, 0},
      {"wiggle at its widest", motion(MotionKind::Wiggle, 1200, 8), 300, 0, 1, 8, 0},
      {"fall after a second", motion(MotionKind::Fall, 1000, 40), 1000, 0, 1, 0, 40},
      {"fall wraps round its height", motion(MotionKind::Fall, 1000, 40), 6000, 0, 1, 0, 40},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The height of 200 matters to the fall rows: at 40 per 1000 ms, 6000 ms makes 240, which
    // wraps to 240 - 200 = 40.
    MotionPose p = motionAt(r.m, r.at, 200);
    EXPECT_NEAR(p.dy, r.dy, 1e-9);
    EXPECT_NEAR(p.alpha, r.alpha, 1e-9);
    EXPECT_NEAR(p.angle, r.angle, 1e-9);
    EXPECT_NEAR(p.scroll, r.scroll, 1e-9);
  }
}

TEST(Motion, HopsSquashAsTheyLandAndTheDroopRecoversToACalmBreath) {
  // Time 0 already counts as a landing, wide and flat; by the hop's top at 400 ms the width is
  // back to 1.
  MotionPose landing = motionAt(motion(MotionKind::Cheer, 2400, 12), 0, 100);
  EXPECT_GT(landing.scaleX, 1);
  EXPECT_LT(landing.scaleY, 1);
  MotionPose top = motionAt(motion(MotionKind::Cheer, 2400, 12), 400, 100);
  EXPECT_NEAR(top.scaleX, 1, 1e-9);
  // The droop happens once, not in every period: 4000 ms is a whole period after the lowest point
  // at 1000, yet dy may not go above 0 there.
  for (double t = 2000; t < 9000; t += 250) {
    MotionPose p = motionAt(motion(MotionKind::Droop, 3000, 6), t, 100);
    EXPECT_LE(p.dy, 0) << t;
    EXPECT_GE(p.dy, -1.5) << t;
    EXPECT_EQ(p.angle, 0) << t;
  }
}

// Case matters: a capital letter is enough to make a known kind unknown.
TEST(Motion, KnowsTheLayoutsNames) {
  EXPECT_EQ(motionKindOf("celebrate"), MotionKind::Celebrate);
  EXPECT_EQ(motionKindOf("fall"), MotionKind::Fall);
  EXPECT_EQ(motionKindOf("Bob"), std::nullopt);
  EXPECT_EQ(motionKindOf(""), std::nullopt);
}

}  // namespace
}  // namespace pq
