#pragma once
/// DrawList: a frame as the operations that paint it (fills and texture copies, each with its
/// clip), built by walking the display list and painted afterwards. Comparing a frame's list with
/// the last one's tells where the picture changed: nowhere (nothing to paint or present), or in a
/// few rectangles, which are all a renderer that keeps its pixels between frames (SDL's software
/// renderer) needs to paint again.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace pq {

struct DrawOp {
  SDL_Texture* texture = nullptr;  ///< null: a fill of colour
  std::uint64_t textureId = 0;     ///< which pixels the texture held
  SDL_Rect dst{0, 0, 0, 0};
  std::optional<SDL_Rect> clip;
  SDL_Color colour{0, 0, 0, 0};  ///< a fill's colour and alpha
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 alpha = 255;  ///< a copy's alpha
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  double angle = 0;  ///< degrees clockwise about pivot (relative to dst's top left)
  SDL_Point pivot{0, 0};
  /// Stretched or turned: its pixels depend on where its own clip cuts it, so it is painted
  /// within its own clip alone, never cut further by a changed area.
  bool whole = false;

  bool operator==(const DrawOp& o) const;
  /// The window pixels it may change.
  SDL_Rect bounds() const;
};

class DrawList {
 public:
  void clear() { ops_.clear(); }
  void add(const DrawOp& op) { ops_.push_back(op); }
  bool empty() const { return ops_.empty(); }

  /// Where the picture of this list differs from before's in a window of w x h pixels: no
  /// rectangle when nowhere, the whole window when the lists differ in length.
  std::vector<SDL_Rect> changedSince(const DrawList& before, int w, int h) const;
  /// Paints the operations inside each of areas (each op clipped to its own clip and the area).
  void paint(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas) const;

 private:
  std::vector<DrawOp> ops_;
};

}  // namespace pq
