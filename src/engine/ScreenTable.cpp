#include "engine/ScreenTable.h"

#include "engine/Layout.h"

namespace pq {

ScreenTable::ScreenTable(const Layout& layout) {
  for (const auto& screen : layout.screens) {
    // A screen listed twice keeps its first place; both would hold the same entries.
    bool known = false;
    for (const auto& [id, list] : screens_) known = known || id == screen;
    if (known) continue;
    std::vector<std::uint32_t> held;
    for (std::size_t i = 0; i < layout.elements.size(); ++i)
      if (Layout::holds(layout.elements[i], screen)) held.push_back(static_cast<std::uint32_t>(i));
    screens_.emplace_back(screen, std::move(held));
  }
}

const std::vector<std::uint32_t>* ScreenTable::entries(std::string_view screen) const {
  for (const auto& [id, list] : screens_)
    if (id == screen) return &list;
  return nullptr;
}

}  // namespace pq
