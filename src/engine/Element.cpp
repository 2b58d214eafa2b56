/*
 * Holds an element's name, art and layout path as pointers, aimed at a layout entry or at text the
 * element owns, and answers questions about its place by climbing the parent links. The listener
 * lists sit in one block that listeners() makes on first need; the calls that only look, remove or
 * dispatch treat a missing block as empty.
 */
#include "engine/Element.h"

#include "engine/Container.h"
#include "engine/Layout.h"

namespace pq {

const std::string Element::kNone;

void Element::setName(std::string name) {
  // Later calls reuse the owned string, so the layout entry's shared text is never written.
  if (ownName_) *ownName_ = std::move(name);
  else ownName_ = std::make_unique<std::string>(std::move(name));
  name_ = ownName_.get();
  // A path that led here may lead elsewhere now: the tree tells those that remember paths.
  if (parent_) parent_->structureChanged(nullptr);
}

void Element::setArt(std::string art) {
  if (ownArt_) *ownArt_ = std::move(art);
  else ownArt_ = std::make_unique<std::string>(std::move(art));
  art_ = ownArt_.get();
}

Element::~Element() {
  if (!listeners_) return;
  // Placement new built the block, so it is destroyed by hand and its memory goes back where
  // listeners() took it from; pool_ must not change in between.
  listeners_->~Listeners();
  if (pool_)
    pool_->give(listeners_, sizeof(Listeners));
  else
    ::operator delete(listeners_);
}

Element::Listeners& Element::listeners() {
  if (!listeners_) {
    void* block = pool_ ? pool_->take(sizeof(Listeners)) : ::operator new(sizeof(Listeners));
    listeners_ = new (block) Listeners(pool_);
  }
  return *listeners_;
}

void Element::useEntry(std::shared_ptr<const ElementSpec> entry) {
  spec_ = std::move(entry);
  if (!spec_) return;
  // These pointers stay valid because spec_ holds the entry. They also replace a name or art set
  // earlier by code.
  name_ = &spec_->name;
  layoutPath_ = &spec_->path;
  art_ = &spec_->art;
}

bool Element::onDisplay() const {
  const Element* e = this;
  while (e->parent_) e = e->parent_;
  return e->isRoot();
}

// Offsets add up without scaling: x 10 under a parent at 100 gives 110.
double Element::stageX() const { return x + (parent_ ? parent_->stageX() : 0.0); }
double Element::stageY() const { return y + (parent_ ? parent_->stageY() : 0.0); }

bool Element::shownOnStage() const {
  for (const Element* e = this; e; e = e->parent_)
    if (!e->visible) return false;
  // Visible all the way up is not enough: a detached tree still counts as not shown.
  return onDisplay();
}

bool Element::addListener(PointerKind kind, ListenerId id, ListenerList<const PointerEvent&>::Fn fn) {
  return listeners().pointer[static_cast<int>(kind)].add(std::move(id), std::move(fn));
}

bool Element::removeListener(PointerKind kind, const ListenerId& id) {
  return listeners_ && listeners_->pointer[static_cast<int>(kind)].remove(id);
}

bool Element::hasListener(PointerKind kind, const ListenerId& id) const {
  return listeners_ && listeners_->pointer[static_cast<int>(kind)].contains(id);
}

std::size_t Element::listenerCount(PointerKind kind) const {
  return listeners_ ? listeners_->pointer[static_cast<int>(kind)].size() : 0;
}

std::size_t Element::removeListenersOf(const void* owner) {
  if (!listeners_) return 0;
  std::size_t n = listeners_->removed.removeAll(owner);
  for (auto& list : listeners_->pointer) n += list.removeAll(owner);
  return n;
}

void Element::notify(const PointerEvent& event) {
  if (listeners_) listeners_->pointer[static_cast<int>(event.kind)].dispatch(event);
}

}  // namespace pq
