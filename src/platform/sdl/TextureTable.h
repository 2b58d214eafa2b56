#pragma once
/// TextureTable: textures of one kind under their typed keys, each with the frame it was last
/// drawn in, and for each family the key of its latest size (what stands in while another size is
/// made). A key kept with no texture (its drawing could not be made) stays, so it is not tried
/// again every frame.

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/Texture.h"
#include "platform/sdl/TextureKeys.h"
#include "platform/sdl/TextureMaker.h"

namespace pq {

template <class Key>
class TextureTable {
 public:
  using Family = typename Key::Family;

  /// The texture under key, marked as drawn in frame; null when there is none.
  Texture* find(const Key& key, std::uint64_t frame) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return nullptr;
    it->second.usedAt = frame;
    return &it->second;
  }
  bool contains(const Key& key) const { return textures_.count(key) != 0; }

  /// Keeps t under key, drawn in frame, letting go of what was kept there before.
  Texture* put(const Key& key, Texture t, std::uint64_t frame, TextureMaker& maker) {
    t.usedAt = frame;
    auto [it, fresh] = textures_.try_emplace(key, t);
    if (!fresh) {
      maker.release(it->second);
      it->second = t;
    }
    return &it->second;
  }

  /// Records key as its family's latest size.
  void setLatest(const Key& key) { latest_[key.family()] = key; }
  /// The key of a family's latest size; null when it has none.
  const Key* latest(const Family& family) const {
    auto it = latest_.find(family);
    return it == latest_.end() ? nullptr : &it->second;
  }

  /// Lets go of the texture under key (and of its family's latest size, when it was that).
  void erase(const Key& key, TextureMaker& maker) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return;
    maker.release(it->second);
    if (auto last = latest_.find(key.family()); last != latest_.end() && last->second == key) latest_.erase(last);
    textures_.erase(it);
  }

  /// Lets go of every texture not drawn in the last `frames` frames before frame.
  void dropUndrawn(std::uint64_t frame, std::uint64_t frames, TextureMaker& maker) {
    std::vector<Key> gone;
    for (const auto& [key, t] : textures_)
      if (frame - t.usedAt > frames) gone.push_back(key);
    for (const Key& key : gone) erase(key, maker);
  }

  /// The keys of the textures not drawn in frame, each with the frame it was last drawn in,
  /// least recently drawn first.
  std::vector<std::pair<std::uint64_t, Key>> undrawnOldestFirst(std::uint64_t frame) const {
    std::vector<std::pair<std::uint64_t, Key>> out;
    for (const auto& [key, t] : textures_)
      if (t.usedAt < frame) out.emplace_back(t.usedAt, key);
    std::sort(out.begin(), out.end());
    return out;
  }

  /// Bytes of the textures drawn within `frames` frames before frame.
  std::size_t recentBytes(std::uint64_t frame, std::uint64_t frames) const {
    std::size_t bytes = 0;
    for (const auto& [key, t] : textures_)
      if (frame - t.usedAt <= frames) bytes += bytesOf(t.w, t.h);
    return bytes;
  }

  std::size_t size() const { return textures_.size(); }

  /// Destroys every texture (the renderer going).
  void clear(TextureMaker& maker) {
    for (auto& [key, t] : textures_) maker.release(t);
    textures_.clear();
    latest_.clear();
  }

 private:
  std::unordered_map<Key, Texture, TextureKeyHash> textures_;
  std::map<Family, Key> latest_;
};

}  // namespace pq
