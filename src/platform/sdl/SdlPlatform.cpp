#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.h"

namespace pq {

namespace {

class SdlLoader final : public ImageLoader {
 public:
  explicit SdlLoader(SdlPlatform& p) : p_(p) {}
  void load(const std::string& rel, std::function<void(std::shared_ptr<Bitmap>)> done) override {
    std::string full = p_.resolve(rel);
    if (full.empty()) return;
    SDL_Surface* s = IMG_Load(full.c_str());
    if (!s) return;  // a missing or broken picture completes nothing
    auto bmp = std::make_shared<Bitmap>();
    bmp->source = rel;
    bmp->naturalWidth = bmp->width = s->w;
    bmp->naturalHeight = bmp->height = s->h;
    p_.decodedPictures().keep(rel, s);  // the renderer draws from this decode
    // Completion is an event of its own, between handlers, never inside the caller.
    p_.clock().delay(0, [bmp, done = std::move(done)] { done(bmp); });
  }

 private:
  SdlPlatform& p_;
};

}  // namespace

SdlPlatform::SdlPlatform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate)
    : BasicPlatform(std::move(dataRoot), std::move(stores), frameRate) {}

SdlPlatform::~SdlPlatform() {
  for (auto& [name, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  if (audio_) Mix_CloseAudio();
}

bool SdlPlatform::openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audio_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  if (audio_) {
    Mix_AllocateChannels(16);
    setVolume(volume());
  }
  return audio_;
}

std::unique_ptr<ImageLoader> SdlPlatform::createImageLoader() { return std::make_unique<SdlLoader>(*this); }

void SdlPlatform::setVolume(double v) {
  BasicPlatform::setVolume(v);
  if (!audio_) return;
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
