#include "platform/web/WebStoreService.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "platform/web/WebPaths.h"

namespace pq {
namespace {

// Defined in WebStore.pre.js: starts (or joins) the transaction that saves the store folder.
EM_JS(int, picquiz_store_save, (), {
  return Module.picquizStore ? Module.picquizStore.save() : 0;
});

// The page's side learns which service to call back, or that it is gone.
EM_JS(void, picquiz_store_attach, (SharedFolderStoreService* service), {
  if (Module.picquizStore) Module.picquizStore.attach(service);
});

// The record the folder was restored from, and this tab's own name; malloc'd.
EM_JS(char*, picquiz_store_loaded, (), {
  var s = Module.picquizStore;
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

Loaded loadedRecord() {
  Loaded out{"tab", {"none", 0}};
  char* text = picquiz_store_loaded();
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

SharedFolderStoreService makeShared(StoreRules rules) {
  Loaded loaded = loadedRecord();
  return SharedFolderStoreService(web::kStoreDir, std::move(rules), loaded.copy, loaded.record,
                                  [] { return picquiz_store_save() != 0; });
}

char* copyOut(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

WebStoreService::WebStoreService(StoreRules rules) : shared_(makeShared(std::move(rules))) {
  picquiz_store_attach(&shared_);
}

WebStoreService::~WebStoreService() { picquiz_store_attach(nullptr); }

std::unique_ptr<WebStoreService> WebStoreService::inBrowser(StoreRules rules) {
  return std::make_unique<WebStoreService>(std::move(rules));
}

}  // namespace pq

// The page's side of a save (WebStore.pre.js), inside its IndexedDB transaction.
extern "C" {

EMSCRIPTEN_KEEPALIVE int picquiz_store_needs(pq::SharedFolderStoreService* s, const char* token, int seq, int newerOnly) {
  return s && token && s->needs({token, seq}, newerOnly != 0) ? 1 : 0;
}

// The record's files are in kIncomingDir.
EMSCRIPTEN_KEEPALIVE void picquiz_store_bring_in(pq::SharedFolderStoreService* s, const char* token, int seq) {
  if (s && token) s->bringIn({token, seq}, pq::web::kIncomingDir);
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
