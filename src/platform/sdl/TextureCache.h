#pragma once
/// TextureCache: the renderer's textures of drawings, texts and labels, under their typed keys,
/// within a byte budget. A text or label not drawn for two seconds lets its texture go; past the
/// budget (after resizes, mostly) the textures drawn least recently go first, never one drawn in
/// the current frame. Question pictures are counted against the budget but never pushed out: they
/// go with their element (PictureTextures).

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/sdl/TextureKeys.h"
#include "platform/sdl/TextureMaker.h"
#include "platform/sdl/TextureTable.h"
#include "platform/sdl/Viewport.h"

namespace pq {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : maker_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// Starts a frame drawn in viewport: the budget follows the design area's pixel size.
  void beginFrame(const Viewport& viewport);
  std::uint64_t frame() const { return frame_; }
  /// Counts a texture drawn in this frame in place of one not ready yet (another size of it).
  void noteStandIn() { ++standIns_; }
  /// Whether this frame drew everything as it is, with no stand-in.
  bool complete() const { return standIns_ == 0; }
  std::size_t budget() const { return budget_; }

  TextureMaker& maker() { return maker_; }
  const TextureMaker& maker() const { return maker_; }
  TextureTable<ArtKey>& art() { return art_; }
  const TextureTable<ArtKey>& art() const { return art_; }
  TextureTable<TextKey>& texts() { return texts_; }
  TextureTable<LabelKey>& labels() { return labels_; }

  /// Keeps the texture of surface under key, drawn in this frame (a failed one too).
  template <class Key>
  Texture* put(TextureTable<Key>& table, const Key& key, SDL_Surface* surface, bool smooth, bool opaque) {
    return table.put(key, maker_.make(surface, smooth, opaque), frame_, maker_);
  }

  /// Lets the textures go that must: texts undrawn for two seconds, then the least recently drawn
  /// while over the budget, counting `waiting` bytes of drawings on their way in.
  void evict(std::size_t waiting);

  /// Bytes of the textures drawn lately (they count as in use when making room ahead).
  std::size_t recentBytes() const;
  /// Textures held now (pictures' apart).
  std::size_t count() const { return art_.size() + texts_.size() + labels_.size(); }

 private:
  TextureMaker maker_;
  TextureTable<ArtKey> art_;
  TextureTable<TextKey> texts_;
  TextureTable<LabelKey> labels_;
  std::uint64_t frame_ = 0;
  int standIns_ = 0;
  std::size_t budget_ = 0;  ///< texture bytes to stay under
};

}  // namespace pq
