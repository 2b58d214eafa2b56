#pragma once
/// Telling a drawing file that can be drawn from one that cannot, before the window needs it: the
/// SVG rasteriser accepts nearly anything and draws nothing (an invisible button) for a file that
/// is garbage, cut short or empty.

#include <string>
#include <string_view>

namespace pq {

/// What is wrong with an SVG document, or empty when it is sound: one <svg> root element with a
/// size (a viewBox, else width and height, each above 0), every tag closed in order, and nothing
/// but blanks, comments and declarations outside the root.
std::string svgProblem(std::string_view document);

}  // namespace pq
