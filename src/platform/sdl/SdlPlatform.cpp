#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/Bitmap.h"
#include "platform/PromptPath.h"
#include "platform/sdl/PictureDecode.h"

namespace pq {

namespace {

constexpr int kPromptChannel = 0;

class SdlLoader final : public ImageLoader {
 public:
  explicit SdlLoader(SdlPlatform& p) : p_(p) {}
  void load(const std::string& rel, std::function<void(std::shared_ptr<Bitmap>)> done) override {
    std::string full = p_.resolve(rel);
    if (full.empty()) return;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return;  // a missing picture completes nothing
    p_.completeLoad(rel, rw, std::move(done));
  }

 private:
  SdlPlatform& p_;
};

}  // namespace

void SdlPlatform::completeLoad(const std::string& rel, SDL_RWops* rw, std::function<void(std::shared_ptr<Bitmap>)> done) {
  std::optional<LoadedPicture> picture = readPicture(rw);
  if (!picture) return;  // a broken picture completes nothing
  auto bmp = std::make_shared<Bitmap>();
  bmp->source = rel;
  bmp->naturalWidth = bmp->width = picture->w;
  bmp->naturalHeight = bmp->height = picture->h;
  decodedPictures().keep(rel, std::move(*picture), SDL_GetTicks64());  // the renderer makes its texture from this
  // Completion is an event of its own, between handlers, never inside the caller.
  clock().delay(0, [bmp, done = std::move(done)] { done(bmp); });
}

SdlPlatform::SdlPlatform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate)
    : BasicPlatform(std::move(dataRoot), std::move(stores), frameRate) {}

std::int64_t SdlPlatform::wallTimeMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SdlPlatform::utcOffsetMinutes() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

SdlPlatform::~SdlPlatform() {
  if (audio_) Mix_HaltChannel(-1);
  for (auto& [name, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  freePromptChunks({});
  if (joinedChunk_) Mix_FreeChunk(joinedChunk_);
  if (audio_) Mix_CloseAudio();
}

namespace {

bool hasDevice(const std::filesystem::path& dir, const std::string& prefix, char last) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && (last == 0 || name.back() == last)) return true;
  }
  return false;
}

// The sound systems worth asking on a machine without a sound card: ALSA (and sndio, which plays
// through it) can only fail there, and alsa-lib fails loudly, a screenful of errors at every start;
// a sound server may still play elsewhere. Never the file-writing or silent drivers. Empty when a
// card exists (every system is asked, in SDL's own order) or nothing is left to ask.
std::string driversWithoutACard(bool& none) {
  none = false;
  if (hasDevice("/dev/snd", "pcmC", 'p')) return {};
  std::string list;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    std::string d = SDL_GetAudioDriver(i);
    if (d == "alsa" || d == "sndio" || d == "disk" || d == "dummy") continue;
    if (d == "dsp" && !hasDevice("/dev", "dsp", 0)) continue;
    list += (list.empty() ? "" : ",") + d;
  }
  none = list.empty();
  return list;
}

}  // namespace

bool SdlPlatform::openAudio() {
  bool none = false;
  // A driver the user names in SDL_AUDIODRIVER still wins: a hint never overrides it.
  if (std::string drivers = driversWithoutACard(none); !drivers.empty())
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
  const bool named = SDL_getenv("SDL_AUDIODRIVER") != nullptr;
  if ((none && !named) || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "picquiz: no sound device found; the game runs silent\n";
    return false;
  }
  audio_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  if (audio_) {
    Mix_AllocateChannels(16);
    Mix_ReserveChannels(1);  // the prompt channel: sounds never take it, so a sound never cuts a prompt
    setVolume(volume());
  } else {
    std::cerr << "picquiz: no sound device could be opened; the game runs silent\n";
  }
  return audio_;
}

std::unique_ptr<ImageLoader> SdlPlatform::createImageLoader() { return std::make_unique<SdlLoader>(*this); }

