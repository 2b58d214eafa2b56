#include "platform/sdl/TextureMaker.h"

#include <cstring>

namespace pq {

TextureMaker::TextureMaker(SDL_Renderer* renderer) : renderer_(renderer) {
  // Opaque drawings are kept in the window's own format when it is XRGB8888: copying one is then a
  // plain copy, and stretching one (a stand-in after a resize) needs no converted copy first.
  SDL_RendererInfo info;
  SDL_Window* window = renderer_ ? SDL_RenderGetWindow(renderer_) : nullptr;
  if (window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888 && SDL_GetRendererInfo(renderer_, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == SDL_PIXELFORMAT_RGB888) opaqueFormat_ = SDL_PIXELFORMAT_RGB888;
}

Texture TextureMaker::make(SDL_Surface* surface, bool smooth, bool opaque) {
  Texture t;
  if (!surface) return t;
  t.id = newId();
  t.opaque = opaque;
  if (surface->w == 1 && surface->h == 1 && surface->format->BytesPerPixel == 4) {
    t.plain = true;
    Uint32 px;
    std::memcpy(&px, surface->pixels, 4);
    SDL_GetRGBA(px, surface->format, &t.colour.r, &t.colour.g, &t.colour.b, &t.colour.a);
  }
  if (opaque && opaqueFormat_ != SDL_PIXELFORMAT_UNKNOWN && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // XRGB8888 is ARGB8888's layout with the alpha byte unread: the pixels go in as they are.
    t.texture = SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (t.texture && SDL_UpdateTexture(t.texture, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(t.texture);
      t.texture = nullptr;
    }
  }
  if (!t.texture) t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  t.w = surface->w;
  t.h = surface->h;
  SDL_FreeSurface(surface);
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    t.scale = smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_SetTextureScaleMode(t.texture, t.scale);
    bytes_ += bytesOf(t.w, t.h);
  }
  return t;
}

void TextureMaker::release(Texture& t) {
  if (!t.texture) return;
  SDL_DestroyTexture(t.texture);
  t.texture = nullptr;
  bytes_ -= bytesOf(t.w, t.h);
}

}  // namespace pq
