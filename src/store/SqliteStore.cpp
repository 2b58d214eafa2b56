#include "store/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "store/SqliteStoreAside.h"
#include "store/SqliteStoreFile.h"

namespace pq {
namespace {

using namespace storefile;

// Below this much free space a flush cannot write its journal and pages: the device counts as full.
constexpr unsigned long long kFreeBytesNeeded = 16 * 1024;

// Readings of a file before it counts as unreadable for now: at start, three outwait another
// process holding the file locked for four seconds (the busy timeout is two); a flush tries twice,
// a screen's opening once, so that a lock held for long does not stop the game at every screen.
constexpr int kReadingsAtStart = 3;
constexpr int kReadingsAtFlush = 2;
constexpr int kReadingsAtOpening = 1;

/// The file a path names now, to tell whether an open connection still reaches it.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileIdOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

/// One store: the whole contents in memory; flush() writes them, merged with the file's.
class SqliteStore final : public Store {
 public:
  /// A store kept in file (empty: in memory only), through vfs. Reads the file at once.
  SqliteStore(fs::path dir, fs::path file, KeepingVfs* vfs, std::string fallbackVfs,
              const StoreRules& rules)
      : dir_(std::move(dir)),
        file_(std::move(file)),
        names_(file_),
        keeping_(vfs),
        vfsName_(vfs && vfs->ok() ? vfs->name() : std::move(fallbackVfs)),
        rules_(rules) {
    if (file_.empty()) return;
    if (!connect(/*create=*/false, kReadingsAtStart) && presence(file_).value_or(true)) {
      setProblem(Trouble::kUnread, damagedInPlace_ ? "the damaged file " + file_.string() + " cannot be set aside"
                                                   : "the saved progress in " + file_.string() + " cannot be read");
    } else {
      checkFolder();
    }
  }

