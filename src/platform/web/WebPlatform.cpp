#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/PromptPath.h"
#include "platform/web/WebMediaLog.h"
#include "platform/web/WebSoundDecoder.h"

namespace pq {

namespace {

// Each picture is fetched (or taken, fetched ahead) when a question asks for it; a question
// answered before its picture arrived drops it with its loader.
class WebPictureLoader final : public ImageLoader {
 public:
  WebPictureLoader(WebPlatform& p, WebPictures& pictures) : p_(p), pictures_(pictures) {}
  void load(const std::string& rel, std::function<void(std::shared_ptr<Bitmap>)> done) override {
    if (p_.resolve(rel).empty()) return;  // never outside the site's folder
    holds_.push_back(pictures_.load(rel, std::move(done)));
  }

 private:
  WebPlatform& p_;
  WebPictures& pictures_;
  std::vector<WebPictures::Hold> holds_;
};

/// Writes a file whole under a passing name first: a file at its own name is always complete.
void writeWhole(const std::filesystem::path& file, const std::uint8_t* bytes, std::size_t size) {
  const std::filesystem::path part = file.string() + ".part";
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) std::filesystem::rename(part, file, ec);
  if (ec) std::filesystem::remove(part, ec);
}

bool isFile(const std::string& file) {
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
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

// The file as a download: a link to its bytes, clicked. The page counts what it offered (tests).
EM_JS(int, picquiz_download, (const char* name, const char* bytes, int size), {
  try {
    var data = HEAPU8.slice(bytes, bytes + size);
    var blob = new Blob([data], { type: "text/csv;charset=utf-8" });
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); link.remove(); }, 10000);
    Module.picquizDownloads = (Module.picquizDownloads || 0) + 1;
    return 1;
  } catch (e) {
    return 0;
  }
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

// The page's own media query: the device's "reduce motion" setting, as the browser passes it on.
EM_JS(int, picquiz_page_prefers_reduced_motion, (), {
  return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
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
  // The next question's picture and prompts are fetched while this one runs.
  setLookAhead(true);
  setPrefersReducedMotion(picquiz_page_prefers_reduced_motion() != 0);
}

WebPlatform::~WebPlatform() = default;

std::unique_ptr<ImageLoader> WebPlatform::createImageLoader() { return std::make_unique<WebPictureLoader>(*this, pictures_); }

// ---- Spoken prompts: fetched from the site on demand, kept in the in-memory file system.

bool WebPlatform::promptHere(const std::string& text) const { return isFile(resolve(promptPath(text))); }

void WebPlatform::fetchPrompt(const std::string& text, FetchNeed need) {
  if (text.empty() || promptHere(text)) return;
  if (auto it = fetching_.find(text); it != fetching_.end()) {
    it->second->raise(need);
    return;
  }
  const std::string rel = promptPath(text);
  if (resolve(rel).empty()) return;
  fetching_[text] = queue_.fetch(
      rel, need, [this, text](const std::uint8_t* bytes, std::size_t size) { promptCame(text, bytes, size); },
      [this, text] { promptFailed(text); });
}

void WebPlatform::promptCame(const std::string& text, const std::uint8_t* bytes, std::size_t size) {
  writeWhole(resolve(promptPath(text)), bytes, size);
  // Whatever was remembered for the text before (no file) is read again from the file now here.
  forgetPrompt(text);
  fetching_.erase(text);  // the request that called; its callback has been taken out of it
  decodePrompt(text, bytes, size);
  speakWaitingWhenComplete();
}

void WebPlatform::decodePrompt(const std::string& text, const std::uint8_t* bytes, std::size_t size) {
  if (!audioOpen() || decoding_.count(text)) return;
  WebSoundDecoder::Hold hold = WebSoundDecoder::decode(bytes, size, [this, text](std::shared_ptr<Pcm> clip) {
    // Else the mixer reads the file itself when the prompt is spoken.
    if (clip) keepPrompt(text, std::move(clip));
    decoding_.erase(text);
    speakWaitingWhenComplete();
  });
  if (hold) decoding_[text] = std::move(hold);
}

void WebPlatform::decodeKeptPrompt(const std::string& text) {
  if (text.empty() || promptDecoded(text) || decoding_.count(text) || fetching_.count(text)) return;
  const std::string file = resolve(promptPath(text));
  if (!isFile(file)) return;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!bytes.empty()) decodePrompt(text, bytes.data(), bytes.size());
}

void WebPlatform::promptFailed(const std::string& text) {
  fetching_.erase(text);  // asked again, it is fetched again: the network may be back
  speakWaitingWhenComplete();
}

void WebPlatform::speakWaitingWhenComplete() {
  if (waiting_.empty()) return;
  for (const auto& t : waiting_)
    if (fetching_.count(t) || decoding_.count(t)) return;
  std::vector<std::string> texts = std::move(waiting_);
  waiting_.clear();
  if (clock().now() - waitingSince_ > kLatePromptMs) {
    mediaNote("too-late", texts.empty() ? std::string() : texts.front(), double(clock().now() - waitingSince_));
    return;  // its end is due already
  }
  const int heard = played().prompts;
  speak(texts);
  // Not heard after all (a fetch failed): it ends as an unheard prompt does.
  if (played().prompts == heard) endPromptIn(promptLengthMs(texts));
  else mediaNote("spoken", played().lastPromptText);
}

void WebPlatform::speakNow(const std::vector<std::string>& texts) {
  const int before = played().prompts;
  SdlPlatform::playPrompts(texts);
  if (played().prompts != before) mediaNote("spoken", played().lastPromptText);
}

void WebPlatform::preparePrompts(const std::vector<std::string>& texts) {
  BasicPlatform::preparePrompts(texts);
  // Decoded by the browser as they come (or now, from the files kept), never on the page's thread.
  keepOnlyPrompts(texts);
  for (const auto& t : texts) {
    fetchPrompt(t, FetchNeed::Soon);
    decodeKeptPrompt(t);
  }
}

void WebPlatform::prepareAhead(const std::string& picture, const std::vector<std::string>& texts) {
  pictures_.ahead(picture);
  for (const auto& t : texts) fetchPrompt(t, FetchNeed::Ahead);
}

void WebPlatform::playPrompts(const std::vector<std::string>& texts) {
  waiting_.clear();
  for (const auto& t : texts) {
    fetchPrompt(t, FetchNeed::Now);
    decodeKeptPrompt(t);
  }
  const bool complete = std::none_of(texts.begin(), texts.end(),
                                     [this](const std::string& t) { return fetching_.count(t) > 0 || decoding_.count(t) > 0; });
  if (complete) {
    speakNow(texts);
    return;
  }
  // Asked now (as every backend reports it), heard when the files have come; what was being
  // spoken stops now, as a new prompt always cuts off the last.
  BasicPlatform::playPrompts(texts);
  haltPrompt();
  waiting_ = texts;
  waitingSince_ = clock().now();
  // It ends once it has been heard, or when its moment has passed.
  endPromptIn(kLatePromptMs + promptLengthMs(texts));
}

void WebPlatform::stopPrompt() {
  waiting_.clear();
  SdlPlatform::stopPrompt();
}

void WebPlatform::playSound(const std::string& name) {
  const std::string* file = soundFile(name);
  if (file && !isFile(resolve("assets/" + *file))) {
    BasicPlatform::playSound(name);  // asked for, and heard once the file has come
    return;
  }
  SdlPlatform::playSound(name);
}

void WebPlatform::fetchSounds() {
  for (const auto& [name, file] : soundFiles()) {
    const std::string full = resolve("assets/" + file);
    if (full.empty() || isFile(full) || sounds_.count(name)) continue;
    // The site keeps them beside the page, as sounds/NAME.wav.
    const std::string site = "sounds/" + std::filesystem::path(file).filename().string();
    sounds_[name] = queue_.fetch(
        site, FetchNeed::Soon,
        [this, name = name, full](const std::uint8_t* bytes, std::size_t size) {
          writeWhole(full, bytes, size);
          forgetSound(name);  // known as no file until now
          sounds_.erase(name);
        },
        [this, name = name] { sounds_.erase(name); });
  }
}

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

std::optional<std::string> WebPlatform::exportFile(const std::string& name, const std::string& contents) {
  if (!picquiz_download(name.c_str(), contents.data(), static_cast<int>(contents.size()))) return std::nullopt;
  return "your downloads, as " + name;
}

}  // namespace pq
