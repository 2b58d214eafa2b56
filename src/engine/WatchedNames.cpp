/*
 * Indexes a list of element names two ways: covers() answers from tables by slot, watches() from a
 * set holding each single part of the paths.
 */
#include "engine/WatchedNames.h"

namespace pq {

WatchedNames::WatchedNames(std::span<const ElementName> names) {
  for (const ElementName& name : names) {
    if (name.slot < 0) continue;
    const auto slot = static_cast<std::size_t>(name.slot);
    if (slot >= paths_.size()) {
      paths_.resize(slot + 1);
      known_.resize(slot + 1);
    }
    paths_[slot] = std::string(name.path);
    known_[slot] = true;
    // A path "a.b.c" adds "a", "b" and "c"; a path without a dot adds itself.
    for (std::string_view path = name.path;;) {
      const auto dot = path.find('.');
      parts_.emplace(path.substr(0, dot));
      if (dot == std::string_view::npos) break;
      path.remove_prefix(dot + 1);
    }
  }
}

bool WatchedNames::covers(const ElementName& name) const {
  if (name.slot < 0) return false;
  const auto slot = static_cast<std::size_t>(name.slot);
  return slot < known_.size() && known_[slot] && paths_[slot] == name.path;
}

}  // namespace pq
