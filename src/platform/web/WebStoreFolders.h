#pragma once
/// WebStoreFolders: the players' folders in a browser page: each a folder of the page's memory
/// inside the data folder ("/store/players/<name>"), kept in IndexedDB as a record of its own by
/// its WebStoreService, with the same promises as the data folder's; each folder's logs saved with
/// it (a log's new rows ask for a save).

#include <map>
#include <memory>
#include <string>

#include "platform/web/WebStoreService.h"
#include "store/StoreFolders.h"

namespace pq {

class WebStoreFolders final : public StoreFolders {
 public:
  /// root: the data folder's service (the platform's own stores).
  WebStoreFolders(StoreRules rules, WebStoreService& root);
  ~WebStoreFolders() override;

  StoreService* stores(const std::string& folder) override;
  RowLog* rows(const std::string& folder, const RowSchema& schema, RowLimits limits, std::int64_t origin) override;
  void drop(const std::string& folder) override;
  std::filesystem::path pathOf(const std::string& folder) const override;

 private:
  WebStoreService* service(const std::string& folder);
  StoreRules rules_;
  WebStoreService& root_;
  std::map<std::string, std::unique_ptr<WebStoreService>> services_;
  std::map<std::string, std::unique_ptr<RowLog>> logs_;
};

}  // namespace pq
