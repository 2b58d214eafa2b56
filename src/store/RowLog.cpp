#include "store/RowLog.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "store/RowLogFile.h"

namespace pq {

namespace fs = std::filesystem;
using namespace logfile;

namespace {

/// The next name to try when another instance writes under this one: a step of a 64-bit LCG,
/// kept positive (SQLite's integers are signed).
std::int64_t nextOrigin(std::int64_t origin) {
  const std::uint64_t v = static_cast<std::uint64_t>(origin) * 6364136223846793005u + 1442695040888963407u;
  return static_cast<std::int64_t>(v >> 1);
}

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
