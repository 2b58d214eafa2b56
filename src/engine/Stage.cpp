#include "engine/Stage.h"

#include <algorithm>

#include "engine/Figure.h"

namespace pq {

namespace {

bool inside(const Element& e, double x, double y) {
  double ex = e.stageX(), ey = e.stageY();
  return x >= ex && y >= ey && x < ex + e.width && y < ey + e.height;
}

// (ox, oy): the stage coordinates of e's parent's origin, so that each element's own are one sum
// away (the same sum stageX() makes).
Element* hit(Element& e, double x, double y, double ox, double oy) {
  if (!e.visible || !e.enabled) return nullptr;
  if (!e.mask.expired())
    if (auto m = e.mask.lock(); m && !inside(*m, x, y)) return nullptr;
  const double ex = e.x + ox, ey = e.y + oy;
  if (e.isContainer()) {
    auto& c = static_cast<Container&>(e);
    if (c.mouseChildren) {
      const auto& kids = c.children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Element* h = hit(**it, x, y, ex, ey)) return h;
    }
  }
  if (e.solid && e.kind() != ElementKind::Text && x >= ex && y >= ey && x < ex + e.width && y < ey + e.height) return &e;
  return nullptr;
}

void collectFigures(Element& e, std::vector<Figure*>& out) {
  if (e.kind() == ElementKind::Figure) out.push_back(&static_cast<Figure&>(e));
  if (e.isContainer())
    for (const auto& c : static_cast<Container&>(e).children()) collectFigures(*c, out);
}

}  // namespace

/// The stage's root: a change on the way of a remembered path is one at an element named as one of
/// the watched names' parts (all names, when the stage watches none).
class Stage::Root final : public Container {
 public:
  std::shared_ptr<const WatchedNames> watched;

 protected:
  bool watchesName(std::string_view name) const override { return !watched || watched->watches(name); }
};

Stage::Stage(Layout layout, Clock& clock) : Stage(std::make_shared<const Layout>(std::move(layout)), clock) {}

Stage::Stage(std::shared_ptr<const Layout> layout, Clock& clock, std::shared_ptr<const ScreenTable> screens,
             std::shared_ptr<const WatchedNames> names, BlockPool* pool)
    : layout_(std::move(layout)),
      keeper_(layout_),
      screens_(screens ? std::move(screens) : std::make_shared<const ScreenTable>(*layout_)),
      lookups_(std::move(names)),
      clock_(clock),
      pool_(pool ? pool : BlockPool::make()) {
  if (pool) pool_->hold();
  auto root = std::make_shared<Root>();
  root->watched = lookups_.set();
  root_ = std::move(root);
  root_->isStageRoot = true;
  root_->setName("stage");
  root_->width = layout_->width;
  root_->height = layout_->height;
  clock_.refresh().add({this, "stepFigures"}, [this] { stepFigures(); });
}

Stage::~Stage() {
  clock_.removeAllOf(this);
  // The pool lives on while a block of it is in use: the elements go after this, with the members.
  pool_->release();
}

void Stage::created(Element& e) {
  e.bornMs = clock_.now();
  if (onCreate) onCreate(e);
  if (e.isContainer())
    for (const auto& c : static_cast<Container&>(e).children()) created(*c);
}

void Stage::startSteps(Element& e) {
  // Parts first: a figure's first-step script may move its parts (the award list moves earned
  // bars to their earned state), and starting the parts afterwards would undo that.
  if (e.isContainer()) {
    auto kids = static_cast<Container&>(e).children();
    for (const auto& c : kids) startSteps(*c);
  }
  if (e.kind() == ElementKind::Figure) {
    auto& f = static_cast<Figure&>(e);
    // Made by this stage from its own layout: the entry is the figure's own.
    const ElementSpec* spec = f.spec() ? f.spec() : layout_->find(f.layoutPath());
    if (spec && spec->play && f.totalSteps() > 1)
      f.gotoAndPlay(1);
    else
      f.gotoAndStop(1);
  }
}

