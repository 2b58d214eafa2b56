#include "engine/Arrangement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pq {

namespace {

constexpr double kNoControl = std::numeric_limits<double>::infinity();
// An overlay leaves a little of the screen under it in view, so that it reads as over the screen.
constexpr double kOverlayFill = 0.96;
// Steps of the left column's scale tried between none and the most the window allows.
constexpr int kColumnSteps = 400;

bool takesPresses(const ElementSpec& s) { return s.kind == ElementKind::Button && s.solid.value_or(true); }

double smallestIn(const ElementSpec& s) {
  double least = takesPresses(s) ? std::min(s.w, s.h) : kNoControl;
  for (const auto& c : s.children) least = std::min(least, smallestIn(c));
  return least;
}

/// One way to lay the bands out, in points: each band's scale and top left corner.
struct Plan {
  Arrangement::Kind kind = Arrangement::Kind::ShowAll;
  std::vector<double> scale, x, y;
  double columnSplit = 0;  ///< Columns: where the right column's slots begin
  double coverage = 0;
  double finger = kNoControl;  ///< smallest control's side as drawn, in points
  bool fits() const { return finger >= Arrangement::kFingerPoints; }
};

struct Sizes {
  double w, h;    // window, points
  double dw, dh;  // design, units
};

void measure(Plan& p, const std::vector<PlacedBand>& bands, const Sizes& z) {
  p.coverage = 0;
  p.finger = kNoControl;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    double w = std::min(z.dw * p.scale[i], z.w - p.x[i]), h = std::min(bands[i].band.h * p.scale[i], z.h - p.y[i]);
    p.coverage += std::max(0.0, w) * std::max(0.0, h) / (z.w * z.h);
    if (bands[i].smallestControl > 0) p.finger = std::min(p.finger, bands[i].smallestControl * p.scale[i]);
  }
}

/// Stacks the bands listed at x with scale s in a column of the window's height: its thumb bands
/// at the bottom, the others above them in design order. Those begin at the top when the first
/// of them begins the design (a top bar, a title), else they sit in the middle of the height the
/// thumb bands leave. A column of thumb bands only stacks them at its bottom.
void stack(Plan& p, const std::vector<PlacedBand>& bands, const std::vector<std::size_t>& which, double x, double s,
           double height) {
  double bottom = 0, top = 0;
  std::optional<double> firstRow;
  for (std::size_t i : which) {
    (bands[i].band.thumb ? bottom : top) += bands[i].band.h * s;
    if (!bands[i].band.thumb && !firstRow) firstRow = bands[i].band.y;
  }
  double yTop = firstRow && *firstRow > 0 ? std::max(0.0, std::floor((height - bottom - top) / 2)) : 0;
  double yBottom = std::max(yTop + top, height - bottom);
  for (std::size_t i : which) {
    p.scale[i] = s;
    p.x[i] = x;
    double& y = bands[i].band.thumb ? yBottom : yTop;
    p.y[i] = y;
    y += bands[i].band.h * s;
  }
}

Plan showAll(const std::vector<PlacedBand>& bands, const Sizes& z) {
  Plan p;
  double s = std::min(z.w / z.dw, z.h / z.dh);
  // Never below 0: a rounding of s can leave the design a hair wider than the window.
  double x = std::max(0.0, std::floor((z.w - z.dw * s) / 2));
  p.scale.assign(bands.size(), s);
  p.x.assign(bands.size(), x);
  for (const auto& b : bands) p.y.push_back(b.band.y * s);
  measure(p, bands, z);
  return p;
}

