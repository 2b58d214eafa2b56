#pragma once
/// The store's file: its SQLite schema, the pragmas every connection uses, and reading a file whole
/// while judging whether it is a sound store of ours. Used only by SqliteStore.cpp.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pq::storefile {

namespace fs = std::filesystem;


// Journal mode: the rollback journal (DELETE), not WAL. Both commit atomically; DELETE keeps the
// store one file at rest (the journal exists only while a flush runs or after one was cut short),
// needs no shared-memory "-shm" file (which some sandboxed or network file systems refuse), and so
// setting a damaged store aside or backing it up is one rename or copy. WAL's gains, readers beside
// a writer and fewer syncs, do not matter for a dozen keys flushed a few times a game.
// With synchronous=FULL the journal is synced before the database is touched and the database
// before the journal is deleted, so a crash or power cut leaves the old or the new contents. (The
// journal's deletion itself is not synced to the directory; after a power cut it could come back
// and roll the flush back to the one before. EXTRA would sync it, at one more sync a flush; the
// copy's journal, made in the same folder right after, syncs the folder anyway, and that deletion
// with it.)
inline constexpr const char* kPragmas = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";

// STRICT rejects non-numeric values at write time; WITHOUT ROWID keeps the key as the b-tree key.
// The texts are compared with what the file's schema holds, so any other layout counts as foreign.
inline constexpr std::string_view kCreateProgress =
    "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value REAL) STRICT, WITHOUT ROWID";
// SQLite checks its pages' structure but keeps no checksum of their contents: a cut or scribbled
// page can still read as valid numbers. The seal's one row holds a digest of all the contents,
// written in the same transaction, so such a file is found out.
inline constexpr std::string_view kCreateSeal = "CREATE TABLE seal(digest INTEGER NOT NULL) STRICT";
// The seal is replaced, not updated by rowid: a file whose seal row has another rowid (a flipped
// bit there changes no value) is still written with exactly one seal.
inline constexpr std::string_view kClearSeal = "DELETE FROM seal";
inline constexpr std::string_view kSetSeal = "INSERT INTO seal(rowid, digest) VALUES(1, ?1)";
// Keys are never deleted, so a flush only inserts or updates.
inline constexpr std::string_view kUpsert =
    "INSERT INTO progress(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
inline constexpr long long kApplicationId = 0x5051'7331;  // "PQs1", marks the file as ours
inline constexpr long long kSchemaVersion = 1;
/// A version number from here on is no version of this game's but a flipped high bit of ours.
inline constexpr long long kNoVersionFrom = 1024;
inline constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};
inline constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

enum class Health {
  kGood,         // a store of ours; its values are all trusted
  kDamaged,      // not a usable store: set it aside, keep the values that were trusted
  kUnavailable,  // could not be read now (busy, out of memory, I/O error, a device that refused
                 // the open): leave it, retry later
  kNewer,        // written by a newer version of the game: read the keys we know, never write it
};

struct Reading {
  Health health = Health::kGood;
  std::map<std::string, double, std::less<>> values;
  Db db;
  bool fresh = false;  // no pages yet: the schema is still to be written
  /// Companion names ("-journal", ...) taken by something that is not a regular file: SQLite
  /// cannot use them, so the store cannot be read or written until they are set aside. The
  /// database itself is then not judged (health is kUnavailable).
  std::vector<const char*> badCompanions;
  /// Why the reading failed, as SQLite says it (empty when it did not, or SQLite was not asked).
  std::string error;
  /// Damaged only in that its seal disagrees with its rows, which are these: a flipped bit in the
  /// seal cannot be told from one in a row, but the other copy can tell.
  std::optional<std::map<std::string, double, std::less<>>> unsealed;
  /// For kNewer: ours in everything but a version number one bit away from ours (3, 5, 9 ...),
  /// our tables exactly, the seal right. A flipped bit, when the other copy holds the same rows.
  bool oneBitFromOurs = false;
  /// The device let the file be opened only for reading: its values count, it cannot be written.
  bool readOnly = false;
  /// SQLite's data version and the file's change counter, read in the same read transaction as
  /// the values: what the connection notes, so that a commit of another instance just after the
  /// reading is never taken for one this reading has seen.
  long long dataVersion = -1;
  std::optional<std::uint32_t> changeCounter;
};

/// What is at a path, without following a symbolic link.
enum class Entry { kAbsent, kRegularFile, kOther, kUnknown };
Entry entryAt(const fs::path& path);

/// Whether two numbers are the same value (NaN is one value).
bool sameNumber(double a, double b);
/// Whether two sets of values are the same, key for key.
bool sameValues(const std::map<std::string, double, std::less<>>& a, const std::map<std::string, double, std::less<>>& b);
/// FNV-1a over every key and value; a value counts as SQLite reads it back.
std::int64_t digestOf(const std::map<std::string, double, std::less<>>& values);
/// Whether an SQLite result says the file itself is bad rather than the moment or the device: only
/// content SQLite read and found wrong is damage.
Health healthOf(int rc);
Stmt prepare(sqlite3* db, std::string_view sql, int& rc);
/// The file's change counter (header bytes 24-27, raised by every commit), read through db's own
/// file handle without taking a lock; nothing when it cannot be read.
std::optional<std::uint32_t> changeCounterOf(sqlite3* db);
/// The single integer a pragma such as page_count answers, or nothing (rc says why).
std::optional<long long> pragmaInt(sqlite3* db, std::string_view sql, int& rc);
std::string columnText(sqlite3_stmt* stmt, int column);
/// Opens the file at path (creating it when asked) and reads it whole in one read transaction,
/// judging whether it is a sound store of ours. Damage is never an error here, only a finding.
/// Only a regular file is opened: a link, a pipe, a device or a folder at path is damage.
Reading readStore(const fs::path& path, const std::string& vfs, bool create);
/// Reads and judges the contents of db, open on path, inside a transaction the caller holds (a
/// flush re-reads inside its write transaction). Fills health, values and fresh.
void readContents(sqlite3* db, const fs::path& path, Reading& reading);
fs::path withSuffix(const fs::path& path, std::string_view suffix);
/// Whether anything is at path; nothing when that cannot be told (a name too long, no access).
std::optional<bool> presence(const fs::path& path);

}  // namespace pq::storefile
