#pragma once
/// Bitmap: a loaded picture, drawn scaled to its width and height.

#include <string>

#include "engine/Element.h"

namespace pq {

class Bitmap : public Element {
 public:
  Bitmap() : Element(ElementKind::Bitmap) { solid = true; }
  std::string source;        ///< path relative to the installed files
  int naturalWidth = 0;      ///< pixels in the file
  int naturalHeight = 0;
};

}  // namespace pq
