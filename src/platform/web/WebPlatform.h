#pragma once
/// WebPlatform: the device in a browser page, on top of the SDL backend (which emscripten runs on
/// a canvas): pictures fetched from the site when a question needs them, keep-awake as a Screen
/// Wake Lock, exit as leaving for the bye page (a page cannot close itself), the page's own
/// context menu hidden, and the architecture as the page found it (page.js: "ARM" on ARM
/// devices, and on touch-first phones and tablets whose browser does not say).

#include <memory>
#include <string>

#include "platform/sdl/SdlPlatform.h"

namespace pq {

class WebPlatform final : public SdlPlatform {
 public:
  WebPlatform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate = 30);

  /// A load fetches the picture's file from the site; its completion comes when the file has
  /// arrived and decoded. A failed fetch (missing file, no network and not cached) completes
  /// nothing, as a missing file does on the desktop.
  std::unique_ptr<ImageLoader> createImageLoader() override;
  void setKeepAwake(bool on) override;
  /// Marks the game as ended and leaves for bye.html once the store's last save has committed
  /// (at most 1.5 s later).
  void exit() override;
  void hideBuiltInContextMenu() override;

  /// The architecture the page reported before the game started; "unknown" when it did not.
  static std::string pageArchitecture();
};

}  // namespace pq
