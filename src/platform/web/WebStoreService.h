#pragma once
/// WebStoreService: the browser's store folder, kept in IndexedDB. The stores themselves are the
/// desktop's (one SQLite file per name, in the in-memory file system); this wraps their service
/// and, after every flush that succeeded, saves a snapshot of the whole folder to IndexedDB.
///
/// What a flush promises in the browser:
/// - when flush() returns true, the new contents are committed in the store file in the page's
///   memory, and one IndexedDB transaction has been started that replaces the saved copy of the
///   folder with a snapshot taken at that moment;
/// - that transaction commits a few milliseconds later; it is all or nothing, so a tab killed
///   before it commits finds, on its next load, the snapshot of an earlier flush, whole: never a
///   mix of two flushes. Snapshots are saved in the order of their flushes;
/// - the folder is saved again when the page is hidden or left (WebStore.pre.js), and the page
///   asks the browser to keep its storage (navigator.storage.persist) so that it is not evicted
///   under storage pressure when the browser grants that;
/// - flush() returns false when the store file could not be written, or when the page has no
///   IndexedDB (a private window that refuses it): the game then plays on from memory, and the
///   store's savingProblem() says so (the game shows its notice).
/// The folder is read back from IndexedDB before the game starts (WebStore.pre.js).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Store.h"
#include "platform/StoreMerge.h"

namespace pq {

class WebStoreService final : public StoreService {
 public:
  /// save() snapshots the folder to IndexedDB and says whether the page can keep it at all.
  WebStoreService(std::unique_ptr<StoreService> inner, std::function<bool()> save);
  ~WebStoreService() override;
  /// The stores in the browser build's store folder, saved to the page's IndexedDB; rules as the
  /// desktop's stores take them (SqliteStore.h).
  static std::unique_ptr<WebStoreService> inBrowser(StoreRules rules);

  Store& open(const std::string& name) override;

 private:
  class SavedStore;
  std::unique_ptr<StoreService> inner_;
  std::function<bool()> save_;
  std::map<std::string, std::unique_ptr<SavedStore>> stores_;
};

}  // namespace pq
