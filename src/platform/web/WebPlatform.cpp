#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/web/WebFetch.h"

namespace pq {

namespace {

// Each picture is fetched when a question asks for it; a question answered before its picture
// arrived drops it with its loader.
class WebPictureLoader final : public ImageLoader {
 public:
  explicit WebPictureLoader(WebPlatform& p) : p_(p) {}
  void load(const std::string& rel, std::function<void(std::shared_ptr<Bitmap>)> done) override {
    if (p_.resolve(rel).empty()) return;  // never outside the site's folder
    WebPlatform& p = p_;
    requests_.push_back(std::make_unique<FetchRequest>(
        rel, [&p, rel, done = std::move(done)](const std::uint8_t* bytes, std::size_t size) mutable {
          // The loader learns of nothing until the picture is decoded; then completion is an event.
          p.completeLoad(rel, SDL_RWFromConstMem(bytes, static_cast<int>(size)), std::move(done));
        }));
  }

 private:
  WebPlatform& p_;
  std::vector<std::unique_ptr<FetchRequest>> requests_;
};

EM_JS(void, picquiz_wake_lock, (int on), {
  var w = Module.picquizWake || (Module.picquizWake = { want: false, lock: null, requests: 0, error: "" });
  w.want = !!on;
  if (!navigator.wakeLock) { w.error = "no Screen Wake Lock"; return; }
  function acquire() {
    if (!w.want || w.lock || document.visibilityState !== "visible") return;
    w.requests++;
    navigator.wakeLock.request("screen").then(function (lock) {
      w.lock = lock;
      lock.addEventListener("release", function () { w.lock = null; });
      if (!w.want) lock.release();
    }, function (e) { w.error = String(e); });
  }
  if (!w.listening) {
    // The browser lets the lock go whenever the page is hidden; it is taken again on return.
    document.addEventListener("visibilitychange", acquire);
    w.listening = true;
  }
  if (w.want) acquire();
  else if (w.lock) w.lock.release();
});

EM_JS(void, picquiz_leave_page, (), {
  var store = Module.picquizStore;
  var saved = store ? store.idle() : Promise.resolve();
  var late = new Promise(function (resolve) { setTimeout(resolve, 1500); });
  Promise.race([saved, late]).then(function () { location.replace("bye.html"); });
});

EM_JS(void, picquiz_hide_context_menu, (), {
  document.addEventListener("contextmenu", function (e) { e.preventDefault(); });
});

EM_JS(char*, picquiz_page_architecture, (), {
  var arch = Module.picquizArch || "unknown";
  var size = lengthBytesUTF8(arch) + 1;
  var at = _malloc(size);
  stringToUTF8(arch, at, size);
  return at;
});

}  // namespace

WebPlatform::WebPlatform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate)
    : SdlPlatform(std::move(dataRoot), std::move(stores), frameRate) {
  setArchitecture(pageArchitecture());
}

std::unique_ptr<ImageLoader> WebPlatform::createImageLoader() { return std::make_unique<WebPictureLoader>(*this); }

void WebPlatform::setKeepAwake(bool on) {
  BasicPlatform::setKeepAwake(on);
  picquiz_wake_lock(on ? 1 : 0);
}

void WebPlatform::exit() {
  BasicPlatform::exit();
  picquiz_leave_page();
}

void WebPlatform::hideBuiltInContextMenu() {
  BasicPlatform::hideBuiltInContextMenu();
  picquiz_hide_context_menu();
}

std::string WebPlatform::pageArchitecture() {
  char* text = picquiz_page_architecture();
  std::string arch = text;
  std::free(text);
  return arch;
}

}  // namespace pq
