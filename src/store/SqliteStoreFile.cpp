#include "store/SqliteStoreFile.h"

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

namespace pq::storefile {

bool sameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

bool sameValues(const std::map<std::string, double, std::less<>>& a, const std::map<std::string, double, std::less<>>& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || !sameNumber(i->second, j->second)) return false;
  }
  return true;
}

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
/// Only what SQLite read and found malformed counts: an open the device refused (SQLITE_CANTOPEN,
/// whatever the errno), an I/O error, a lock, a full disk, a file we may not write, a schema our
/// SQLite cannot parse in a newer format, all say nothing about the bytes in the file.
Health healthOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Health::kDamaged;
    default:
      return Health::kUnavailable;
  }
}

namespace {
bool headerBytes(sqlite3* db, unsigned char* bytes, int count, int offset);
}  // namespace

std::optional<std::uint32_t> changeCounterOf(sqlite3* db) {
  unsigned char bytes[4] = {};
  if (!headerBytes(db, bytes, sizeof bytes, 24)) return std::nullopt;
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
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

namespace {

/// Marks reading as failed: no values are kept, the connection is not handed on.
void fail(Reading& reading, Health health, sqlite3* db = nullptr) {
  reading.health = health;
  reading.values.clear();
  if (db) reading.error = sqlite3_errmsg(db);
}

Reading failed(Health health, sqlite3* db = nullptr) {
  Reading reading;
  reading.health = health;
  if (db) reading.error = sqlite3_errmsg(db);
  return reading;
}

}  // namespace

Entry entryAt(const fs::path& path) {
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(path, ec).type();
  if (type == fs::file_type::not_found) return Entry::kAbsent;
  if (ec) return Entry::kUnknown;
  return type == fs::file_type::regular ? Entry::kRegularFile : Entry::kOther;
}

namespace {

/// The values of a newer version's file under the keys of our table, where that table is there:
/// rows whose key is text and whose value is a number or NULL; any other row is the newer
/// version's own business.
void readKnownRows(sqlite3* db, Reading& reading) {
  int rc = SQLITE_OK;
  Stmt rows = prepare(db, "SELECT key, value FROM progress", rc);
  if (rc != SQLITE_OK) return;  // no table of ours: nothing to read
  while (sqlite3_step(rows.get()) == SQLITE_ROW) {
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) continue;
    const int type = sqlite3_column_type(rows.get(), 1);
    if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
      reading.values[columnText(rows.get(), 0)] = sqlite3_column_double(rows.get(), 1);
    } else if (type == SQLITE_NULL) {
      reading.values[columnText(rows.get(), 0)] = std::numeric_limits<double>::quiet_NaN();
    }
  }
}

/// Whether a schema of version 1 is ours with more in it, as a newer version would leave it
/// without raising the version: our seal, our table or our table with more columns (an ALTER
/// TABLE ... ADD COLUMN), and anything else beside them.
bool ourSchemaAndMore(const std::map<std::string, std::string>& tables, bool onlyTables) {
  const auto progress = tables.find("progress");
  const auto seal = tables.find("seal");
  if (progress == tables.end() || seal == tables.end() || seal->second != kCreateSeal) return false;
  const std::string& sql = progress->second;
  const std::string_view ours = kCreateProgress;
  const std::string_view columnsEnd = ") STRICT, WITHOUT ROWID";
  const std::string_view head = ours.substr(0, ours.size() - columnsEnd.size());
  const bool moreColumns = sql.size() > ours.size() + 2 && sql.compare(0, head.size(), head) == 0 &&
                           sql.compare(head.size(), 2, ", ") == 0 &&
                           sql.compare(sql.size() - columnsEnd.size(), columnsEnd.size(), columnsEnd) == 0;
  const bool extraObjects = tables.size() > 2 || !onlyTables;
  return (sql == ours && extraObjects) || moreColumns;
}

/// A file of a newer version: the rows of our table where it is there, and nothing else of it.
void readNewer(sqlite3* db, Reading& reading) {
  reading.health = Health::kNewer;
  reading.values.clear();
  reading.unsealed.reset();
  reading.error.clear();
  readKnownRows(db, reading);
}

}  // namespace

namespace {

/// Header bytes of db's file, read through its own file handle; false when they cannot be.
bool headerBytes(sqlite3* db, unsigned char* bytes, int count, int offset) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods) {
    return false;
  }
  return file->pMethods->xRead(file, bytes, count, offset) == SQLITE_OK;
}