  std::optional<double> read(std::string_view key) const override {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

  void write(std::string_view key, double value) override {
    const auto it = values_.find(key);
    if (it != values_.end()) {
      it->second = value;
    } else {
      values_.emplace(std::string(key), value);
    }
    if (!written_.count(key)) written_.emplace(key);
  }

  bool flush() override {
    if (file_.empty()) return false;
    // A second round when the file turned out damaged or moved under the first.
    for (int round = 0; round < 2; ++round) {
      if (!connected() && !connect(/*create=*/true, kReadingsAtFlush)) {
        setProblem(Trouble::kFlush, "saving to " + file_.string() + " failed: " +
                                        (damagedInPlace_ ? std::string("the damaged file cannot be set aside") : failure_));
        return false;
      }
      switch (transact()) {
        case Outcome::kDone:
          setProblem(Trouble::kNone, {});
          return true;
        case Outcome::kFailed:
          // A failed transaction may leave the connection in any state: drop it (closing rolls
          // back what it can; a journal left behind is rolled back by the next opening).
          db_.reset();
          setProblem(Trouble::kFlush, "saving to " + file_.string() + " failed: " + failure_);
          return false;
        case Outcome::kAgain:
          db_.reset();
          break;
      }
    }
    setProblem(Trouble::kFlush, "saving to " + file_.string() + " failed: the file changed under every try");
    return false;
  }

  std::map<std::string, double> contents() const override {
    return {values_.begin(), values_.end()};
  }

  std::string savingProblem() const override { return problem_; }

  /// Brings in what another instance flushed since this one last read or wrote the file, or
  /// tries again to read a file that could not be read so far. Judges nothing damaged by itself.
  void refresh() {
    if (file_.empty()) return;
    if (!connected()) {
      if ((!base_ || presence(file_).value_or(false)) && connect(/*create=*/false, kReadingsAtOpening) &&
          trouble_ == Trouble::kUnread) {
        setProblem(Trouble::kNone, {});
      }
      return;
    }
    Keeping keeping(*this);
    int rc = SQLITE_OK;
    const auto version = pragmaInt(db_.get(), "PRAGMA data_version", rc);
    if (!version || *version == dataVersion_) return;
    if (sqlite3_exec(db_.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    Reading reading;
    readContents(db_.get(), file_, reading);
    sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (reading.health != Health::kGood) return;
    names_.dropKept();
    dataVersion_ = *version;
    adopt(reading.values);
  }

 private:
  enum class Outcome { kDone, kFailed, kAgain };

  /// While alive, a journal SQLite deletes for this store keeps a second name.
  class Keeping {
   public:
    explicit Keeping(SqliteStore& store) : vfs_(store.keeping_) {
      if (vfs_) vfs_->beforeDelete = [&names = store.names_](const char* path) { names.keep(path); };
    }
    ~Keeping() {
      if (vfs_) vfs_->beforeDelete = nullptr;
    }
    Keeping(const Keeping&) = delete;
    Keeping& operator=(const Keeping&) = delete;

   private:
    KeepingVfs* vfs_;
  };

  enum class Trouble { kNone, kUnread, kFolder, kFlush };

  void setProblem(Trouble trouble, std::string problem) {
    trouble_ = trouble;
    if (problem == problem_) return;
    problem_ = std::move(problem);
    savingChanged().dispatch();
  }

  /// A folder that cannot be made or written, or a device about full, is known before any flush:
  /// the game can say so from its first screen.
  void checkFolder() {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) {
      setProblem(Trouble::kFolder, "the folder " + dir_.string() + " cannot be made");
      return;
    }
    if (::access(dir_.c_str(), W_OK) != 0) {
      setProblem(Trouble::kFolder, "the folder " + dir_.string() + " cannot be written");
      return;
    }
    struct statvfs fsInfo {};
    if (::statvfs(dir_.c_str(), &fsInfo) == 0 &&
        static_cast<unsigned long long>(fsInfo.f_bavail) * fsInfo.f_frsize < kFreeBytesNeeded) {
      setProblem(Trouble::kFolder, "the device holding " + dir_.string() + " is full");
    }
  }

  /// Whether the open connection still reaches the file at file_ (another instance may have set
  /// it aside, or a fresh one may have taken its name).
  bool connected() const { return db_ && fileIdOf(file_) == fileId_; }

  /// Takes a reading's values: merged with the ones written here since the last flush, which
  /// stay to be written.
  void adopt(const StoreValues& fileValues) {
    values_ = mergeValues(fileValues, values_, base_, written_, rules_);
    base_ = fileValues;
  }

  /// Judges the file by up to `readings` readings and, when it is sound, keeps a connection on
  /// it. Damage counts only when two readings in a row find it (the one before may be a call
  /// before); the damaged file is then set aside and the store keeps the values it could trust.
  /// With create, a missing file is made. False when there is no connection afterwards.
  bool connect(bool create, int readings) {
    db_.reset();
    failure_ = "the file or its folder cannot be read or made";
    if (damagedInPlace_) {
      if (!names_.setAside()) return false;
      damagedInPlace_ = false;
    }
    // One reading more: after a set-aside, the fresh file is made in the next.
    for (int reading = 0; reading <= readings; ++reading) {
      const Entry entry = entryAt(file_);
      if (entry == Entry::kUnknown) return false;
      if (entry == Entry::kAbsent) {
        // Companions and kept names without their file belong to nothing now; keep them out of a
        // fresh file's way (a kill between the renames of a set-aside leaves such).
        const std::optional<bool> orphans = names_.anyCompanion();
        if (!orphans) return false;
        if (*orphans && !names_.setAside()) return false;
        if (!base_) base_.emplace();  // no file: known to hold nothing
        if (!create) return false;
        std::error_code ec;
        fs::create_directories(dir_, ec);
      } else if (reading == readings) {
        return false;
      }
      Reading found;
      {
        Keeping keeping(*this);
        found = readStore(file_, vfsName_, create && entry == Entry::kAbsent);
      }
      if (!found.badCompanions.empty()) {
        // Something that is not a file under a journal's name: SQLite can neither use it nor
        // write its own there. Seen twice, it is set aside alone; the file itself is intact.
        if (badCompanionsBefore_) {
          for (const char* companion : found.badCompanions) {
            if (!names_.setAsideAlone(withSuffix(file_, companion), companion)) return false;
          }
        }
        badCompanionsBefore_ = !badCompanionsBefore_;
        damagedBefore_ = false;
        continue;
      }
      badCompanionsBefore_ = false;
      if (found.health != Health::kGood) failure_ = found.error.empty() ? "the file is not a store" : found.error;
      if (found.health == Health::kGood) {
        damagedBefore_ = false;
        names_.dropKept();
        db_ = std::move(found.db);
        fileId_ = fileIdOf(file_);
        int rc = SQLITE_OK;
        dataVersion_ = pragmaInt(db_.get(), "PRAGMA data_version", rc).value_or(-1);
        adopt(found.values);
        return true;
      }
      if (found.health == Health::kUnavailable) {
        damagedBefore_ = false;
        continue;
      }
      if (!damagedBefore_) {
        damagedBefore_ = true;  // a fault of the moment can look like damage: read again
        continue;
      }
      // Damaged by two readings. Its trusted values are kept; the fresh file will hold nothing.
      values_ = mergeValues(found.values, values_, base_, written_, rules_);
      base_.emplace();
      if (!names_.setAside()) {
        damagedInPlace_ = true;
        return false;
      }
      damagedBefore_ = false;
      if (!create) return false;
    }
    return false;
  }

  /// One flush: re-reads the file inside the write transaction, merges and writes everything.
  Outcome transact() {
    sqlite3* db = db_.get();
    Reading found;
    {
      Keeping keeping(*this);
      if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        failure_ = sqlite3_errmsg(db);
        return Outcome::kFailed;
      }
      readContents(db, file_, found);
    }
    if (found.health != Health::kGood || !connected()) {
      failure_ = found.health == Health::kUnavailable ? sqlite3_errmsg(db) : "the file is damaged or was moved";
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      // Damage, or the file moved while this waited for the lock: judge the file afresh.
      return found.health == Health::kUnavailable ? Outcome::kFailed : Outcome::kAgain;
    }
    names_.dropKept();
    StoreValues merged = mergeValues(found.values, values_, base_, written_, rules_);
    if (!writeAll(db, merged, found.fresh)) {
      const int rc = sqlite3_extended_errcode(db);
      failure_ = sqlite3_errmsg(db);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return rc == SQLITE_READONLY_DBMOVED ? Outcome::kAgain : Outcome::kFailed;
    }
    values_ = merged;
    base_ = std::move(merged);
    written_.clear();
    return Outcome::kDone;
  }

  /// Writes every value and the seal inside the open transaction, and commits.
  static bool writeAll(sqlite3* db, const StoreValues& values, bool fresh) {
    if (fresh) {
      const std::string schema = std::string(kCreateProgress) + ";" + std::string(kCreateSeal) + ";" +
                                 "PRAGMA application_id=" + std::to_string(kApplicationId) + ";" +
                                 "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
      if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    }
    int rc = SQLITE_OK;
    const Stmt upsert = prepare(db, kUpsert, rc);
    if (rc != SQLITE_OK) return false;
    for (const auto& [key, value] : values) {
      sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (std::isnan(value)) {
        sqlite3_bind_null(upsert.get(), 2);
      } else {
        sqlite3_bind_double(upsert.get(), 2, value);
      }
      rc = sqlite3_step(upsert.get());
      sqlite3_reset(upsert.get());
      sqlite3_clear_bindings(upsert.get());
      if (rc != SQLITE_DONE) return false;
    }
    if (sqlite3_exec(db, std::string(kClearSeal).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      return false;
    }
    const Stmt seal = prepare(db, kSetSeal, rc);
    if (rc != SQLITE_OK) return false;
    sqlite3_bind_int64(seal.get(), 1, digestOf(values));
    if (sqlite3_step(seal.get()) != SQLITE_DONE) return false;
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  fs::path dir_;
  fs::path file_;
  AsideNames names_;
  KeepingVfs* keeping_;
  std::string vfsName_;
  const StoreRules& rules_;
  StoreValues values_;
  /// The file's contents when this store last read or wrote it; nothing while it never could.
  std::optional<StoreValues> base_;
  StoreKeySet written_;  // keys written since the last flush that reached the file
  Db db_;
  std::optional<FileId> fileId_;
  long long dataVersion_ = -1;
  bool damagedInPlace_ = false;  // a damaged file could not be renamed; writing waits for that
  bool damagedBefore_ = false;   // the last reading found damage
  Trouble trouble_ = Trouble::kNone;
  std::string problem_;   // savingProblem()
  std::string failure_;   // why the last transaction failed, as SQLite says it
  bool badCompanionsBefore_ = false;  // the last reading found a journal's name taken
};

}  // namespace

SqliteStoreService::SqliteStoreService(std::filesystem::path dataDir, std::string vfsName,
                                       StoreRules rules)
    : dataDir_(std::move(dataDir)),
      vfsName_(std::move(vfsName)),
      rules_(std::move(rules)),
      keeping_(vfsName_) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);  // retried by the first flush when it fails
}

SqliteStoreService::~SqliteStoreService() = default;

bool SqliteStoreService::isValidName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

std::filesystem::path SqliteStoreService::pathOf(const std::string& name) const {
  return dataDir_ / (name + ".sqlite");
}

Store& SqliteStoreService::open(const std::string& name) {
  auto& slot = stores_[name];
  if (!slot) {
    slot = isValidName(name)
               ? std::make_unique<SqliteStore>(dataDir_, pathOf(name), &keeping_, vfsName_, rules_)
               : std::make_unique<SqliteStore>(fs::path(), fs::path(), nullptr, std::string(), rules_);
  } else {
    static_cast<SqliteStore&>(*slot).refresh();
  }
  return *slot;
}

}  // namespace pq
