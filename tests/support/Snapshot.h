#pragma once
// What the player can see of the display, as one comparable text: every element on the stage with
// its visibility, place, opacity, step and text.
#include <string>

#include "engine/Container.h"
#include "engine/Figure.h"
#include "engine/TextField.h"

namespace pq::test {

inline void describe(const Element& e, const std::string& path, std::string& out) {
  out += path + (e.visible ? " shown" : " hidden") + " @" + std::to_string(e.x) + "," + std::to_string(e.y) +
         " a" + std::to_string(e.alpha);
  if (e.kind() == ElementKind::Figure) out += " step" + std::to_string(static_cast<const Figure&>(e).currentStep());
  if (e.kind() == ElementKind::Text) out += " '" + static_cast<const TextField&>(e).text + "'";
  out += "\n";
  if (e.isContainer())
    for (const auto& c : static_cast<const Container&>(e).children()) describe(*c, path + "." + c->name(), out);
}

inline std::string snapshot(const Container& root) {
  std::string out;
  for (const auto& c : root.children()) describe(*c, c->name(), out);
  return out;
}

}  // namespace pq::test
