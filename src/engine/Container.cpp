#include "engine/Container.h"

#include <algorithm>
#include <cstring>

namespace pq {

void Container::structureChanged(const Element* about) {
  Container* top = this;
  while (top->parent_) top = top->parent_;
  ++top->treeVersion_;
  // A path passes through an element by its name: only a change at a watched name can move one.
  if (!about || top->watchesName(about->name())) ++top->pathVersion_;
}

void Container::playChanged() {
  Container* top = this;
  while (top->parent_) top = top->parent_;
  ++top->playVersion_;
}

namespace {

// Whether anything in element's tree listens for leaving the display: when nothing does, telling
// them runs nothing, so it is skipped.
bool anyoneListens(const Element& element) {
  if (element.hasRemovalListeners()) return true;
  if (element.isContainer())
    for (const auto& c : static_cast<const Container&>(element).children())
      if (anyoneListens(*c)) return true;
  return false;
}

void tellRemoved(Element& element) {
  // Hold the element alive while its listeners run; they may drop the last other reference.
  ElementPtr keep = element.shared_from_this();
  if (element.hasRemovalListeners()) element.removedFromStage().dispatch();
  if (element.isContainer()) {
    auto kids = static_cast<Container&>(element).children();
    for (auto& c : kids) tellRemoved(*c);
  }
}

}  // namespace

void notifyRemovedFromStage(Element& element) {
  if (anyoneListens(element)) tellRemoved(element);
}

Container::~Container() {
  for (auto& c : children_) c->parent_ = nullptr;
}

void Container::detach(Element& child, bool notify) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const ElementPtr& p) { return p.get() == &child; });
  if (it == children_.end()) return;
  ElementPtr keep = *it;
  structureChanged(&child);
  bool wasOnDisplay = child.onDisplay();
  children_.erase(it);
  child.parent_ = nullptr;
  if (notify && wasOnDisplay) notifyRemovedFromStage(child);
}

void Container::addChild(const ElementPtr& child) { addChildAt(child, numChildren()); }

void Container::addChildAt(const ElementPtr& child, int index) {
  if (!child || child.get() == this) return;
  bool wasOnDisplay = child->onDisplay();
  if (child->parent_) child->parent_->detach(*child, false);
  index = std::clamp(index, 0, numChildren());
  structureChanged(child.get());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  if (wasOnDisplay && !child->onDisplay()) notifyRemovedFromStage(*child);
}

bool Container::removeChild(Element& child) {
  if (child.parent_ != this) return false;
  detach(child, true);
  return true;
}

bool Container::setChildIndex(Element& child, int index) {
  int from = childIndex(child);
  if (from < 0) return false;
  ElementPtr keep = children_[from];
  structureChanged(&child);
  children_.erase(children_.begin() + from);
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
  return true;
}

int Container::childIndex(const Element& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return static_cast<int>(i);
  return -1;
}

ElementPtr Container::childByName(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name() == childName) return c;
  return nullptr;
}

ElementPtr Container::findPath(std::string_view path) const {
  Element* e = lookupPath(path);
  return e ? e->shared_from_this() : nullptr;
}

namespace {

// Whether two texts of the same length are equal: eight bytes at a time, without a call (names
// are short, and a walk compares many of the same length).
bool sameBytes(const char* a, const char* b, std::size_t n) {
  for (; n >= 8; n -= 8, a += 8, b += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; n > 0; --n, ++a, ++b)
    if (*a != *b) return false;
  return true;
}

}  // namespace

Element* Container::lookupPath(std::string_view path) const {
  // Walks down one name at a time; no part of the path copied, nothing shared.
  const Container* at = this;
  while (true) {
    auto dot = path.find('.');
    std::string_view head = path.substr(0, dot);
    Element* found = nullptr;
    for (const auto& c : at->children_)
      if (const std::string& n = c->name(); n.size() == head.size() && sameBytes(n.data(), head.data(), head.size())) {
        found = c.get();
        break;
      }
    if (!found) return nullptr;
    if (dot == std::string_view::npos) return found;
    if (!found->isContainer()) return nullptr;
    at = static_cast<const Container*>(found);
    path.remove_prefix(dot + 1);
  }
}

std::vector<ElementPtr> Container::setChildrenFrom(std::vector<ElementPtr> next, const std::vector<int>& from) {
  for (std::size_t i = 0; i < next.size() && i < from.size(); ++i) {
    if (from[i] < 0) continue;
    ElementPtr& child = children_[static_cast<std::size_t>(from[i])];
    if (child) {
      next[i] = std::move(child);
      continue;
    }
    // Asked for twice: the second is a copy of the first.
    for (std::size_t j = 0; j < i; ++j)
      if (from[j] == from[i]) next[i] = next[j];
  }
  return replaceChildren(std::move(next));
}

void Container::setChildren(std::vector<ElementPtr> next) { replaceChildren(std::move(next)); }

std::vector<ElementPtr> Container::replaceChildren(std::vector<ElementPtr> next) {
  structureChanged(nullptr);
  auto old = std::move(children_);
  // Unlinked first and linked again when taken back: those left unlinked have left. (Those moved
  // to the next list by setChildrenFrom are empty here.)
  for (auto& c : old)
    if (c) c->parent_ = nullptr;
  for (auto& c : next) c->parent_ = this;
  children_ = std::move(next);
  for (auto& c : old)
    if (c && !c->parent_ && onDisplay()) notifyRemovedFromStage(*c);
  // The old list's last holds let go here, as the list itself would; its storage goes back.
  old.clear();
  return old;
}

}  // namespace pq
