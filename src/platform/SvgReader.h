#pragma once
/// The game's SVG art as one XML reader (expat) sees it, for both its readers: the start-up check
/// that tells a drawing from a file that cannot be drawn, and the window's art, which needs the
/// drawing's size and its text labels (the rasteriser draws shapes only). One set of rules for
/// both: a drawing is a well-formed XML document whose root is <svg> with a size, read from its
/// viewBox (four numbers apart by blanks or commas, the last two above 0), else from its width and
/// height (each a number above 0, a unit after it allowed).

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pq {

/// One <text> element of a drawing, in the drawing's own units.
struct SvgLabel {
  double x = 0, y = 0;  ///< anchor point on the baseline
  double size = 16;
  bool bold = false;
  int anchor = 0;  ///< -1 start, 0 middle, 1 end
  std::string fill = "#000000";
  std::string text;
};

struct SvgDrawing {
  double originX = 0, originY = 0;  ///< top left of the viewBox (0, 0 without one)
  double width = 0, height = 0;     ///< the drawing's own size (viewBox, else width/height)
  std::vector<SvgLabel> labels;
};

struct SvgDocument {
  /// What is wrong with the document, or empty when it is a drawing by the rules above.
  std::string problem;
  /// Its size and labels, as far as the reading went.
  SvgDrawing drawing;
  /// The root's start tag: where it stands in the text ([begin, end); end 0 without a root), its
  /// attributes in order, and whether it closes itself (<svg .../>).
  std::size_t rootBegin = 0, rootEnd = 0;
  std::vector<std::pair<std::string, std::string>> rootAttributes;
  bool rootClosed = false;
};

/// How far to read: the whole document (the check, which must find any fault), or as far as the
/// drawing's size and labels need (the window's art, which reads a checked file at every frame it
/// draws it as scenery): a document with no <text> in it is read up to its root's start tag.
enum class SvgRead { Whole, Drawing };

SvgDocument readSvgDocument(std::string_view text, SvgRead how = SvgRead::Whole);

/// A start tag's attribute value written for any XML reader: in double quotes, with what would end
/// or change it escaped.
std::string xmlAttributeValue(std::string_view value);

}  // namespace pq
