#include "platform/sdl/PictureDecode.h"

#include <SDL_image.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#if PICQUIZ_HAVE_JPEG
#include <jpeglib.h>
#endif

#include "platform/PictureHeader.h"

namespace pq {

namespace {

#if PICQUIZ_HAVE_JPEG

// Little-endian XRGB8888 is the bytes B, G, R, X: the texture's own layout.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGB888;
const J_COLOR_SPACE kJpegSpace = SDL_BYTEORDER == SDL_LIL_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

bool isJpeg(const std::vector<unsigned char>& d) { return d.size() >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff; }

/// libjpeg reports a broken file by calling error_exit, which must not return: it jumps back.
struct JpegError {
  // Must stay the first member: onJpegError casts the jpeg_error_mgr pointer that libjpeg holds
  // back to the whole JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf back;
};
[[noreturn]] void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1); }
void quiet(j_common_ptr, int) {}

/// Decodes every row of a JPEG of w x h pixels into pixels; false when it is broken or of another
/// size. Nothing with a destructor lives between setjmp and a jump back.
bool decodeJpeg(const std::vector<unsigned char>& data, int w, int h, unsigned char* pixels, int pitch) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = onJpegError;
  err.mgr.emit_message = quiet;
  if (setjmp(err.back)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = kJpegSpace;
  jpeg_start_decompress(&cinfo);
  const bool fits = int(cinfo.output_width) == w && int(cinfo.output_height) == h && w > 0 && h > 0;
  if (fits) {
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = pixels + std::ptrdiff_t(cinfo.output_scanline) * pitch;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
  }
  jpeg_destroy_decompress(&cinfo);
  return fits;
}

#endif

}  // namespace

std::optional<LoadedPicture> readPicture(SDL_RWops* rw) {
  if (!rw) return std::nullopt;
  LoadedPicture p;
#if PICQUIZ_HAVE_JPEG
  Sint64 size = SDL_RWsize(rw);
  if (size > 0 && size < (Sint64(1) << 30)) {
    p.jpeg.resize(static_cast<std::size_t>(size));
    if (SDL_RWread(rw, p.jpeg.data(), 1, p.jpeg.size()) == p.jpeg.size() && isJpeg(p.jpeg)) {
      SDL_RWclose(rw);
      // Its size from the header reader every backend uses; libjpeg decodes it into its texture.
      const PictureHeader header = readPictureHeader(p.jpeg, true);
      if (!header.info) return std::nullopt;
      p.w = header.info->width;
      p.h = header.info->height;
      return p;
    }
    p.jpeg.clear();
    if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) {
      SDL_RWclose(rw);
      return std::nullopt;
    }
  }
#endif
  p.surface.reset(IMG_Load_RW(rw, 1));
  if (!p.surface) return std::nullopt;
  p.w = p.surface->w;
  p.h = p.surface->h;
  return p;
}

SDL_Texture* pictureTexture(SDL_Renderer* renderer, const LoadedPicture& picture, SDL_Texture* reuse) {
#if PICQUIZ_HAVE_JPEG
  if (!picture.jpeg.empty()) {
    SDL_Texture* t = reuse;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (t && (SDL_QueryTexture(t, &format, &access, &w, &h) != 0 || format != kFormat ||
              access != SDL_TEXTUREACCESS_STREAMING || w != picture.w || h != picture.h)) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
    if (!t) t = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, picture.w, picture.h);
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
    if (ok) {
      ok = decodeJpeg(picture.jpeg, picture.w, picture.h, static_cast<unsigned char*>(pixels), pitch);
      SDL_UnlockTexture(t);
    }
    if (!ok) {
      SDL_DestroyTexture(t);
      return nullptr;
    }
    return t;
  }
#endif
  if (reuse) SDL_DestroyTexture(reuse);
  return picture.surface ? SDL_CreateTextureFromSurface(renderer, picture.surface.get()) : nullptr;
}

}  // namespace pq
