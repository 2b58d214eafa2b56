// The drawings the renderer asks for ahead of need: what the display holds now, then the screens
// that come next in the layout.
#include "platform/sdl/ArtAhead.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/Figure.h"
#include "engine/Layout.h"
#include "engine/Stage.h"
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
constexpr double kInFlightAreas = 2;

}  // namespace

void ArtAhead::plan(Stage& stage, const Viewport& viewport) {
  vp_ = viewport;
  Planned now{stage.screen(), vp_.outputW, vp_.outputH};
  if (now == planned_) return;
  if (cache_.frame() == 1) {
    std::size_t bytes = 0;
    limit_ = cache_.budget();
    for (const auto& c : stage.root().children()) listElement(*c, 0, 0, true, bytes);
    return;
  }
  planned_ = now;
  ahead_.clear();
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
  auto here = std::find(screens.begin(), screens.end(), stage.screen().empty() ? "splash" : stage.screen());
  std::size_t at = here == screens.end() ? 0 : std::size_t(here - screens.begin());
  for (bool shownOnly : {true, false}) {
    limit_ = std::size_t(double(cache_.budget()) * (shownOnly ? kAheadShown : kAheadOther));
    for (const auto& c : stage.root().children()) listElement(*c, 0, 0, shownOnly, bytes);
    if (!shownOnly) break;
    for (std::size_t k = 1; k <= kScreensAhead && k < screens.size(); ++k) {
      const std::string& next = screens[(at + k) % screens.size()];
      for (const ElementSpec& spec : layout.elements)
        if (Layout::holds(spec, next) && !Layout::holds(spec, stage.screen())) listSpec(spec, 0, 0, shownOnly, bytes);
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
  // The first frame hands over all it shows: the workers share its work with it.
  const std::size_t most =
      cache_.frame() == 1 ? SIZE_MAX : std::size_t(kInFlightAreas * double(bytesOf(vp_.areaW(), vp_.areaH())));
  while (!ahead_.empty() && out < most) {
    ArtJob job = std::move(ahead_.front());
    ahead_.pop_front();
    if (art_.madeOrComing(job.key)) continue;
    out += bytesOf(job.key.w, job.key.h);
    art_.handOver(std::move(job));
  }
}

void ArtAhead::listArt(const std::string& art, const SDL_Rect& box, bool bleed, double rx, double ry,
                       std::size_t& bytes) {
  if (art.empty() || !isSvg(art)) return;
  if (bleed) {
    SDL_Point offset{0, 0};
    if (std::optional<ArtJob> job = art_.sceneryJob(art, rx, ry, vp_, &offset)) listJob(*job, bytes);
    return;
  }
  if (box.w > 0 && box.h > 0) listJob(art_.job(art, box.w, box.h), bytes);
}

void ArtAhead::listElement(const Element& e, double ox, double oy, bool shownOnly, std::size_t& bytes) {
  if (shownOnly && !e.visible) return;
  ox += e.x;
  oy += e.y;
  SDL_Rect box = pixelRect(vp_, ox, oy, e.width, e.height);
  if (e.kind() == ElementKind::Figure) {
    const auto& f = static_cast<const Figure&>(e);
    SDL_Rect at = pixelRect(vp_, ox + f.pose().dx, oy + f.pose().dy, e.width, e.height);
    listArt(f.pose().art.empty() ? e.art() : f.pose().art, at, e.bleed, ox, oy, bytes);
    if (!shownOnly) {
      listArt(e.art(), box, e.bleed, ox, oy, bytes);
      for (const StepPose& p : f.poses()) listArt(p.art, box, e.bleed, ox, oy, bytes);
    }
    ox += f.pose().dx;
    oy += f.pose().dy;
  } else {
    listArt(e.art(), box, e.bleed, ox, oy, bytes);
  }
  if (!e.isContainer()) return;
  for (const auto& c : static_cast<const Container&>(e).children()) listElement(*c, ox, oy, shownOnly, bytes);
}

void ArtAhead::listSpec(const ElementSpec& spec, double ox, double oy, bool shownOnly, std::size_t& bytes) {
  if (shownOnly && !spec.visible) return;
  ox += spec.x;
  oy += spec.y;
  SDL_Rect box = pixelRect(vp_, ox, oy, spec.w, spec.h);
  const std::vector<StepPose>& poses = spec.figureSteps ? spec.figureSteps->poses : spec.poses;
  listArt(!poses.empty() && !poses.front().art.empty() ? poses.front().art : spec.art, box, spec.bleed, ox, oy, bytes);
  if (!shownOnly) {
    listArt(spec.art, box, spec.bleed, ox, oy, bytes);
    for (const StepPose& p : poses) listArt(p.art, box, spec.bleed, ox, oy, bytes);
  }
  for (const ElementSpec& c : spec.children) listSpec(c, ox, oy, shownOnly, bytes);
}

}  // namespace pq
