// The layout description itself: finding an entry by its path, and the screens an entry is on.
#include "engine/Layout.h"

namespace pq {

namespace {

const ElementSpec* findIn(const std::vector<ElementSpec>& list, std::string_view path) {
  auto dot = path.find('.');
  std::string_view head = path.substr(0, dot);
  for (const auto& s : list) {
    if (s.name != head) continue;
    if (dot == std::string_view::npos) return &s;
    return findIn(s.children, path.substr(dot + 1));
  }
  return nullptr;
}

}  // namespace

const ElementSpec* Layout::find(std::string_view path) const { return findIn(elements, path); }

bool Layout::holds(const ElementSpec& spec, const std::string& screen) {
  for (const auto& s : spec.screens)
    if ((s.size() == 1 && s[0] == '*') || s == screen) return true;
  return false;
}

}  // namespace pq
