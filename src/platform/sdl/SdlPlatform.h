#pragma once
/// SdlPlatform: the device on SDL2: pictures through SDL2_image, sounds and the global volume
/// through the Mixer (a missing sound file or audio device plays nothing), the sounds and a
/// question's prompts decoded ahead of need (DecodedSounds), keep-awake as the screen saver
/// switched off, and exit as the end of the window's loop.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/BasicPlatform.h"
#include "platform/sdl/DecodedPictures.h"
#include "platform/sdl/DecodedSounds.h"
#include "platform/sdl/DrawContext.h"
#include "platform/sdl/Mixer.h"

namespace pq {

class SdlPlatform : public BasicPlatform {
 public:
  SdlPlatform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate = 30);
  ~SdlPlatform() override;

  std::unique_ptr<ImageLoader> createImageLoader() override;
  /// The device's calendar and time zone.
  std::int64_t wallTimeMs() const override;
  int utcOffsetMinutes() const override;
  void setVolume(double v) override;
  void setKeepAwake(bool on) override;
  void playSound(const std::string& name) override;
  void playPrompts(const std::vector<std::string>& texts) override;
  void stopPrompt() override;
  /// Has the prompts of texts decoded ahead (off the loop), so that speaking one later starts at
  /// once; prompts decoded before and not among texts are let go.
  void preparePrompts(const std::vector<std::string>& texts) override;

  /// Sound names and their files under assets/ (the layout's "sounds").
  void setSounds(std::map<std::string, std::string> files) { soundFiles_ = std::move(files); }
  const std::map<std::string, std::string>& soundFiles() const { return soundFiles_; }
  /// The file of a sound name under assets/; null for a name the layout has not.
  const std::string* soundFile(const std::string& name) const {
    auto it = soundFiles_.find(name);
    return it == soundFiles_.end() ? nullptr : &it->second;
  }
  /// Opens the audio device; false (and silence) when there is none.
  bool openAudio();
  bool audioOpen() const { return mixer_ != nullptr; }

  /// What the mixer was last given to play: sounds asked for while the volume is 0, or with no
  /// device, never reach it.
  struct Played {
    std::string name;
    int level = 0;  ///< the mixer's volume then, 0 to Mixer::kFullLevel
    int count = 0;  ///< sounds handed to the mixer so far
    int prompts = 0;             ///< prompts handed to the mixer so far
    std::string lastPromptText;  ///< the texts of the last of them, joined by " / "
  };
  const Played& played() const { return played_; }

  /// The picture the loader decoded last, for the renderer to take instead of decoding it again.
  DecodedPictures& decodedPictures() { return pictures_; }
  /// What the renderer needs of this device: its files, its clock, the pictures decoded.
  DrawContext drawContext() {
    return DrawContext{[this](const std::string& rel) { return resolve(rel); }, clock(), pictures_};
  }

  /// Decodes a picture file's bytes (owning rw) and, when they are a picture, completes the load as
  /// an event of its own; a broken picture completes nothing.
  void completeLoad(const std::string& relativePath, SDL_RWops* rw, std::function<void(std::shared_ptr<Bitmap>)> done);
  /// Completes a load with a picture decoded already, as an event of its own.
  void completeLoad(const std::string& relativePath, LoadedPicture picture, std::function<void(std::shared_ptr<Bitmap>)> done);

 protected:
  /// Hands the prompts of texts to the mixer now, one after another, cutting off the prompt being
  /// spoken (playPrompts without the asking's bookkeeping).
  void speak(const std::vector<std::string>& texts);
  /// Cuts off the prompt being spoken (stopPrompt without the bookkeeping).
  void haltPrompt();
  /// Lets go of text's decoded prompt, or of the silence remembered for a file that was not
  /// there, so that the next time it is read from its file again.
  void forgetPrompt(const std::string& text);
  /// Takes clip (decoded elsewhere, at the mixer's rate and channels) as text's prompt.
  void keepPrompt(const std::string& text, std::shared_ptr<Pcm> clip);
  /// Whether text's prompt is decoded or on its way (or known to have no file).
  bool promptDecoded(const std::string& text) const;
  /// Lets go of the decoded prompts not among texts (nor being spoken).
  void keepOnlyPrompts(const std::vector<std::string>& texts);
  /// Lets go of what is known of a sound (no file, when it had not come yet), so that the next
  /// time it is read from its file.
  void forgetSound(const std::string& name);

 private:
  DecodedSounds::Named promptOf(const std::string& text) const;

  DecodedPictures pictures_;
  Played played_;
  std::map<std::string, std::string> soundFiles_;
  std::unique_ptr<Mixer> mixer_;            ///< null: silent
  std::unique_ptr<DecodedSounds> decoded_;  ///< with the mixer
  std::vector<std::string> speaking_;       ///< texts of the prompt on the prompt channel
  /// Tells the game when the prompt handed to the mixer has been said, once its parts' lengths are
  /// known (they may still be decoding).
  void measurePrompt(std::vector<Clip> parts);
  void tellPromptEnd();
  std::vector<Clip> measuring_;  ///< the prompt's parts, until their length is known
  std::int64_t spokenAt_ = 0;    ///< clock time it was handed to the mixer
  bool startedAtOnce_ = false;   ///< its first part was ready then
  DelayId lengthCheck_ = 0;      ///< the next look at whether they are decoded
};

}  // namespace pq
