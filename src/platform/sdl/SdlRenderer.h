#pragma once
/// SdlRenderer: draws the stage's display list into an SDL renderer: visibility, position (with a
/// figure's step pose and an element's motion), alpha down the tree, masks and the iris reveal as
/// clip rectangles, art rasterised at the current scale, scenery filling the whole window, loaded
/// pictures, and text through the font chain.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/sdl/Viewport.h"

namespace pq {

class Element;
class FontChain;
class SdlPlatform;
class Stage;
class TextField;

/// The part of an element's picture area that the square iris shows at a moment, in design units
/// relative to the area's origin: a square centred on the start point whose half side grows
/// linearly to the distance that covers the farthest corner. Nothing when the reveal is complete.
struct IrisRect {
  double x = 0, y = 0, w = 0, h = 0;
};
std::optional<IrisRect> irisAt(double progress, int startPoint, double areaW, double areaH);

class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, SdlPlatform& platform, FontChain& fonts);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Clears to the bar colour and draws the whole stage inside the viewport's design area.
  void draw(Stage& stage, const Viewport& viewport, SDL_Color bars);

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  ///< every pixel fully opaque: copied without blending when not faded
    std::uint64_t usedAt = 0;
  };
  using Clip = std::optional<SDL_Rect>;
  void drawElement(Element& e, double ox, double oy, double alpha, Clip clip);
  /// How an element's own drawing is placed: turned angle degrees about pivot (pixels, relative to
  /// the destination's top left).
  struct Turn {
    double angle;
    SDL_Point pivot;
  };
  static constexpr Turn kUpright{0, {0, 0}};
  void drawArt(const std::string& art, const SDL_Rect& dst, double alpha, const Turn& turn = kUpright);
  /// Scenery: the part of the art's canvas that lies in the window, beyond the design area too.
  void drawBleed(const Element& e, const std::string& art, double ox, double oy, double alpha);
  void drawText(const TextField& t, double ox, double oy, double alpha);
  void drawLabel(const std::string& text, const SDL_Rect& box, double alpha);
  void drawTexture(const Texture& t, const SDL_Rect& dst, double alpha, const Turn& turn = kUpright);
  void applyClip(const Clip& clip);
  SDL_Rect pixelRect(double x, double y, double w, double h) const;
  Texture* cached(const std::string& key);
  Texture* store(const std::string& key, SDL_Surface* surface, bool smooth);
  void evict();

  SDL_Renderer* renderer_;
  SdlPlatform& platform_;
  FontChain& fonts_;
  Viewport vp_;
  std::map<std::string, Texture> textures_;
  std::map<std::string, std::string> lastSizeOf_;  ///< art -> key of its latest rasterised size
  int rasterBudget_ = 0;                           ///< SVG rasterisations left in this frame
  std::map<std::string, std::string> documents_;   ///< scenery art -> its SVG text, read once
  const Stage* stage_ = nullptr;                   ///< the stage being drawn
  std::uint64_t frame_ = 0;
  Clip currentClip_;
};

}  // namespace pq
