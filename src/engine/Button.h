#pragma once
/// Button: a solid element that takes presses (click listeners).

#include <string>

#include "engine/Container.h"

namespace pq {

class Button : public Container {
 public:
  Button() : Container(ElementKind::Button) { solid = true; }
  /// Drawn caption, if the art has none; empty for none.
  const std::string& label() const { return *label_; }
  /// Sound played when pressed, empty for none.
  const std::string& sound() const { return *sound_; }
  /// Both point into the layout entry that made the button (which it keeps alive), never copied.
  void useTexts(const std::string& label, const std::string& sound) {
    label_ = &label;
    sound_ = &sound;
  }

 private:
  static inline const std::string kNone;
  const std::string* label_ = &kNone;
  const std::string* sound_ = &kNone;
};

}  // namespace pq
