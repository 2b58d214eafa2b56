/*
 * Keeps both sides of the display tree in step: each container's list of children and each child's
 * link to its parent. Adding, removing and reordering raise a count on the topmost container, so
 * one number covers the whole tree. Elements that leave the display are told once the links have
 * changed, so their listeners see the new tree.
 */
#include "platform/display/Container.h"

#include <algorithm>

namespace pq {

void Container::structureChanged() {
  Container* top = this;
  while (top->parent_) top = top->parent_;
  ++top->treeVersion_;
}

void Container::playChanged() {
  Container* top = this;
  while (top->parent_) top = top->parent_;
  ++top->playVersion_;
}

void notifyRemovedFromStage(Element& element) {
  // Hold the element alive while its listeners run; they may drop the last other reference.
  ElementPtr keep = element.shared_from_this();
  element.removedFromStage().dispatch();
  if (element.isContainer()) {
    // A copy, since a listener may add or remove children while the loop runs.
    auto kids = static_cast<Container&>(element).children();
    for (auto& c : kids) notifyRemovedFromStage(*c);
  }
}

Container::~Container() {
  // Children held elsewhere live on, and their parent link would point at freed memory.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Container::detach(Element& child, bool notify) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const ElementPtr& p) { return p.get() == &child; });
  if (it == children_.end()) return;
  // The list may hold the last reference, and the child is still used after the erase.
  ElementPtr keep = *it;
  structureChanged();
  // Asked before the unlinking, which itself takes the child off the display.
  bool wasOnDisplay = child.onDisplay();
  children_.erase(it);
  child.parent_ = nullptr;
  if (notify && wasOnDisplay) notifyRemovedFromStage(child);
}

void Container::addChild(const ElementPtr& child) { addChildAt(child, numChildren()); }

void Container::addChildAt(const ElementPtr& child, int index) {
  if (!child || child.get() == this) return;
  bool wasOnDisplay = child->onDisplay();
  // Without notice, since a move within the display is no removal; the check at the end decides.
  // The index counts without the child: in a, b, c, adding a at 1 gives b, a, c.
  if (child->parent_) child->parent_->detach(*child, false);
  index = std::clamp(index, 0, numChildren());
  structureChanged();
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
  structureChanged();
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
    if (c->name == childName) return c;
  return nullptr;
}

ElementPtr Container::findPath(std::string_view path) const {
  Element* e = lookupPath(path);
  return e ? e->shared_from_this() : nullptr;
}

Element* Container::lookupPath(std::string_view path) const {
  // Walks down one name at a time; no part of the path copied, nothing shared.
  const Container* at = this;
  while (true) {
    auto dot = path.find('.');
    std::string_view head = path.substr(0, dot);
    Element* found = nullptr;
    for (const auto& c : at->children_)
      if (c->name.size() == head.size() && c->name == head) {
        found = c.get();
        break;
      }
    // Only the first child of a name is followed; its namesakes get no second try.
    if (!found) return nullptr;
    if (dot == std::string_view::npos) return found;
    if (!found->isContainer()) return nullptr;
    at = static_cast<const Container*>(found);
    // For "panel.title" the dot is at 5, so 6 characters go and "title" is looked up next.
    path.remove_prefix(dot + 1);
  }
}

void Container::setChildren(std::vector<ElementPtr> next) {
  structureChanged();
  auto old = std::move(children_);
  // Unlinked first and linked again when taken back: those left unlinked have left.
  for (auto& c : old) c->parent_ = nullptr;
  for (auto& c : next) c->parent_ = this;
  children_ = std::move(next);
  for (auto& c : old)
    if (!c->parent_ && onDisplay()) notifyRemovedFromStage(*c);
}

}  // namespace pq
