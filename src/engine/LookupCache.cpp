/*
 * Finds elements by name and remembers where watched names led. WatchedNames files each path under
 * its slot and splits it into parts; walk settles at a slot's first use whether its answer may be
 * kept, then reuses a kept answer until the root's pathVersion differs. A name with a negative
 * slot goes straight to the root's own lookup.
 */
#include "engine/LookupCache.h"

#include <algorithm>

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
    // "a.b.c" adds a, b and c; a part that several paths share is stored once.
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

LookupCache::LookupCache(std::shared_ptr<const WatchedNames> set) : set_(std::move(set)) {
  if (set_) answers_.resize(set_->slots());  // a slot for each name, made at once
}

Element* LookupCache::walk(const Container& root, const ElementName& name) const {
  if (name.slot < 0) return root.lookupPath(name.path);
  const auto slot = static_cast<std::size_t>(name.slot);
  if (slot >= answers_.size()) answers_.resize(std::max(slot + 1, 2 * answers_.size()));
  Answer& a = answers_[slot];
  // A name outside the watched set could be moved by a change the root does not count: walked.
  if (a.use == Answer::Use::Unknown) a.use = set_ && set_->covers(name) ? Answer::Use::Kept : Answer::Use::Walked;
  if (a.use == Answer::Use::Walked) return root.lookupPath(name.path);
  const std::uint64_t now = root.pathVersion();
  // A new answer's version has every bit set, so that its first use walks. A null result is kept
  // like any other.
  if (a.version != now) {
    a.element = root.lookupPath(name.path);
    a.version = now;
  }
  return a.element;
}

}  // namespace pq
