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

namespace pq {
namespace {

namespace fs = std::filesystem;

// Journal mode: the rollback journal (DELETE), not WAL. Both commit atomically; DELETE keeps the
// store one file at rest (the journal exists only while a flush runs or after one was cut short),
// needs no shared-memory "-shm" file (which some sandboxed or network file systems refuse), and so
// setting a damaged store aside or backing it up is one rename or copy. WAL's gains, readers beside
// a writer and fewer syncs, do not matter for a dozen keys flushed a few times a game.
// With synchronous=FULL the journal is synced before the database is touched and the database
// before the journal is deleted, so a crash or power cut leaves the old or the new contents. (The
// journal's deletion itself is not synced to the directory; after a power cut it may come back and
// roll the last flush back to the one before. EXTRA would sync it too, at one more sync a flush.)
constexpr const char* kPragmas = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";

// STRICT rejects non-numeric values at write time; WITHOUT ROWID keeps the key as the b-tree key.
// The texts are compared with what the file's schema holds, so any other layout counts as foreign.
constexpr std::string_view kCreateProgress =
    "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value REAL) STRICT, WITHOUT ROWID";
// SQLite checks its pages' structure but keeps no checksum of their contents: a cut or scribbled
// page can still read as valid numbers. The seal's one row holds a digest of all the contents,
// written in the same transaction, so such a file is found out.
constexpr std::string_view kCreateSeal = "CREATE TABLE seal(digest INTEGER NOT NULL) STRICT";
constexpr std::string_view kSetSeal = "INSERT OR REPLACE INTO seal(rowid, digest) VALUES(1, ?1)";
// Keys are never deleted, so a flush only inserts or updates.
constexpr std::string_view kUpsert =
    "INSERT INTO progress(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr long long kApplicationId = 0x5051'7331;  // "PQs1", marks the file as ours
constexpr long long kSchemaVersion = 1;
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};
constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

/// An open store database with the statements a flush runs. Members are destroyed in reverse
/// order, so the statements are finalized before the database closes.
struct Connection {
  Db db;
  Stmt begin;
  Stmt commit;
  Stmt upsert;
  Stmt seal;
};

enum class Health {
  kGood,         // a store of ours; its values are all trusted
  kDamaged,      // not a usable store: set it aside, keep the values that were trusted
  kUnavailable,  // could not be read now (busy, out of memory, I/O error): leave it, retry later
};

struct Reading {
  Health health = Health::kGood;
  std::map<std::string, double, std::less<>> values;
  Db db;
  bool fresh = false;  // no pages yet: the schema is still to be written
};

/// FNV-1a over every key and value; a value counts as SQLite reads it back (NaN and zero have
/// one form each).
std::int64_t digestOf(const std::map<std::string, double, std::less<>>& values) {
  std::uint64_t hash = 0xcbf2'9ce4'8422'2325u;
  auto mix = [&hash](const void* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      hash ^= static_cast<const unsigned char*>(data)[i];
      hash *= 0x0000'0100'0000'01b3u;
    }
  };
  for (const auto& [key, value] : values) {
    const std::uint64_t size = key.size();
    mix(&size, sizeof size);
    mix(key.data(), key.size());
    double canonical = std::isnan(value) ? std::numeric_limits<double>::quiet_NaN()
                       : value == 0     ? 0.0
                                        : value;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &canonical, sizeof bits);
    mix(&bits, sizeof bits);
  }
  return static_cast<std::int64_t>(hash);
}

/// Whether an SQLite result says the file itself is bad rather than the moment or the device.
Health healthOf(int rc, sqlite3* db) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
      return Health::kUnavailable;
    case SQLITE_CANTOPEN: {
      const int err = db ? sqlite3_system_errno(db) : 0;
      return (err == EMFILE || err == ENFILE || err == ENOMEM) ? Health::kUnavailable
                                                               : Health::kDamaged;
    }
    default:
      return Health::kDamaged;
  }
}

Stmt prepare(sqlite3* db, std::string_view sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                          &raw, nullptr);
  return Stmt(raw);
}

