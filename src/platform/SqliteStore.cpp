#include "platform/SqliteStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/SqliteStoreFile.h"

namespace pq {
namespace {

using namespace storefile;

/// One store: the whole contents in memory, written whole to its file by flush().
class SqliteStore final : public Store {
 public:
  /// A store kept in file (empty: in memory only). Reads the file at once.
  SqliteStore(fs::path dir, fs::path file, std::string vfs)
      : dir_(std::move(dir)), file_(std::move(file)), vfs_(std::move(vfs)) {
    if (!file_.empty()) load();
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
  }

  bool flush() override {
    if (file_.empty()) return false;
    if (!connection_) {
      if (!load()) return false;
      if (!connection_ && !attach(/*create=*/true)) return false;
      if (!connection_) return false;
    }
    if (writeAll()) return true;
    // A failed transaction may leave the connection in any state: drop it (closing rolls back
    // what it can; a journal left behind is rolled back by the next opening) and start afresh.
    connection_.reset();
    return false;
  }

  std::map<std::string, double> contents() const override {
    return {values_.begin(), values_.end()};
  }

 private:
  /// Brings what the file holds into memory, under the values already written (those are newer).
  /// False when the file could not be read now, or is damaged and still in the way.
  bool load() {
    if (damagedInPlace_) {
      if (!setAside()) return false;
      damagedInPlace_ = false;
    }
    const std::optional<bool> present = presence(file_);
    if (!present) return false;
    if (*present) return attach(/*create=*/false);
    // Journals without their database belong to nothing; keep them out of a fresh one's way.
    for (const char* companion : kCompanions) {
      if (presence(withSuffix(file_, companion)).value_or(true)) {
        damagedInPlace_ = !setAside();
        return !damagedInPlace_;
      }
    }
    return true;
  }

  /// Opens the file and takes its values; sets a damaged file aside.
  bool attach(bool create) {
    if (create) {
      std::error_code ec;
      fs::create_directories(dir_, ec);
    }
    // Opening consumes a journal: SQLite rolls a valid one back into the file and deletes one
    // that is not a journal. A hard link keeps its bytes until the file is judged.
    keepCompanions();
    Reading reading = readStore(file_, vfs_, create);
    if (reading.health == Health::kDamaged) {
      for (auto& [key, value] : reading.values) values_.try_emplace(key, value);
      damagedInPlace_ = !setAside();
      return !damagedInPlace_;
    }
    releaseCompanions(/*restore=*/reading.health == Health::kUnavailable);
    if (reading.health == Health::kUnavailable) return false;
    for (auto& [key, value] : reading.values) values_.try_emplace(key, value);
    auto connection = std::make_unique<Connection>();
    int rc = SQLITE_OK;
    connection->begin = prepare(reading.db.get(), "BEGIN IMMEDIATE", rc);
    if (rc == SQLITE_OK) connection->commit = prepare(reading.db.get(), "COMMIT", rc);
    // A fresh file has no table yet; its upsert is prepared once the flush has made the table.
    if (rc == SQLITE_OK && !reading.fresh) connection->upsert = prepare(reading.db.get(), kUpsert, rc);
    if (rc == SQLITE_OK && !reading.fresh) connection->seal = prepare(reading.db.get(), kSetSeal, rc);
    if (rc != SQLITE_OK) return false;
    connection->db = std::move(reading.db);
    needsSchema_ = reading.fresh;
    connection_ = std::move(connection);
    return true;
  }

