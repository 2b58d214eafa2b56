// Start-up probe, preloaded into a program (LD_PRELOAD): when its first SDL_RenderPresent returns,
// it writes the monotonic clock in ns to the file named by PICQUIZ_PRESENT_STAMP and ends the
// process at once. Start-up is then launch to first present, the same cut for the game and for
// its floor, with no teardown (audio close, font and store shutdown) in either.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real) real(renderer);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* file = std::getenv("PICQUIZ_PRESENT_STAMP");
  if (file && *file) {
    char line[64];
    int n = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    int fd = open(file, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      if (write(fd, line, static_cast<size_t>(n)) != n) _exit(3);
      close(fd);
    }
  }
  _exit(0);
}
