// How soon a spoken prompt can start when it is asked for: the window's mixer on SDL's dummy audio
// device and its decoder, as the game runs them. For each of a number of prompts: a question's five
// other prompts are asked for ahead (decoding on the worker), then this one is asked for at once,
// unprepared, as a tap on a speaker would; the time until its samples are there (the mixer starts
// it in its next buffer, at most one buffer later) is one sample. Prints "prompt_ready_ms MS..."
// and "buffer_ms MS".
//
//   prompt_start DATA_ROOT [N]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/DecodedSounds.h"
#include "platform/sdl/Mixer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: prompt_start DATA_ROOT [N]\n");
    return 2;
  }
  const std::size_t n = argc > 2 ? std::size_t(std::atoi(argv[2])) : 60;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(argv[1]) + "/prompts"))
    if (e.path().extension() == ".ogg") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  if (files.size() < 6 * n) {
    std::fprintf(stderr, "prompt start: too few prompts\n");
    return 1;
  }
  if (SDL_Init(SDL_INIT_AUDIO) != 0) return 1;
  {
    std::unique_ptr<pq::Mixer> mixer = pq::openMixer();
    if (!mixer) return 1;
    pq::DecodedSounds sounds(*mixer);
    std::printf("prompt_ready_ms");
    for (std::size_t k = 0; k < n; ++k) {
      std::vector<pq::DecodedSounds::Named> question;
      for (std::size_t i = 0; i < 5; ++i) question.push_back({files[6 * k + i], files[6 * k + i]});
      sounds.preparePrompts(question, {});
      const auto asked = std::chrono::steady_clock::now();
      pq::Clip clip = sounds.get(pq::DecodedSounds::Kind::Prompt, {files[6 * k + 5], files[6 * k + 5]});
      mixer->speak({clip});
      while (!clip->ready.load()) std::this_thread::yield();
      std::printf(" %.3f", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
      while (!sounds.idle()) std::this_thread::yield();
    }
    // The device takes a buffer of 1024 frames at a time: a clip ready starts at most one later.
    std::printf("\nbuffer_ms %.3f\n", 1024.0 * 1000 / mixer->rate());
  }
  SDL_Quit();
  return 0;
}
