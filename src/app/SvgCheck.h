#pragma once
/// Telling a drawing file that can be drawn from one that cannot, before the window needs it: the
/// SVG rasteriser accepts nearly anything and draws nothing (an invisible button) for a file that
/// is garbage, cut short or empty.

#include <string>
#include <string_view>

namespace pq {

/// What is wrong with an SVG document, or empty when it is sound: a well-formed XML document whose
/// root is <svg> with a size, by the rules the window's art reads it with (platform/SvgReader.h).
std::string svgProblem(std::string_view document);

}  // namespace pq
