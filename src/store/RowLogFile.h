#pragma once
/// A log's file: its SQLite schema, the pragmas every connection uses, opening a file while judging
/// whether it is a log of the table, and reading and inserting rows with their names. Used only by
/// RowLog.cpp.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/RowLog.h"

namespace pq {

namespace logfile {

struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

/// A row with the name it was written under.
struct Named {
  std::int64_t origin = 0, seq = 0;
  Row row;
};

Stmt prepare(sqlite3* db, const std::string& sql);
/// Whether an SQLite result says the file is no log rather than the moment or the device.
bool damage(int rc);
/// Whether path is a regular file (*present) or nothing at all; false for a folder, link or device.
bool isRegularOrAbsent(const std::filesystem::path& path, bool* present);

}  // namespace logfile

/// An open connection on a log's file.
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
    logfile::Stmt s = logfile::prepare(db, sql);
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

namespace logfile {

/// Opens a file as a log of schema (making its table when create and the file is empty); null when
/// it is not one (*rc SQLITE_NOTADB), is empty and not to be made (SQLITE_EMPTY), or cannot be read
/// now (*rc says).
std::unique_ptr<RowLog::Db> openLog(const std::string& name, const RowSchema& schema, int flags, bool create, int* rc);
/// Every row of an open log with its name, oldest first; false when they could not be read (*rc).
bool readNamed(sqlite3* db, const RowSchema& schema, std::vector<Named>& out, int* rc);
/// Inserts rows a log may hold already (a row's name decides), then lets the old ones go.
bool insertAll(sqlite3* db, const RowSchema& schema, const RowLimits& limits, const std::vector<Named>& rows, int* rc);
/// The one table of a log file and the statement that made it; nothing when the file cannot be
/// read or holds another number of tables.
std::optional<std::pair<std::string, std::string>> tableOf(const std::filesystem::path& file);
std::string why(int rc);
std::string createTable(const RowSchema& schema);

}  // namespace logfile
}  // namespace pq
