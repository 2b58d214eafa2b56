#include "store/RowLog.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <optional>
#include <system_error>
#include <utility>

namespace pq {

namespace fs = std::filesystem;

namespace {

constexpr long long kApplicationId = 0x5051'6c31;  // "PQl1": a log of ours
constexpr int kBusyTimeoutMs = 2000;
// As the stores' files: a rollback journal, synced before and after, so a crash leaves the rows
// of the last transaction whole or not at all.
constexpr const char* kPragmas = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";

struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

Stmt prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return nullptr;
  return Stmt(s);
}

/// Whether an SQLite result says the file is no log rather than the moment or the device.
bool damage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
         primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

std::string createTable(const RowSchema& schema) {
  std::string sql = "CREATE TABLE " + schema.table + "(origin INTEGER NOT NULL, seq INTEGER NOT NULL";
  for (const RowColumn& c : schema.columns) sql += ", " + c.name + (c.text ? " TEXT NOT NULL" : " INTEGER NOT NULL");
  return sql + ", PRIMARY KEY(origin, seq)) STRICT, WITHOUT ROWID";
}

std::string columnList(const RowSchema& schema) {
  std::string out = "origin, seq";
  for (const RowColumn& c : schema.columns) out += ", " + c.name;
  return out;
}

/// The next name to try when another instance writes under this one: a step of a 64-bit LCG,
/// kept positive (SQLite's integers are signed).
std::int64_t nextOrigin(std::int64_t origin) {
  const std::uint64_t v = static_cast<std::uint64_t>(origin) * 6364136223846793005u + 1442695040888963407u;
  return static_cast<std::int64_t>(v >> 1);
}

bool isRegularOrAbsent(const fs::path& path, bool* present) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    *present = false;
    return true;
  }
  *present = true;
  return S_ISREG(st.st_mode);
}

/// A row with the name it was written under.
struct Named {
  std::int64_t origin = 0, seq = 0;
  Row row;
};

}  // namespace

struct RowLog::Db {
  sqlite3* db = nullptr;
  ~Db() {
    if (db) sqlite3_close_v2(db);
  }
  bool exec(const std::string& sql, int* rc = nullptr) const {
    const int r = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc) *rc = r;
    return r == SQLITE_OK;
  }
  long long pragma(const char* sql, int* rc) const {
    Stmt s = prepare(db, sql);
    if (!s) {
      *rc = sqlite3_errcode(db);
      return 0;
    }
    *rc = sqlite3_step(s.get());
    if (*rc != SQLITE_ROW) return 0;
    *rc = SQLITE_OK;
    return sqlite3_column_int64(s.get(), 0);
  }
};

namespace {

/// Opens a file as a log of schema; null when it is not one (or cannot be read now: *rc says).
std::unique_ptr<RowLog::Db> openLog(const std::string& name, const RowSchema& schema, int flags, bool create,
                                    int* rc);

}  // namespace

RowLog::RowLog(fs::path file, RowSchema schema, RowLimits limits, std::int64_t origin)
    : file_(std::move(file)), schema_(std::move(schema)), limits_(limits), origin_(origin < 0 ? -(origin + 1) : origin) {}

RowLog::~RowLog() = default;

bool RowLog::fits(const Row& row) const {
  if (row.size() != schema_.columns.size() || row.empty()) return false;
  for (std::size_t i = 0; i < row.size(); ++i)
    if (std::holds_alternative<std::string>(row[i]) != schema_.columns[i].text) return false;
  return true;
}

