#pragma once
/// Stores kept on disk: one SQLite database file per store name, "<dir>/<name>.sqlite", and a
/// second copy of it, "<dir>/<name>.sqlite.copy", in the same form. The store is read whole at
/// open; a flush writes what changed, merged with whatever another instance of the game wrote to
/// the file meanwhile, in one transaction, then the same values to the copy in a transaction of
/// its own.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "store/KeepingVfs.h"
#include "store/Store.h"
#include "store/StoreMerge.h"

namespace pq {

class SqliteDurableStore;

/// Opens stores as SQLite files in one data directory. Never throws and never stops the game:
/// - a name that is empty or holds '/', ".." or NUL gives a store that lives in memory only
///   (its flush() returns false);
/// - a file that cannot be read now (an I/O error, an open the device refuses, another process
///   holding it locked beyond the busy timeout) is read again, up to three times; one still unread
///   is left as it is, and every later opening, flush and retry() tries again. Until a reading
///   succeeds nothing is written to it, and then the values written meanwhile are combined with
///   the file's by the rules, a value the file already holds under a key without a rule is kept.
///   A file the device lets be opened for reading only is read, and written once it can be;
/// - a file whose content is found wrong (not a regular file, not a database, damaged, foreign
///   schema, non-numeric values, a seal that does not fit), by two readings in a row, is renamed
///   to "<name>.sqlite.damaged-<N>" (companion journals likewise, "-<N>-journal"), never deleted;
///   the store takes the copy's values (or, without a sound copy, the values it could trust) and
///   writes them to a fresh file at once. A seal that does not fit rows that the copy holds too is
///   only written again. An empty (zero-byte) file is an empty store. A journal's name taken by
///   something that is not a file is set aside on its own. A damaged copy is set aside likewise
///   and written afresh from the store file;
/// - a file written by a newer version of the game (a higher user_version, more tables or
///   columns than ours) is read where our table is there and never set aside nor written, nor is
///   a newer copy; savedByNewerVersion() says so;
/// - several instances may share the files: each flush re-reads the file inside its write
///   transaction when another connection committed since, and writes the values merged by the
///   rules (StoreMerge.h); each opening brings in what another instance flushed (told by the
///   file's change counter, one read; once per moment of the game's clock when one is given); a
///   file renamed or replaced under an instance is opened afresh;
/// - a flush that fails leaves memory and the file as they were; the next flush, the next opening,
///   retry() and the service's end try again. A flush that changes nothing the files hold writes
///   nothing.
/// A value is any double; NaN is stored as NULL and read back as NaN (under a rule of whole
/// numbers, values are held as ruledValue() says).
class SqliteStoreService final : public StoreService {
 public:
  /// dataDir is created, with its parents, when missing. vfsName picks a registered SQLite VFS
  /// (tests inject faults this way); empty means SQLite's default.
  /// rules apply to every store it opens (the game keeps one).
  explicit SqliteStoreService(std::filesystem::path dataDir, std::string vfsName = {},
                              StoreRules rules = {});
  ~SqliteStoreService() override;
  SqliteStoreService(const SqliteStoreService&) = delete;
  SqliteStoreService& operator=(const SqliteStoreService&) = delete;

  /// A name opened before gives the same Store, which first brings in what another instance
  /// flushed to its file since (or reads a file that could not be read so far).
  Store& open(const std::string& name) override;
  /// Every store tries again what it could not save or read (SqliteStore.h's top says when).
  void retry() override;
  void lookOncePerMoment(const Clock* clock) override;
  /// The files may have been replaced under their names by something else than another
  /// instance's flush (a browser tab's record brought in): each store's next opening reads its
  /// file afresh instead of trusting the quick check of its change counter.
  void lookAgain();

  /// The file that holds a store name (whether or not it exists yet).
  std::filesystem::path pathOf(const std::string& name) const;

  /// Whether name can name a file of its own in the data directory.
  static bool isValidName(const std::string& name);

 private:
  std::filesystem::path dataDir_;
  std::string vfsName_;
  StoreRules rules_;
  KeepingVfs keeping_;
  const Clock* clock_ = nullptr;
  std::map<std::string, std::unique_ptr<SqliteDurableStore>> stores_;
};

}  // namespace pq
