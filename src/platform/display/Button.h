#pragma once
/// Button: a solid element that takes presses (click listeners).

#include "platform/display/Container.h"

namespace pq {

class Button : public Container {
 public:
  Button() : Container(ElementKind::Button) { solid = true; }
  std::string label;   ///< drawn caption, if the art has none
  std::string sound;   ///< sound played when pressed, empty for none
};

}  // namespace pq
