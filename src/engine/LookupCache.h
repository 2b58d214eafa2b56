#pragma once
/// The stage's lookup cache: where the element names the game's logic uses led, so that a name
/// used many times a frame is walked once rather than at every use. Two parts:
///
/// - WatchedNames: the set of names that may be kept (the game's own, each with its slot) and
///   every part of their paths. Made once by whoever creates games, shared by their stages, never
///   changed.
/// - LookupCache: one stage's answers. For each name of the set, by its slot: the element its
///   dotted path led to and the stage root's pathVersion at that walk. A name outside the set (no
///   slot, or a slot whose path is another) is never kept: it is walked every time.
///
/// When an answer is dropped: it holds only while the root's pathVersion stays the same. That
/// counts every link changed at an element whose name is a part of a watched path (added, removed,
/// moved), every whole child list replaced (a screen entry) and every rename; the next use after
/// such a change walks the path again. An element a kept answer points to cannot go away unseen:
/// it leaves its parent first, which is such a change. The answers belong to their stage and go
/// with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Container.h"
#include "engine/ElementName.h"

namespace pq {

class WatchedNames {
 public:
  explicit WatchedNames(std::span<const ElementName> names);

  /// Whether some path of the set passes through an element named part.
  bool watches(std::string_view part) const { return parts_.find(part) != parts_.end(); }
  /// Whether name is one of the set, its slot and its path alike.
  bool covers(const ElementName& name) const;
  /// One more than the largest slot of the set.
  std::size_t slots() const { return paths_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> parts_;
  std::vector<std::string> paths_;  ///< by slot; empty where the set has no name
  std::vector<bool> known_;         ///< by slot
};

class LookupCache {
 public:
  /// Keeps the answers for the names of set; without a set, none (every name is walked).
  explicit LookupCache(std::shared_ptr<const WatchedNames> set);

  /// The set (null: none), for the root, which counts the changes at its names (at every name,
  /// without a set).
  const std::shared_ptr<const WatchedNames>& set() const { return set_; }

  /// The element name leads to from root (the stage's), or null.
  Element* lookup(const Container& root, const ElementName& name) const {
    // Kept and still where it led: the common case, without a call.
    if (name.slot >= 0 && static_cast<std::size_t>(name.slot) < answers_.size()) {
      const Answer& a = answers_[static_cast<std::size_t>(name.slot)];
      if (a.use == Answer::Use::Kept && a.version == root.pathVersion()) return a.element;
    }
    return walk(root, name);
  }

 private:
  /// lookup() when the name's slot does not hold the answer.
  Element* walk(const Container& root, const ElementName& name) const;

  /// Where a slot's name led, and the root's pathVersion then; whether the slot's name is kept at
  /// all is found at its first use.
  struct Answer {
    enum class Use : std::uint8_t { Unknown, Kept, Walked };
    Use use = Use::Unknown;
    std::uint64_t version = ~std::uint64_t(0);
    Element* element = nullptr;
  };
  std::shared_ptr<const WatchedNames> set_;
  mutable std::vector<Answer> answers_;
};

}  // namespace pq
