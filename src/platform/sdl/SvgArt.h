#pragma once
/// SvgArt: rasterises an SVG drawing at a pixel size, crisp at any scale. The SVG rasteriser
/// draws shapes only, so the drawing's <text> labels are drawn on top through the font chain.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/SvgReader.h"

namespace pq {

class FontChain;

/// Reads the size and the text labels of an SVG document (platform/SvgReader.h).
SvgDrawing readSvg(const std::string& document);

/// Rasterises an SVG file at w x h pixels (0 x 0: its own size), in drawingPixelFormat(); null
/// when unreadable.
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

/// The same document with its <svg> tag showing only region, at the region's size in its own
/// units; empty when it has no <svg> tag.
std::string regionDocument(const std::string& document, const SvgRegion& region);
/// The pixel format drawings are made in: one the window's textures take as it is (ARGB8888 on
/// the desktop; in a browser RGBA32, WebGL's own, so that making a texture converts nothing).
Uint32 drawingPixelFormat();
/// The shapes of an SVG document (its <text> labels aside) at w x h pixels, scaled uniformly to
/// fit, in drawingPixelFormat(); null when unreadable. (SDL_image's rasteriser on the desktop; in a
/// browser the same nanosvg, called directly.)
SDL_Surface* rasteriseShapes(const std::string& document, int w, int h);
/// Draws a drawing's labels onto out, whose pixels show view (a part of the drawing, in its own
/// units): those that reach it.
void drawSvgLabels(SDL_Surface* out, const SvgDrawing& drawing, const SvgRegion& view, FontChain& fonts);

/// SvgBands: a part of a drawing at w x h pixels, made a band of rows at a time (a loop without
/// worker threads makes a big drawing over several frames). In a browser the document is read
/// once and each band draws only the shapes that reach it; elsewhere each band is rasterised as a
/// region of its own.
class SvgBands {
 public:
  /// null when the document cannot be read.
  static std::unique_ptr<SvgBands> open(const std::string& document, const SvgRegion& region, int w, int h,
                                        FontChain& fonts);
  virtual ~SvgBands() = default;
  /// Draws rows [row, row + rows) of the drawing, shapes and labels, into the same rows of into
  /// (drawingPixelFormat(), w wide), replacing what they held.
  virtual void draw(int row, int rows, SDL_Surface* into) = 0;
};

}  // namespace pq
