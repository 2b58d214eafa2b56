#pragma once
/// WebStoreService: the browser's stores of one folder. The folder lives in the page's memory and is
/// saved whole to IndexedDB, as one record of its own that every tab of the site loads (the data
/// folder "/store", and one per player beside it, "/store/players/<name>"); the stores themselves
/// are the desktop's (one SQLite file per name), kept in step with other tabs by
/// SharedFolderStoreService, which the page's side (WebStore.pre.js) drives.
///
/// What a flush promises in the browser:
/// - flush() starts one IndexedDB read-write transaction (or joins the one already waiting to run)
///   and returns true unless the page or the last save said that saving fails. Read-write
///   transactions on the record run one at a time across all tabs of the site. Inside it the tab
///   reads the saved record; when another tab saved since this one last loaded or saved, that
///   folder replaces this tab's copy; then the flush runs: it writes this tab's values merged with
///   that file's by the game's rules, as two windows on one folder do (hats and "played" once 1
///   stay 1, the best only rises, the total grows by the games this tab finished), and the folder
///   is saved as the new record, in the same transaction;
/// - that transaction commits a few milliseconds after flush() returns; it is all or nothing, so a
///   tab killed before it commits finds, on its next load, the record of an earlier save, whole:
///   never a mix of two saves, and at most this tab's last flushes are missing. Another tab's
///   progress is never missing: no save writes over a record it has not merged;
/// - the other tabs are told of each saved record (BroadcastChannel) and take it when it is newer
///   than theirs, and a tab shown again reads the record, so each screen's opening shows what every
///   tab stored;
/// - the folder is saved again when the page is hidden or left, when a save failed, and the page
///   asks the browser to keep its storage (navigator.storage.persist) so that it is not evicted
///   under storage pressure when the browser grants that;
/// - a page with no IndexedDB (a private window that refuses it) plays on from memory: flush()
///   writes the tab's copy only and returns false, and savingProblem() says so (the game shows its
///   notice), as it does while a save fails.
/// The folder's logs of rows (RowLog) go with it: a record another tab saved brings its rows in,
/// joined row by row with this tab's (a log is never replaced), and a log's new rows ask for a
/// save of the folder as a flush does.
/// The folders are read back from IndexedDB before the game starts (WebStore.pre.js).

#include <memory>
#include <string>

#include "store/SharedFolderStoreService.h"
#include "store/Store.h"
#include "store/StoreMerge.h"

namespace pq {

class WebStoreService final : public StoreService {
 public:
  /// The stores in the browser build's data folder, as the page restored it; rules as the
  /// desktop's stores take them (SqliteStore.h).
  static std::unique_ptr<WebStoreService> inBrowser(StoreRules rules);
  /// The stores of a folder of the page's memory ("/store" or one inside it).
  WebStoreService(StoreRules rules, const std::string& dir);
  ~WebStoreService() override;

  Store& open(const std::string& name) override { return shared_.open(name); }
  void retry() override { shared_.retry(); }
  void lookOncePerMoment(const Clock* clock) override { shared_.lookOncePerMoment(clock); }

  /// Asks for a save of the folder that writes what its logs hold now (through a small store of
  /// the folder's own, "logs": a save writes a record only when some store was flushed).
  void saveLogs();
  /// Forgets the folder: its record in IndexedDB and its files in memory (a removed player's).
  void drop();

 private:
  std::string dir_;
  SharedFolderStoreService shared_;
  int logWrites_ = 0;
};

}  // namespace pq
