#pragma once
/// A question picture between its loader and its texture. A JPEG stays as its file's bytes, read
/// and checked as far as its header, until the renderer decodes it (libjpeg-turbo, straight to
/// 32-bit XRGB) into the locked pixels of the texture itself: no conversion, no copy, and no
/// blending when drawn. Any other picture is decoded by SDL_image at once.

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

namespace pq {

struct LoadedPicture {
  int w = 0, h = 0;
  std::vector<unsigned char> jpeg;  ///< a JPEG file's bytes, decoded into its texture
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};  ///< any other kind
};

/// Reads the picture rw holds (closing rw); nothing for a broken or unknown picture.
std::optional<LoadedPicture> readPicture(SDL_RWops* rw);

/// The picture as a texture of renderer: reuse (taken, may be null) when it has the right size
/// and format, else a new one; null when it cannot be made. A texture it gives holds every pixel.
SDL_Texture* pictureTexture(SDL_Renderer* renderer, const LoadedPicture& picture, SDL_Texture* reuse);

}  // namespace pq
