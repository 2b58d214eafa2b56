#pragma once
/// TextTextures: texts and buttons' labels rendered through the font chain at the pixel size they
/// are drawn at. A frame renders only a few new texts; past those, a text that has another size
/// shows at it, scaled, until its turn comes (a window being resized draws every text anew).

#include <string>

#include "platform/sdl/TextureCache.h"

namespace pq {

class FontChain;
class TextField;

class TextTextures {
 public:
  TextTextures(TextureCache& cache, FontChain& fonts) : cache_(cache), fonts_(fonts) {}

  /// Starts a frame: its allowance of new texts.
  void beginFrame() { rasterBudget_ = 6; }

  /// A texture and the size to draw it at.
  struct Sized {
    Texture* texture = nullptr;
    int w = 0, h = 0;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;  ///< how to sample it at that size
  };
  /// The field's text at pixelSize, its lines wrapped at widthPx; unless settled, past the
  /// frame's allowance its last size stands in (its texture's scale mode set for the stretch).
  /// No texture when there is nothing to draw.
  Sized text(const TextField& field, int pixelSize, int widthPx, bool settled);
  /// A button's bold one-line label at pixelSize.
  Texture* label(const std::string& text, int pixelSize);

 private:
  TextureCache& cache_;
  FontChain& fonts_;
  int rasterBudget_ = 0;  ///< texts to render in this frame before the old size stands in
};

}  // namespace pq
