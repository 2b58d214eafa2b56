#pragma once
/// SvgArt: rasterises an SVG drawing at a pixel size, crisp at any scale. The SVG rasteriser
/// draws shapes only, so the drawing's <text> labels are drawn on top through the font chain.

#include <SDL.h>

#include <string>

#include "platform/SvgReader.h"

namespace pq {

class FontChain;

/// Reads the size and the text labels of an SVG document (platform/SvgReader.h).
SvgDrawing readSvg(const std::string& document);

/// Rasterises an SVG file at w x h pixels (0 x 0: its own size), ARGB8888; null when unreadable.
SDL_Surface* rasteriseSvg(const std::string& file, int w, int h, FontChain& fonts);
/// The same for an SVG document already read.
SDL_Surface* rasteriseSvgDocument(const std::string& document, int w, int h, FontChain& fonts);

/// A part of a drawing, in its own units.
struct SvgRegion {
  double x = 0, y = 0, w = 0, h = 0;
};
/// Rasterises the part of an SVG document inside region at w x h pixels; null when unreadable.
SDL_Surface* rasteriseSvgRegion(const std::string& document, const SvgRegion& region, int w, int h, FontChain& fonts);
/// The whole text of a file; empty when unreadable.
std::string readFileText(const std::string& file);

}  // namespace pq
