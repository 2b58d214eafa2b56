/*
 * Holds a database handle taken over from a reading, with its prepared statements and notes on the
 * file as last seen. reaches() and changedSinceNote() compare those notes with the file without a
 * transaction. A write goes through begin(), a check of dataVersion() against the noted one,
 * write(), commit() and noteCommitted(); after a failed step the caller must call rollback(),
 * since write() does not.
 */
#include "store/SqliteStoreConnection.h"

#include <sys/stat.h>

#include <cmath>
#include <string>
#include <utility>

namespace pq::storefile {
namespace {

}  // namespace

std::optional<FileId> fileIdOf(const fs::path& path) {
  struct stat st {};
  // lstat does not follow a symbolic link, so a link put under the name counts as another file.
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

Connection::Connection(Reading& reading, fs::path path) : db_(std::move(reading.db)), path_(std::move(path)) {
  if (!db_) return;
  id_ = fileIdOf(path_);
  noteRead(reading.dataVersion, reading.changeCounter);
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this == &other) return *this;
  // Assigning member by member would replace db_ first and close the old database under its own
  // statements; reset() finalizes them before that.
  reset();
  begin_ = std::move(other.begin_);
  commit_ = std::move(other.commit_);
  rollback_ = std::move(other.rollback_);
  dataVersion_ = std::move(other.dataVersion_);
  upsert_ = std::move(other.upsert_);
  remove_ = std::move(other.remove_);
  clearSeal_ = std::move(other.clearSeal_);
  setSeal_ = std::move(other.setSeal_);
  db_ = std::move(other.db_);
  path_ = std::move(other.path_);
  id_ = other.id_;
  counter_ = other.counter_;
  notedDataVersion_ = other.notedDataVersion_;
  return *this;
}

Connection::~Connection() { reset(); }

void Connection::reset() {
  for (Stmt* stmt : {&begin_, &commit_, &rollback_, &dataVersion_, &upsert_, &remove_, &clearSeal_, &setSeal_}) {
    stmt->reset();
  }
  db_.reset();
  id_.reset();
  counter_.reset();
  notedDataVersion_ = -1;
}

bool Connection::reaches() const { return db_ && id_ && fileIdOf(path_) == id_; }

bool Connection::changedSinceNote() const {
  // Nothing noted means nothing to compare with, so the file counts as changed.
  if (!counter_) return true;
  const std::optional<std::uint32_t> now = changeCounter();
  return !now || *now != *counter_;
}

void Connection::noteRead(long long dataVersion, std::optional<std::uint32_t> changeCounter) {
  counter_ = changeCounter;
  notedDataVersion_ = dataVersion;
}

void Connection::noteCommitted(long long dataVersion) {
  // This connection's own commit raised the counter; without reading it again, changedSinceNote()
  // would take that commit for another's.
  counter_ = changeCounter();
  notedDataVersion_ = dataVersion;
}

sqlite3_stmt* Connection::statement(Stmt& slot, std::string_view sql) {
  // Prepared at first use and then reused; a failed prepare leaves the slot empty, so the next
  // call tries again.
  if (!slot && db_) {
    int rc = SQLITE_OK;
    slot = prepare(db_.get(), sql, rc);
    if (rc != SQLITE_OK) slot.reset();
  }
  if (slot) {
    sqlite3_reset(slot.get());
    sqlite3_clear_bindings(slot.get());
  }
  return slot.get();
}

bool Connection::run(Stmt& slot, std::string_view sql) {
  sqlite3_stmt* stmt = statement(slot, sql);
  if (!stmt) return false;
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

std::optional<long long> Connection::dataVersion() {
  sqlite3_stmt* stmt = statement(dataVersion_, "PRAGMA data_version");
  if (!stmt || sqlite3_step(stmt) != SQLITE_ROW) return std::nullopt;
  const long long version = sqlite3_column_int64(stmt, 0);
  sqlite3_reset(stmt);
  return version;
}

// IMMEDIATE takes the write lock at once, so no other connection can commit between the data
// version check and the writes.
bool Connection::begin() { return run(begin_, "BEGIN IMMEDIATE"); }

bool Connection::commit() { return run(commit_, "COMMIT"); }

void Connection::rollback() {
  // SQLite ends the transaction itself after some errors, such as a full disk; autocommit is then
  // back on and there is nothing to roll back.
  if (db_ && !sqlite3_get_autocommit(db_.get())) run(rollback_, "ROLLBACK");
}

// With from {a:1, b:2} and to {a:1, c:3}, a is skipped, c written, b deleted, and the seal covers
// a and c. from must be the rows in the file now, or a differing row is passed over.
bool Connection::write(const StoreValues& from, const StoreValues& to, bool fresh) {
  sqlite3* db = db_.get();
  if (!db) return false;
  if (fresh) {
    const std::string schema = std::string(kCreateProgress) + ";" + std::string(kCreateSeal) + ";" +
                               "PRAGMA application_id=" + std::to_string(kApplicationId) + ";" +
                               "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
    if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  }
  for (const auto& [key, value] : to) {
    if (!fresh) {
      const auto it = from.find(key);
      if (it != from.end() && sameNumber(it->second, value)) continue;
    }
    sqlite3_stmt* upsert = statement(upsert_, kUpsert);
    if (!upsert) return false;
    // SQLITE_STATIC makes no copy of the key: it lives in the map through the step, and
    // statement() clears the binding before the next use.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (std::isnan(value)) {
      sqlite3_bind_null(upsert, 2);
    } else {
      sqlite3_bind_double(upsert, 2, value);
    }
    const int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    if (rc != SQLITE_DONE) return false;
  }
  if (!fresh) {
    for (const auto& [key, value] : from) {
      if (to.count(key)) continue;
      sqlite3_stmt* remove = statement(remove_, "DELETE FROM progress WHERE key = ?1");
      if (!remove) return false;
      sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      const int rc = sqlite3_step(remove);
      sqlite3_reset(remove);
      if (rc != SQLITE_DONE) return false;
    }
  }
  // The seal is replaced in the same transaction as the rows, so neither is committed without the
  // other. Its digest is taken over all of to, not just the changed rows.
  if (!run(clearSeal_, kClearSeal)) return false;
  sqlite3_stmt* seal = statement(setSeal_, kSetSeal);
  if (!seal) return false;
  sqlite3_bind_int64(seal, 1, digestOf(to));
  const int rc = sqlite3_step(seal);
  sqlite3_reset(seal);
  return rc == SQLITE_DONE;
}

}  // namespace pq::storefile
