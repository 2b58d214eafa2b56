// The browser's mixer: SDL_mixer, whose own stb_vorbis decodes the site's Ogg Vorbis prompts (the
// page needs no Opus library), at 44.1 kHz. A page has one thread: decoding happens on it.
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/Mixer.h"

namespace pq {

namespace {

constexpr int kPromptChannel = 0;

class LibraryMixer final : public Mixer {
 public:
  bool open() {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    open_ = true;
    Mix_AllocateChannels(1 + kSoundChannels);
    Mix_ReserveChannels(1);  // the prompt channel
    Mix_QuerySpec(&rate_, &format_, &channels_);
    return true;
  }
  ~LibraryMixer() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& c : playing_) release(c);
    Mix_CloseAudio();
  }

  int rate() const override { return rate_; }
  Clip decode(const std::string& file) const override {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) return nullptr;
    // The mixer's own format: 16-bit samples at its rate and channel count.
    auto pcm = std::make_shared<Pcm>();
    pcm->channels = channels_;
    pcm->samples.resize(chunk->alen / sizeof(std::int16_t));
    std::memcpy(pcm->samples.data(), chunk->abuf, pcm->samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return pcm;
  }
  bool decodesOnAnyThread() const override { return false; }

  bool play(Clip clip) override {
    if (!clip) return false;
    reap();
    Playing p = chunkOf({std::move(clip)});
    const int channel = p.chunk ? Mix_PlayChannel(-1, p.chunk, 0) : -1;
    if (channel < 0) {
      release(p);
      return false;
    }
    release(playing_[std::size_t(channel)]);
    playing_[std::size_t(channel)] = std::move(p);
    return true;
  }
  bool speak(std::vector<Clip> clips) override {
    clips.erase(std::remove(clips.begin(), clips.end(), nullptr), clips.end());
    stopSpeaking();
    if (clips.empty()) return false;
    Playing p = chunkOf(std::move(clips));
    if (!p.chunk || Mix_PlayChannel(kPromptChannel, p.chunk, 0) < 0) {
      release(p);
      return false;
    }
    playing_[kPromptChannel] = std::move(p);
    return true;
  }
  void stopSpeaking() override {
    Mix_HaltChannel(kPromptChannel);
    release(playing_[kPromptChannel]);
  }
  bool speaking() const override { return Mix_Playing(kPromptChannel) != 0; }
  void setLevel(int level) override {
    Mix_MasterVolume(std::clamp(level, 0, kFullLevel));
    Mix_VolumeMusic(std::clamp(level, 0, kFullLevel));
  }
  int level() const override { return Mix_MasterVolume(-1); }

 private:
  /// What a channel plays: a chunk over samples it does not own, and those samples.
  struct Playing {
    Mix_Chunk* chunk = nullptr;
    std::vector<Clip> clips;
    std::vector<std::int16_t> joined;  ///< several clips' samples, one after another
  };
  Playing chunkOf(std::vector<Clip> clips) {
    Playing p;
    p.clips = std::move(clips);
    const std::int16_t* data = p.clips.front()->samples.data();
    std::size_t n = p.clips.front()->samples.size();
    if (p.clips.size() > 1) {
      for (const Clip& c : p.clips) p.joined.insert(p.joined.end(), c->samples.begin(), c->samples.end());
      data = p.joined.data();
      n = p.joined.size();
    }
    p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(data)), Uint32(n * sizeof(std::int16_t)));
    return p;
  }
  static void release(Playing& p) {
    if (p.chunk) Mix_FreeChunk(p.chunk);
    p = Playing{};
  }
  /// Lets go of what finished channels played.
  void reap() {
    for (int c = 1; c <= kSoundChannels; ++c)
      if (!Mix_Playing(c)) release(playing_[std::size_t(c)]);
  }

  bool open_ = false;
  int rate_ = 44100, channels_ = 2;
  Uint16 format_ = MIX_DEFAULT_FORMAT;
  Playing playing_[1 + kSoundChannels];
};

}  // namespace

std::unique_ptr<Mixer> openMixer() {
  auto mixer = std::make_unique<LibraryMixer>();
  if (!mixer->open()) return nullptr;
  return mixer;
}

}  // namespace pq
