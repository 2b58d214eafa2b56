// The desktop's mixer: SDL's audio device with a callback of our own mixing the clips, WAV sounds
// through SDL and the Opus prompts through libopusfile, at 48 kHz (Opus's own rate: the prompts
// need no resampling).
#include <SDL.h>
#include <opus/opusfile.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/sdl/Mixer.h"

namespace pq {

namespace {

constexpr int kRate = 48000;

std::vector<unsigned char> readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Clip decodeOpus(const std::vector<unsigned char>& bytes) {
  int error = 0;
  OggOpusFile* of = op_open_memory(bytes.data(), bytes.size(), &error);
  if (!of) return nullptr;
  auto pcm = std::make_shared<Pcm>();
  pcm->channels = op_channel_count(of, -1) == 1 ? 1 : 2;
  const ogg_int64_t total = op_pcm_total(of, -1);
  if (total > 0) pcm->samples.reserve(std::size_t(total) * std::size_t(pcm->channels));
  std::array<opus_int16, 5760 * 2> buffer{};
  for (;;) {
    const int n = pcm->channels == 1 ? op_read(of, buffer.data(), int(buffer.size()), nullptr)
                                     : op_read_stereo(of, buffer.data(), int(buffer.size()));
    if (n < 0) {
      op_free(of);
      return nullptr;  // a damaged stream plays nothing rather than part of itself
    }
    if (n == 0) break;
    pcm->samples.insert(pcm->samples.end(), buffer.begin(), buffer.begin() + n * pcm->channels);
  }
  op_free(of);
  return pcm;
}

Clip decodeWav(const std::vector<unsigned char>& bytes) {
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buffer, &length)) return nullptr;
  auto pcm = std::make_shared<Pcm>();
  pcm->channels = spec.channels == 1 ? 1 : 2;
  SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(pcm->channels), kRate);
  bool ok = stream && SDL_AudioStreamPut(stream, buffer, int(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    pcm->samples.resize(std::size_t(SDL_AudioStreamAvailable(stream)) / sizeof(std::int16_t));
    const int got = SDL_AudioStreamGet(stream, pcm->samples.data(), int(pcm->samples.size() * sizeof(std::int16_t)));
    ok = got >= 0;
    if (ok) pcm->samples.resize(std::size_t(got) / sizeof(std::int16_t));
  }
  if (stream) SDL_FreeAudioStream(stream);
  SDL_FreeWAV(buffer);
  return ok ? pcm : nullptr;
}

class DeviceMixer final : public Mixer {
 public:
  DeviceMixer() = default;
  ~DeviceMixer() override {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to end
  }
  DeviceMixer(const DeviceMixer&) = delete;
  DeviceMixer& operator=(const DeviceMixer&) = delete;

  /// Opens the default device; false when there is none. The device starts paused and plays once
  /// it knows its mixer, so the callback never sees a half-made one.
  bool open() {
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the device itself wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return false;
    acc_.reserve(std::size_t(have.samples) * 2);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  static void callback(void* self, Uint8* stream, int len) {
    static_cast<DeviceMixer*>(self)->mix(reinterpret_cast<std::int16_t*>(stream), std::size_t(len) / 4);
  }

  int rate() const override { return kRate; }
  Clip decode(const std::string& file) const override {
    const std::vector<unsigned char> bytes = readBytes(file);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOpus(bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return decodeWav(bytes);
    return nullptr;
  }
  bool decodesOnAnyThread() const override { return true; }

  bool play(Clip clip) override {
    if (!clip) return false;
    Finished gone;
    SDL_LockAudioDevice(device_);
    bool started = false;
    for (std::size_t c = 1; c < channels_.size() && !started; ++c)
      if (channels_[c].done) {
        gone.push_back(std::move(channels_[c].clips));
        channels_[c] = Channel{{std::move(clip)}, 0, 0, false};
        started = true;
      }
    SDL_UnlockAudioDevice(device_);
    return started;
  }
  bool speak(std::vector<Clip> clips) override {
    clips.erase(std::remove(clips.begin(), clips.end(), nullptr), clips.end());
    if (clips.empty()) return false;
    Finished gone;
    SDL_LockAudioDevice(device_);
    gone.push_back(std::move(channels_[0].clips));
    channels_[0] = Channel{std::move(clips), 0, 0, false};
    SDL_UnlockAudioDevice(device_);
    return true;
  }
  void stopSpeaking() override {
    Finished gone;
    SDL_LockAudioDevice(device_);
    gone.push_back(std::move(channels_[0].clips));
    channels_[0] = Channel{};
    SDL_UnlockAudioDevice(device_);
  }
  bool speaking() const override {
    SDL_LockAudioDevice(device_);
    const bool on = !channels_[0].done;
    SDL_UnlockAudioDevice(device_);
    return on;
  }
  void setLevel(int level) override {
    SDL_LockAudioDevice(device_);
    level_ = std::clamp(level, 0, kFullLevel);
    SDL_UnlockAudioDevice(device_);
  }
  int level() const override { return level_; }

 private:
  /// Clips a channel let go of, freed after the lock is given back: never in the callback.
  using Finished = std::vector<std::vector<Clip>>;
  struct Channel {
    std::vector<Clip> clips;  ///< played one after another
    std::size_t clip = 0;     ///< the one playing
    std::size_t frame = 0;    ///< the next frame of it
    bool done = true;
  };

  /// Runs on SDL's audio thread with the device locked.
  void mix(std::int16_t* out, std::size_t frames) {
    acc_.assign(frames * 2, 0);
    for (Channel& ch : channels_) {
      std::size_t at = 0;
      while (!ch.done && at < frames) {
        const Pcm& pcm = *ch.clips[ch.clip];
        // Still being decoded: the channel waits, silent, where it is.
        if (!pcm.ready.load(std::memory_order_acquire)) break;
        const std::size_t n = std::min(frames - at, pcm.frames() - std::min(ch.frame, pcm.frames()));
        const std::int16_t* s = pcm.samples.data() + ch.frame * std::size_t(pcm.channels);
        std::int32_t* a = acc_.data() + at * 2;
        if (pcm.channels == 1) {
          for (std::size_t i = 0; i < n; ++i) {
            a[2 * i] += s[i];
            a[2 * i + 1] += s[i];
          }
        } else {
          for (std::size_t i = 0; i < 2 * n; ++i) a[i] += s[i];
        }
        at += n;
        ch.frame += n;
        if (ch.frame >= pcm.frames()) {
          ch.frame = 0;
          if (++ch.clip >= ch.clips.size()) ch.done = true;
        }
      }
    }
    for (std::size_t i = 0; i < frames * 2; ++i)
      out[i] = std::int16_t(std::clamp(acc_[i] * level_ / kFullLevel, -32768, 32767));
  }

  SDL_AudioDeviceID device_ = 0;
  std::array<Channel, 1 + kSoundChannels> channels_;
  std::vector<std::int32_t> acc_;
  int level_ = kFullLevel;
};

}  // namespace

std::unique_ptr<Mixer> openMixer() {
  auto mixer = std::make_unique<DeviceMixer>();
  if (!mixer->open()) return nullptr;
  return mixer;
}

}  // namespace pq
