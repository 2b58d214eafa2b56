#pragma once
/// WatchedNames: a set of element names (the game's) and every part of their paths, so that a stage
/// can remember where those names lead until a link or a name changes at an element named as such a
/// part. Made once by whoever creates games and shared by their stages; never changed.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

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

}  // namespace pq
