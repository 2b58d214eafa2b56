#pragma once
/// ScreenTable: for each screen a layout lists, the top-level entries that screen holds, bottom
/// first, so that entering a screen reads its own entries instead of every entry's screens. Made
/// once per layout by whoever creates games from it, and shared by their stages; never changed.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pq {

class Layout;

class ScreenTable {
 public:
  explicit ScreenTable(const Layout& layout);

  /// Places in layout.elements of the entries screen holds, in the layout's order; null for a
  /// screen the layout does not list (its entries are then found by reading their screens).
  const std::vector<std::uint32_t>* entries(std::string_view screen) const;

 private:
  std::vector<std::pair<std::string, std::vector<std::uint32_t>>> screens_;  ///< a few: a list
};

}  // namespace pq
