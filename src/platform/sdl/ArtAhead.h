#pragma once
/// ArtAhead: asks for drawings before they are needed. At each new screen or window size it
/// lists what the display holds (shown or hidden: panels, notices, every look of a figure), then
/// what the next screens of the layout will show, at this size and as far as a share of the
/// texture budget goes, and hands them to the preparer a few at a time, so the drawings made but
/// not yet textures stay few. The first frame asks only for what it shows, so the workers help it
/// instead of competing with it.

#include <SDL.h>

#include <cstddef>
#include <deque>
#include <string>

#include "platform/sdl/ArtPreparer.h"
#include "platform/sdl/Viewport.h"

namespace pq {

class ArtTextures;
class Element;
struct ElementSpec;
class PictureTextures;
class Stage;
class TextureCache;

class ArtAhead {
 public:
  ArtAhead(ArtTextures& art, const TextureCache& cache, const PictureTextures& pictures)
      : art_(art), cache_(cache), pictures_(pictures) {}

  /// Lists the drawings to ask for, when the stage shows another screen or the viewport has
  /// another size than when they were last listed (and at the first frame).
  void plan(Stage& stage, const Viewport& viewport);
  /// Hands the preparer more of the drawings listed while few are on their way.
  void topUp();
  /// Forgets the drawings listed (the window's size changed: they are stale).
  void clear() { ahead_.clear(); }

 private:
  /// shownOnly: only what shows at once (shown elements, their current look).
  void listElement(const Element& e, double ox, double oy, bool shownOnly, std::size_t& bytes);
  void listSpec(const ElementSpec& spec, double ox, double oy, bool shownOnly, std::size_t& bytes);
  void listArt(const std::string& art, const SDL_Rect& box, bool bleed, double rx, double ry, std::size_t& bytes);
  void listJob(const ArtJob& job, std::size_t& bytes);

  /// A screen at a window size.
  struct Planned {
    std::string screen;
    int w = -1, h = -1;
    bool operator==(const Planned& o) const { return screen == o.screen && w == o.w && h == o.h; }
  };

  ArtTextures& art_;
  const TextureCache& cache_;
  const PictureTextures& pictures_;
  Viewport vp_;
  Planned planned_;             ///< the screen and size the drawings were listed for
  std::size_t limit_ = 0;       ///< texture bytes that drawings asked for ahead may fill
  std::deque<ArtJob> ahead_;    ///< listed, not yet handed to the preparer
};

}  // namespace pq
