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
  completeLoad(rel, std::move(*picture), std::move(done));
}

void SdlPlatform::completeLoad(const std::string& rel, LoadedPicture picture, std::function<void(std::shared_ptr<Bitmap>)> done) {
  auto bmp = std::make_shared<Bitmap>();
  bmp->source = rel;
  bmp->naturalWidth = bmp->width = picture.w;
  bmp->naturalHeight = bmp->height = picture.h;
  decodedPictures().keep(rel, std::move(picture), SDL_GetTicks64());  // the renderer makes its texture from this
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
  // The decoder's worker first: it may be decoding for the mixer, which goes after it.
  decoded_.reset();
  mixer_.reset();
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
  mixer_ = openMixer();
  if (!mixer_) {
    std::cerr << "picquiz: no sound device could be opened; the game runs silent\n";
    return false;
  }
  decoded_ = std::make_unique<DecodedSounds>(*mixer_);
  // The game's few sounds, decoded ahead once: the first tap plays at once.
  std::vector<DecodedSounds::Named> sounds;
  for (const auto& [name, file] : soundFiles_) sounds.push_back({name, resolve("assets/" + file)});
  decoded_->keepSounds(sounds);
  setVolume(volume());
  return true;
}

std::unique_ptr<ImageLoader> SdlPlatform::createImageLoader() { return std::make_unique<SdlLoader>(*this); }

void SdlPlatform::setVolume(double v) {
  BasicPlatform::setVolume(v);
  if (!mixer_) return;
  if (v <= 0) stopPrompt();  // muted speech would otherwise come back mid-word
  mixer_->setLevel(int(std::lround(std::clamp(v, 0.0, 1.0) * Mixer::kFullLevel)));
}

void SdlPlatform::setKeepAwake(bool on) {
  BasicPlatform::setKeepAwake(on);
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

void SdlPlatform::playSound(const std::string& name) {
  BasicPlatform::playSound(name);
  if (!mixer_ || volume() <= 0) return;
  auto f = soundFiles_.find(name);
  const std::string file = f == soundFiles_.end() ? std::string() : resolve("assets/" + f->second);
  if (mixer_->play(decoded_->get(DecodedSounds::Kind::Sound, {name, file}))) {
    played_.name = name;
    played_.level = mixer_->level();
    ++played_.count;
  }
}

DecodedSounds::Named SdlPlatform::promptOf(const std::string& text) const { return {text, resolve(promptPath(text))}; }

void SdlPlatform::stopPrompt() {
  BasicPlatform::stopPrompt();
  haltPrompt();
}

void SdlPlatform::forgetPrompt(const std::string& text) {
  if (decoded_) decoded_->forgetPrompt(text);
}

void SdlPlatform::haltPrompt() {
  if (mixer_) mixer_->stopSpeaking();
  speaking_.clear();
  if (lengthCheck_) clock().cancel(lengthCheck_);
  lengthCheck_ = 0;
  measuring_.clear();
}

void SdlPlatform::measurePrompt(std::vector<Clip> parts) {
  measuring_ = std::move(parts);
  spokenAt_ = clock().now();
  startedAtOnce_ = measuring_.front()->ready.load(std::memory_order_acquire);
  tellPromptEnd();
}

void SdlPlatform::tellPromptEnd() {
  lengthCheck_ = 0;
  const bool decoded = std::all_of(measuring_.begin(), measuring_.end(),
                                   [](const Clip& c) { return c->ready.load(std::memory_order_acquire); });
  if (!decoded) {
    // Still on the worker: its length is known in a few milliseconds.
    lengthCheck_ = clock().delay(5, [this] { tellPromptEnd(); }, this);
    return;
  }
  std::int64_t frames = 0;
  for (const Clip& c : measuring_) frames += std::int64_t(c->frames());
  measuring_.clear();
  // It ends when the mixer has played it: from when it was handed over, or, when its first part
  // was still being decoded then, from about now, when the mixer could start it.
  const std::int64_t start = startedAtOnce_ ? spokenAt_ : clock().now();
  endPromptIn(std::max<std::int64_t>(0, start + frames * 1000 / mixer_->rate() - clock().now()));
}

void SdlPlatform::playPrompts(const std::vector<std::string>& texts) {
  BasicPlatform::playPrompts(texts);
  speak(texts);
}

void SdlPlatform::speak(const std::vector<std::string>& texts) {
  if (!mixer_) return;
  // A new prompt cuts off the one being spoken.
  haltPrompt();
  if (volume() <= 0) return;
  // Ready when they were asked for ahead (a question's, at its draw); otherwise decoded now.
  std::vector<Clip> parts;
  for (const auto& t : texts)
    if (Clip c = decoded_->get(DecodedSounds::Kind::Prompt, promptOf(t))) parts.push_back(std::move(c));
  if (parts.empty() || !mixer_->speak(parts)) return;
  measurePrompt(std::move(parts));
  speaking_ = texts;
  ++played_.prompts;
  played_.lastPromptText.clear();
  for (const auto& t : texts) played_.lastPromptText += (played_.lastPromptText.empty() ? "" : " / ") + t;
  played_.level = mixer_->level();
}

void SdlPlatform::keepOnlyPrompts(const std::vector<std::string>& texts) {
  if (!decoded_) return;
  std::vector<std::string> keep = texts;
  if (mixer_->speaking()) keep.insert(keep.end(), speaking_.begin(), speaking_.end());
  decoded_->preparePrompts({}, keep);
}

void SdlPlatform::keepPrompt(const std::string& text, std::shared_ptr<Pcm> clip) {
  if (decoded_ && clip) decoded_->keep(DecodedSounds::Kind::Prompt, promptOf(text), std::move(clip));
}

bool SdlPlatform::promptDecoded(const std::string& text) const {
  return decoded_ && decoded_->has(DecodedSounds::Kind::Prompt, text);
}

void SdlPlatform::forgetSound(const std::string& name) {
  if (decoded_) decoded_->forget(DecodedSounds::Kind::Sound, name);
}

void SdlPlatform::preparePrompts(const std::vector<std::string>& texts) {
  BasicPlatform::preparePrompts(texts);
  if (!mixer_) return;
  std::vector<DecodedSounds::Named> prompts;
  for (const auto& t : texts) prompts.push_back(promptOf(t));
  decoded_->preparePrompts(prompts, mixer_->speaking() ? speaking_ : std::vector<std::string>{});
}

}  // namespace pq
