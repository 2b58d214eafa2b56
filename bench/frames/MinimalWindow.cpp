// The floor of start-up, memory and CPU: a minimal SDL2 program that opens the game's window (same
// size, flags, renderer choice and hints), presents one frame and leaves; with a number of
// seconds, it clears and presents the window at 60 frames a second that long first, sleeping
// between frames, as a bare window showing a moving picture would. With the software renderer,
// SDL would otherwise keep the window's pixels in a hidden OpenGL texture.
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Picture Quiz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
  }
  const Uint64 hz = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
  for (Uint64 frame = 1; double(SDL_GetPerformanceCounter() - start) < seconds * double(hz); ++frame) {
    while (SDL_PollEvent(&ev)) {
    }
    SDL_SetRenderDrawColor(renderer, Uint8(frame * 7), 255, 255, 255);  // a picture that changes
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const Uint64 next = start + frame * hz / 60, now = SDL_GetPerformanceCounter();
    if (next > now) SDL_Delay(Uint32((next - now) * 1000 / hz));
  }
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
