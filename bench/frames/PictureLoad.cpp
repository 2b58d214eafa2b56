// Picture load: a question JPEG made into a texture as the window does it (readPicture, then
// pictureTexture into the texture the last picture left, on a software renderer), against
// libjpeg-turbo decoding the same
// file to RGB alone, and SDL_image's IMG_Load + SDL_CreateTextureFromSurface (the window's way
// before), all from memory-warm files, each file's three in turn. Prints one line per figure: its
// name, then every sample (ms).
#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>

#include "platform/sdl/Heap.h"
#include "platform/sdl/PictureDecode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

double nowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void report(const char* name, const std::vector<double>& s) {
  std::printf("%s", name);
  for (double x : s) std::printf(" %.4f", x);
  std::printf("\n");
}

/// Decodes a JPEG file to RGB with libjpeg-turbo alone; false when it cannot.
bool decodeJpeg(const std::string& file, std::vector<unsigned char>& rgb) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) return false;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  std::size_t stride = std::size_t(cinfo.output_width) * cinfo.output_components;
  rgb.resize(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: picture_load_bench FOLDER_OF_JPEGS\n");
    return 2;
  }
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(argv[1]))
    if (e.path().extension() == ".jpg") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  if (files.size() > 100) files.resize(100);
  if (files.empty()) return 1;
  pq::keepLargeBlocksApart();  // as the game's window does
  if (SDL_Init(0) != 0) return 1;
  IMG_Init(IMG_INIT_JPG);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  if (!renderer) return 1;
  std::vector<double> toTexture, alone, sdlImage;
  SDL_Texture* spare = nullptr;  // the window decodes each picture into the last one's texture
  std::vector<unsigned char> rgb;
  for (int round = 0; round < 3; ++round) {
    for (const auto& f : files) {
      double t0 = nowMs();
      auto picture = pq::readPicture(SDL_RWFromFile(f.c_str(), "rb"));
      spare = picture ? pq::pictureTexture(renderer, *picture, spare) : nullptr;
      double t1 = nowMs();
      if (!spare) return 1;
      double t2 = nowMs();
      if (!decodeJpeg(f, rgb)) return 1;
      double t3 = nowMs();
      SDL_Surface* s = IMG_Load(f.c_str());
      SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr;
      if (s) SDL_FreeSurface(s);
      double t4 = nowMs();
      if (!t) return 1;
      SDL_DestroyTexture(t);
      if (round > 0) {  // the first round warms the file cache and the libraries
        toTexture.push_back(t1 - t0);
        alone.push_back(t3 - t2);
        sdlImage.push_back(t4 - t3);
      }
    }
  }
  SDL_DestroyTexture(spare);
  report("picture_to_texture", toTexture);
  report("picture_floor_decode", alone);
  report("picture_sdl_image", sdlImage);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  IMG_Quit();
  SDL_Quit();
  return 0;
}
