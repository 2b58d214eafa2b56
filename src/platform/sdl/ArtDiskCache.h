#pragma once
/// ArtDiskCache: drawings already rasterised, kept as files in a cache folder (the XDG cache
/// folder for the window) so a later launch skips the rasteriser. An entry is keyed by the
/// drawing's name, its content, its pixel size and what else shapes its pixels (the fonts of its
/// labels); any change makes a new key. Every failure (no folder, a full disk, a damaged or
/// foreign file) is a miss, never an error. Safe to use from several threads at once.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace pq {

class ArtDiskCache {
 public:
  /// A cache in folder (made when first written); an empty folder caches nothing.
  explicit ArtDiskCache(std::string folder, std::uint64_t capBytes = kDefaultCapBytes);

  static constexpr std::uint64_t kDefaultCapBytes = 64ull << 20;

  /// The key of a drawing: its name, its SVG text, its pixel size and a fingerprint of the rest.
  static std::uint64_t key(std::string_view name, std::string_view svg, int w, int h, std::string_view extra);

  /// The pixels stored under key (ARGB8888, the caller frees them), or null; *opaque tells
  /// whether every pixel is opaque.
  SDL_Surface* load(std::uint64_t key, bool* opaque) const;
  /// Stores an ARGB8888 surface under key; quietly nothing when it cannot.
  void store(std::uint64_t key, SDL_Surface* surface, bool opaque) const;
  /// Deletes the least recently used entries until the folder holds at most the cap.
  void trim() const;

  const std::string& folder() const { return folder_; }

 private:
  std::string fileOf(std::uint64_t key) const;
  std::string folder_;
  std::uint64_t cap_;
  mutable std::atomic<unsigned> serial_{0};  ///< names this process's half-written files apart
};

/// The window's cache folder: $XDG_CACHE_HOME/picquiz, else ~/.cache/picquiz; empty when neither
/// is an absolute path.
std::string defaultCacheFolder();

}  // namespace pq
