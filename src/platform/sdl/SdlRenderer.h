#pragma once
/// SdlRenderer: draws the stage's display list into an SDL renderer as a StageView arranges it:
/// each element through its band's or overlay's transform, visibility, position (with a figure's
/// step pose and an element's motion), alpha down the tree, masks and the iris reveal as clip
/// rectangles, art at its band's scale, scenery filling each band's part of the window, loaded
/// pictures, and text through the font chain. It walks the list; the textures come from its caches:
/// drawings (ArtTextures, asked for ahead by ArtAhead), texts (TextTextures), pictures
/// (PictureTextures), all within the byte budget of the TextureCache. Under a DrawingPolicy (a
/// phone's browser, whose page has one thread) a frame that would show what the last one showed
/// draws nothing, art is made at a capped density, and looping motions rest while nobody plays.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/ArtAhead.h"
#include "platform/sdl/ArtTextures.h"
#include "platform/sdl/DrawContext.h"
#include "platform/sdl/FrameWork.h"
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

/// How a window's renderer spends its work, where every frame's milliseconds count.
struct DrawingPolicy {
  bool skipStill = false;       ///< draw no frame when nothing on the display changed
  double artPerPoint = 0;       ///< art made at most this many pixels per window point, then scaled (0: no cap)
  double sceneryPerPoint = 0;   ///< the same for scenery (the backgrounds that fill the window)
  /// Looping motions (a figure's idle bob) come to rest this long after the player's last input,
  /// and move again at the next (0: never): a screen nobody plays costs no frames.
  std::int64_t restAfterMs = 0;
};

class SdlRenderer {
 public:
  /// disk: where rasterised drawings are kept between launches; null for none.
  SdlRenderer(SDL_Renderer* renderer, DrawContext context, FontChain& fonts, const ArtDiskCache* disk = nullptr);
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Clears to the bar colour and draws the whole stage as view arranges it (view is up to date
  /// for the stage's screen). A drawing not yet ready at its size shows at the last size it has,
  /// scaled, while it is prepared; one never drawn before is made at once, as far as the frame's
  /// allowance for that goes (kSyncMs, a screen's first frame kEntrySyncMs; the rest comes in the
  /// next frames). Returns whether it drew: under a policy that skips still frames, a frame that
  /// would show what the last one showed draws nothing (the drawings ahead are still made in its
  /// time).
  bool draw(Stage& stage, const StageView& view, SDL_Color bars);
  /// The same, every drawing at its own size, made at once when not ready (a screenshot).
  void drawSettled(Stage& stage, const StageView& view, SDL_Color bars);

  /// Bytes of pixels the textures hold now.
  std::size_t textureBytes() const { return cache_.maker().bytes(); }
  /// Textures held now.
  std::size_t textureCount() const { return cache_.count() + pictures_.count(); }
  /// Whether every drawing asked for ahead is ready.
  bool artIdle() const { return art_.idle(); }
  /// Whether drawings ahead are still to be listed, made or turned into textures: frames are
  /// wanted for that work even when the display is still.
  bool preparing() const { return ahead_.listed() || art_.busy(); }

  /// The policy, for a window of pixelsPerPoint output pixels per point (its density).
  void setPolicy(const DrawingPolicy& policy, double pixelsPerPoint);
  /// The game's flow: the look-ahead prepares the screens that can come next.
  void setScreensAfter(ArtAhead::ScreensAfter screensAfter) { ahead_.setScreensAfter(screensAfter); }
  /// When the player last gave input, on the game's clock: the policy's rest counts from there.
  void setLastInput(std::int64_t clockMs) { lastInput_ = clockMs; }

  /// Milliseconds a frame may spend making drawings and texts it shows and never drew before; a
  /// screen's first frame kEntrySyncMs (the screen before shows until it comes), its next few twice
  /// kSyncMs.
  static constexpr double kSyncMs = 6;
  static constexpr double kEntrySyncMs = 40;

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

  /// Where an element is drawn: every part with one viewport (an overlay's, or a band's while its
  /// scenery is drawn), or each in its own band; the band its parent was drawn in.
  struct Placement {
    const Viewport* fixed = nullptr;
    int band = -1;
  };
  void drawAll(Stage& stage, const StageView& view, SDL_Color bars);
  /// The work of a frame that draws nothing: drawings finished, asked for and made ahead.
  void prepareOnly(Stage& stage, const StageView& view, Uint64 start);
  /// When looping motions come to rest, on the game's clock (negative: never).
  std::int64_t restFrom() const { return policy_.restAfterMs > 0 ? lastInput_ + policy_.restAfterMs : -1; }
  void drawElement(Element& e, double ox, double oy, double alpha, Clip clip, const Placement& at);
  /// Draws art whose box is boxW x boxH pixels into dst (scaled when the two differ), made at
  /// the box's size under the art's cap.
  void drawArt(const std::string& art, int boxW, int boxH, const SDL_Rect& dst, double alpha, const Turn& turn = kUpright);
  /// Scenery: the part of the art's canvas that lies in within (the window, or a band's part of
  /// it), beyond the design area too.
  void drawScenery(const Element& e, const std::string& art, double ox, double oy, double alpha, const Clip& within);
  void drawText(const TextField& t, double ox, double oy, double alpha);
  void drawLabel(const std::string& text, const SDL_Rect& box, double alpha);
  void drawTexture(const Texture& t, const SDL_Rect& dst, double alpha, const Turn& turn = kUpright);
  void applyClip(const Clip& clip);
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
  std::vector<SDL_Rect> bandSlots_;     ///< the part of the window each band's scenery fills
  Clip sceneryWithin_;                  ///< where the scenery being drawn may reach; none: the window
  Viewport whole_;                      ///< the whole design fitted: an overlay's dimming is drawn with it
  const Stage* stage_ = nullptr;        ///< the stage being drawn
  const StageView* view_ = nullptr;     ///< how it is arranged
  bool settled_ = false;
  int lastW_ = 0, lastH_ = 0;
  Clip currentClip_;
  DrawingPolicy policy_;
  FrameWork work_;                 ///< this frame's allowance, spent by the drawings and texts
  std::uint64_t shownDigest_ = 0;  ///< what the last frame drawn showed (frameDigest)
  bool drewOnce_ = false;
  bool unsettled_ = false;         ///< the last frame drawn showed a stand-in, or left something out
  std::string lastScreen_ = "?";
  std::uint64_t frames_ = 0, screenFrom_ = 0;  ///< frames drawn, and the first of this screen
  std::int64_t lastInput_ = 0;
};

}  // namespace pq