/// The single integer a pragma such as page_count answers, or nothing (rc says why).
std::optional<long long> pragmaInt(sqlite3* db, std::string_view sql, int& rc) {
  Stmt stmt = prepare(db, sql, rc);
  if (rc != SQLITE_OK) return std::nullopt;
  rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return std::nullopt;
  const long long value = sqlite3_column_int64(stmt.get(), 0);
  rc = SQLITE_OK;
  return value;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int bytes = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

Reading failed(Health health) {
  Reading reading;
  reading.health = health;
  return reading;
}

/// Opens the file at path (creating it when asked) and reads it whole, judging whether it is a
/// sound store of ours. Damage is never an error here, only a finding.
Reading readStore(const fs::path& path, const std::string& vfs, bool create) {
  const char* vfsName = vfs.empty() ? nullptr : vfs.c_str();
  // An unknown VFS is a fault of the caller, not of the file.
  if (vfsName && !sqlite3_vfs_find(vfsName)) return failed(Health::kUnavailable);

  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE;
  if (create) flags |= SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, vfsName);
  Db db(raw);
  if (rc != SQLITE_OK) return failed(healthOf(rc, db.get()));
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  rc = sqlite3_exec(db.get(), "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(healthOf(rc, db.get()));

  // The first read also rolls back a journal left by a flush that was cut short.
  {
    Stmt check = prepare(db.get(), "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return failed(healthOf(rc, db.get()));
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failed(healthOf(rc, db.get()));
    if (columnText(check.get(), 0) != "ok") return failed(Health::kDamaged);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_DONE) return failed(rc == SQLITE_ROW ? Health::kDamaged : healthOf(rc, db.get()));
  }

  Reading reading;
  const auto pages = pragmaInt(db.get(), "PRAGMA page_count", rc);
  if (!pages) return failed(healthOf(rc, db.get()));
  const auto pageSize = pragmaInt(db.get(), "PRAGMA page_size", rc);
  if (!pageSize) return failed(healthOf(rc, db.get()));
  std::error_code sizeError;
  const auto bytes = fs::file_size(path, sizeError);
  // SQLite writes whole pages; a file that ends inside a page was cut.
  if (!sizeError && *pageSize > 0 && bytes % static_cast<std::uintmax_t>(*pageSize) != 0) {
    return failed(Health::kDamaged);
  }
  if (*pages == 0) {
    // A zero-byte file is an empty database: a first flush that was cut short leaves one.
    reading.fresh = true;
  } else {
    const auto appId = pragmaInt(db.get(), "PRAGMA application_id", rc);
    if (!appId) return failed(healthOf(rc, db.get()));
    const auto version = pragmaInt(db.get(), "PRAGMA user_version", rc);
    if (!version) return failed(healthOf(rc, db.get()));
    if (*appId != kApplicationId || *version != kSchemaVersion) return failed(Health::kDamaged);

    Stmt schema = prepare(db.get(), "SELECT type, name, sql FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return failed(healthOf(rc, db.get()));
    std::map<std::string, std::string> tables;
    bool onlyTables = true;
    while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
      onlyTables = onlyTables && columnText(schema.get(), 0) == "table";
      tables[columnText(schema.get(), 1)] = columnText(schema.get(), 2);
    }
    if (rc != SQLITE_DONE) return failed(healthOf(rc, db.get()));
    const std::map<std::string, std::string> ourTables = {
        {"progress", std::string(kCreateProgress)}, {"seal", std::string(kCreateSeal)}};
    if (!onlyTables || tables != ourTables) return failed(Health::kDamaged);

    Stmt rows = prepare(db.get(), "SELECT key, value FROM progress", rc);
    if (rc != SQLITE_OK) return failed(healthOf(rc, db.get()));
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
        reading.health = Health::kDamaged;
        continue;
      }
      std::string key = columnText(rows.get(), 0);
      switch (sqlite3_column_type(rows.get(), 1)) {
        case SQLITE_FLOAT:
          reading.values[std::move(key)] = sqlite3_column_double(rows.get(), 1);
          break;
        case SQLITE_INTEGER:
          reading.values[std::move(key)] = static_cast<double>(sqlite3_column_int64(rows.get(), 1));
          break;
        case SQLITE_NULL:
          reading.values[std::move(key)] = std::numeric_limits<double>::quiet_NaN();
          break;
        default:  // text or blob: not a number
          reading.health = Health::kDamaged;
      }
    }
    if (rc != SQLITE_DONE) {
      const Health health = healthOf(rc, db.get());
      if (health == Health::kUnavailable) return failed(health);
      // The file passed its structure check, so the rows read before the fault are kept.
      reading.health = Health::kDamaged;
    }
    // Contents that do not match their seal are not trusted at all: which value changed is
    // unknown. Rows of the wrong type were already found out, so the seal is checked only then.
    if (reading.health == Health::kGood) {
      Stmt seal = prepare(db.get(), "SELECT digest FROM seal", rc);
      if (rc != SQLITE_OK) return failed(healthOf(rc, db.get()));
      std::optional<std::int64_t> digest;
      int count = 0;
      while ((rc = sqlite3_step(seal.get())) == SQLITE_ROW) {
        ++count;
        digest = sqlite3_column_int64(seal.get(), 0);
      }
      if (rc != SQLITE_DONE) return failed(healthOf(rc, db.get()));
      if (count != 1 || *digest != digestOf(reading.values)) return failed(Health::kDamaged);
    }
  }

  // A file we may not write is read, then set aside so the next flush can write a fresh one.
  if (sqlite3_db_readonly(db.get(), "main") != 0) reading.health = Health::kDamaged;
  if (reading.health != Health::kGood) return reading;

  rc = sqlite3_exec(db.get(), kPragmas, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(healthOf(rc, db.get()));
  const auto journal = prepare(db.get(), "PRAGMA journal_mode", rc);
  if (rc != SQLITE_OK || sqlite3_step(journal.get()) != SQLITE_ROW ||
      columnText(journal.get(), 0) != "delete") {
    return failed(Health::kUnavailable);
  }
  reading.db = std::move(db);
  return reading;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

/// Whether anything is at path; nothing when that cannot be told (a name too long, no access).
std::optional<bool> presence(const fs::path& path) {
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(path, ec).type();
  if (type == fs::file_type::not_found) return false;
  if (ec) return std::nullopt;
  return true;
}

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
