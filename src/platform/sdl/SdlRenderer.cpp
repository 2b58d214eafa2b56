#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Figure.h"
#include "engine/Stage.h"
#include "engine/StageView.h"
#include "engine/TextField.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/PixelRect.h"

namespace pq {

namespace {

const std::string kNoArt;

// Time a frame may spend turning prepared drawings into textures.
constexpr double kUploadMs = 3;

std::optional<SDL_Rect> intersect(const std::optional<SDL_Rect>& a, const SDL_Rect& b) {
  if (!a) return b;
  SDL_Rect out;
  if (!SDL_IntersectRect(&*a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

bool empty(const std::optional<SDL_Rect>& r) { return r && (r->w <= 0 || r->h <= 0); }

// Picture area of an element for its reveal, relative to the element: its own size, else the
// bounds of its parts (a holder at the stage origin whose picture sits lower reveals the picture
// from the picture's own top centre).
struct Area {
  double x = 0, y = 0, w = 0, h = 0;
};
Area revealArea(const Element& e) {
  if ((e.width > 0 && e.height > 0) || !e.isContainer()) return {0, 0, e.width, e.height};
  const auto& kids = static_cast<const Container&>(e).children();
  if (kids.empty()) return {};
  double x0 = kids.front()->x, y0 = kids.front()->y, x1 = x0, y1 = y0;
  for (const auto& c : kids) {
    x0 = std::min(x0, c->x);
    y0 = std::min(y0, c->y);
    x1 = std::max(x1, c->x + c->width);
    y1 = std::max(y1, c->y + c->height);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::optional<IrisRect> irisAt(double p, int startPoint, double areaW, double areaH) {
  if (p >= 1) return std::nullopt;
  p = std::max(0.0, p);
  int sp = std::clamp(startPoint, 1, 9) - 1;
  double px = (sp % 3) * areaW / 2, py = (sp / 3) * areaH / 2;
  double reach = std::max({px, areaW - px, py, areaH - py});
  double half = p * reach;
  double x0 = std::max(0.0, px - half), y0 = std::max(0.0, py - half);
  double x1 = std::min(areaW, px + half), y1 = std::min(areaH, py + half);
  return IrisRect{x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, DrawContext context, FontChain& fonts, const ArtDiskCache* disk)
    : renderer_(renderer),
      context_(std::move(context)),
      cache_(renderer),
      art_(cache_, context_, fonts, disk),
      texts_(cache_, fonts),
      pictures_(cache_.maker(), context_),
      ahead_(art_, cache_, pictures_) {
  // SDL's software renderer draws into the window's own pixels, which stay as they were until
  // drawn over: a frame need only paint what changed. Other renderers' pixels are undefined after
  // a present, so a frame that changed is painted whole.
  SDL_RendererInfo info{};
  keepsPixels_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                 std::string(info.name) == "software";
}

SDL_Rect SdlRenderer::pixelRect(double x, double y, double w, double h) const { return pq::pixelRect(vp_, x, y, w, h); }

void SdlRenderer::fill(const SDL_Rect& r, SDL_Color colour) {
  DrawOp op;
  op.dst = r;
  op.clip = currentClip_;
  op.colour = colour;
  op.blend = colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  frame_.add(op);
}

void SdlRenderer::drawTexture(const Texture& t, const SDL_Rect& dst, double alpha, const Turn& turn,
                              SDL_ScaleMode scale) {
  if (!t.texture || dst.w <= 0 || dst.h <= 0) return;
  Uint8 a = Uint8(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  if (t.plain && turn.angle == 0) {
    // A fill: no pixels to read, and blending a colour costs the software renderer less than
    // stretching one pixel over the box.
    fill(dst, SDL_Color{t.colour.r, t.colour.g, t.colour.b, Uint8((int(t.colour.a) * a + 127) / 255)});
    return;
  }
  DrawOp op;
  op.texture = t.texture;
  op.textureId = t.id;
  op.dst = dst;
  op.clip = currentClip_;
  // Blending is most of a software frame's cost; opaque art at full alpha does not need it.
  op.blend = t.opaque && a == 255 && turn.angle == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  op.alpha = a;
  // Squashed, stretched or turned, always smoothly: the nearest pixel leaves the outline ragged.
  op.scale = turn.moved ? SDL_ScaleModeLinear : scale;
  op.angle = turn.angle;
  op.pivot = turn.pivot;
  op.whole = turn.angle != 0 || dst.w != t.w || dst.h != t.h;
  frame_.add(op);
}

void SdlRenderer::drawScenery(const Element& e, const std::string& art, double ox, double oy, double alpha,
                              const Clip& within) {
  double rx = e.stageX(), ry = e.stageY();
  SDL_Point offset{0, 0};
  const SDL_Rect window{0, 0, vp_.outputW, vp_.outputH};
  std::optional<ArtJob> job = art_.sceneryJob(art, rx, ry, vp_, within ? *within : window, &offset, sceneryPiece_);
  if (!job) return;
  applyClip(within);  // scenery reaches past the design area: to the window's edges, or its band's
  int x = int(std::lround(vp_.toPixelX(rx))) + offset.x + int(std::lround((ox - rx) * vp_.scale));
  int y = int(std::lround(vp_.toPixelY(ry))) + offset.y + int(std::lround((oy - ry) * vp_.scale));
  SDL_Rect dst{x, y, job->key.w, job->key.h};
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  if (Texture* t = art_.drawing(job->key, [&] { return *job; }, dst.w, dst.h, settled_, &scale))
    drawTexture(*t, dst, alpha, kUpright, scale);
}

void SdlRenderer::drawArt(const std::string& art, int w, int h, const SDL_Rect& dst, double alpha, const Turn& turn) {
  if (dst.w <= 0 || dst.h <= 0 || w <= 0 || h <= 0) return;
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  Texture* t = isSvg(art) ? art_.drawing(ArtKey{art, w, h}, [&] { return art_.job(art, w, h); }, dst.w, dst.h,
                                         settled_, &scale)
                          : art_.bitmap(art);
  if (t) drawTexture(*t, dst, alpha, turn, isSvg(art) ? scale : t->scale);
}

void SdlRenderer::drawText(const TextField& f, double ox, double oy, double alpha) {
  if (f.text.empty()) return;
  const double gutter = 2;  // a text field's inner margin, in design units
  const int pixelSize = std::max(1, int(std::lround(f.fontSize * vp_.scale)));
  const int widthPx = std::max(0, int(std::lround((f.width - 2 * gutter) * vp_.scale)));
  TextTextures::Sized t = texts_.text(f, pixelSize, widthPx, settled_);
  if (!t.texture) return;
  SDL_Rect box = pixelRect(ox + gutter, oy + gutter, f.width - 2 * gutter, f.height - 2 * gutter);
  // A single line wider than its field keeps its alignment and overflows evenly.
  int x = box.x;
  if (f.align == TextAlign::Center) x = box.x + (box.w - t.w) / 2;
  else if (f.align == TextAlign::Right) x = box.x + box.w - t.w;
  // A multiline field's lines sit in the middle of its height: one line and two read alike on a button.
  int y = box.y;
  if (f.multiline && t.h < box.h) y = box.y + (box.h - t.h) / 2;
  drawTexture(*t.texture, SDL_Rect{x, y, t.w, t.h}, alpha, kUpright, t.scale);
}

void SdlRenderer::drawLabel(const std::string& text, const SDL_Rect& box, double alpha) {
  const int pixelSize = std::max(1, int(std::lround(std::min(box.h * 0.5, 18 * vp_.scale))));
  const Texture& t = *texts_.label(text, pixelSize);
  drawTexture(t, SDL_Rect{box.x + (box.w - t.w) / 2, box.y + (box.h - t.h) / 2, t.w, t.h}, alpha);
}

void SdlRenderer::drawElement(Element& e, double ox, double oy, double alpha, Clip clip, const Placement& at) {
  if (!e.visible) return;
  int band = at.band;
  if (at.fixed) {
    vp_ = *at.fixed;
  } else {
    // A part may lie in another band than its parent (a button over the picture, of a panel over
    // the answers): it is drawn there, clipped to that band's part of the window.
    band = int(at.band < 0 ? view_->bandOf(e) : view_->bandOf(e, std::size_t(at.band)));
    vp_ = bandViews_[std::size_t(band)];
    if (band != at.band) clip = bandSlots_[std::size_t(band)];
  }
  if (!at.fixed && e.spec() && e.spec()->pointer) {
    // A pointer at something drawn elsewhere than above it turns toward it from beside it.
    if (auto t = view_->pointerTurn(e)) {
      vp_ = bandViews_[t->band];
      if (int(t->band) != band) clip = bandSlots_[t->band];
      if (empty(clip)) return;
      applyClip(clip);
      SDL_Rect box = pixelRect(t->tailX - e.width / 2, t->tailY - e.height, e.width, e.height);
      drawArt(e.art(), box.w, box.h, box, alpha * e.alpha, Turn{t->degrees, {box.w / 2, box.h}, true});
      return;
    }
  }
  ox += e.x;
  oy += e.y;
  alpha *= e.alpha;
  const bool still = stage_ && stage_->reducedMotion;
  const std::string* art = &e.art();
  if (e.kind() == ElementKind::Figure) {
    const StepPose& pose = static_cast<Figure&>(e).pose();
    if (!pose.art.empty()) art = &pose.art;
    if (!still) {
      ox += pose.dx;
      oy += pose.dy;
    }
    alpha *= pose.alpha;
  }
  const std::int64_t now = context_.clock.now();
  MotionPose motion;
  if (e.motion.kind != MotionKind::None && !still) motion = motionAt(e.motion, double(now - e.bornMs), e.height);
  ox += motion.dx;
  oy += motion.dy;
  alpha *= motion.alpha;
  if (alpha <= 0) return;
  if (e.bleed && !art->empty()) {
    if (at.fixed && !sceneryWithin_) {
      // An overlay's dimming: drawn with the whole design, whose canvas reaches every edge of the
      // window (the board's fit may leave the design's top in view).
      const Viewport board = vp_;
      vp_ = whole_;
      drawScenery(e, *art, ox, oy, alpha, std::nullopt);
      vp_ = board;
    } else {
      drawScenery(e, *art, ox, oy, alpha, at.fixed ? sceneryWithin_ : clip);
    }
    art = &kNoArt;
  }
  if (auto m = e.mask.lock()) clip = intersect(clip, pixelRect(m->stageX(), m->stageY(), m->width, m->height));
  if (e.reveal) {
    Area a = revealArea(e);
    double p = double(now - e.reveal->startMs) / std::max(1, e.reveal->durationMs);
    if (auto iris = irisAt(p, e.reveal->startPoint, a.w, a.h))
      clip = intersect(clip, pixelRect(ox + a.x + iris->x, oy + a.y + iris->y, iris->w, iris->h));
  }
  if (empty(clip)) return;
  applyClip(clip);
  SDL_Rect box = pixelRect(ox, oy, e.width, e.height);
  switch (e.kind()) {
    case ElementKind::Text:
      drawText(static_cast<TextField&>(e), ox, oy, alpha);
      return;
    case ElementKind::Bitmap:
      drawTexture(pictures_.of(e, static_cast<Bitmap&>(e).source), box, alpha);
      return;
    default:
      break;
  }
  if (!art->empty()) {
    if (motion.scroll != 0) {
      // Falling: the drawing wraps round inside its own box.
      Clip inBox = intersect(clip, box);
      if (!empty(inBox)) {
        applyClip(inBox);
        int shift = int(std::lround(motion.scroll * vp_.scale));
        drawArt(*art, box.w, box.h, SDL_Rect{box.x, box.y + shift, box.w, box.h}, alpha);
        drawArt(*art, box.w, box.h, SDL_Rect{box.x, box.y + shift - box.h, box.w, box.h}, alpha);
        applyClip(clip);
      }
    } else if (motion.scaleX != 1 || motion.scaleY != 1 || motion.angle != 0) {
      // Squash, stretch and lean about the bottom centre, where the figure stands.
      SDL_Rect moved = pixelRect(ox + e.width * (1 - motion.scaleX) / 2, oy + e.height * (1 - motion.scaleY),
                                 e.width * motion.scaleX, e.height * motion.scaleY);
      // Made once at its own size and scaled: a size a frame would mean a drawing a frame.
      drawArt(*art, box.w, box.h, moved, alpha, Turn{motion.angle, SDL_Point{moved.w / 2, moved.h}, true});
    } else {
      drawArt(*art, box.w, box.h, box, alpha);
    }
  } else if (e.kind() == ElementKind::Button && !static_cast<Button&>(e).label().empty()) {
    drawLabel(static_cast<Button&>(e).label(), box, alpha);
  }
  if (!e.isContainer()) return;
  // Drawing runs no game code, so the list cannot change under it: no copy per frame.
  for (const auto& c : static_cast<Container&>(e).children()) drawElement(*c, ox, oy, alpha, clip, {at.fixed, band});
}

bool SdlRenderer::drawAll(Stage& stage, const StageView& view, SDL_Color bars) {
  const Uint64 start = SDL_GetPerformanceCounter();
  stage_ = &stage;
  view_ = &view;
  const Arrangement& arrangement = view.arrangement();
  const int outW = int(std::lround(arrangement.width())), outH = int(std::lround(arrangement.height()));
  const int designW = stage.layout().width, designH = stage.layout().height;
  bandViews_.clear();
  bandSlots_.clear();
  Viewport largest;  // the texture budget counts the design at its largest band's scale
  for (const PlacedBand& b : arrangement.bands()) {
    bandViews_.push_back(Viewport::of(b.transform, outW, outH, designW, designH));
    if (bandViews_.back().scale > largest.scale || bandViews_.size() == 1) largest = bandViews_.back();
    bandSlots_.push_back(pq::pixelRect(b.slot));
  }
  vp_ = largest;
  whole_ = Viewport::of(arrangement.whole(), outW, outH, designW, designH);
  cache_.beginFrame(vp_);
  texts_.beginFrame();
  const bool resized = outW != lastW_ || outH != lastH_;
  if (resized) {
    // Work queued for the old size is stale; what this frame draws asks again.
    art_.dropQueued();
    ahead_.clear();
    lastW_ = outW;
    lastH_ = outH;
  }
  // A resized frame already pays for the window's new pixels and every stand-in's stretch; the
  // drawings finished meanwhile (the old size's, better stand-ins) wait for the next frame.
  art_.uploadFinished(resized ? 0 : kUploadMs);
  ahead_.plan(stage, view);
  ahead_.topUp();
  frame_.clear();
  currentClip_.reset();
  fill(SDL_Rect{0, 0, outW, outH}, SDL_Color{bars.r, bars.g, bars.b, 255});
  // Under each band its design rows are white; the scenery fills its part of the window past them.
  for (std::size_t i = 0; i < bandViews_.size(); ++i) {
    const Band& band = arrangement.bands()[i].band;
    fill(pq::pixelRect(bandViews_[i], 0, band.y, designW, band.h), SDL_Color{255, 255, 255, 255});
  }
  for (const auto& c : stage.root().children()) {
    const ElementSpec* overlay = StageView::overlayOf(*c);
    if (overlay) {
      // A panel or dialog: all of it with its own fit, clipped to its design area; its dimming
      // reaches the window's edges.
      Viewport v = Viewport::of(arrangement.overlay(*overlay), outW, outH, designW, designH);
      sceneryWithin_.reset();
      drawElement(*c, 0, 0, 1, pq::pixelRect(v, 0, 0, designW, designH), {&v, -1});
    } else if (c->bleed && !c->isContainer()) {
      // A screen's scenery: one picture behind the whole window, however its bands are placed.
      for (std::size_t i = 0; i < arrangement.scenery().size(); ++i) {
        const SceneryPiece& piece = arrangement.scenery()[i];
        Viewport v = Viewport::of(piece.transform, outW, outH, designW, designH);
        sceneryWithin_ = pq::pixelRect(piece.within);
        sceneryPiece_ = int(i);
        drawElement(*c, 0, 0, 1, sceneryWithin_, {&v, -1});
      }
      sceneryPiece_ = 0;
    } else {
      drawElement(*c, 0, 0, 1, std::nullopt, {});
    }
  }
  // The window's pixels: all of them anew, or where the frame differs from the last one.
  const SDL_Rect window{0, 0, outW, outH};
  std::vector<SDL_Rect> changed = frame_.changedSince(lastFrame_, outW, outH);
  const bool all = paintAll_ || resized || settled_ || !keepsPixels_;
  if (all && !changed.empty()) changed = {window};
  if (paintAll_ || settled_) changed = {window};
  frame_.paint(renderer_, changed);
  std::swap(frame_, lastFrame_);
  paintAll_ = false;
  // Pictures go with their element; texts soon after they stop being drawn; then the budget.
  pictures_.dropGone();
  cache_.evict(art_.waiting());
  // Without a worker thread, the drawings ahead are made in what is left of a short frame.
  art_.pump(8 - msSince(start));
  return !changed.empty();
}

bool SdlRenderer::draw(Stage& stage, const StageView& view, SDL_Color bars) {
  settled_ = false;
  return drawAll(stage, view, bars);
}

void SdlRenderer::drawSettled(Stage& stage, const StageView& view, SDL_Color bars) {
  settled_ = true;
  drawAll(stage, view, bars);
  settled_ = false;
}

}  // namespace pq