/// The file format's write and read versions in the header.
std::optional<std::pair<int, int>> formatVersions(sqlite3* db) {
  unsigned char bytes[2] = {};
  if (!headerBytes(db, bytes, sizeof bytes, 18)) return std::nullopt;
  return std::make_pair(int{bytes[0]}, int{bytes[1]});
}

/// Judges db as a store of ours whose header holds appId and version.
void readOurs(sqlite3* db, const fs::path& path, long long appId, long long version, Reading& reading) {
  int rc = SQLITE_OK;
  const bool ourId = appId == kApplicationId;
  {
    // Parsing our own schema: a generic error here ("unsupported file format", from a flipped
    // bit in the schema's format number) is what SQLite read in the file, and damage.
    auto schemaHealth = [](int code) { return (code & 0xff) == SQLITE_ERROR ? Health::kDamaged : healthOf(code); };
    Stmt check = prepare(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return fail(reading, schemaHealth(rc), db);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail(reading, schemaHealth(rc), db);
    if (columnText(check.get(), 0) != "ok") return fail(reading, Health::kDamaged);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_DONE) return fail(reading, rc == SQLITE_ROW ? Health::kDamaged : healthOf(rc), db);
  }

  const auto pages = pragmaInt(db, "PRAGMA page_count", rc);
  if (!pages) return fail(reading, healthOf(rc), db);
  const auto pageSize = pragmaInt(db, "PRAGMA page_size", rc);
  if (!pageSize) return fail(reading, healthOf(rc), db);
  std::error_code sizeError;
  const auto bytes = fs::file_size(path, sizeError);
  // SQLite writes whole pages; a file that ends inside a page was cut.
  if (!sizeError && *pageSize > 0 && bytes % static_cast<std::uintmax_t>(*pageSize) != 0) {
    return fail(reading, Health::kDamaged);
  }
  // Inside a write transaction SQLite counts the first page of an empty file as made already.
  if (*pages == 0 || (!sizeError && bytes == 0)) {
    // A zero-byte file is an empty database: a first flush that was cut short leaves one.
    reading.fresh = true;
    return;
  }
  if (!ourId || version != kSchemaVersion) return fail(reading, Health::kDamaged);

  Stmt schema = prepare(db, "SELECT type, name, sql FROM sqlite_schema", rc);
  if (rc != SQLITE_OK) return fail(reading, healthOf(rc), db);
  std::map<std::string, std::string> tables;
  bool onlyTables = true;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    onlyTables = onlyTables && columnText(schema.get(), 0) == "table";
    tables[columnText(schema.get(), 1)] = columnText(schema.get(), 2);
  }
  if (rc != SQLITE_DONE) return fail(reading, healthOf(rc), db);
  const std::map<std::string, std::string> ourTables = {
      {"progress", std::string(kCreateProgress)}, {"seal", std::string(kCreateSeal)}};
  const bool ourSchema = onlyTables && tables == ourTables;
  if (!ourSchema) return ourSchemaAndMore(tables, onlyTables) ? readNewer(db, reading) : fail(reading, Health::kDamaged);

  Stmt rows = prepare(db, "SELECT key, value FROM progress", rc);
  if (rc != SQLITE_OK) return fail(reading, healthOf(rc), db);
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
    const Health health = healthOf(rc);
    if (health == Health::kUnavailable) return fail(reading, health, db);
    // The file passed its structure check, so the rows read before the fault are kept.
    reading.health = Health::kDamaged;
  }
  // Contents that do not match their seal are not trusted at all: which value changed is
  // unknown. Rows of the wrong type were already found out, so the seal is checked only then.
  if (reading.health == Health::kGood) {
    Stmt seal = prepare(db, "SELECT digest FROM seal", rc);
    if (rc != SQLITE_OK) return fail(reading, healthOf(rc), db);
    std::optional<std::int64_t> digest;
    int count = 0;
    while ((rc = sqlite3_step(seal.get())) == SQLITE_ROW) {
      ++count;
      digest = sqlite3_column_int64(seal.get(), 0);
    }
    if (rc != SQLITE_DONE) return fail(reading, healthOf(rc), db);
    if (count != 1 || *digest != digestOf(reading.values)) {
      auto rows = std::move(reading.values);
      fail(reading, Health::kDamaged);
      reading.unsealed = std::move(rows);
      return;
    }
    // The file format's versions (bytes 18 and 19): 1, the rollback journal, as we write it. A
    // larger one makes SQLite read the file but never write it, so that one flipped bit would
    // stop all saving: the file is damaged, and its values, sealed, are all trusted.
    const std::optional<std::pair<int, int>> format = formatVersions(db);
    if (format && (format->first != 1 || format->second != 1)) {
      if (format->first == 2 && format->second == 2) return readNewer(db, reading);  // WAL: never ours
      reading.health = Health::kDamaged;
    }
  }
}

}  // namespace

