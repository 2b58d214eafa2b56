#pragma once
/// ArtAhead: asks for drawings before they are needed. At each new screen or window size it
/// lists what the display holds (shown or hidden: panels, notices, every look of a figure), then
/// what the next screens of the layout will show, each at the size its band or overlay in this
/// window gives it, and as far as a share of the
/// texture budget goes, and hands them to the preparer a few at a time, so the drawings made but
/// not yet textures stay few. What the new screen shows and is not made yet goes to the preparer
/// first and all at once: the workers make it with the loop. The first frame asks for nothing
/// more.

#include <SDL.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "engine/Arrangement.h"
#include "platform/sdl/ArtPreparer.h"
#include "platform/sdl/Viewport.h"

namespace pq {

class ArtTextures;
class StageView;
class Element;
struct ElementSpec;
class PictureTextures;
class Stage;
class TextureCache;

class ArtAhead {
 public:
  ArtAhead(ArtTextures& art, const TextureCache& cache, const PictureTextures& pictures)
      : art_(art), cache_(cache), pictures_(pictures) {}

  /// Lists the drawings to ask for, when the stage shows another screen or the window has
  /// another size than when they were last listed (and at the first frame).
  void plan(Stage& stage, const StageView& view);
  /// Hands the preparer more of the drawings listed while few are on their way.
  void topUp();
  /// Forgets the drawings listed (the window's size changed: they are stale).
  void clear() { ahead_.clear(); }

 private:
  /// How one screen is drawn in this window: its arrangement, and what it places each element
  /// with: an overlay's fit for all of one (fixed), else the band of each part (band: the one the
  /// part being listed is drawn in, once known).
  struct Placing {
    const Arrangement* arrangement = nullptr;
    std::optional<Viewport> fixed;
    std::optional<std::size_t> band;
    int designW = 320, designH = 480;
    /// The placing of a part whose box is design rows [y, y + h], under this one.
    Placing part(double y, double h) const;
    Viewport viewport() const;
  };
  /// shownOnly: only what shows at once (shown elements, their current look).
  void listElement(const Element& e, double ox, double oy, bool shownOnly, std::size_t& bytes, const Placing& at);
  void listSpec(const ElementSpec& spec, double ox, double oy, bool shownOnly, std::size_t& bytes, const Placing& at);
  void listArt(const std::string& art, double x, double y, double w, double h, bool bleed, double rx, double ry,
               std::size_t& bytes, const Placing& at);
  void listJob(const ArtJob& job, std::size_t& bytes);
  /// The placing of a top-level element of the layout in arrangement a.
  Placing placing(const Arrangement& a, const ElementSpec* top) const;

  /// A screen at a window size.
  struct Planned {
    std::string screen;
    int w = -1, h = -1;
    bool operator==(const Planned& o) const { return screen == o.screen && w == o.w && h == o.h; }
  };

  ArtTextures& art_;
  const TextureCache& cache_;
  const PictureTextures& pictures_;
  Viewport vp_;                 ///< the largest band's, for the share of pixels on their way
  int designW_ = 320, designH_ = 480;
  Planned planned_;             ///< the screen and size the drawings were listed for
  std::size_t limit_ = 0;       ///< texture bytes that drawings asked for ahead may fill
  std::deque<ArtJob> ahead_;    ///< listed, not yet handed to the preparer
};

}  // namespace pq
