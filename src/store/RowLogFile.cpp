/*
 * Opens SQLite files as row logs and moves rows in and out of them. openLog judges a file by its
 * application id and the exact text of its CREATE TABLE statement, so what createTable builds is
 * part of the file format. The connection it returns serves readNamed and insertAll, which share
 * the column order of columnList. insertAll begins no transaction: its caller does, and commits
 * afterwards, so new rows and the removal of old ones take effect together.
 */
#include "store/RowLogFile.h"

#include <sys/stat.h>

namespace pq::logfile {

namespace fs = std::filesystem;

namespace {

// Logs on disk carry this number: with another value here, openLog would answer SQLITE_NOTADB for
// them and RowLog would set them aside.
constexpr long long kApplicationId = 0x5051'6c31;  // "PQl1": a log of ours
constexpr int kBusyTimeoutMs = 2000;
// As the stores' files: a rollback journal, synced before and after, so a crash leaves the rows
// of the last transaction whole or not at all.
constexpr const char* kPragmas = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";

// origin and seq come first, so schema column i is result column i + 2 in readNamed and parameter
// i + 3 in insertAll.
std::string columnList(const RowSchema& schema) {
  std::string out = "origin, seq";
  for (const RowColumn& c : schema.columns) out += ", " + c.name;
  return out;
}

}  // namespace

// Null on failure; callers ask sqlite3_errcode at once, before another call on the connection
// replaces it.
Stmt prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return nullptr;
  return Stmt(s);
}

/// Whether an SQLite result says the file is no log rather than the moment or the device.
bool damage(int rc) {
  // Extended codes keep the primary one in the low byte: SQLITE_CORRUPT_VTAB, 267, gives 267 &
  // 0xff = 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
         primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

// SQLite keeps this text in sqlite_schema, where openLog compares it whole and RowLog::join parses
// the columns back out of it. Even a changed space would make existing logs count as another
// table.
std::string createTable(const RowSchema& schema) {
  std::string sql = "CREATE TABLE " + schema.table + "(origin INTEGER NOT NULL, seq INTEGER NOT NULL";
  for (const RowColumn& c : schema.columns) sql += ", " + c.name + (c.text ? " TEXT NOT NULL" : " INTEGER NOT NULL");
  return sql + ", PRIMARY KEY(origin, seq)) STRICT, WITHOUT ROWID";
}

bool isRegularOrAbsent(const fs::path& path, bool* present) {
  struct stat st {};
  // lstat looks at a link itself, so a link to a regular file is still refused.
  if (::lstat(path.c_str(), &st) != 0) {
    *present = false;
    return true;
  }
  *present = true;
  return S_ISREG(st.st_mode);
}

std::unique_ptr<RowLog::Db> openLog(const std::string& name, const RowSchema& schema, int flags, bool create,
                                    int* rc) {
  auto db = std::make_unique<RowLog::Db>();
  *rc = sqlite3_open_v2(name.c_str(), &db->db, flags, nullptr);
  // SQLite usually hands out a handle even when opening fails; Db's destructor closes it on this
  // return.
  if (*rc != SQLITE_OK) return nullptr;
  sqlite3_busy_timeout(db->db, kBusyTimeoutMs);
  if ((flags & SQLITE_OPEN_READONLY) == 0 && !db->exec(kPragmas, rc)) return nullptr;
  const std::string wanted = createTable(schema);
  // What the file holds: nothing yet, our table, or something else.
  enum class Holds { Nothing, Ours, Other };
  // Gives nullopt when the file could not be read, with the reason in *rc.
  auto look = [&]() -> std::optional<Holds> {
    const long long id = db->pragma("PRAGMA application_id", rc);
    if (*rc != SQLITE_OK) return std::nullopt;
    // An aggregate without GROUP BY yields one row even for an empty schema; the second column is
    // null when the table is missing.
    Stmt s = prepare(db->db, "SELECT count(*), max(CASE WHEN type='table' AND name=?1 THEN sql END) FROM sqlite_schema");
    if (!s) {
      *rc = sqlite3_errcode(db->db);
      return std::nullopt;
    }
    sqlite3_bind_text(s.get(), 1, schema.table.c_str(), -1, SQLITE_TRANSIENT);
    if ((*rc = sqlite3_step(s.get())) != SQLITE_ROW) return std::nullopt;
    *rc = SQLITE_OK;
    const long long objects = sqlite3_column_int64(s.get(), 0);
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    // A file without objects but with a nonzero id falls through to Other, so no table is made in
    // it.
    if (objects == 0 && id == 0) return Holds::Nothing;
    return sql && id == kApplicationId && wanted == sql ? Holds::Ours : Holds::Other;
  };
  // One read transaction around both queries keeps another instance from changing the file between
  // them.
  if (!db->exec("BEGIN", rc)) return nullptr;
  auto holds = look();
  db->exec("COMMIT");
  if (holds == Holds::Nothing) {
    if (!create) {
      *rc = SQLITE_EMPTY;
      return nullptr;
    }
    // A fresh file: its table, marked as ours, in one transaction (another instance may be making
    // it at the same time: the second finds it made).
    if (!db->exec("BEGIN IMMEDIATE", rc)) return nullptr;
    // Looks again under the write lock: if another instance made the table since the first look,
    // this one finds Ours and only commits.
    holds = look();
    if (holds == Holds::Nothing) {
      // The index is not part of the comparison in look, which reads the table's statement alone.
      // It needs a column named time in the schema.
      const std::string make = "PRAGMA application_id=" + std::to_string(kApplicationId) + "; " + wanted +
                               "; CREATE INDEX " + schema.table + "_by_time ON " + schema.table + "(time);";
      if (db->exec(make, rc)) holds = Holds::Ours;
    }
    if (holds != Holds::Ours || !db->exec("COMMIT", rc)) {
      // Run without rc, so the code of the step that failed still reaches the caller.
      db->exec("ROLLBACK");
      if (holds == Holds::Other) *rc = SQLITE_NOTADB;
      return nullptr;
    }
    return db;
  }
  if (!holds) return nullptr;
  if (holds == Holds::Other) {
    *rc = SQLITE_NOTADB;  // another program's database, or another table: not ours to write
    return nullptr;
  }
  *rc = SQLITE_OK;
  return db;
}

/// Every row of an open log with its name, oldest first; false when they could not be read (*rc).
bool readNamed(sqlite3* db, const RowSchema& schema, std::vector<Named>& out, int* rc) {
  // origin and seq break ties, so rows of one instance with equal times come out in the order they
  // were appended.
  Stmt s = prepare(db, "SELECT " + columnList(schema) + " FROM " + schema.table + " ORDER BY time, origin, seq");
  if (!s) {
    *rc = sqlite3_errcode(db);
    return false;
  }
  while ((*rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    Named n;
    n.origin = sqlite3_column_int64(s.get(), 0);
    n.seq = sqlite3_column_int64(s.get(), 1);
    for (std::size_t i = 0; i < schema.columns.size(); ++i) {
      const int at = static_cast<int>(i) + 2;
      if (schema.columns[i].text) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), at));
        n.row.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s.get(), at))));
      } else {
        n.row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(s.get(), at)));
      }
    }
    out.push_back(std::move(n));
  }
  // After a failure out may already hold some rows, so callers use it only on true.
  if (*rc != SQLITE_DONE) return false;
  *rc = SQLITE_OK;
  return true;
}