void readContents(sqlite3* db, const fs::path& path, Reading& reading) {
  reading.health = Health::kGood;
  reading.values.clear();
  reading.unsealed.reset();
  reading.oneBitFromOurs = false;
  reading.fresh = false;
  int rc = SQLITE_OK;
  // The header first, before the schema is parsed: a newer version's schema may use what this
  // SQLite cannot read, and such a file must never count as damaged. (These two pragmas read the
  // header alone; the first read also rolls back a journal left by a flush that was cut short.)
  const auto appId = pragmaInt(db, "PRAGMA application_id", rc);
  if (!appId) return fail(reading, healthOf(rc), db);
  const auto version = pragmaInt(db, "PRAGMA user_version", rc);
  if (!version) return fail(reading, healthOf(rc), db);
  if (*appId != kApplicationId || *version <= kSchemaVersion) return readOurs(db, path, *appId, *version, reading);
  if (*version >= kNoVersionFrom) {
    // No version of this game will count that far: a flipped high bit of our number. Our tables
    // and a seal that fits make the values trusted; the file is damaged.
    readOurs(db, path, *appId, kSchemaVersion, reading);
    if (reading.health == Health::kGood && !reading.fresh) reading.health = Health::kDamaged;
    return;
  }
  // A newer version's file is never judged damaged: whatever it holds is that version's. Only a
  // number one flipped bit away from ours, on a file ours in all else, may be the copy's to judge.
  const long long bit = *version ^ kSchemaVersion;
  if ((bit & (bit - 1)) == 0) {
    readOurs(db, path, *appId, kSchemaVersion, reading);
    if (reading.health == Health::kGood && !reading.fresh) {
      reading.health = Health::kNewer;
      reading.oneBitFromOurs = true;
      return;
    }
  }
  readNewer(db, reading);
}


Reading readStore(const fs::path& path, const std::string& vfs, bool create) {
  const char* vfsName = vfs.empty() ? nullptr : vfs.c_str();
  // An unknown VFS is a fault of the caller, not of the file.
  if (vfsName && !sqlite3_vfs_find(vfsName)) return failed(Health::kUnavailable);

  // SQLite would follow a link and would block on or misread a pipe or a device; none of them
  // can hold a store, so each is damage to set aside like any file that is not a store.
  const Entry entry = entryAt(path);
  if (entry == Entry::kOther) return failed(Health::kDamaged);
  if (entry == Entry::kUnknown) return failed(Health::kUnavailable);
  Reading companions;
  for (const char* companion : kCompanions) {
    const Entry at = entryAt(withSuffix(path, companion));
    if (at == Entry::kUnknown) return failed(Health::kUnavailable);
    if (at == Entry::kOther) companions.badCompanions.push_back(companion);
  }
  if (!companions.badCompanions.empty()) {
    companions.health = Health::kUnavailable;
    return companions;
  }

  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW;
  if (create) flags |= SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, vfsName);
  Db db(raw);
  if (rc != SQLITE_OK) return failed(healthOf(rc), db.get());
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  rc = sqlite3_exec(db.get(), "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(healthOf(rc), db.get());

  // One read transaction: another instance's flush between two statements would otherwise pair
  // one flush's rows with the next one's seal, and sound contents would look damaged.
  rc = sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(healthOf(rc), db.get());
  Reading reading;
  readContents(db.get(), path, reading);
  // Noted in the same transaction as the values: see Reading::dataVersion.
  reading.dataVersion = pragmaInt(db.get(), "PRAGMA data_version", rc).value_or(-1);
  reading.changeCounter = changeCounterOf(db.get());
  rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (reading.health == Health::kGood) return failed(healthOf(rc), db.get());
  }

  // The device let the file be opened only for reading (SQLite falls back to that when the
  // read-write open fails): its values count, the connection cannot write, and each flush opens
  // the file again until one can.
  reading.readOnly = sqlite3_db_readonly(db.get(), "main") != 0;
  // A file whose only fault is its seal may yet be taken, when the other copy holds its rows.
  const bool usable = reading.health == Health::kGood || reading.unsealed;
  if (!usable && reading.health != Health::kNewer) return reading;
  // A newer version's connection is kept for noticing that version's flushes; nothing of ours
  // (not even the journal mode) is ever set on it.
  if (reading.health == Health::kNewer || reading.readOnly) {
    reading.db = std::move(db);
    return reading;
  }

  rc = sqlite3_exec(db.get(), kPragmas, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(healthOf(rc), db.get());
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

}  // namespace pq::storefile
