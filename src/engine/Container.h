#pragma once
/// Container: an element with ordered children. Position 0 is the bottom of its display list.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Element.h"

namespace pq {

class Container : public Element {
 public:
  Container() : Element(ElementKind::Container) {}
  ~Container() override;

  bool mouseChildren = true;  ///< whether its parts take pointer input
  bool isStageRoot = false;
  bool isRoot() const override { return isStageRoot; }

  /// Puts child on top (taking it from any previous parent first).
  void addChild(const ElementPtr& child);
  /// Puts child at position index (0 = bottom), clamped to the list.
  void addChildAt(const ElementPtr& child, int index);
  /// Takes child off; false when it is not a child.
  bool removeChild(Element& child);
  /// Moves a child to position index (clamped); false when it is not a child.
  bool setChildIndex(Element& child, int index);
  /// Position of child, or -1.
  int childIndex(const Element& child) const;
  int numChildren() const { return static_cast<int>(children_.size()); }
  /// Puts child, just made and on no list, on top of a container that is on no list either (the
  /// layout's element factory building a new tree): nothing can have been told about either yet.
  void adoptNew(ElementPtr child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
  }
  /// Room for n children, so that adding them allocates once.
  void reserveChildren(std::size_t n) { children_.reserve(n); }
  const std::vector<ElementPtr>& children() const { return children_; }
  /// Direct child by name, or null.
  ElementPtr childByName(std::string_view childName) const;
  /// Descendant by dotted path relative to this container ("Masked.award_bar_chara01Hat_mc").
  ElementPtr findPath(std::string_view path) const;
  /// The same, not shared.
  Element* lookupPath(std::string_view path) const;
  /// Replaces the whole child list (screen entry); children leaving are told they left.
  void setChildren(std::vector<ElementPtr> next);
  /// The same for a list made from this one: where from[i] >= 0, next[i] is left empty by the
  /// caller and becomes the child now at place from[i] (moved, not copied). Gives back the old
  /// list, emptied, for its storage.
  std::vector<ElementPtr> setChildrenFrom(std::vector<ElementPtr> next, const std::vector<int>& from);
  /// Counts every change to a parent-child link (add, remove, reorder, replace) anywhere in the
  /// tree this container tops, while it tops it. Equal values mean the tree did not change shape
  /// in between, so a list of elements gathered from it is still exact.
  std::uint64_t treeVersion() const { return treeVersion_; }
  /// Counts every time a figure anywhere in the tree this container tops started or stopped
  /// playing, while it topped it: equal values (with an equal treeVersion) mean the same
  /// figures play.
  std::uint64_t playVersion() const { return playVersion_; }
  /// Counts the changes, in the tree this container tops, that may change where a dotted path
  /// leads: a link or a name changed of an element whose name the top watches (every name, unless
  /// the top says otherwise). Equal values mean every path of watched names leads where it led.
  std::uint64_t pathVersion() const { return pathVersion_; }

 protected:
  explicit Container(ElementKind kind) : Element(kind) {}

 private:
  friend class Element;  // a renamed part tells its tree
  void detach(Element& child, bool notify);
  std::vector<ElementPtr> replaceChildren(std::vector<ElementPtr> next);
  /// Tells the top of this container's tree that the tree changed shape, at a link of about (null:
  /// at links of many elements, or a name).
  void structureChanged(const Element* about);
 protected:
  /// Whether a path a top of a tree remembers may pass through an element of this name; every
  /// name may, unless the top knows better.
  virtual bool watchesName(std::string_view) const { return true; }
  /// Tells the top of this container's tree that a figure in it started or stopped playing.
  void playChanged();

 private:
  std::vector<ElementPtr> children_;
  std::uint64_t treeVersion_ = 0;
  std::uint64_t playVersion_ = 0;
  std::uint64_t pathVersion_ = 0;
};

/// Tells element and all its parts that they left the stage.
void notifyRemovedFromStage(Element& element);

}  // namespace pq
