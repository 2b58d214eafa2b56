#include "engine/StageView.h"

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

ViewPoint StageView::centreOnScreen(const Element& e) const {
  ViewTransform t = transformOf(e);
  return ViewPoint{t.toScreenX(e.stageX() + e.width / 2), t.toScreenY(e.stageY() + e.height / 2)};
}

}  // namespace pq
