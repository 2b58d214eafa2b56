/*
 * Maps between design units and window pixels through one kept arrangement of the stage's current
 * screen. The queries read that arrangement as update last made it, so update has to run after a
 * change of screen or window size and before them. An element of an overlay goes through the
 * overlay's transform, any other through the band found for its box and its parents'. A pixel
 * takes the way back, to a design point.
 */
#include "engine/StageView.h"

#include <cmath>

#include "engine/Container.h"
#include "engine/Stage.h"

namespace pq {

namespace {

const Element& topLevelOf(const Element& e) {
  const Element* t = &e;
  while (t->parent() && !t->parent()->isRoot()) t = t->parent();
  return *t;
}

}  // namespace

void StageView::update(double widthPt, double heightPt, double pixelsPerPoint) {
  // The kept sizes start at -1, so the first call with a real window size arranges even while the
  // screen's name is still empty.
  if (stage_->screen() == screen_ && widthPt == widthPt_ && heightPt == heightPt_ && pixelsPerPoint == pixelsPerPoint_)
    return;
  screen_ = stage_->screen();
  widthPt_ = widthPt;
  heightPt_ = heightPt;
  pixelsPerPoint_ = pixelsPerPoint;
  arrangement_ = Arrangement::arrange(stage_->layout(), screen_, widthPt, heightPt, pixelsPerPoint);
}

const ElementSpec* StageView::overlayOf(const Element& e) {
  const ElementSpec* spec = topLevelOf(e).spec();
  return spec && spec->overlay ? spec : nullptr;
}

std::size_t StageView::bandOf(const Element& e, std::optional<std::size_t> parentBand) const {
  const Container* parent = e.parent();
  // Climbs to the top-level element first, since each band depends on the parent's; a caller
  // walking down the tree saves the climb by passing parentBand.
  if (!parentBand && parent && !parent->isRoot()) parentBand = bandOf(*parent);
  return arrangement_.bandFor(e.stageY(), e.height, parentBand);
}

Arrangement StageView::arrangementOf(const std::string& screen) const {
  return Arrangement::arrange(stage_->layout(), screen, widthPt_, heightPt_, pixelsPerPoint_);
}

ViewTransform StageView::transformOf(const Element& e) const {
  if (const ElementSpec* overlay = overlayOf(e)) return arrangement_.overlay(*overlay);
  return arrangement_.bands()[bandOf(e)].transform;
}

std::optional<ViewPoint> StageView::toDesign(double px, double py) const {
  const auto& top = stage_->root().children();
  // Children lie bottom first, so the reverse walk meets the topmost visible overlay first.
  for (auto it = top.rbegin(); it != top.rend(); ++it) {
    const Element& e = **it;
    if (!e.visible || !e.spec() || !e.spec()->overlay) continue;
    ViewTransform t = arrangement_.overlay(*e.spec());
    return ViewPoint{t.toDesignX(px), t.toDesignY(py)};
  }
  const PlacedBand* band = arrangement_.bandUnder(px, py);
  if (!band) return std::nullopt;
  return ViewPoint{band->transform.toDesignX(px), band->transform.toDesignY(py)};
}

std::optional<PointerTurn> StageView::pointerTurn(const Element& e) const {
  const ElementSpec* spec = e.spec();
  if (!spec || !spec->pointer || overlayOf(e) || arrangement_.bands().empty()) return std::nullopt;
  const Pointer& p = *spec->pointer;
  const std::size_t ownBand = bandOf(e);
  const std::size_t targetBand = arrangement_.bandFor(p.at.y, p.at.h, std::nullopt);
  const ViewTransform& own = arrangement_.bands()[ownBand].transform;
  const ViewTransform& there = arrangement_.bands()[targetBand].transform;
  const ScreenRect target = there.map(p.at);
  const ScreenRect self = own.map(DesignBox{e.stageX(), e.stageY(), e.width, e.height});
  const double middle = self.x + self.w / 2;
  // Half a pixel of slack absorbs rounding: a target ending at 100.4 still counts as above a
  // pointer starting at 100.
  if (target.y + target.h <= self.y + 0.5 && middle >= target.x && middle <= target.x + target.w) return std::nullopt;
  // The holder: its parent, or the design for a pointer of its own.
  const Container* parent = e.parent();
  DesignBox holder{0, 0, double(stage_->layout().width), double(stage_->layout().height)};
  if (parent && !parent->isRoot()) holder = DesignBox{parent->stageX(), parent->stageY(), parent->width, parent->height};
  const ScreenRect held = own.map(holder);
  const bool holderOnTheRight = held.x + held.w / 2 >= target.x + target.w / 2;
  PointerTurn turn;
  const DesignBox& from = p.fromTarget ? p.at : holder;
  // Given for the holder on the target's right: the holder's left side, the target's right side.
  const bool mirrored = !holderOnTheRight;
  // With from.x 100, from.w 200 and asideX 20, the tail is at 120, or mirrored at 280.
  turn.tailX = from.x + (mirrored ? from.w - p.asideX : p.asideX);
  turn.tailY = from.y + p.asideY;
  turn.band = p.fromTarget ? targetBand : ownBand;
  // The angle is measured in window pixels, because tail and target may lie in bands with
  // different transforms.
  const ViewTransform& drawn = p.fromTarget ? there : own;
  const double dx = target.x + target.w / 2 - drawn.toScreenX(turn.tailX);
  const double dy = target.y + target.h / 2 - drawn.toScreenY(turn.tailY);
  // Screen y grows downward, hence -dy: a target straight above gives 0, to the right 90, below
  // 180.
  turn.degrees = std::atan2(dx, -dy) * 180 / std::acos(-1.0);
  return turn;
}

ViewPoint StageView::centreOnScreen(const Element& e) const {
  ViewTransform t = transformOf(e);
  return ViewPoint{t.toScreenX(e.stageX() + e.width / 2), t.toScreenY(e.stageY() + e.height / 2)};
}

}  // namespace pq
