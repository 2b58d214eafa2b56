// The floor for the page's start-up: SDL2 built as the game is, opening the same canvas with the
// same renderer and presenting one cleared frame, then nothing else.
#include <SDL.h>
#include <emscripten.h>

namespace {

struct Bare {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool shown = false;
};

EM_JS(void, bare_first_frame, (), {
  if (typeof picquizFirstFrame === "function") picquizFirstFrame();
});

void frame(void* arg) {
  auto* b = static_cast<Bare*>(arg);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(b->renderer, 0x2b, 0x3a, 0x67, 255);
  SDL_RenderClear(b->renderer);
  SDL_RenderPresent(b->renderer);
  if (!b->shown) {
    b->shown = true;
    bare_first_frame();
  }
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  static Bare b;
  b.window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320, 480,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!b.window) return 1;
  b.renderer = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!b.renderer) return 1;
  emscripten_set_main_loop_arg(frame, &b, 0, 0);
  return 0;
}
