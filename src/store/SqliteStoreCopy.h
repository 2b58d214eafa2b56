#pragma once
/// The second copy of a store file, "<file>.copy", in the same form as the file: judged at an
/// opening of the store, written after every commit of the store file in a transaction of its own,
/// set aside and written afresh when damaged, left alone when a newer version's. Used only by the
/// store (SqliteDurableStore.cpp).

#include <filesystem>
#include <optional>
#include <string>

#include "store/KeepingVfs.h"
#include "store/SqliteStoreAside.h"
#include "store/SqliteStoreConnection.h"
#include "store/SqliteStoreFile.h"
#include "store/StoreMerge.h"

namespace pq::storefile {

class StoreCopy {
 public:
  /// The copy of storeFile (empty: none), read through vfsName; while it is judged, journals
  /// SQLite consumes keep a second name (through keeping, beside storeNames' own).
  StoreCopy(const fs::path& storeFile, KeepingVfs* keeping, std::string vfsName, const AsideNames& storeNames);

  const AsideNames& names() const { return names_; }

  /// Judges the copy, reading it at most twice, once per opening of the store: judged holds the
  /// reading from then on. A good reading's connection stays for writing; a damaged copy stays
  /// until a fresh one is written (its bytes kept, its values going nowhere).
  const Reading& judge(std::optional<Reading>& judged);
  /// After the store file was taken with these values: what the copy owes them. A copy whose
  /// only fault is its seal, over the very same rows, is sealed again rather than set aside.
  void settle(std::optional<Reading>& judged, const StoreValues& storeValues);

  /// Whether the copy must be written, even with no new value; whether it is never written.
  bool owed() const { return owed_; }
  bool leftAlone() const { return leftAlone_; }
  /// Whether it holds exactly these values, as far as the store knows.
  bool holds(const StoreValues& values) const;
  /// The store file's values changed under the store (another instance's flush).
  void storeFileIs(const StoreValues& values) { owed_ = owed_ || !holds(values); }
  /// The connection goes (the store file was replaced under the store): the copy is opened again.
  void forget() { conn_.reset(); }

  /// Locks the copy and writes merged into it, uncommitted; false when it cannot be written now.
  bool prepare(const StoreValues& merged);
  /// After the store file committed merged: commits what prepare() wrote; else (or when that
  /// fails) the copy is owed to the next flush.
  void commit(bool prepared, const StoreValues& merged);
  /// The store file's commit failed: what prepare() wrote goes.
  void abandon() { conn_.rollback(); }

 private:
  Reading read(bool create);

  fs::path path_;
  AsideNames names_;
  KeepingVfs* keeping_;
  std::string vfsName_;
  const AsideNames& storeNames_;
  Connection conn_;
  StoreValues values_;        // what the copy holds, as far as the store knows
  bool fresh_ = false;        // it has no schema yet
  long long version_ = -1;    // its data version in the transaction prepare() began
  bool owed_ = false;         // it does not hold the store file's values
  bool leftAlone_ = false;    // a newer version's copy, or a damaged one that cannot be moved
  bool damagedInPlace_ = false;
};

}  // namespace pq::storefile