/// Inserts rows a log may hold already (a row's name decides), then lets the old ones go.
bool insertAll(sqlite3* db, const RowSchema& schema, const RowLimits& limits, const std::vector<Named>& rows,
               int* rc) {
  std::string marks = "?1, ?2";
  for (std::size_t i = 0; i < schema.columns.size(); ++i) marks += ", ?" + std::to_string(i + 3);
  // A row whose origin and seq are already present is skipped and the stored one stays, so merging
  // the same copy twice doubles nothing.
  Stmt insert = prepare(db, "INSERT OR IGNORE INTO " + schema.table + "(" + columnList(schema) + ") VALUES(" + marks + ")");
  if (!insert) {
    *rc = sqlite3_errcode(db);
    return false;
  }
  for (const Named& n : rows) {
    // A statement that has been stepped must be reset before its parameters can be bound again.
    sqlite3_reset(insert.get());
    sqlite3_bind_int64(insert.get(), 1, n.origin);
    sqlite3_bind_int64(insert.get(), 2, n.seq);
    for (std::size_t i = 0; i < n.row.size(); ++i) {
      const int at = static_cast<int>(i) + 3;
      if (const auto* text = std::get_if<std::string>(&n.row[i]))
        sqlite3_bind_text(insert.get(), at, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_int64(insert.get(), at, std::get<std::int64_t>(n.row[i]));
    }
    if ((*rc = sqlite3_step(insert.get())) != SQLITE_DONE) return false;
  }
  const std::string& t = schema.table;
  if (limits.keepMs > 0) {
    // Age counts from the newest row, not the clock: with a newest time of 10000 and keepMs 3000,
    // a row at 6999 goes and one at 7000 stays.
    const std::string sql = "DELETE FROM " + t + " WHERE time < (SELECT max(time) FROM " + t + ") - " +
                            std::to_string(limits.keepMs);
    if ((*rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return false;
  }
  if (limits.maxRows > 0) {
    // With 12 rows and maxRows 10 the two oldest go. With 8 rows, max(0, -2) gives 0; a bare
    // negative LIMIT means no limit in SQLite and would delete every row.
    const std::string sql = "DELETE FROM " + t + " WHERE (origin, seq) IN (SELECT origin, seq FROM " + t +
                            " ORDER BY time, origin, seq LIMIT max(0, (SELECT count(*) FROM " + t + ") - " +
                            std::to_string(limits.maxRows) + "))";
    if ((*rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return false;
  }
  *rc = SQLITE_OK;
  return true;
}

std::string why(int rc) { return sqlite3_errstr(rc); }

std::optional<std::pair<std::string, std::string>> tableOf(const fs::path& file) {
  sqlite3* peek = nullptr;
  std::optional<std::pair<std::string, std::string>> out;
  if (sqlite3_open_v2(file.c_str(), &peek, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
    if (Stmt s = prepare(peek, "SELECT name, sql FROM sqlite_schema WHERE type='table'")) {
      if (sqlite3_step(s.get()) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
        if (name && sql) out.emplace(name, sql);
        // A second table, or an error while looking for one, discards the answer.
        if (sqlite3_step(s.get()) != SQLITE_DONE) out.reset();
      }
    }
  }
  sqlite3_close_v2(peek);
  return out;
}

}  // namespace pq::logfile