namespace {

std::unique_ptr<RowLog::Db> openLog(const std::string& name, const RowSchema& schema, int flags, bool create,
                                    int* rc) {
  auto db = std::make_unique<RowLog::Db>();
  *rc = sqlite3_open_v2(name.c_str(), &db->db, flags, nullptr);
  if (*rc != SQLITE_OK) return nullptr;
  sqlite3_busy_timeout(db->db, kBusyTimeoutMs);
  if ((flags & SQLITE_OPEN_READONLY) == 0 && !db->exec(kPragmas, rc)) return nullptr;
  const std::string wanted = createTable(schema);
  // What the file holds: nothing yet, our table, or something else.
  enum class Holds { Nothing, Ours, Other };
  auto look = [&]() -> std::optional<Holds> {
    const long long id = db->pragma("PRAGMA application_id", rc);
    if (*rc != SQLITE_OK) return std::nullopt;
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
    if (objects == 0 && id == 0) return Holds::Nothing;
    return sql && id == kApplicationId && wanted == sql ? Holds::Ours : Holds::Other;
  };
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
    holds = look();
    if (holds == Holds::Nothing) {
      const std::string make = "PRAGMA application_id=" + std::to_string(kApplicationId) + "; " + wanted +
                               "; CREATE INDEX " + schema.table + "_by_time ON " + schema.table + "(time);";
      if (db->exec(make, rc)) holds = Holds::Ours;
    }
    if (holds != Holds::Ours || !db->exec("COMMIT", rc)) {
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
  if (*rc != SQLITE_DONE) return false;
  *rc = SQLITE_OK;
  return true;
}

/// Inserts rows a log may hold already (a row's name decides), then lets the old ones go.
bool insertAll(sqlite3* db, const RowSchema& schema, const RowLimits& limits, const std::vector<Named>& rows,
               int* rc) {
  std::string marks = "?1, ?2";
  for (std::size_t i = 0; i < schema.columns.size(); ++i) marks += ", ?" + std::to_string(i + 3);
  Stmt insert = prepare(db, "INSERT OR IGNORE INTO " + schema.table + "(" + columnList(schema) + ") VALUES(" + marks + ")");
  if (!insert) {
    *rc = sqlite3_errcode(db);
    return false;
  }
  for (const Named& n : rows) {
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
    const std::string sql = "DELETE FROM " + t + " WHERE time < (SELECT max(time) FROM " + t + ") - " +
                            std::to_string(limits.keepMs);
    if ((*rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return false;
  }
  if (limits.maxRows > 0) {
    const std::string sql = "DELETE FROM " + t + " WHERE (origin, seq) IN (SELECT origin, seq FROM " + t +
                            " ORDER BY time, origin, seq LIMIT max(0, (SELECT count(*) FROM " + t + ") - " +
                            std::to_string(limits.maxRows) + "))";
    if ((*rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return false;
  }
  *rc = SQLITE_OK;
  return true;
}

std::string why(int rc) { return sqlite3_errstr(rc); }

}  // namespace

RowLog::Db* RowLog::connect(bool create) {
  if (db_) return db_.get();
  int rc = SQLITE_OK;
  if (file_.empty()) {
    db_ = openLog(":memory:", schema_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true, &rc);
    return db_.get();
  }
  bool present = false;
  if (!isRegularOrAbsent(file_, &present)) {
    setAside();  // a folder, a link or a device under the log's name is no log
    present = false;
  }
  if (!present && !create) return nullptr;
  std::error_code ec;
  if (!present) fs::create_directories(file_.parent_path(), ec);
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | (create ? SQLITE_OPEN_CREATE : 0);
  db_ = openLog(file_.string(), schema_, flags, create, &rc);
  if (db_) return db_.get();
  if (rc == SQLITE_EMPTY) return nullptr;  // an empty file: nothing to read yet
  if (damage(rc)) {
    problem_ = file_.string() + " was no log of answers; it is kept as a damaged file";
    setAside();
    if (create) db_ = openLog(file_.string(), schema_, flags, true, &rc);
    if (db_) return db_.get();
  }
  problem_ = "the rows in " + file_.string() + " cannot be reached: " + why(rc);
  return nullptr;
}

void RowLog::setAside() {
  db_.reset();
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    const fs::path aside = file_.string() + ".damaged-" + std::to_string(n);
    const fs::path journal = aside.string() + "-journal";
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found ||
        fs::symlink_status(journal, ec).type() != fs::file_type::not_found)
      continue;
    fs::rename(file_, aside, ec);
    const fs::path ownJournal = file_.string() + "-journal";
    if (fs::symlink_status(ownJournal, ec).type() != fs::file_type::not_found) fs::rename(ownJournal, journal, ec);
    return;
  }
}

bool RowLog::claimOrigin(Db& db) {
  Stmt count = prepare(db.db, "SELECT count(*) FROM " + schema_.table + " WHERE origin = ?1");
  if (!count) return false;
  for (int tries = 0; tries < 64; ++tries) {
    sqlite3_reset(count.get());
    sqlite3_bind_int64(count.get(), 1, origin_);
    if (sqlite3_step(count.get()) != SQLITE_ROW) return false;
    // Old rows may have gone, never rows of another: more than this instance wrote are another's.
    if (sqlite3_column_int64(count.get(), 0) <= ownRows_) return true;
    origin_ = nextOrigin(origin_);
    ownRows_ = 0;
  }
  return false;
}

bool RowLog::writePending() {
  for (int round = 0; round < 2; ++round) {
    Db* db = connect(true);
    if (!db) return false;
    int rc = SQLITE_OK;
    std::vector<Named> rows;
    const bool began = db->exec("BEGIN IMMEDIATE", &rc);
    if (began && !claimOrigin(*db)) rc = sqlite3_errcode(db->db);
    for (const Pending& p : pending_) rows.push_back({origin_, p.seq, p.row});
    if (began && rc == SQLITE_OK && insertAll(db->db, schema_, limits_, rows, &rc) && db->exec("COMMIT", &rc)) {
      ownRows_ += static_cast<std::int64_t>(pending_.size());
      pending_.clear();
      problem_.clear();
      if (written) written();
      return true;
    }
    const std::string said = sqlite3_errmsg(db->db);
    db->exec("ROLLBACK");
    if (!damage(rc)) {
      problem_ = "the rows in " + file_.string() + " cannot be written now: " + why(rc) + " (" + said + ")";
      db_.reset();  // a failed transaction may leave the connection in any state
      return false;
    }
    setAside();  // a second round writes them into a fresh file
  }
  return false;
}

bool RowLog::append(const Row& row) {
  if (!fits(row)) return false;
  pending_.push_back({++seq_, row});
  return writePending();
}

std::vector<Row> RowLog::rows() {
  if (!pending_.empty()) writePending();
  std::vector<Row> out;
  if (Db* db = connect(false)) {
    std::vector<Named> named;
    int rc = SQLITE_OK;
    if (readNamed(db->db, schema_, named, &rc)) {
      for (Named& n : named) out.push_back(std::move(n.row));
    } else if (damage(rc)) {
      problem_ = file_.string() + " was damaged; it is kept as a damaged file";
      setAside();
    } else {
      db_.reset();
    }
  }
  for (const Pending& p : pending_) out.push_back(p.row);
  return out;
}

bool RowLog::mergeFrom(const fs::path& other) {
  bool present = false;
  if (!isRegularOrAbsent(other, &present) || !present) return false;
  int rc = SQLITE_OK;
  auto theirs = openLog(other.string(), schema_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, false, &rc);
  if (!theirs) return false;
  std::vector<Named> rows;
  if (!readNamed(theirs->db, schema_, rows, &rc)) return false;
  theirs.reset();
  Db* db = connect(true);
  if (!db) return false;
  const std::size_t taken = rows.size();
  if (db->exec("BEGIN IMMEDIATE", &rc) && claimOrigin(*db)) {
    for (const Pending& p : pending_) rows.push_back({origin_, p.seq, p.row});
    if (insertAll(db->db, schema_, limits_, rows, &rc) && db->exec("COMMIT", &rc)) {
      const bool mine = rows.size() > taken;
      ownRows_ += static_cast<std::int64_t>(rows.size() - taken);
      pending_.clear();
      problem_.clear();
      if (mine && written) written();
      return true;
    }
  }
  db->exec("ROLLBACK");
  db_.reset();
  problem_ = "the rows in " + file_.string() + " cannot be written now: " + why(rc);
  return false;
}

namespace {

/// The one table of a log file and the statement that made it; nothing when the file cannot be read
/// or holds another number of tables.
std::optional<std::pair<std::string, std::string>> tableOf(const fs::path& file) {
  sqlite3* peek = nullptr;
  std::optional<std::pair<std::string, std::string>> out;
  if (sqlite3_open_v2(file.c_str(), &peek, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
    if (Stmt s = prepare(peek, "SELECT name, sql FROM sqlite_schema WHERE type='table'")) {
      if (sqlite3_step(s.get()) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
        if (name && sql) out.emplace(name, sql);
        if (sqlite3_step(s.get()) != SQLITE_DONE) out.reset();
      }
    }
  }
  sqlite3_close_v2(peek);
  return out;
}

}  // namespace

bool RowLog::join(const fs::path& into, const fs::path& from) {
  const auto theirs = tableOf(from);
  if (!theirs) return false;
  const auto& [table, sql] = *theirs;
  // A file of this instance's that is not a log of the same table is left as it is: its owner
  // sets it aside if it must, a join never does.
  bool present = false;
  if (!isRegularOrAbsent(into, &present)) return false;
  if (present) {
    const auto mine = tableOf(into);
    if (!mine || *mine != *theirs) return false;
  }
  // Its columns, read back from the statement that made it (the log's own form, so a table made
  // otherwise fails the comparison openLog makes).
  const std::string head = "CREATE TABLE " + table + "(origin INTEGER NOT NULL, seq INTEGER NOT NULL";
  if (table.empty() || sql.rfind(head, 0) != 0) return false;
  RowSchema schema{table, {}};
  std::string rest = sql.substr(head.size());
  for (std::size_t at = 0; (at = rest.find(", ", at)) != std::string::npos;) {
    at += 2;
    const std::size_t end = rest.find(' ', at);
    const std::string name = rest.substr(at, end - at);
    if (name == "PRIMARY") break;
    const bool text = rest.compare(end + 1, 4, "TEXT") == 0;
    schema.columns.push_back({name, text});
  }
  if (schema.columns.empty() || schema.columns[0].name != "time") return false;
  // Rows joined here are the other copy's: none is this instance's.
  RowLog log(into, schema, {}, 0);
  return log.mergeFrom(from);
}

}  // namespace pq
