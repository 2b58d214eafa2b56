#pragma once
/// ElementName: the dotted path of an element the game's logic names, with a small number of its
/// own (its slot), so that a stage can remember where the path led instead of walking it by name at
/// every use. The game's names are generated (shell/ElementNames.h); a path of no slot is walked.

#include <string>
#include <string_view>

namespace pq {

struct ElementName {
  /// Slot of a name the stage remembers nothing for.
  static constexpr int kNoSlot = -1;

  constexpr ElementName(const char* p, int s = kNoSlot) : path(p), slot(s) {}
  constexpr ElementName(std::string_view p, int s = kNoSlot) : path(p), slot(s) {}
  /// A view of the text, as a std::string_view would be: for the call it is made for.
  ElementName(const std::string& p) : path(p) {}

  std::string_view path;
  int slot = kNoSlot;

  constexpr operator std::string_view() const { return path; }
  operator std::string() const { return std::string(path); }
  friend constexpr bool operator==(std::string_view a, const ElementName& b) { return a == b.path; }
};

}  // namespace pq