/// As wide as the window: the thumb bands at the bottom; the others at the top, where the design
/// has them, so that they all lie on one scenery as the design draws it. When the window is too
/// short for that, the rows that the thumb bands leave between the others close up as far as
/// needed (the later bands then stand that much higher on the scenery).
Plan tall(const std::vector<PlacedBand>& bands, const Sizes& z) {
  Plan p;
  p.kind = Arrangement::Kind::Tall;
  const double s = z.w / z.dw;
  p.scale.assign(bands.size(), s);
  p.x.assign(bands.size(), 0);
  p.y.assign(bands.size(), 0);
  std::vector<std::size_t> top;
  double thumbs = 0;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (bands[i].band.thumb) thumbs += bands[i].band.h * s;
    else top.push_back(i);
  }
  if (top.empty()) {
    // Thumb bands only: from the top, in design order.
    double y = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
      p.y[i] = y;
      y += bands[i].band.h * s;
    }
    measure(p, bands, z);
    return p;
  }
  const double firstRow = bands[top.front()].band.y;
  double gaps = 0;  // design rows between the top bands, which the thumb bands hold
  for (std::size_t k = 1; k < top.size(); ++k)
    gaps += std::max(0.0, bands[top[k]].band.y - (bands[top[k - 1]].band.y + bands[top[k - 1]].band.h));
  const Band& last = bands[top.back()].band;
  const double over = (last.y + last.h - firstRow) * s + thumbs - z.h;
  const double keep = gaps > 0 ? 1 - std::clamp(over / (gaps * s), 0.0, 1.0) : 1;
  double y = 0, closed = 0;
  for (std::size_t k = 0; k < top.size(); ++k) {
    const Band& b = bands[top[k]].band;
    if (k > 0) {
      const Band& before = bands[top[k - 1]].band;
      closed += std::max(0.0, b.y - (before.y + before.h)) * (1 - keep);
    }
    p.y[top[k]] = (b.y - firstRow - closed) * s;
    y = std::max(y, p.y[top[k]] + b.h * s);
  }
  double yBottom = std::max(y, z.h - thumbs);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (!bands[i].band.thumb) continue;
    p.y[i] = yBottom;
    yBottom += bands[i].band.h * s;
  }
  measure(p, bands, z);
  return p;
}

/// The two columns, or nothing when the screen's bands all go in one. Of the scales that keep
/// every control a finger wide, those that cover the aimed part of the window are kept as alike
/// as they can be; when none covers it, the one that covers most.
std::optional<Plan> columns(const std::vector<PlacedBand>& bands, const Sizes& z) {
  std::vector<std::size_t> left, right;
  double hL = 0, hR = 0;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    (bands[i].band.right ? right : left).push_back(i);
    (bands[i].band.right ? hR : hL) += bands[i].band.h;
  }
  if (left.empty() || right.empty()) return std::nullopt;
  const double sLMost = std::min(z.h / hL, z.w / z.dw);
  std::optional<Plan> best;
  double bestBalance = 0;
  auto better = [&](const Plan& a, double aBalance, const Plan& b, double bBalance) {
    if (a.fits() != b.fits()) return a.fits();
    if (!a.fits()) return a.finger > b.finger;
    bool aAims = a.coverage >= Arrangement::kCoverAim, bAims = b.coverage >= Arrangement::kCoverAim;
    if (aAims != bAims) return aAims;
    if (aAims && aBalance != bBalance) return aBalance < bBalance;
    return a.coverage > b.coverage;
  };
  for (int step = 1; step <= kColumnSteps; ++step) {
    double sL = sLMost * step / kColumnSteps;
    double sR = std::min(z.h / hR, (z.w - z.dw * sL) / z.dw);
    if (sR <= 0) continue;
    Plan p;
    p.kind = Arrangement::Kind::Columns;
    p.scale.assign(bands.size(), 0);
    p.x.assign(bands.size(), 0);
    p.y.assign(bands.size(), 0);
    double margin = std::max(0.0, std::floor((z.w - z.dw * (sL + sR)) / 2));
    stack(p, bands, left, margin, sL, z.h);
    stack(p, bands, right, margin + z.dw * sL, sR, z.h);
    p.columnSplit = margin + z.dw * sL;
    measure(p, bands, z);
    double balance = std::abs(std::log(sL / sR));
    if (!best || better(p, balance, *best, bestBalance)) {
      best = p;
      bestBalance = balance;
    }
  }
  return best;
}

}  // namespace

double smallestControl(const ElementSpec& spec) {
  double least = smallestIn(spec);
  return least == kNoControl ? 0 : least;
}

