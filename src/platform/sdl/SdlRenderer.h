#pragma once
/// SdlRenderer: draws the stage's display list into an SDL renderer: visibility, position (with a
/// figure's step pose and an element's motion), alpha down the tree, masks and the iris reveal as
/// clip rectangles, art rasterised at the current scale, scenery filling the whole window, loaded
/// pictures, and text through the font chain. The textures are kept within a byte budget; a
/// picture's is freed once it leaves the display, a text's once it has not been drawn for two
/// seconds.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl/ArtPreparer.h"
#include "platform/sdl/Viewport.h"

namespace pq {

class ArtDiskCache;
class Element;
struct ElementSpec;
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

/// How a window's renderer spends its work, where every frame's milliseconds count (a phone's
/// browser, whose page has one thread).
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
  /// The screens that can follow a screen, likeliest first (the game's flow).
  using ScreensAfter = std::span<const std::string_view> (*)(std::string_view);

  /// disk: where rasterised drawings are kept between launches; null for none.
  SdlRenderer(SDL_Renderer* renderer, SdlPlatform& platform, FontChain& fonts, const ArtDiskCache* disk = nullptr);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Clears to the bar colour and draws the whole stage inside the viewport's design area. A
  /// drawing not yet ready at its size shows at the last size it has, scaled, while it is
  /// prepared; one never drawn before is made at once, as far as the frame's time for that goes
  /// (kSyncMs; the rest comes in the next frames). Returns whether it drew: under a policy that
  /// skips still frames, a frame that would show what the last one showed draws nothing (the
  /// drawings ahead are still prepared in its time).
  bool draw(Stage& stage, const Viewport& viewport, SDL_Color bars);
  /// The same, every drawing at its own size, made at once when not ready (a screenshot).
  void drawSettled(Stage& stage, const Viewport& viewport, SDL_Color bars);

  /// The policy, for a window of pixelsPerPoint output pixels per point (its density).
  void setPolicy(const DrawingPolicy& policy, double pixelsPerPoint);
  /// The game's flow: the look-ahead prepares the screens that can come next (without it, the
  /// screens after this one in the layout).
  void setScreensAfter(ScreensAfter screensAfter) { screensAfter_ = screensAfter; }
  /// When the player last gave input, on the game's clock: the policy's rest counts from there.
  void setLastInput(std::int64_t clockMs) { lastInput_ = clockMs; }

  /// Milliseconds a frame may spend making drawings and texts it shows and never drew before; a
  /// screen's first frame, kEntrySyncMs.
  static constexpr double kSyncMs = 6;
  static constexpr double kEntrySyncMs = 40;

  /// Bytes of pixels the textures hold now.
  std::size_t textureBytes() const { return bytes_; }
  /// Textures held now.
  std::size_t textureCount() const { return textures_.size() + pictures_.size() + (spare_.texture ? 1 : 0); }
  /// Whether every drawing asked for ahead is ready.
  bool artIdle() const;
  /// Whether drawings ahead are still to be asked for, made or turned into textures: frames are
  /// still wanted for that work even when the display is still.
  bool preparing() const { return !ahead_.empty() || !artIdle(); }