void Stage::enterScreen(const std::string& id) {
  // Each top-level entry's element on the display now, by the entry's place in the layout (the
  // last one wins), as its place on the display; one made elsewhere with an entry's path is found
  // by the path. A list, not a map: a screen has a few dozen.
  const auto& onStage = root_->children();
  const auto& specs = layout_->elements;
  std::vector<int>& bySpec = bySpec_;
  bySpec.assign(specs.size(), -1);
  bool byPath = false;
  for (std::size_t k = 0; k < onStage.size(); ++k) {
    const Element& c = *onStage[k];
    if (c.spec() >= specs.data() && c.spec() < specs.data() + specs.size())
      bySpec[std::size_t(c.spec() - specs.data())] = static_cast<int>(k);
    else if (!c.layoutPath().empty())
      byPath = true;
  }
  auto current = [&](std::size_t i) -> int {
    if (byPath)
      for (std::size_t k = onStage.size(); k-- > 0;)
        if (onStage[k]->layoutPath() == specs[i].path) return static_cast<int>(k);
    return bySpec[i];
  };
  // The screen's own entries, when the layout lists it; else every entry's screens are read.
  const std::vector<std::uint32_t>* held = screens_->entries(id);
  // The next list: a kept element is left empty here, with its place on the display in `from`,
  // and moved there by the root (no count of its holders changes).
  std::vector<ElementPtr> next = std::move(spare_);
  next.clear();
  std::vector<int> from = std::move(from_);
  std::vector<ElementPtr> fresh = std::move(fresh_);
  from.clear();
  fresh.clear();
  next.reserve(onStage.size() + 8);
  auto take = [&](std::size_t i) {
    if (int kept = current(i); kept >= 0) {
      next.emplace_back();
      from.push_back(kept);
    } else {
      next.push_back(Layout::create(specs[i], keeper_, pool_));
      from.push_back(-1);
      fresh.push_back(next.back());
    }
  };
  if (held) {
    fresh.reserve(held->size());
    for (std::uint32_t i : *held) take(i);
  } else {
    for (std::size_t i = 0; i < specs.size(); ++i)
      if (Layout::holds(specs[i], id)) take(i);
  }
  // Elements added by code keep their place among the others.
  for (std::size_t k = 0; k < onStage.size(); ++k) {
    if (!onStage[k]->layoutPath().empty()) continue;
    std::size_t at = std::min(k, next.size());
    next.insert(next.begin() + static_cast<std::ptrdiff_t>(at), nullptr);
    from.insert(from.begin() + static_cast<std::ptrdiff_t>(at), static_cast<int>(k));
  }
  screen_ = id;
  spare_ = root_->setChildrenFrom(std::move(next), from);
  for (const auto& e : fresh) created(*e);
  for (const auto& e : fresh)
    if (e->onDisplay()) startSteps(*e);
  fresh.clear();
  fresh_ = std::move(fresh);
  from_ = std::move(from);
}

Element* Stage::hitTest(double x, double y) const { return hit(*root_, x, y, 0.0, 0.0); }

bool Stage::dispatchBubbling(PointerKind kind, Element* target, double x, double y) {
  if (!target) return false;
  // When nothing on the way listens for this kind, nothing would run.
  bool heard = false;
  for (Element* e = target; e && !heard; e = e->parent()) heard = e->listenerCount(kind) != 0;
  if (!heard) return false;
  // Keep the whole chain alive: a handler may change the screen and drop these elements. The
  // list's storage is kept from press to press, taken out while in use (a handler may press).
  std::vector<ElementPtr> chain = std::move(chain_);
  chain.clear();
  for (Element* e = target; e; e = e->parent()) chain.push_back(e->shared_from_this());
  PointerEvent ev{kind, x, y, target, nullptr};
  for (auto& e : chain) {
    ev.currentTarget = e.get();
    e->notify(ev);
  }
  chain.clear();
  chain_ = std::move(chain);
  return true;
}

void Stage::pointerDown(double x, double y) {
  Element* t = hover(x, y);
  pointerIsDown_ = true;
  downTarget_ = t ? t->weak_from_this() : std::weak_ptr<Element>();
  dispatchBubbling(PointerKind::Down, t, x, y);
}

void Stage::pointerMove(double x, double y) { hover(x, y); }

