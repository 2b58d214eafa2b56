/*
 * Makes a folder's store service and its row logs at first use and keeps them until this object
 * goes, so the pointers handed out outlive a drop(). A log's written hook leads back to its
 * folder's service, which saves the two together.
 */
#include "platform/web/WebStoreFolders.h"

#include "platform/web/WebPaths.h"

namespace pq {

WebStoreFolders::WebStoreFolders(StoreRules rules, WebStoreService& root) : rules_(std::move(rules)), root_(root) {
  opened(root);
}

WebStoreFolders::~WebStoreFolders() = default;

WebStoreService* WebStoreFolders::service(const std::string& folder) {
  if (!isValidFolder(folder)) return nullptr;
  if (folder.empty()) return &root_;
  auto& slot = services_[folder];
  if (!slot) opened(*(slot = std::make_unique<WebStoreService>(rules_, pathOf(folder).string())));
  return slot.get();
}


StoreService* WebStoreFolders::stores(const std::string& folder) { return service(folder); }

RowLog* WebStoreFolders::rows(const std::string& folder, const RowSchema& schema, RowLimits limits, std::int64_t origin) {
  WebStoreService* owner = service(folder);
  if (!owner) return nullptr;
  auto& slot = logs_[folder + "\n" + schema.table];
  if (!slot) {
    // Limits and origin count only on the first call for a table; later calls get the log as it
    // was made.
    slot = std::make_unique<RowLog>(pathOf(folder) / (schema.table + ".rows"), schema, limits, origin);
    slot->written = [owner] { owner->saveLogs(); };
  }
  return slot.get();
}

void WebStoreFolders::drop(const std::string& folder) {
  if (folder.empty() || !isValidFolder(folder)) return;
  // The service and the logs stay (whoever holds one may use it), from memory only.
  if (WebStoreService* s = service(folder)) {
    // service() opens a folder not used so far, so its saved record is forgotten too.
    s->drop();
    forget(*s);
  }
  // The newline ends the name in the key, so dropping "ann" leaves the logs of "anna" attached.
  for (auto& [key, log] : logs_)
    if (key.compare(0, folder.size() + 1, folder + "\n") == 0) log->written = nullptr;
}

std::filesystem::path WebStoreFolders::pathOf(const std::string& folder) const {
  const std::filesystem::path root = web::kStoreDir;
  return folder.empty() ? root : root / folder;
}

}  // namespace pq
