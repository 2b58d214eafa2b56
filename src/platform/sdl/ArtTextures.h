#pragma once
/// ArtTextures: the textures of the layout's art, at the pixel size each is drawn at. Drawings
/// (SVG) are made by the ArtPreparer, ahead of need or at once; a bitmap is decoded once. A
/// drawing not ready at its size shows at the last size it has, scaled, while it is prepared. The
/// drawings the preparer finishes become textures in the frame's spare milliseconds.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/ArtPreparer.h"
#include "platform/sdl/DrawContext.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Viewport.h"

namespace pq {

class ArtDiskCache;
class FontChain;

class ArtTextures {
 public:
  /// disk: where rasterised drawings are kept between launches; null for none.
  ArtTextures(TextureCache& cache, const DrawContext& context, FontChain& fonts, const ArtDiskCache* disk);
  ~ArtTextures();
  ArtTextures(const ArtTextures&) = delete;
  ArtTextures& operator=(const ArtTextures&) = delete;

  /// The job of a drawing at w x h pixels.
  ArtJob job(const std::string& art, int w, int h) const;
  /// The job of a scenery's art at rest at stage point (rx, ry) in viewport: the part of its
  /// canvas inside within (window pixels: the window, or the part a band's scenery fills);
  /// *offset is where that part lands relative to the point, in pixels; piece: which piece of the
  /// window's scenery it is. Nothing when the art has no canvas or none of it is in there.
  std::optional<ArtJob> sceneryJob(const std::string& art, double rx, double ry, const Viewport& viewport,
                                   const SDL_Rect& within, SDL_Point* offset, int piece = 0);

  /// The texture to draw for job's key into a box of w x h pixels: its own when made; else, unless
  /// settled, its last size standing in (stretched to the box) while the preparer makes it; else
  /// made now. job is only called when it is needed. *scale: how to sample it into the box.
  Texture* drawing(const ArtKey& key, const std::function<ArtJob()>& job, int w, int h, bool settled,
                   SDL_ScaleMode* scale);
  /// The texture of a bitmap art file, decoded the first time.
  Texture* bitmap(const std::string& art);

  /// Moves drawings the preparer has finished into textures, for at most ms.
  void uploadFinished(double ms);
  /// Hands a drawing asked for ahead to the preparer (counted as on its way until it is back).
  void handOver(ArtJob job);
  /// The same for a drawing needed in this frame: before everything else queued.
  void handOverNow(ArtJob job);
  /// Whether a drawing is a texture already or on its way to being one.
  bool madeOrComing(const ArtKey& key) const;
  /// Bytes of drawings handed over ahead and not yet back, and of those back but not yet textures.
  std::size_t onTheirWay() const;
  /// Bytes of drawings back from the preparer but not yet textures.
  std::size_t waiting() const;
  /// Drops the work queued for the old size of the window.
  void dropQueued();
  /// Without a worker thread, makes queued drawings for at most ms.
  void pump(double ms) { preparer_.pump(ms); }
  /// Whether every drawing asked for is a texture or waiting to be one.
  bool idle() const { return preparer_.idle() && finished_.empty(); }

 private:
  Texture* keep(PreparedArt prepared);

  TextureCache& cache_;
  const DrawContext& context_;
  ArtPreparer preparer_;
  std::vector<PreparedArt> finished_;                ///< prepared drawings not yet textures
  std::map<ArtKey, std::size_t> inFlight_;           ///< handed over ahead, not yet back: bytes
  /// A scenery drawing's canvas (its viewBox), in its own units.
  struct Canvas {
    double originX = 0, originY = 0, width = 0, height = 0;
  };
  std::map<std::string, Canvas> canvases_;  ///< scenery art -> its canvas, read once
};

}  // namespace pq
