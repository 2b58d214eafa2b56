#pragma once
/// One store of SqliteStoreService: its whole contents in memory, kept in two SQLite files, the
/// store file and a second copy of it ("<name>.sqlite.copy"), written after it at every flush in
/// a transaction of its own. Used only by SqliteStore.cpp; SqliteStore.h says what it promises.

#include <filesystem>
#include <optional>
#include <string>

#include "store/KeepingVfs.h"
#include "store/SqliteStoreAside.h"
#include "store/SqliteStoreConnection.h"
#include "store/SqliteStoreCopy.h"
#include "store/SqliteStoreFile.h"
#include "store/Store.h"
#include "store/StoreMerge.h"

namespace pq {

class SqliteDurableStore final : public Store {
 public:
  /// A store kept in file (empty: in memory only), through vfs. Reads the file at once.
  SqliteDurableStore(std::filesystem::path dir, std::filesystem::path file, KeepingVfs* vfs,
                     std::string fallbackVfs, const StoreRules& rules);

  std::optional<double> read(std::string_view key) const override;
  void write(std::string_view key, double value) override;
  bool flush() override;
  std::map<std::string, double> contents() const override;
  std::string savingProblem() const override { return problem_; }
  bool savedByNewerVersion() const override { return newer_; }

  /// An opening: brings in what another instance flushed since this one last read or wrote the
  /// file, tries again a file that could not be read so far, and a flush that failed. Judges
  /// nothing damaged by itself.
  void refresh();
  /// Tries again whatever did not reach the files: a flush that failed, a copy not yet written,
  /// a file that could not be read; and looks at the folder again.
  void retry();
  /// The files may have been replaced by others under the same names: the next opening looks.
  void lookAgain() { lookAgain_ = true; }
  /// Openings at one moment of clock share one look at the file (nothing: each looks).
  void lookOncePerMoment(const Clock* clock) { clock_ = clock; }

 private:
  enum class Outcome { kDone, kFailed, kAgain };
  enum class Trouble { kNone, kUnread, kFolder, kFlush, kNewer };

  /// The store file and what the store knows of it.
  struct File {
    explicit File(std::filesystem::path p) : path(p), names(std::move(p)) {}
    std::filesystem::path path;
    storefile::AsideNames names;
    storefile::Connection conn;
    bool damagedBefore = false;        // the last reading found damage
    bool damagedInPlace = false;       // damaged, and could not be renamed: nothing is written to it
    bool badCompanionsBefore = false;  // the last reading found a journal's name taken
  };

  void setProblem(Trouble trouble, std::string problem);
  void checkFolder();
  std::string folderProblem() const;
  /// Whether every key written since the last flush holds what the file already holds.
  bool nothingToWrite() const;
  void adopt(const StoreValues& fileValues);
  /// Takes values of a copy or of a damaged file as what the store file holds from now on.
  void recover(const StoreValues& values);

  bool connect(bool create, int readings);
  bool accept(storefile::Reading found, std::optional<storefile::Reading>& copy);
  void takeNewer(const StoreValues& known);
  storefile::Reading readMain(bool create);

  Outcome transact(bool force);
  /// Writes now what a connect found owed: a repaired file, a recovered one, a stale copy.
  void writeOwed();

  std::filesystem::path dir_;
  File main_;
  KeepingVfs* keeping_;
  std::string vfsName_;
  storefile::StoreCopy copy_;
  const StoreRules& rules_;
  StoreValues values_;
  /// The store file's contents when this store last read or wrote it; nothing while it never could.
  std::optional<StoreValues> base_;
  StoreKeySet written_;  // keys written since the last flush that reached the file
  bool mainFresh_ = false;     // the store file has no schema yet
  bool repair_ = false;        // the store file must be written even if no value changed
  bool newer_ = false;         // the store file is a newer version's: never written
  bool readOnly_ = false;      // the device opened the store file for reading only
  bool flushFailed_ = false;   // the last flush did not reach the file
  bool lookAgain_ = false;
  const Clock* clock_ = nullptr;
  std::optional<std::int64_t> lookedAt_;  // the clock's moment of the last look at the file
  Trouble trouble_ = Trouble::kNone;
  std::string problem_;  // savingProblem()
  std::string failure_;  // why the last transaction failed, as SQLite says it
};

}  // namespace pq
