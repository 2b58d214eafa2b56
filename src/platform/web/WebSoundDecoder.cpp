/*
 * Has the browser decode a sound file into a clip of 16-bit frames at the mixer's rate. decode()
 * ties the caller's Hold to a heap-allocated Token that travels through the page's script and
 * comes back to picquiz_sound_decoded, which frees it and answers through done if the Hold still
 * lives.
 */
#include "platform/web/WebSoundDecoder.h"

#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

namespace pq {

namespace {

struct Token {
  // Weak, so a decoding under way does not keep the answer alive once the caller lets its Hold go.
  std::weak_ptr<WebSoundDecoder::Done> done;
  int channels = 1;
};

// An offline context of the mixer's rate decodes (and resamples) the file; its samples go in as
// the mixer's interleaved 16-bit frames.
EM_JS(void, picquiz_sound_decode, (const std::uint8_t* bytes, int size, int rate, int channels, Token* token), {
  var Offline = typeof OfflineAudioContext === "function" ? OfflineAudioContext :
                typeof webkitOfflineAudioContext === "function" ? webkitOfflineAudioContext : null;
  if (!Offline) {
    _picquiz_sound_decoded(token, 0, 0);
    return;
  }
  var context;
  try {
    // One frame long because nothing is rendered: the context only sets the rate that
    // decodeAudioData resamples to.
    context = new Offline(channels, 1, rate);
  } catch (e) {
    _picquiz_sound_decoded(token, 0, 0);
    return;
  }
  var failed = function () { _picquiz_sound_decoded(token, 0, 0); };
  var decoded = function (buffer) {
    var frames = buffer.length;
    var at = _malloc(Math.max(2, frames * channels * 2));
    // Made after _malloc, which may grow the memory and leave earlier views of it detached.
    var out = HEAP16.subarray(at >> 1, (at >> 1) + frames * channels);
    for (var c = 0; c < channels; c++) {
      // A mono file fills both channels of a stereo mixer: for c = 1 the index is min(1, 0) = 0.
      var samples = buffer.getChannelData(Math.min(c, buffer.numberOfChannels - 1));
      for (var i = 0; i < frames; i++) {
        var v = samples[i];
        out[i * channels + c] = v <= -1 ? -32768 : v >= 1 ? 32767 : Math.round(v * 32767);
      }
    }
    if (Module.picquizLoop) Module.picquizLoop.wake();
    _picquiz_sound_decoded(token, at, frames * channels * 2);  // takes the samples
  };
  var promise = context.decodeAudioData(HEAPU8.slice(bytes, bytes + size).buffer, decoded, failed);
  if (promise && promise.catch) promise.catch(function () {});
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void picquiz_sound_decoded(Token* token, std::uint8_t* samples, int size) {
  std::unique_ptr<Token> t(token);
  std::shared_ptr<WebSoundDecoder::Done> done = t->done.lock();
  std::shared_ptr<Pcm> clip;
  if (done && samples && size > 0) {
    clip = std::make_shared<Pcm>();
    clip->channels = t->channels;
    // size counts bytes: 100 stereo frames come as 400 bytes, so 200 samples.
    clip->samples.resize(std::size_t(size) / sizeof(std::int16_t));
    std::memcpy(clip->samples.data(), samples, clip->samples.size() * sizeof(std::int16_t));
  }
  std::free(samples);
  // The locked pointer keeps the function alive while it runs, even if it lets its own Hold go.
  if (done) (*done)(std::move(clip));
}

WebSoundDecoder::Hold WebSoundDecoder::decode(const std::uint8_t* bytes, std::size_t size, Done done) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16LSB || channels < 1) return nullptr;
  Hold hold = std::make_shared<Done>(std::move(done));
  // The script copies the bytes before this call returns, so the caller need not keep them for the
  // decoding.
  picquiz_sound_decode(bytes, int(size), rate, channels, new Token{hold, channels});
  return hold;
}

}  // namespace pq
