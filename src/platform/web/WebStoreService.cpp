#include "platform/web/WebStoreService.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/web/WebPaths.h"
#include "store/RowLog.h"

namespace pq {
namespace {

// Defined in WebStore.pre.js: starts (or joins) the transaction that saves a folder.
EM_JS(int, picquiz_store_save, (const char* dir), {
  return Module.picquizStores ? Module.picquizStores.keeper(UTF8ToString(dir)).save() : 0;
});

// The page's side learns which service to call back for a folder, or that it is gone.
EM_JS(void, picquiz_store_attach, (const char* dir, SharedFolderStoreService* service), {
  if (Module.picquizStores) Module.picquizStores.keeper(UTF8ToString(dir)).attach(service);
});

EM_JS(void, picquiz_store_drop, (const char* dir), {
  if (Module.picquizStores) Module.picquizStores.drop(UTF8ToString(dir));
});

// The record a folder was restored from, and this tab's own name; malloc'd.
EM_JS(char*, picquiz_store_loaded, (const char* dir), {
  var s = Module.picquizStores ? Module.picquizStores.keeper(UTF8ToString(dir)) : null;
  var text = s ? s.copy + "\n" + s.loaded.token + "\n" + s.loaded.seq : "tab\nnone\n0";
  var size = lengthBytesUTF8(text) + 1;
  var at = _malloc(size);
  stringToUTF8(text, at, size);
  return at;
});

struct Loaded {
  std::string copy;
  FolderRecord record;
};

Loaded loadedRecord(const std::string& dir) {
  Loaded out{"tab", {"none", 0}};
  char* text = picquiz_store_loaded(dir.c_str());
  if (!text) return out;
  const std::string all(text);
  std::free(text);
  const auto first = all.find('\n');
  const auto second = first == std::string::npos ? std::string::npos : all.find('\n', first + 1);
  if (second == std::string::npos) return out;
  out.copy = all.substr(0, first);
  out.record.token = all.substr(first + 1, second - first - 1);
  out.record.seq = std::strtoll(all.c_str() + second + 1, nullptr, 10);
  return out;
}

SharedFolderStoreService makeShared(StoreRules rules, const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  Loaded loaded = loadedRecord(dir);
  return SharedFolderStoreService(dir, std::move(rules), loaded.copy, loaded.record,
                                  [dir] { return picquiz_store_save(dir.c_str()) != 0; });
}

char* copyOut(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

constexpr const char* kLogSuffix = ".rows";

}  // namespace

WebStoreService::WebStoreService(StoreRules rules, const std::string& dir)
    : dir_(dir), shared_(makeShared(std::move(rules), dir)) {
  picquiz_store_attach(dir_.c_str(), &shared_);
}

WebStoreService::~WebStoreService() { picquiz_store_attach(dir_.c_str(), nullptr); }

std::unique_ptr<WebStoreService> WebStoreService::inBrowser(StoreRules rules) {
  return std::make_unique<WebStoreService>(std::move(rules), web::kStoreDir);
}

void WebStoreService::saveLogs() {
  Store& logs = shared_.open("logs");
  logs.write("writes", ++logWrites_);
  logs.flush();
}

void WebStoreService::drop() {
  picquiz_store_attach(dir_.c_str(), nullptr);
  picquiz_store_drop(dir_.c_str());
}

}  // namespace pq

// The page's side of a save (WebStore.pre.js), inside its IndexedDB transaction.
extern "C" {

EMSCRIPTEN_KEEPALIVE int picquiz_store_needs(pq::SharedFolderStoreService* s, const char* token, int seq, int newerOnly) {
  return s && token && s->needs({token, seq}, newerOnly != 0) ? 1 : 0;
}

// The record's files are in kIncomingDir. Its logs join this tab's row by row (a log is never
// replaced: this tab's rows since its last save would go); its stores come in as the service says.
EMSCRIPTEN_KEEPALIVE void picquiz_store_bring_in(pq::SharedFolderStoreService* s, const char* token, int seq) {
  if (!s || !token) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(pq::web::kIncomingDir, ec)) {
    const fs::path from = entry.path();
    if (from.extension() != pq::kLogSuffix) continue;
    const fs::path into = s->dir() / from.filename();
    if (fs::exists(into, ec)) {
      pq::RowLog::join(into, from);
      fs::remove(from, ec);
    }
  }
  s->bringIn({token, seq}, pq::web::kIncomingDir);
}

// "TOKEN SEQ" to save the folder under, or "" when there is nothing new to save.
EMSCRIPTEN_KEEPALIVE char* picquiz_store_commit(pq::SharedFolderStoreService* s) {
  const auto made = s ? s->commit() : std::nullopt;
  return pq::copyOut(made ? made->token + " " + std::to_string(made->seq) : std::string());
}

EMSCRIPTEN_KEEPALIVE void picquiz_store_saved(pq::SharedFolderStoreService* s, const char* token) {
  if (s && token) s->saved(token);
}

EMSCRIPTEN_KEEPALIVE void picquiz_store_failed(pq::SharedFolderStoreService* s, const char* token) {
  if (s && token) s->failed(token);
}

}  // extern "C"
