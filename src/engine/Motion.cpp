#include "engine/Motion.h"

#include <algorithm>
#include <cmath>

namespace pq {

namespace {

constexpr double kPi = 3.14159265358979323846;

/// 0 .. 1 .. 0 over one hop of length 1 (a parabola-like arc: smooth at both feet).
double hop(double t) { return std::sin(kPi * std::clamp(t, 0.0, 1.0)); }

/// Eases 0 -> 1 over t in 0..1.
double ease(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

}  // namespace

MotionPose motionAt(const Motion& m, double sinceMs, double height) {
  MotionPose p;
  if (m.kind == MotionKind::None || sinceMs < 0 || m.periodMs <= 0) return p;
  double t = sinceMs + m.phaseMs;
  double loop = std::fmod(t, m.periodMs) / m.periodMs;  // 0..1 within the loop
  switch (m.kind) {
    case MotionKind::None:
      break;
    case MotionKind::Pulse:
      p.alpha = 1 - m.amount * (1 - std::cos(2 * kPi * loop)) / 2;
      break;
    case MotionKind::Bob:
      p.dy = -m.amount * (1 - std::cos(2 * kPi * loop)) / 2;
      break;
    case MotionKind::Cheer: {
      // Two hops in the first third of the loop; a squash as each one lands and takes off.
      double a = loop * 3;
      if (a < 2) {
        double h = hop(a - std::floor(a));
        p.dy = -m.amount * h;
        double squash = 0.06 * (1 - h) * (1 - h);
        p.scaleX = 1 + squash;
        p.scaleY = 1 - squash;
      }
      break;
    }
    case MotionKind::Droop: {
      // Sinks and leans over 0.6 s, stays so until 1.4 s, stands up again by 2 s; after that a
      // slow breath over the period.
      double down = t < 600 ? ease(t / 600) : t < 1400 ? 1 : 1 - ease((t - 1400) / 600);
      p.dy = m.amount * down;
      p.angle = -7 * down;
      p.scaleY = 1 - 0.05 * down;
      p.scaleX = 1 + 0.02 * down;
      if (t >= 2000) p.dy = -1.5 * (1 - std::cos(2 * kPi * std::fmod(t - 2000, m.periodMs) / m.periodMs)) / 2;
      break;
    }
    case MotionKind::Celebrate: {
      double a = loop * 2;  // one hop with a sway in the first half of the loop
      if (a < 1) {
        double h = hop(a);
        p.dy = -m.amount * h;
        p.angle = 6 * std::sin(2 * kPi * a);
        double squash = 0.07 * (1 - h) * (1 - h);
        p.scaleX = 1 + squash;
        p.scaleY = 1 - squash;
      }
      break;
    }
    case MotionKind::Wiggle:
      p.angle = m.amount * std::sin(2 * kPi * loop);
      break;
    case MotionKind::Fall:
      if (height > 0) p.scroll = std::fmod(t / 1000 * m.amount, height);
      break;
  }
  return p;
}

std::optional<MotionKind> motionKindOf(std::string_view name) {
  struct Named {
    std::string_view name;
    MotionKind kind;
  };
  static constexpr Named kKinds[] = {{"pulse", MotionKind::Pulse},         {"bob", MotionKind::Bob},
                                     {"cheer", MotionKind::Cheer},         {"droop", MotionKind::Droop},
                                     {"celebrate", MotionKind::Celebrate}, {"wiggle", MotionKind::Wiggle},
                                     {"fall", MotionKind::Fall}};
  for (const auto& k : kKinds)
    if (k.name == name) return k.kind;
  return std::nullopt;
}

}  // namespace pq
