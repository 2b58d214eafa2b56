#pragma once
/// WebPlatform: the device in a browser page, on top of the SDL backend (which emscripten runs on
/// a canvas): pictures, spoken prompts and most sounds fetched from the site when the game needs
/// them (prompts and sounds into the in-memory file system, where the mixer reads them), in order
/// of need (FetchQueue: a prompt to be spoken now and the picture on screen first, the next
/// question's last), keep-awake as a Screen Wake Lock, exit as leaving for the bye page (a page
/// cannot close itself), the page's own context menu hidden, the architecture as the page found
/// it (page.js: "ARM" on ARM devices, and on touch-first phones and tablets whose browser does not
/// say), and less movement where the page's prefers-reduced-motion query matches at start-up.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/SdlPlatform.h"
#include "platform/web/WebFetch.h"
#include "platform/web/WebPictures.h"
#include "platform/web/WebSoundDecoder.h"

namespace pq {

class WebPlatform final : public SdlPlatform {
 public:
  WebPlatform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate = 30);
  ~WebPlatform() override;

  /// A load fetches the picture's file from the site (or takes it, fetched ahead); its
  /// completion comes when the file has arrived and decoded. A picture that cannot be fetched
  /// (missing file, no network and not kept offline) completes as the picture-missing sign.
  std::unique_ptr<ImageLoader> createImageLoader() override;
  /// Fetches the prompts of texts that are not here yet (a question's, when it is drawn), in their
  /// order: the caption first.
  void preparePrompts(const std::vector<std::string>& texts) override;
  /// Fetches the next question's picture and prompts once nothing this question needs is on
  /// its way.
  void prepareAhead(const std::string& picture, const std::vector<std::string>& texts) override;
  /// Plays a sound once its file is here; until then (fetched after the first frame, see
  /// fetchSounds) it asks for nothing, as a sound without a device.
  void playSound(const std::string& name) override;
  /// Speaks at once when every prompt is here; otherwise fetches what is missing and speaks when
  /// it has come (a text whose fetch failed is skipped), unless another prompt or a stop came
  /// first or the files took longer than kLatePromptMs, when the moment has passed.
  void playPrompts(const std::vector<std::string>& texts) override;
  void stopPrompt() override;
  void setKeepAwake(bool on) override;
  /// Marks the game as ended and leaves for bye.html once the store's last save has committed
  /// (at most 1.5 s later).
  void exit() override;
  void hideBuiltInContextMenu() override;
  /// A download of the file, as the browser keeps downloads: what it is called there.
  std::optional<std::string> exportFile(const std::string& name, const std::string& contents) override;

  /// Fetches the sound files not packed with the page (all but what the first screen plays):
  /// called once the first frame is on screen, so they never hold it up.
  void fetchSounds();

  /// The architecture the page reported before the game started; "unknown" when it did not.
  static std::string pageArchitecture();

  /// How long a prompt asked for may take to come and still be spoken.
  static constexpr std::int64_t kLatePromptMs = 3000;

 private:
  bool promptHere(const std::string& text) const;
  void fetchPrompt(const std::string& text, FetchNeed need);
  void promptCame(const std::string& text, const std::uint8_t* bytes, std::size_t size);
  void promptFailed(const std::string& text);
  void speakWaitingWhenComplete();
  /// Speaks texts now (SdlPlatform::playPrompts), noting it in the page's media log when it played.
  void speakNow(const std::vector<std::string>& texts);
  /// Has the browser decode a prompt file's bytes (see WebSoundDecoder).
  void decodePrompt(const std::string& text, const std::uint8_t* bytes, std::size_t size);
  /// The same for a prompt whose file is here but which is not decoded (let go since).
  void decodeKeptPrompt(const std::string& text);

  FetchQueue queue_;
  WebPictures pictures_{*this, queue_};
  std::map<std::string, std::unique_ptr<FetchRequest>> fetching_;  ///< prompts on their way, by text
  std::map<std::string, std::unique_ptr<FetchRequest>> sounds_;    ///< sound files on their way, by name
  std::map<std::string, WebSoundDecoder::Hold> decoding_;          ///< prompts the browser decodes, by text
  std::vector<std::string> waiting_;  ///< asked to be spoken, until their files have come
  std::int64_t waitingSince_ = 0;
};

}  // namespace pq
