#pragma once
/// WebSoundDecoder: sound files (the spoken prompts' Ogg Vorbis) decoded by the browser's Web Audio,
/// away from the page's thread and already at the mixer's own rate, into chunks the mixer plays as
/// they are: a question's five prompts would otherwise be decoded and resampled on the page's
/// thread in the frame that draws the question.

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace pq {

class WebSoundDecoder {
 public:
  /// The chunk (owning its samples), or null when the browser could not decode the file or the
  /// mixer's format is not one it writes (16-bit samples).
  using Done = std::function<void(Mix_Chunk*)>;
  /// A decoding's hold on its answer: letting it go drops the answer (its chunk is freed).
  using Hold = std::shared_ptr<Done>;

  /// Starts decoding a file's bytes; done runs later, between handlers, while the hold lives. Null
  /// (and done never runs) when the mixer is not open in a format the browser's samples go into.
  static Hold decode(const std::uint8_t* bytes, std::size_t size, Done done);
};

}  // namespace pq
