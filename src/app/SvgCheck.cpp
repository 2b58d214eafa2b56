/*
 * Runs the SVG reader and passes on only its problem text.
 */
#include "app/SvgCheck.h"

#include "platform/SvgReader.h"

namespace pq {

std::string svgProblem(std::string_view document) { return readSvgDocument(document).problem; }

}  // namespace pq
