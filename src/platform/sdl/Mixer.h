#pragma once
/// Mixer: the window's sound output. Sounds are decoded ahead into Pcm clips at the mixer's rate
/// (any thread may decode on the desktop), so playing one hands the device ready-made samples
/// and costs the loop nothing. Channel 0 is the prompts': sounds never take it, so a sound never
/// cuts a prompt off, and a new prompt cuts off the one being spoken. The desktop mixes on SDL's
/// own audio device (DeviceMixer.cpp, Opus prompts through libopusfile); the browser plays
/// through SDL_mixer (LibraryMixer.cpp, its Ogg Vorbis prompts through SDL_mixer's decoder).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pq {

/// Decoded sound: 16-bit samples at the mixer's rate, one or two channels interleaved. A clip may
/// be handed to the mixer before its samples are there (a prompt still being decoded on the
/// worker): it plays once `ready` says they are, which the decoder sets after writing them.
struct Pcm {
  int channels = 1;
  std::vector<std::int16_t> samples;
  std::atomic<bool> ready{true};
  /// Sample frames (one sample a channel each).
  std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};
using Clip = std::shared_ptr<const Pcm>;

class Mixer {
 public:
  /// The level Mixer::setLevel takes at most: full volume.
  static constexpr int kFullLevel = 128;
  /// Sound channels besides the prompts'.
  static constexpr int kSoundChannels = 15;

  virtual ~Mixer() = default;
  /// Samples a second.
  virtual int rate() const = 0;
  /// Decodes a sound file (WAV, or the build's prompts) at the mixer's rate; null when it is not
  /// there or not a sound. Thread-safe where the mixer says so.
  virtual Clip decode(const std::string& file) const = 0;
  /// Whether decode may be called from another thread than the loop's.
  virtual bool decodesOnAnyThread() const = 0;
  /// Plays a sound on a free sound channel; false when none is free.
  virtual bool play(Clip clip) = 0;
  /// Speaks clips one after another on the prompt channel, cutting off what it was saying; a clip
  /// whose samples are not ready yet starts when they are.
  virtual bool speak(std::vector<Clip> clips) = 0;
  virtual void stopSpeaking() = 0;
  virtual bool speaking() const = 0;
  /// The volume of everything, 0 to kFullLevel.
  virtual void setLevel(int level) = 0;
  virtual int level() const = 0;
};

/// The mixer on the audio device SDL's audio subsystem (initialised) opens; null when it cannot.
std::unique_ptr<Mixer> openMixer();

}  // namespace pq
