// The drawings the renderer asks for ahead of need: what the display holds now, then the screens
// that come next in the layout.
#include "platform/sdl/ArtAhead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/Figure.h"
#include "engine/Layout.h"
#include "engine/Stage.h"
#include "engine/StageView.h"
#include "platform/sdl/ArtTextures.h"
#include "platform/sdl/Heap.h"
#include "platform/sdl/PictureTextures.h"
#include "platform/sdl/PixelRect.h"
#include "platform/sdl/TextureCache.h"

namespace pq {

namespace {

// Screens after the current one, in the layout's order, whose drawings are prepared ahead.
constexpr std::size_t kScreensAhead = 3;
// Drawings asked for ahead fill the budget only so far: what is shown at once up to the first
// share, the other looks and hidden panels of the display up to the second.
constexpr double kAheadShown = 0.8, kAheadOther = 0.6;
// Drawings handed to the preparer ahead and not yet textures: at most this many design areas.
constexpr double kInFlightAreas = 1;

}  // namespace

ArtAhead::Placing ArtAhead::placing(const Arrangement& a, const ElementSpec* top) const {
  Placing p;
  p.arrangement = &a;
  p.designW = designW_;
  p.designH = designH_;
  if (top && top->overlay)
    p.fixed = Viewport::of(a.overlay(*top), int(std::lround(a.width())), int(std::lround(a.height())), designW_, designH_);
  return p;
}

ArtAhead::Placing ArtAhead::Placing::part(double y, double h) const {
  Placing p = *this;
  if (!fixed) p.band = arrangement->bandFor(y, h, band);
  return p;
}

Viewport ArtAhead::Placing::viewport() const {
  if (fixed) return *fixed;
  return Viewport::of(arrangement->bands()[band.value_or(0)].transform, int(std::lround(arrangement->width())),
                      int(std::lround(arrangement->height())), designW, designH);
}

void ArtAhead::plan(Stage& stage, const StageView& view) {
  const Arrangement& here = view.arrangement();
  designW_ = stage.layout().width;
  designH_ = stage.layout().height;
  vp_ = Viewport{};
  for (const PlacedBand& b : here.bands())
    if (b.transform.scale > vp_.scale || vp_.outputW == 0)
      vp_ = Viewport::of(b.transform, int(std::lround(here.width())), int(std::lround(here.height())), designW_, designH_);
  Planned now{stage.screen(), vp_.outputW, vp_.outputH};
  if (now == planned_) return;
  // What shows at once and is not made yet is needed in this very frame: handed to the workers
  // all at once, first, so that they make it with the loop rather than the loop alone.
  ahead_.clear();
  std::size_t shown = 0;
  limit_ = SIZE_MAX;
  for (const auto& c : stage.root().children()) listElement(*c, 0, 0, true, shown, placing(here, c->spec()));
  for (ArtJob& job : ahead_) art_.handOverNow(std::move(job));
  ahead_.clear();
  // The first frame asks only for what it shows, so the workers help it instead of competing
  // with it: the launch's first picture comes first, the screens ahead from the next frame.
  if (cache_.frame() == 1) return;
  planned_ = now;
  // The last screen's small blocks (texts, element trees, the workers' parsing) were freed in
  // pieces all over the heap: hand their pages back before the new screen's drawings come.
  giveFreePagesBack();
  // Room is counted against what was drawn lately: older textures make way as the new ones come.
  std::size_t bytes = cache_.recentBytes() + pictures_.bytes();
  // What is on the display now (shown or hidden: panels, notices, every look of a figure), then
  // the screens that follow this one in the layout: each screen's way on leads to one of the next
  // few, or back to one just drawn. What shows at once goes first, the other looks after.
  const Layout& layout = stage.layout();
  const auto& screens = layout.screens;
  auto at = std::find(screens.begin(), screens.end(), stage.screen().empty() ? "splash" : stage.screen());
  std::size_t index = at == screens.end() ? 0 : std::size_t(at - screens.begin());
  for (bool shownOnly : {true, false}) {
    limit_ = std::size_t(double(cache_.budget()) * (shownOnly ? kAheadShown : kAheadOther));
    for (const auto& c : stage.root().children()) listElement(*c, 0, 0, shownOnly, bytes, placing(here, c->spec()));
    if (!shownOnly) break;
    for (std::size_t k = 1; k <= kScreensAhead && k < screens.size(); ++k) {
      const std::string& next = screens[(index + k) % screens.size()];
      const Arrangement there = view.arrangementOf(next);
      for (const ElementSpec& spec : layout.elements)
        if (Layout::holds(spec, next) && !Layout::holds(spec, stage.screen()))
          listSpec(spec, 0, 0, shownOnly, bytes, placing(there, &spec));
    }
  }
}

void ArtAhead::listJob(const ArtJob& job, std::size_t& bytes) {
  if (art_.madeOrComing(job.key)) return;
  // Ahead of need only as far as the budget goes: never push out what is drawn now.
  const std::size_t more = bytesOf(job.key.w, job.key.h);
  if (bytes + more > limit_) return;
  bytes += more;
  ahead_.push_back(job);
}

void ArtAhead::topUp() {
  std::size_t out = art_.onTheirWay();
  const std::size_t most = std::size_t(kInFlightAreas * double(bytesOf(vp_.areaW(), vp_.areaH())));
  while (!ahead_.empty() && out < most) {
    ArtJob job = std::move(ahead_.front());
    ahead_.pop_front();
    if (art_.madeOrComing(job.key)) continue;
    out += bytesOf(job.key.w, job.key.h);
    art_.handOver(std::move(job));
  }
}

void ArtAhead::listArt(const std::string& art, double x, double y, double w, double h, bool bleed, double rx,
                       double ry, std::size_t& bytes, const Placing& at) {
  if (art.empty() || !isSvg(art)) return;
  if (bleed) {
    // Scenery reaches the window's edges: an overlay's with the whole design, a screen's as its
    // arrangement draws it.
    SDL_Point offset{0, 0};
    const Arrangement& a = *at.arrangement;
    const int outW = int(std::lround(a.width())), outH = int(std::lround(a.height()));
    if (at.fixed) {
      Viewport whole = Viewport::of(a.whole(), outW, outH, designW_, designH_);
      if (auto job = art_.sceneryJob(art, rx, ry, whole, SDL_Rect{0, 0, outW, outH}, &offset)) listJob(*job, bytes);
      return;
    }
    for (std::size_t i = 0; i < a.scenery().size(); ++i) {
      const SceneryPiece& piece = a.scenery()[i];
      Viewport v = Viewport::of(piece.transform, outW, outH, designW_, designH_);
      if (auto job = art_.sceneryJob(art, rx, ry, v, pixelRect(piece.within), &offset, int(i))) listJob(*job, bytes);
    }
    return;
  }
  SDL_Rect box = pixelRect(at.viewport(), x, y, w, h);
  if (box.w > 0 && box.h > 0) listJob(art_.job(art, box.w, box.h), bytes);
}

void ArtAhead::listElement(const Element& e, double ox, double oy, bool shownOnly, std::size_t& bytes,
                           const Placing& at) {
  if (shownOnly && !e.visible) return;
  ox += e.x;
  oy += e.y;
  const double rx = e.stageX(), ry = e.stageY();
  const Placing here = at.part(ry, e.height);
  if (e.kind() == ElementKind::Figure) {
    const auto& f = static_cast<const Figure&>(e);
    listArt(f.pose().art.empty() ? e.art() : f.pose().art, ox + f.pose().dx, oy + f.pose().dy, e.width, e.height,
            e.bleed, rx, ry, bytes, here);
    if (!shownOnly) {
      listArt(e.art(), ox, oy, e.width, e.height, e.bleed, rx, ry, bytes, here);
      for (const StepPose& p : f.poses()) listArt(p.art, ox, oy, e.width, e.height, e.bleed, rx, ry, bytes, here);
    }
    ox += f.pose().dx;
    oy += f.pose().dy;
  } else {
    listArt(e.art(), ox, oy, e.width, e.height, e.bleed, rx, ry, bytes, here);
  }
  if (!e.isContainer()) return;
  for (const auto& c : static_cast<const Container&>(e).children()) listElement(*c, ox, oy, shownOnly, bytes, here);
}

void ArtAhead::listSpec(const ElementSpec& spec, double ox, double oy, bool shownOnly, std::size_t& bytes,
                        const Placing& at) {
  if (shownOnly && !spec.visible) return;
  ox += spec.x;
  oy += spec.y;
  const Placing here = at.part(oy, spec.h);
  const std::vector<StepPose>& poses = spec.figureSteps ? spec.figureSteps->poses : spec.poses;
  listArt(!poses.empty() && !poses.front().art.empty() ? poses.front().art : spec.art, ox, oy, spec.w, spec.h,
          spec.bleed, ox, oy, bytes, here);
  if (!shownOnly) {
    listArt(spec.art, ox, oy, spec.w, spec.h, spec.bleed, ox, oy, bytes, here);
    for (const StepPose& p : poses) listArt(p.art, ox, oy, spec.w, spec.h, spec.bleed, ox, oy, bytes, here);
  }
  for (const ElementSpec& c : spec.children) listSpec(c, ox, oy, shownOnly, bytes, here);
}

}  // namespace pq
