#pragma once
/// SdlRenderer: draws the stage's display list into an SDL renderer as a StageView arranges it:
/// each element through its band's or overlay's transform, visibility, position (with a figure's
/// step pose and an element's motion), alpha down the tree, masks and the iris reveal as clip
/// rectangles, art at its band's scale, scenery as one picture behind the whole window, loaded
/// pictures, and text through the font chain. It walks the list; the textures come from its caches:
/// drawings (ArtTextures, asked for ahead by ArtAhead), texts (TextTextures), pictures
/// (PictureTextures), all within the byte budget of the TextureCache.

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/ArtAhead.h"
#include "platform/sdl/ArtTextures.h"
#include "platform/sdl/DrawContext.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/PictureTextures.h"
#include "platform/sdl/TextTextures.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Viewport.h"

namespace pq {

class StageView;

class ArtDiskCache;
class Element;
class FontChain;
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
  /// disk: where rasterised drawings are kept between launches; null for none.
  SdlRenderer(SDL_Renderer* renderer, DrawContext context, FontChain& fonts, const ArtDiskCache* disk = nullptr);
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Clears to the bar colour and draws the whole stage as view arranges it (view is up to date
  /// for the stage's screen). A drawing not yet ready at its size shows at the last size it has,
  /// scaled, while it is prepared; one never drawn before is made at once. Only what changed since
  /// the last frame is painted again (all of it on a renderer that does not keep its pixels
  /// between frames); false when nothing changed, so nothing was painted and there is nothing new
  /// to present.
  bool draw(Stage& stage, const StageView& view, SDL_Color bars);
  /// The same, every drawing at its own size, made at once when not ready, all of it painted (a
  /// screenshot).
  void drawSettled(Stage& stage, const StageView& view, SDL_Color bars);
  /// Has the next frame painted whole (the window's pixels were lost: uncovered, shown again).
  void repaintAll() { paintAll_ = true; }

  /// Bytes of pixels the textures hold now.
  std::size_t textureBytes() const { return cache_.maker().bytes(); }
  /// Textures held now.
  std::size_t textureCount() const { return cache_.count() + pictures_.count(); }
  /// Whether every drawing asked for ahead is ready.
  bool artIdle() const { return art_.idle(); }
  /// Whether the last frame drew everything at its own size, no other size standing in.
  bool complete() const { return cache_.complete(); }

 private:
  using Clip = std::optional<SDL_Rect>;
  /// How an element's own drawing is placed: turned angle degrees about pivot (pixels, relative to
  /// the destination's top left); moved: squashed, stretched or turned, so sampled smoothly (the
  /// nearest pixel would leave its outline ragged).
  struct Turn {
    double angle;
    SDL_Point pivot;
    bool moved = false;
  };
  static constexpr Turn kUpright{0, {0, 0}, false};

  /// Where an element is drawn: every part with one viewport (an overlay's, or the scenery's), or
  /// each in its own band; the band its parent was drawn in.
  struct Placement {
    const Viewport* fixed = nullptr;
    int band = -1;
  };
  /// Whether it painted anything.
  bool drawAll(Stage& stage, const StageView& view, SDL_Color bars);
  void drawElement(Element& e, double ox, double oy, double alpha, Clip clip, const Placement& at);
  /// Draws art made at w x h pixels into dst (scaled when the two differ).
  void drawArt(const std::string& art, int w, int h, const SDL_Rect& dst, double alpha, const Turn& turn = kUpright);
  /// Scenery: the part of the art's canvas that lies in within (the window, or a clip of
  /// it), beyond the design area too.
  void drawScenery(const Element& e, const std::string& art, double ox, double oy, double alpha, const Clip& within);
  void drawText(const TextField& t, double ox, double oy, double alpha);
  void drawLabel(const std::string& text, const SDL_Rect& box, double alpha);
  /// Draws t into dst, sampled by scale where the two sizes differ (always smoothly when moved).
  void drawTexture(const Texture& t, const SDL_Rect& dst, double alpha, const Turn& turn, SDL_ScaleMode scale);
  void drawTexture(const Texture& t, const SDL_Rect& dst, double alpha) { drawTexture(t, dst, alpha, kUpright, t.scale); }
  void applyClip(const Clip& clip) { currentClip_ = clip; }
  void fill(const SDL_Rect& r, SDL_Color colour);
  SDL_Rect pixelRect(double x, double y, double w, double h) const;

  SDL_Renderer* renderer_;
  DrawContext context_;
  TextureCache cache_;
  ArtTextures art_;
  TextTextures texts_;
  PictureTextures pictures_;
  ArtAhead ahead_;
  Viewport vp_;                         ///< the transform of the element being drawn
  std::vector<Viewport> bandViews_;     ///< this frame's bands' transforms
  std::vector<SDL_Rect> bandSlots_;     ///< each band's own part of the window
  Clip sceneryWithin_;                  ///< where the scenery being drawn may reach; none: the window
  int sceneryPiece_ = 0;                ///< which piece of the screen's scenery is being drawn
  Viewport whole_;                      ///< the whole design fitted: an overlay's dimming is drawn with it
  const Stage* stage_ = nullptr;        ///< the stage being drawn
  const StageView* view_ = nullptr;     ///< how it is arranged
  bool settled_ = false;
  bool keepsPixels_ = false;  ///< the renderer keeps its pixels from one frame to the next
  bool paintAll_ = true;      ///< the next frame paints everything
  DrawList frame_, lastFrame_;
  int lastW_ = 0, lastH_ = 0;
  Clip currentClip_;
};

}  // namespace pq
