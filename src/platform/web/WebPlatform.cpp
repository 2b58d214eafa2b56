#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace pq {

namespace {

// One picture on its way. The fetch holds a heap token that points at it weakly, so a loader
// that went (its question was answered) lets the late file fall on the floor.
struct PendingPicture {
  WebPlatform* platform;
  std::string path;
  std::function<void(std::shared_ptr<Bitmap>)> done;
};
using PictureToken = std::weak_ptr<PendingPicture>;

class WebPictureLoader final : public ImageLoader {
 public:
  explicit WebPictureLoader(WebPlatform& p) : p_(p) {}
  void load(const std::string& rel, std::function<void(std::shared_ptr<Bitmap>)> done) override;

 private:
  WebPlatform& p_;
  std::vector<std::shared_ptr<PendingPicture>> pending_;
};

EM_JS(void, picquiz_fetch_picture, (const char* path, PictureToken* token), {
  var url = encodeURI(UTF8ToString(path));
  fetch(url).then(function (r) {
    if (!r.ok) throw new Error(r.status);
    return r.arrayBuffer();
  }).then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    var at = _malloc(bytes.length);
    HEAPU8.set(bytes, at);
    _picquiz_picture_arrived(token, at, bytes.length);  // takes the bytes
  }).catch(function () {
    _picquiz_picture_arrived(token, 0, 0);
  });
});

void WebPictureLoader::load(const std::string& rel, std::function<void(std::shared_ptr<Bitmap>)> done) {
  if (p_.resolve(rel).empty()) return;  // never outside the site's folder
  auto pending = std::make_shared<PendingPicture>(PendingPicture{&p_, rel, std::move(done)});
  pending_.push_back(pending);
  picquiz_fetch_picture(rel.c_str(), new PictureToken(pending));
}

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

extern "C" EMSCRIPTEN_KEEPALIVE void picquiz_picture_arrived(PictureToken* token, std::uint8_t* bytes, int size) {
  std::shared_ptr<PendingPicture> pending = token->lock();
  delete token;
  if (pending && bytes && size > 0) {
    // The loader learns of nothing until the picture is decoded; then completion is an event.
    pending->platform->completeLoad(pending->path, SDL_RWFromConstMem(bytes, size), std::move(pending->done));
  }
  std::free(bytes);
}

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
