// The drawings the renderer asks for ahead of need: what the display holds now, then the screens
// that can come next (the game's flow; without it, the next ones in the layout).
#include <algorithm>
#include <cstdint>

#include "engine/Figure.h"
#include "engine/Layout.h"
#include "engine/Stage.h"
#include "platform/sdl/Heap.h"
#include "platform/sdl/SdlRenderer.h"

namespace pq {

namespace {

// Screens after the current one whose drawings are prepared ahead: in the layout's order when the
// game's flow is not known.
constexpr std::size_t kScreensAhead = 3;
// Drawings asked for ahead fill the budget only so far: what is shown at once up to the first
// share, the other looks and hidden panels of the display up to the second.
constexpr double kAheadShown = 0.8, kAheadOther = 0.6;
// Drawings handed to the preparer ahead and not yet textures: at most this many design areas.
constexpr double kInFlightAreas = 2;
// Textures drawn within this many frames count as in use when making room ahead.
constexpr std::uint64_t kRecentFrames = 60;

std::size_t bytesOf(int w, int h) { return std::size_t(std::max(0, w)) * std::size_t(std::max(0, h)) * 4; }

bool isSvg(const std::string& art) { return art.size() > 4 && art.compare(art.size() - 4, 4, ".svg") == 0; }

}  // namespace

void SdlRenderer::prepareAhead(Stage& stage) {
  std::string id = stage.screen() + "@" + std::to_string(vp_.outputW) + "x" + std::to_string(vp_.outputH);
  if (id == preparedFor_) return;
  // The first frame only asks for what it shows, so the workers help it instead of competing
  // with it: the launch's first picture comes first, the screens ahead from the next frame.
  if (frame_ == 1) {
    std::size_t bytes = 0;
    aheadLimit_ = budget_;
    for (const auto& c : stage.root().children()) prepareElement(*c, 0, 0, true, bytes);
    return;
  }
  preparedFor_ = id;
  ahead_.clear();
  // The last screen's small blocks (texts, element trees, the workers' parsing) were freed in
  // pieces all over the heap: hand their pages back before the new screen's drawings come.
  giveFreePagesBack();
  // Room is counted against what was drawn lately: older textures make way as the new ones come.
  std::size_t bytes = 0;
  for (const auto& [key, t] : textures_)
    if (frame_ - t.usedAt <= kRecentFrames) bytes += bytesOf(t.w, t.h);
  for (const auto& [e, p] : pictures_) bytes += bytesOf(p.texture.w, p.texture.h);
  // What is on the display now (shown or hidden: panels, notices, every look of a figure), then
  // the screens that can come next, the likeliest first, then the ones that can follow those.
  // What shows at once goes first, the other looks after.
  const Layout& layout = stage.layout();
  const std::string here = stage.screen().empty() ? "splash" : stage.screen();
  std::vector<std::string> next;
  if (screensAfter_) {
    auto add = [&](std::string_view s) {
      if (s != here && std::find(next.begin(), next.end(), s) == next.end()) next.emplace_back(s);
    };
    for (std::string_view s : screensAfter_(here)) add(s);
    const std::size_t first = next.size();
    for (std::size_t i = 0; i < first; ++i)
      for (std::string_view s : screensAfter_(next[i])) add(s);
  } else {
    const auto& screens = layout.screens;
    auto it = std::find(screens.begin(), screens.end(), here);
    std::size_t at = it == screens.end() ? 0 : std::size_t(it - screens.begin());
    for (std::size_t k = 1; k <= kScreensAhead && k < screens.size(); ++k) next.push_back(screens[(at + k) % screens.size()]);
  }
  for (bool shownOnly : {true, false}) {
    aheadLimit_ = std::size_t(double(budget_) * (shownOnly ? kAheadShown : kAheadOther));
    for (const auto& c : stage.root().children()) prepareElement(*c, 0, 0, shownOnly, bytes);
    if (!shownOnly) break;
    for (const std::string& screen : next)
      for (const ElementSpec& spec : layout.elements)
        if (Layout::holds(spec, screen) && !Layout::holds(spec, stage.screen())) prepareSpec(spec, 0, 0, shownOnly, bytes);
  }
}

void SdlRenderer::prepareJob(const ArtJob& job, std::size_t& bytes) {
  if (textures_.count(job.key) || art_.pending(job.key)) return;
  // Ahead of need only as far as the budget goes: never push out what is drawn now.
  if (bytes + bytesOf(job.w, job.h) > aheadLimit_) return;
  bytes += bytesOf(job.w, job.h);
  ahead_.push_back(job);
}

void SdlRenderer::topUpAhead() {
  // With the preparer idle nothing handed over is still on its way (a drawing made on the spot
  // meanwhile took its place).
  if (art_.idle() && finished_.empty()) inFlight_.clear();
  std::size_t out = 0;
  for (const auto& [key, bytes] : inFlight_) out += bytes;
  for (const PreparedArt& a : finished_)
    if (a.surface) out += bytesOf(a.surface->w, a.surface->h);
  // The first frame hands over all it shows: the workers share its work with it.
  const std::size_t most = frame_ == 1 ? SIZE_MAX : std::size_t(kInFlightAreas * double(bytesOf(vp_.areaW(), vp_.areaH())));
  while (!ahead_.empty() && out < most) {
    ArtJob job = std::move(ahead_.front());
    ahead_.pop_front();
    if (textures_.count(job.key) || art_.pending(job.key)) continue;
    const std::size_t bytes = bytesOf(job.w, job.h);
    out += bytes;
    inFlight_[job.key] = bytes;
    art_.request(std::move(job), false);
  }
}

void SdlRenderer::prepareArt(const std::string& art, const SDL_Rect& box, bool bleed, double rx, double ry,
                             std::size_t& bytes) {
  if (art.empty() || !isSvg(art)) return;
  if (bleed) {
    SDL_Point offset{0, 0}, size{0, 0};
    if (std::optional<ArtJob> job = bleedJob(art, rx, ry, &offset, &size)) prepareJob(*job, bytes);
    return;
  }
  if (box.w > 0 && box.h > 0) prepareJob(artJob(art, detailed(box.w, false), detailed(box.h, false)), bytes);
}

void SdlRenderer::prepareElement(const Element& e, double ox, double oy, bool shownOnly, std::size_t& bytes) {
  if (shownOnly && !e.visible) return;
  ox += e.x;
  oy += e.y;
  SDL_Rect box = pixelRect(ox, oy, e.width, e.height);
  if (e.kind() == ElementKind::Figure) {
    const auto& f = static_cast<const Figure&>(e);
    SDL_Rect at = pixelRect(ox + f.pose().dx, oy + f.pose().dy, e.width, e.height);
    prepareArt(f.pose().art.empty() ? e.art() : f.pose().art, at, e.bleed, ox, oy, bytes);
    if (!shownOnly) {
      prepareArt(e.art(), box, e.bleed, ox, oy, bytes);
      for (const StepPose& p : f.poses()) prepareArt(p.art, box, e.bleed, ox, oy, bytes);
    }
    ox += f.pose().dx;
    oy += f.pose().dy;
  } else {
    prepareArt(e.art(), box, e.bleed, ox, oy, bytes);
  }
  if (!e.isContainer()) return;
  for (const auto& c : static_cast<const Container&>(e).children()) prepareElement(*c, ox, oy, shownOnly, bytes);
}

void SdlRenderer::prepareSpec(const ElementSpec& spec, double ox, double oy, bool shownOnly, std::size_t& bytes) {
  if (shownOnly && !spec.visible) return;
  ox += spec.x;
  oy += spec.y;
  SDL_Rect box = pixelRect(ox, oy, spec.w, spec.h);
  const std::vector<StepPose>& poses = spec.figureSteps ? spec.figureSteps->poses : spec.poses;
  prepareArt(!poses.empty() && !poses.front().art.empty() ? poses.front().art : spec.art, box, spec.bleed, ox, oy,
             bytes);
  if (!shownOnly) {
    prepareArt(spec.art, box, spec.bleed, ox, oy, bytes);
    for (const StepPose& p : poses) prepareArt(p.art, box, spec.bleed, ox, oy, bytes);
  }
  for (const ElementSpec& c : spec.children) prepareSpec(c, ox, oy, shownOnly, bytes);
}

}  // namespace pq
