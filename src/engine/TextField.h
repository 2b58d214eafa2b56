#pragma once
/// TextField: UTF-8 text in a font size. Lengths are counted in UTF-16 units. Text fields never
/// take the pointer, so a label over a button leaves the press to the button.

#include <memory>
#include <string>

#include "engine/Element.h"

namespace pq {

enum class TextAlign { Left, Center, Right };

class TextField : public Element {
 public:
  TextField() : Element(ElementKind::Text) {}
  std::string text;
  double fontSize = 14;
  /// Colour as "#rrggbb": its layout entry's (shared), or the one code gave it.
  const std::string& color() const { return *color_; }
  void setColor(std::string color) {
    ownColor_ = std::make_unique<std::string>(std::move(color));
    color_ = ownColor_.get();
  }
  /// Points the colour into the layout entry that made the field, which it keeps alive.
  void useColor(const std::string& color) { color_ = &color; }
  TextAlign align = TextAlign::Left;
  bool bold = false;
  bool multiline = false;
  /// Length of the text in UTF-16 units.
  int length() const;

 private:
  static inline const std::string kBlack = "#000000";
  std::unique_ptr<std::string> ownColor_;
  const std::string* color_ = &kBlack;
};

}  // namespace pq
