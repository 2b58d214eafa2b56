// The browser build's fonts: cut to the game's characters at build time and packed with the page.
#include <SDL.h>

#include <string>

#include "platform/sdl/FontFiles.h"
#include "platform/web/WebPaths.h"

namespace pq {

namespace {

std::string packed(const char* name) {
  std::string file = std::string(web::kFontDir) + "/" + name;
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return {};
  SDL_RWclose(rw);
  return file;
}

}  // namespace

FontFiles findFontFiles() {
  return {packed("Andika-Regular.ttf"), packed("Andika-Bold.ttf"), packed("DroidSansFallbackFull.ttf")};
}

// Nothing but the packed fonts: the build proves they hold every character the game shows.
std::string lastResortFontFile(char32_t) { return {}; }

void releaseFontFiles() {}

}  // namespace pq