Arrangement Arrangement::arrange(const Layout& layout, const std::string& screen, double widthPt, double heightPt,
                                 double pixelsPerPoint) {
  Arrangement a;
  a.designW_ = layout.width;
  a.designH_ = layout.height;
  a.pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
  const double k = a.pixelsPerPoint_;
  widthPt = std::max(0.0, widthPt);
  heightPt = std::max(0.0, heightPt);
  a.width_ = widthPt * k;
  a.height_ = heightPt * k;
  auto listed = layout.bands.find(screen);
  if (listed != layout.bands.end() && !listed->second.empty()) {
    for (const auto& b : listed->second) a.bands_.push_back(PlacedBand{b, {}, {}, {}, 0});
  } else {
    a.bands_.push_back(PlacedBand{Band{"whole", 0, double(layout.height), false, false, false}, {}, {}, {}, 0});
  }
  // Each band's smallest control, from the layout: a control belongs to the band that holds the
  // centre of its box.
  struct Walk {
    Arrangement& a;
    void operator()(const ElementSpec& s, double oy, std::optional<std::size_t> parent) {
      double y = oy + s.y;
      std::size_t band = a.bandFor(y, s.h, parent);
      if (takesPresses(s)) {
        auto& b = a.bands_[band];
        double side = std::min(s.w, s.h);
        b.smallestControl = b.smallestControl > 0 ? std::min(b.smallestControl, side) : side;
      }
      for (const auto& c : s.children) (*this)(c, y, band);
    }
  } walk{a};
  for (const auto& spec : layout.elements)
    if (!spec.overlay && Layout::holds(spec, screen)) walk(spec, 0, std::nullopt);
  if (widthPt <= 0 || heightPt <= 0) return a;

  const Sizes z{widthPt, heightPt, double(layout.width), double(layout.height)};
  Plan plan;
  if (z.w * z.dh <= z.h * z.dw) {
    // As tall as the design or taller: as wide as the window; the spare height between the bands.
    plan = z.h - z.dh * (z.w / z.dw) >= 1 ? tall(a.bands_, z) : showAll(a.bands_, z);
  } else {
    plan = showAll(a.bands_, z);
    if (auto c = columns(a.bands_, z)) {
      bool take = c->fits() ? (!plan.fits() || c->coverage > plan.coverage) : (!plan.fits() && c->finger > plan.finger);
      if (take) plan = *c;
    }
  }
  a.kind_ = plan.kind;
  for (std::size_t i = 0; i < a.bands_.size(); ++i) {
    PlacedBand& b = a.bands_[i];
    double s = plan.scale[i] * k;
    // Whole pixels at a band's corner keep its drawings on the pixel grid.
    double x = std::round(plan.x[i] * k), y = std::round(plan.y[i] * k);
    b.transform = ViewTransform{s, x, y - b.band.y * s};
    b.drawn = ScreenRect{x, y, a.designW_ * s, b.band.h * s};
  }
  // Slots: from a band's own top (the window's top for the first in its column) down to the next
  // band's top, and across its column.
  for (std::size_t i = 0; i < a.bands_.size(); ++i) {
    PlacedBand& b = a.bands_[i];
    double x0 = 0, x1 = a.width_;
    if (plan.kind == Kind::Columns) {
      double split = std::round(plan.columnSplit * k);
      if (b.band.right) x0 = split;
      else x1 = split;
    }
    double top = b.drawn.y, next = a.height_;
    bool first = true;
    for (const auto& o : a.bands_) {
      bool sameColumn = plan.kind != Kind::Columns || o.band.right == b.band.right;
      if (&o == &b || !sameColumn) continue;
      if (o.drawn.y < top) first = false;
      if (o.drawn.y > top) next = std::min(next, o.drawn.y);
    }
    b.slot = ScreenRect{x0, first ? 0 : top, x1 - x0, next - (first ? 0 : top)};
  }
  a.placeScenery();
  return a;
}