  /// Writes every value in one transaction.
  bool writeAll() {
    Connection& c = *connection_;
    sqlite3* db = c.db.get();
    if (sqlite3_step(c.begin.get()) != SQLITE_DONE) return false;
    sqlite3_reset(c.begin.get());
    if (needsSchema_) {
      const std::string schema = std::string(kCreateProgress) + ";" + std::string(kCreateSeal) + ";" +
                                 "PRAGMA application_id=" + std::to_string(kApplicationId) + ";" +
                                 "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
      if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    }
    if (!c.upsert) {
      int rc = SQLITE_OK;
      c.upsert = prepare(db, kUpsert, rc);
      if (rc == SQLITE_OK) c.seal = prepare(db, kSetSeal, rc);
      if (rc != SQLITE_OK) return false;
    }
    sqlite3_stmt* upsert = c.upsert.get();
    for (const auto& [key, value] : values_) {
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (std::isnan(value)) {
        sqlite3_bind_null(upsert, 2);
      } else {
        sqlite3_bind_double(upsert, 2, value);
      }
      const int rc = sqlite3_step(upsert);
      sqlite3_reset(upsert);
      sqlite3_clear_bindings(upsert);
      if (rc != SQLITE_DONE) return false;
    }
    sqlite3_bind_int64(c.seal.get(), 1, digestOf(values_));
    int rc = sqlite3_step(c.seal.get());
    sqlite3_reset(c.seal.get());
    if (rc != SQLITE_DONE) return false;
    rc = sqlite3_step(c.commit.get());
    sqlite3_reset(c.commit.get());
    if (rc != SQLITE_DONE) return false;
    needsSchema_ = false;
    return true;
  }

  /// The first "<file>.damaged-<N>" whose names, with every companion suffix, are all free, so
  /// setting aside never overwrites anything.
  std::optional<fs::path> freeAsideName() const {
    for (int n = 1; n < 100000; ++n) {
      const fs::path target = withSuffix(file_, ".damaged-" + std::to_string(n));
      bool taken = false;
      for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const std::optional<bool> present = presence(withSuffix(target, suffix));
        if (!present) return std::nullopt;
        taken = taken || *present;
      }
      if (!taken) return target;
    }
    return std::nullopt;
  }

  /// Where keepCompanions() links a companion while the file is being judged.
  fs::path keptName(const char* companion) const {
    return withSuffix(file_, std::string(".kept") + companion);
  }

  /// Links each companion to its kept name. A kept link left by an opening that was cut short is
  /// kept when its original is gone (it may be the journal of a file still to be judged) and
  /// dropped when the original is there (that one is current).
  void keepCompanions() const {
    for (const char* companion : kCompanions) {
      const fs::path original = withSuffix(file_, companion);
      const fs::path kept = keptName(companion);
      if (!presence(original).value_or(false)) continue;
      std::error_code ec;
      fs::remove(kept, ec);
      fs::create_hard_link(original, kept, ec);  // best effort: some file systems have no links
    }
  }

  /// Drops the kept links once the file proved sound (its journal was rightly consumed), or puts
  /// a consumed journal back when the file could not be judged yet.
  void releaseCompanions(bool restore) const {
    for (const char* companion : kCompanions) {
      const fs::path kept = keptName(companion);
      if (!presence(kept).value_or(false)) continue;
      const fs::path original = withSuffix(file_, companion);
      std::error_code ec;
      if (restore && !presence(original).value_or(true)) {
        fs::rename(kept, original, ec);
      } else {
        fs::remove(kept, ec);
      }
    }
  }

  /// Renames the file and its companions (or, for a companion SQLite consumed, its kept link) to
  /// the first free set-aside name.
  bool setAside() {
    const std::optional<fs::path> target = freeAsideName();
    if (!target) return false;
    bool moved = true;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
      fs::path from = withSuffix(file_, suffix);
      const bool isCompanion = *suffix != '\0';
      std::error_code ec;
      if (!presence(from).value_or(true)) {
        if (!isCompanion) continue;
        from = keptName(suffix);
        if (!presence(from).value_or(false)) continue;
      } else if (isCompanion) {
        fs::remove(keptName(suffix), ec);  // the same file under its kept name
      }
      fs::rename(from, withSuffix(*target, suffix), ec);
      moved = moved && !ec;
    }
    return moved;
  }

  fs::path dir_;
  fs::path file_;
  std::string vfs_;
  std::map<std::string, double, std::less<>> values_;
  std::unique_ptr<Connection> connection_;
  bool damagedInPlace_ = false;  // a damaged file could not be renamed; writing waits for that
  bool needsSchema_ = false;
};

}  // namespace

SqliteStoreService::SqliteStoreService(std::filesystem::path dataDir, std::string vfsName)
    : dataDir_(std::move(dataDir)), vfsName_(std::move(vfsName)) {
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
    slot = isValidName(name) ? std::make_unique<SqliteStore>(dataDir_, pathOf(name), vfsName_)
                             : std::make_unique<SqliteStore>(fs::path(), fs::path(), std::string());
  }
  return *slot;
}

}  // namespace pq