Element* Stage::hover(double x, double y) {
  pointerX_ = x;
  pointerY_ = y;
  Element* t = hitTest(x, y);
  // The same elements under the pointer as before (each still alive, at the same address): no
  // element rolls out and the list stays as it is.
  {
    std::size_t i = 0;
    bool same = true;
    for (Element* e = t; e && same; e = e->parent(), ++i)
      same = i < hovered_.size() && hoveredAt_[i] == e && !hovered_[i].expired();
    if (same && i == hovered_.size()) return t;
  }
  // The lists' storage is kept from move to move, taken out while in use (a roll-out handler may
  // move the pointer again).
  auto old = std::move(hovered_);
  std::vector<std::weak_ptr<Element>> chain = std::move(hoverSpare_);
  std::vector<const Element*> at = std::move(hoverSpareAt_);
  chain.clear();
  at.clear();
  for (Element* e = t; e; e = e->parent()) {
    chain.push_back(e->weak_from_this());
    at.push_back(e);
  }
  hovered_ = std::move(chain);
  hoveredAt_ = at;
  bool ran = false;
  for (auto& w : old) {
    auto e = w.lock();
    if (!e) continue;
    // Still under the pointer: the same element as one the chain was taken from (e was alive all
    // along, so no other element can have had its address in the meantime).
    bool still = std::find(at.begin(), at.end(), e.get()) != at.end();
    if (!still) {
      PointerEvent ev{PointerKind::RollOut, x, y, e.get(), e.get()};
      e->notify(ev);
      ran = true;
    }
  }
  old.clear();
  hoverSpare_ = std::move(old);
  hoverSpareAt_ = std::move(at);
  // A roll-out handler may have changed what lies under the pointer.
  return ran ? hitTest(x, y) : t;
}

void Stage::pointerUp(double x, double y) {
  Element* t = hover(x, y);
  const bool ran = dispatchBubbling(PointerKind::Up, t, x, y);
  auto down = downTarget_.lock();
  downTarget_.reset();
  bool wasDown = pointerIsDown_;
  pointerIsDown_ = false;
  if (!wasDown || !t || down.get() != t) return;
  // The target may have been dropped by the up handlers; only a live, hit element is clicked.
  // (When none ran, nothing changed since the pointer found it.)
  if (ran && hitTest(x, y) != t) return;
  if (onButtonPress) {
    for (Element* e = t; e; e = e->parent())
      if (e->kind() == ElementKind::Button) {
        onButtonPress(*e);
        break;
      }
  }
  dispatchBubbling(PointerKind::Click, t, x, y);
}

void Stage::tap(double x, double y) {
  pointerDown(x, y);
  pointerUp(x, y);
}

void Stage::stepFigures() {
  // The figures on the display, in tree order, are gathered again only when the root's tree
  // changed shape since the last frame; until then every pointer in the list is to a live figure
  // under the root (a figure leaves the tree, a change, before it can be destroyed). Those of them
  // that play are picked again only when some figure started or stopped playing.
  const bool shaped = figuresValid_ && figuresVersion_ == root_->treeVersion();
  if (!shaped) {
    figures_.clear();
    collectFigures(*root_, figures_);
    figuresVersion_ = root_->treeVersion();
    figuresValid_ = true;
  }
  if (!shaped || playVersion_ != root_->playVersion()) {
    playingNow_.clear();
    for (Figure* f : figures_)
      if (f->playing()) playingNow_.push_back(f);
    playVersion_ = root_->playVersion();
  }
  if (playingNow_.empty()) return;
  // When no step script is due, stepping runs no code of the game's: nothing can leave the
  // display or stop in between, and every figure of the list is on it and playing.
  bool scripted = false;
  for (Figure* f : playingNow_) scripted = scripted || f->scriptAhead();
  if (!scripted) {
    for (Figure* f : playingNow_) f->advanceUnscripted();
    return;
  }
  // The list's storage is kept from frame to frame; taken out while in use, in case a step
  // script steps the figures again. Held alive: a step script may drop figures.
  std::vector<std::shared_ptr<Figure>> playing = std::move(playing_);
  playing.clear();
  for (Figure* f : playingNow_) playing.push_back(std::static_pointer_cast<Figure>(f->shared_from_this()));
  for (auto& f : playing)
    if (f->onDisplay() && f->playing()) f->advance();
  playing.clear();
  playing_ = std::move(playing);
}

}  // namespace pq
