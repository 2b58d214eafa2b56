/*
 * Hashes what the display list would show at one moment, walking it depth first from the root's
 * children. Offsets and alpha add up on the way down in stage units and are rounded to output
 * pixels or fade steps only when fed to the hash, so changes too small to show there leave the
 * digest alone. The order of the feeds is part of the result.
 */
#include "platform/sdl/FrameDigest.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Figure.h"
#include "engine/Stage.h"
#include "engine/TextField.h"

namespace pq {

namespace {

/// FNV-1a over the values fed to it.
struct Digest {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void number(std::int64_t v) { bytes(&v, sizeof v); }
  void text(const std::string& s) {
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" differs from
    // "a", "bc".
    number(std::int64_t(s.size()));
    bytes(s.data(), s.size());
  }
};

struct Walk {
  const Viewport& vp;
  std::int64_t now;
  std::int64_t restFrom;
  bool still;
  Digest d;

  std::int64_t px(double v) const { return std::lround(v * vp.scale); }

  void element(const Element& e, double ox, double oy, double alpha) {
    if (!e.visible) return;
    ox += e.x;
    oy += e.y;
    alpha *= e.alpha;
    const std::string* art = &e.art();
    if (e.kind() == ElementKind::Figure) {
      const StepPose& pose = static_cast<const Figure&>(e).pose();
      if (!pose.art.empty()) art = &pose.art;
      // With reduced motion a figure's pose still sets its drawing and alpha, but no longer shifts
      // it.
      if (!still) {
        ox += pose.dx;
        oy += pose.dy;
      }
      alpha *= pose.alpha;
    }
    if (e.motion.kind != MotionKind::None && !still) {
      const MotionPose m = motionAt(e.motion, motionMoment(e, now, restFrom), e.height);
      ox += m.dx;
      oy += m.dy;
      alpha *= m.alpha;
      d.number(std::lround(m.scaleX * 1000));
      d.number(std::lround(m.scaleY * 1000));
      d.number(std::lround(m.angle * 10));
      d.number(px(m.scroll));
    }
    const std::int64_t fade = std::lround(std::clamp(alpha, 0.0, 1.0) * 255);
    // The address tells apart elements that look alike, so digests compare only within one run of
    // the program.
    d.number(reinterpret_cast<std::intptr_t>(&e));
    d.number(fade);
    // A fully faded element adds neither its place nor its children.
    if (fade <= 0) return;
    d.number(px(ox));
    d.number(px(oy));
    d.number(px(e.width));
    d.number(px(e.height));
    d.text(*art);
    if (auto m = e.mask.lock()) {
      d.number(px(m->stageX()));
      d.number(px(m->stageY()));
      d.number(px(m->width));
      d.number(px(m->height));
    }
    if (e.reveal) {
      // An iris still opening changes every frame; an open one not at all.
      const double p = double(now - e.reveal->startMs) / std::max(1, e.reveal->durationMs);
      // With a duration of 500 ms, 125 ms in gives 1024. Before the start it is held at 0, and a
      // duration of 0 is taken as 1 to avoid dividing by zero.
      d.number(p < 1 ? std::lround(std::max(0.0, p) * 4096) : 4096);
    }
    switch (e.kind()) {
      case ElementKind::Text: {
        const auto& t = static_cast<const TextField&>(e);
        d.text(t.text);
        d.text(t.color());
        d.number(std::lround(t.fontSize * 100));
        // Alignment sits above two flag bits: alignment 2, bold and single-line gives 10.
        d.number(int(t.align) * 4 + (t.bold ? 2 : 0) + (t.multiline ? 1 : 0));
        return;
      }
      case ElementKind::Bitmap:
        d.text(static_cast<const Bitmap&>(e).source);
        return;
      case ElementKind::Button:
        d.text(static_cast<const Button&>(e).label());
        break;
      default:
        break;
    }
    if (!e.isContainer()) return;
    for (const auto& c : static_cast<const Container&>(e).children()) element(*c, ox, oy, alpha);
  }
};

}  // namespace

// Born at 1000 with rest from 4000, at 5000 the motion is asked for 4000 ms with rest at 3000. An
// element born after the rest began gets rest at 0.
double motionMoment(const Element& e, std::int64_t nowMs, std::int64_t restFromMs) {
  const double since = double(nowMs - e.bornMs);
  if (restFromMs < 0) return since;
  return motionShownAt(e.motion, since, std::max(0.0, double(restFromMs - e.bornMs)));
}

std::uint64_t frameDigest(Stage& stage, const Viewport& vp, std::int64_t nowMs, std::int64_t restFromMs) {
  Walk w{vp, nowMs, restFromMs, stage.reducedMotion, {}};
  w.d.number(vp.outputW);
  w.d.number(vp.outputH);
  w.d.number(std::lround(vp.scale * 1e6));
  for (const auto& c : stage.root().children()) w.element(*c, 0, 0, 1);
  return w.d.h;
}

}  // namespace pq
