#pragma once
/// TextField: UTF-8 text in a font size. Lengths are counted in UTF-16 units. Text fields never
/// take the pointer, so a label over a button leaves the press to the button.

#include <string>

#include "platform/display/Element.h"

namespace pq {

enum class TextAlign { Left, Center, Right };

class TextField : public Element {
 public:
  TextField() : Element(ElementKind::Text) {}
  std::string text;
  double fontSize = 14;
  std::string color = "#000000";
  TextAlign align = TextAlign::Left;
  bool bold = false;
  bool multiline = false;
  /// Length of the text in UTF-16 units.
  int length() const;
};

}  // namespace pq