void Arrangement::placeScenery() {
  // One picture behind the whole window, drawn as the band it belongs with draws it: the left
  // column's (the picture with the game's top bar, the friend on its hill) or the top bands'
  // (which keep the design's rows); the other bands lie on it where they are placed.
  const PlacedBand* with = &bands_.front();
  for (const PlacedBand& b : bands_)
    if (kind_ == Kind::Columns ? !b.band.right : kind_ == Kind::Tall ? !b.band.thumb : true) {
      with = &b;
      break;
    }
  const ScreenRect window{0, 0, width_, height_};
  scenery_ = {SceneryPiece{with->transform, window}};
  if (kind_ != Kind::Tall) return;
  // Thumb bands with a scenery of their own: each on its own rows, the gap above them on what the
  // scenery has below the design, the rest as above.
  double gapTop = 0, thumbTop = height_;
  bool own = false;
  for (const PlacedBand& b : bands_) {
    if (!b.band.thumb) gapTop = std::max(gapTop, b.drawn.y + b.drawn.h);
    else thumbTop = std::min(thumbTop, b.drawn.y);
    own = own || b.band.ownScenery;
  }
  if (!own || thumbTop <= gapTop) return;
  gapTop = std::round(gapTop);
  scenery_.front().within.h = gapTop;
  const double s = with->transform.scale;
  scenery_.push_back({ViewTransform{s, with->transform.offsetX, gapTop - designH_ * s}, {0, gapTop, width_, thumbTop - gapTop}});
  for (const PlacedBand& b : bands_)
    if (b.band.thumb) scenery_.push_back({b.transform, {0, b.drawn.y, width_, b.slot.y + b.slot.h - b.drawn.y}});
}

std::size_t Arrangement::bandIndexAt(double designY) const {
  std::size_t nearest = 0;
  double best = kNoControl;
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    const Band& b = bands_[i].band;
    double d = designY < b.y ? b.y - designY : designY >= b.y + b.h ? designY - (b.y + b.h) : -1;
    if (d < 0) return i;
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

const PlacedBand& Arrangement::bandAt(double designY) const { return bands_[bandIndexAt(designY)]; }

const PlacedBand* Arrangement::bandUnder(double px, double py) const {
  for (const auto& b : bands_)
    if (b.drawn.contains(px, py)) return &b;
  return nullptr;
}

ViewTransform Arrangement::overlay(const ElementSpec& spec) const {
  const DesignBox box = spec.overlay.value_or(DesignBox{0, 0, double(designW_), double(designH_)});
  const double k = pixelsPerPoint_;
  const double w = width_ / k, h = height_ / k;
  if (w <= 0 || h <= 0) return {};
  // As large as the screen's controls are drawn (its smallest band's scale), so that a dialog over
  // a large picture does not tower over everything else.
  double bands = kNoControl;
  for (const auto& b : bands_) bands = std::min(bands, b.transform.scale / k);
  const double fit = std::min(w / box.w, h / box.h);
  double s = std::min(kOverlayFill * fit, bands);
  if (double m = smallestControl(spec); m > 0 && s * m < kFingerPoints) s = std::min(fit, kFingerPoints / m);
  if (kind_ == Kind::ShowAll && s == bands) return bands_.front().transform;  // where the design has it
  // Centred in the window, in whole pixels.
  double ox = std::round((w / 2 - (box.x + box.w / 2) * s) * k), oy = std::round((h / 2 - (box.y + box.h / 2) * s) * k);
  return ViewTransform{s * k, ox, oy};
}

ViewTransform Arrangement::whole() const {
  if (width_ <= 0 || height_ <= 0) return {};
  double s = std::min(width_ / designW_, height_ / designH_);
  return ViewTransform{s, std::max(0.0, std::floor((width_ - designW_ * s) / 2)), 0};
}

std::size_t Arrangement::bandFor(double y, double h, std::optional<std::size_t> parent) const {
  for (std::size_t i = 0; i < bands_.size(); ++i)
    if (y >= bands_[i].band.y && y + h <= bands_[i].band.y + bands_[i].band.h) return i;
  return parent ? *parent : bandIndexAt(y + h / 2);
}

ViewTransform Arrangement::transformFor(const ElementSpec& topLevel, double y, double h,
                                        std::optional<std::size_t> parent) const {
  if (topLevel.overlay) return overlay(topLevel);
  return bands_[bandFor(y, h, parent)].transform;
}

double Arrangement::coverage() const {
  if (width_ <= 0 || height_ <= 0) return 0;
  double covered = 0;
  for (const auto& b : bands_) {
    double x0 = std::max(0.0, b.drawn.x), y0 = std::max(0.0, b.drawn.y);
    double x1 = std::min(width_, b.drawn.x + b.drawn.w), y1 = std::min(height_, b.drawn.y + b.drawn.h);
    if (x1 > x0 && y1 > y0) covered += (x1 - x0) * (y1 - y0);
  }
  return covered / (width_ * height_);
}

}  // namespace pq
