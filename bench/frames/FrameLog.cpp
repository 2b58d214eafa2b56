// Frame logger, preloaded into the shipped program (LD_PRELOAD) to time its window loop from
// outside: every call of the loop thread to SDL_RenderPresent, SDL_Delay, SDL_WaitEvent or
// SDL_WaitEventTimeout ends a stretch of the game's own work and starts the call's own time (the
// X server's copy, a sleep, a wait for events). One line per call goes to the file named by
// PICQUIZ_FRAME_LOG (see kHeader): when it began (CLOCK_MONOTONIC, ms), what it was, the
// game's own wall and thread CPU time since the last such call ended, and the call's own time. A
// present's line is a frame; its own time is the frame's update and draw. The first line's own
// time is the whole start-up.
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kHeader = "t_ms\tcall\town_ms\town_cpu_ms\tcall_ms";

double nowMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Log {
  FILE* file = nullptr;
  pthread_t loop{};
  bool started = false;
  double lastEnd = 0, lastEndCpu = 0;

  Log() {
    const char* name = std::getenv("PICQUIZ_FRAME_LOG");
    if (name && *name) file = std::fopen(name, "w");
    if (file) std::fprintf(file, "%s\n", kHeader);
    // Start-up counts from here: the logger is among the first code of the process to run.
    lastEnd = nowMs(CLOCK_MONOTONIC);
    lastEndCpu = nowMs(CLOCK_THREAD_CPUTIME_ID);
  }
  ~Log() {
    if (file) std::fclose(file);
  }
  /// Whether the calling thread is the loop's: the first to present is.
  bool mine(bool presenting) {
    if (!started) {
      if (!presenting) return false;
      started = true;
      loop = pthread_self();
    }
    return pthread_equal(loop, pthread_self()) != 0;
  }
  struct Call {
    double start, startCpu;
  };
  Call begin() { return {nowMs(CLOCK_MONOTONIC), nowMs(CLOCK_THREAD_CPUTIME_ID)}; }
  void end(const Call& c, const char* what) {
    const double end = nowMs(CLOCK_MONOTONIC);
    if (file)
      std::fprintf(file, "%.3f\t%s\t%.3f\t%.3f\t%.3f\n", c.start, what, c.start - lastEnd, c.startCpu - lastEndCpu,
                   end - c.start);
    lastEnd = end;
    lastEndCpu = nowMs(CLOCK_THREAD_CPUTIME_ID);
  }
};

// Made as the library is loaded, before the program's main.
Log theLog;
Log& log() { return theLog; }

template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto next = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  if (!log().mine(true)) return next(renderer);
  const auto c = log().begin();
  next(renderer);
  log().end(c, "present");
}

void SDL_Delay(Uint32 ms) {
  static auto next = real<void (*)(Uint32)>("SDL_Delay");
  if (!log().mine(false)) return next(ms);
  const auto c = log().begin();
  next(ms);
  log().end(c, "sleep");
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  static auto next = real<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
  if (!log().mine(false)) return next(event, timeout);
  const auto c = log().begin();
  const int got = next(event, timeout);
  log().end(c, "wait");
  return got;
}

int SDL_WaitEvent(SDL_Event* event) {
  static auto next = real<int (*)(SDL_Event*)>("SDL_WaitEvent");
  if (!log().mine(false)) return next(event);
  const auto c = log().begin();
  const int got = next(event);
  log().end(c, "wait");
  return got;
}
}