 private:
  enum class Kind { Art, Text, Label };
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  ///< every pixel fully opaque: copied without blending when not faded
    bool plain = false;   ///< one pixel standing for a drawing of that colour all over: filled
    SDL_Color colour{0, 0, 0, 0};  ///< that pixel's colour
    Kind kind = Kind::Art;
    std::uint64_t usedAt = 0;
    std::uint64_t usedScreen = 0;  ///< the screen (a count of screen changes) it was last drawn on
    std::uint64_t aheadFor = 0;    ///< the screen whose look-ahead made it, 0: made to be drawn
    mutable bool smooth = false;   ///< scaled smoothly (set once it is drawn at another size)
  };
  /// A loaded picture's texture, freed as soon as its element leaves the display.
  struct Picture {
    std::weak_ptr<Element> element;
    std::string source;
    Texture texture;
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
  /// Draws art rasterised at w x h pixels into dst (scaled when the two differ).
  void drawArt(const std::string& art, int w, int h, const SDL_Rect& dst, double alpha, const Turn& turn = kUpright);
  /// Scenery: the part of the art's canvas that lies in the window, beyond the design area too.
  void drawBleed(const Element& e, const std::string& art, double ox, double oy, double alpha);
  void drawPicture(Element& e, const SDL_Rect& dst, double alpha);
  void drawText(const TextField& t, double ox, double oy, double alpha);
  void drawLabel(const std::string& text, const SDL_Rect& box, double alpha);
  void drawTexture(const Texture& t, const SDL_Rect& dst, double alpha, const Turn& turn = kUpright);
  /// Draws the texture of job (the art's last size standing in until it is ready, or nothing
  /// while it is made when the frame's time for that is spent).
  void drawPrepared(const std::string& family, const std::string& key, const std::function<ArtJob()>& job,
                    const SDL_Rect& dst, double alpha, const Turn& turn);
  /// Pixels art (or scenery) of px output pixels is made at, under the policy's cap.
  int detailed(int px, bool scenery) const;
  /// The work of a frame that draws nothing: drawings finished, asked for and made ahead.
  void prepareOnly(Stage& stage, Uint64 start);
  void applyClip(const Clip& clip);
  SDL_Rect pixelRect(double x, double y, double w, double h) const;
  Texture* cached(const std::string& key);
  Texture make(SDL_Surface* surface, bool smooth, bool opaque, Kind kind);
  /// Text and labels sit on a transparent ground: never opaque, so their default.
  Texture* store(const std::string& key, SDL_Surface* surface, bool smooth, Kind kind, bool opaque = false);
  Texture* storeArt(const std::string& family, PreparedArt prepared);
  void release(Texture& t);
  /// Lets a picture's texture go, keeping it aside for the next picture.
  void releasePicture(Texture& t);
  ArtJob artJob(const std::string& art, int w, int h) const;
  /// The job of an element's scenery at rest at stage point (rx, ry), and where it lands relative
  /// to that point, in pixels: its top left and its size there (the job's own may be smaller,
  /// under the policy's cap); nothing when the art has no canvas.
  std::optional<ArtJob> bleedJob(const std::string& art, double rx, double ry, SDL_Point* offset, SDL_Point* size);
  /// Moves drawings the preparer has finished into textures, for at most ms.
  void uploadFinished(double ms);
  /// Asks for the drawings of what is on the display (shown or not) and of the screens that
  /// come after this one in the layout, at this size, as far as the texture budget allows.
  void prepareAhead(Stage& stage);
  /// shownOnly: only what shows at once (shown elements, their current look).
  void prepareElement(const Element& e, double ox, double oy, bool shownOnly, std::size_t& bytes);
  void prepareSpec(const ElementSpec& spec, double ox, double oy, bool shownOnly, std::size_t& bytes);
  void prepareArt(const std::string& art, const SDL_Rect& box, bool bleed, double rx, double ry, std::size_t& bytes);
  void prepareJob(const ArtJob& job, std::size_t& bytes);
  /// Hands the preparer more of the drawings asked for ahead while few are on their way: the
  /// pixels made but not yet textures stay few.
  void topUpAhead();
  void evict();
  void drawAll(Stage& stage, const Viewport& viewport, SDL_Color bars);
  /// Notes a screen change: what was drawn on the last screens is kept over what was not.
  void followScreen(const Stage& stage);

  SDL_Renderer* renderer_;
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_UNKNOWN;  ///< texture format for opaque drawings; unknown: as SDL picks
  SdlPlatform& platform_;
  FontChain& fonts_;
  ArtPreparer art_;
  Viewport vp_;
  std::unordered_map<std::string, Texture> textures_;
  std::map<const Element*, Picture> pictures_;
  Texture spare_;  ///< the last picture's texture, for the next one to be decoded into
  std::vector<PreparedArt> finished_;              ///< prepared drawings not yet textures
  std::map<std::string, std::string> lastSizeOf_;  ///< art (or text, or scenery) -> key of its latest size
  std::map<std::string, std::string> documents_;   ///< scenery art -> its SVG text, read once
  const Stage* stage_ = nullptr;                   ///< the stage being drawn
  std::size_t bytes_ = 0;
  std::size_t budget_ = 0;      ///< texture bytes to stay under, from the design area's pixel size
  std::size_t aheadLimit_ = 0;  ///< texture bytes that drawings asked for ahead may fill
  int rasterBudget_ = 0;        ///< texts to render in this frame before the old size stands in
  bool settled_ = false;
  std::uint64_t frame_ = 0;
  std::string preparedFor_;  ///< screen and size the drawings ahead were asked for
  std::deque<ArtJob> ahead_;  ///< drawings asked for ahead, not yet handed to the preparer
  std::unordered_map<std::string, std::size_t> inFlight_;  ///< handed over ahead, not yet back: bytes
  std::string keyBuffer_;
  int lastW_ = 0, lastH_ = 0;
  Clip currentClip_;
  DrawingPolicy policy_;
  double artDetail_ = 1, sceneryDetail_ = 1;  ///< shares of the output's pixels art and scenery are made at
  ScreensAfter screensAfter_ = nullptr;
  std::uint64_t shownDigest_ = 0;  ///< what the last frame drawn showed (frameDigest)
  bool drewOnce_ = false;
  bool unsettled_ = false;  ///< the last frame drawn showed a stand-in, or left a drawing out
  std::uint64_t screenCount_ = 1;  ///< screen changes so far (the first screen is 1)
  std::uint64_t screenFrom_ = 0;   ///< the frame the current screen was first drawn in
  std::string lastScreen_;
  double syncLeftMs_ = 0;  ///< what is left of this frame's kSyncMs
  std::int64_t lastInput_ = 0;
  /// When looping motions come to rest, on the game's clock (negative: never).
  std::int64_t restFrom() const { return policy_.restAfterMs > 0 ? lastInput_ + policy_.restAfterMs : -1; }
};

}  // namespace pq