void SdlPlatform::setVolume(double v) {
  BasicPlatform::setVolume(v);
  if (!audio_) return;
  if (v <= 0) stopPrompt();  // muted speech would otherwise come back mid-word
  int level = int(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
  Mix_MasterVolume(level);
  Mix_VolumeMusic(level);
}

void SdlPlatform::setKeepAwake(bool on) {
  BasicPlatform::setKeepAwake(on);
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

void SdlPlatform::playSound(const std::string& name) {
  BasicPlatform::playSound(name);
  if (!audio_ || volume() <= 0) return;
  auto it = chunks_.find(name);
  if (it == chunks_.end()) {
    Mix_Chunk* c = nullptr;
    if (auto f = soundFiles_.find(name); f != soundFiles_.end()) {
      std::string file = resolve("assets/" + f->second);
      if (!file.empty()) c = Mix_LoadWAV(file.c_str());
    }
    it = chunks_.emplace(name, c).first;  // a missing file is remembered as silence
  }
  if (it->second && Mix_PlayChannel(-1, it->second, 0) >= 0) {
    played_.name = name;
    played_.level = Mix_MasterVolume(-1);
    ++played_.count;
  }
}

}  // namespace pq

namespace pq {

Mix_Chunk* SdlPlatform::promptChunk(const std::string& text) {
  auto it = promptChunks_.find(text);
  if (it == promptChunks_.end()) {
    const std::string file = resolve(promptPath(text));
    it = promptChunks_.emplace(text, file.empty() ? nullptr : Mix_LoadWAV(file.c_str())).first;
  }
  return it->second;
}

void SdlPlatform::freePromptChunks(const std::vector<std::string>& keep) {
  for (auto it = promptChunks_.begin(); it != promptChunks_.end();) {
    if (std::find(keep.begin(), keep.end(), it->first) != keep.end()) {
      ++it;
      continue;
    }
    if (it->second) Mix_FreeChunk(it->second);
    it = promptChunks_.erase(it);
  }
}

void SdlPlatform::stopPrompt() {
  BasicPlatform::stopPrompt();
  haltPrompt();
}

void SdlPlatform::forgetPrompt(const std::string& text) {
  auto it = promptChunks_.find(text);
  if (it == promptChunks_.end()) return;
  if (it->second && std::find(speaking_.begin(), speaking_.end(), text) != speaking_.end()) {
    // Still being spoken: the channel plays from it (or from joined_, copied from it).
    Mix_HaltChannel(kPromptChannel);
    speaking_.clear();
  }
  if (it->second) Mix_FreeChunk(it->second);
  promptChunks_.erase(it);
}

void SdlPlatform::haltPrompt() {
  if (audio_) Mix_HaltChannel(kPromptChannel);
  speaking_.clear();
}

void SdlPlatform::playPrompts(const std::vector<std::string>& texts) {
  BasicPlatform::playPrompts(texts);
  speak(texts);
}

void SdlPlatform::speak(const std::vector<std::string>& texts) {
  if (!audio_) return;
  // A new prompt cuts off the one being spoken; only then may its sound be let go.
  Mix_HaltChannel(kPromptChannel);
  speaking_.clear();
  if (joinedChunk_) {
    Mix_FreeChunk(joinedChunk_);
    joinedChunk_ = nullptr;
  }
  if (volume() <= 0) return;
  std::vector<Mix_Chunk*> parts;
  for (const auto& t : texts)
    if (Mix_Chunk* c = promptChunk(t)) parts.push_back(c);
  if (parts.empty()) return;
  Mix_Chunk* play = parts.front();
  if (parts.size() > 1) {
    joined_.clear();
    for (Mix_Chunk* c : parts) joined_.insert(joined_.end(), c->abuf, c->abuf + c->alen);
    joinedChunk_ = Mix_QuickLoad_RAW(joined_.data(), static_cast<Uint32>(joined_.size()));
    play = joinedChunk_;
  }
  if (play && Mix_PlayChannel(kPromptChannel, play, 0) >= 0) {
    // Ends when the mixer has played it: its length from the device's format.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) && rate > 0 && channels > 0)
      endPromptIn(std::int64_t(play->alen) * 1000 / (std::int64_t(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8)));
    speaking_ = texts;
    ++played_.prompts;
    played_.lastPromptText.clear();
    for (const auto& t : texts) played_.lastPromptText += (played_.lastPromptText.empty() ? "" : " / ") + t;
    played_.level = Mix_MasterVolume(-1);
  }
}

void SdlPlatform::preparePrompts(const std::vector<std::string>& texts) {
  BasicPlatform::preparePrompts(texts);
  if (!audio_) return;
  std::vector<std::string> keep = texts;
  if (Mix_Playing(kPromptChannel)) keep.insert(keep.end(), speaking_.begin(), speaking_.end());
  freePromptChunks(keep);
  for (const auto& t : texts) promptChunk(t);
}

}  // namespace pq
