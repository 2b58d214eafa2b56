#pragma once
/// WebSoundDecoder: sound files (the spoken prompts' Ogg Vorbis) decoded by the browser's Web Audio,
/// away from the page's thread and already at the mixer's own rate and channels, into clips the
/// mixer plays as they are: a question's five prompts would otherwise be decoded and resampled on
/// the page's thread in the frame that draws the question.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/sdl/Mixer.h"

namespace pq {

class WebSoundDecoder {
 public:
  /// The clip, or null when the browser could not decode the file.
  using Done = std::function<void(std::shared_ptr<Pcm>)>;
  /// A decoding's hold on its answer: letting it go drops the answer.
  using Hold = std::shared_ptr<Done>;

  /// Starts decoding a file's bytes; done runs later, between handlers, while the hold lives. Null
  /// (and done never runs) when the mixer is not open in a format the browser's samples go into.
  static Hold decode(const std::uint8_t* bytes, std::size_t size, Done done);
};

}  // namespace pq
