// What may be found at a store's path and its companions' paths besides the files the store wrote:
// links, pipes, folders, a seal row moved, journals and kept names left by an opening that was
// cut short. None of them may cost a stored value, be followed, or be deleted.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "store/SqliteStore.h"
#include "support/StoreFiles.h"
#include "support/StoreSetup.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using test::entries;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

using Contents = std::map<std::string, double>;
constexpr const char* kName = "saveDava";

const Contents& sample() {
  static const Contents contents = {{"totalScore", 6440}, {"highscore", 2500}, {"chara02_clear", 1}};
  return contents;
}

void storeInto(const fs::path& dir, const Contents& contents) {
  SqliteStoreService service(dir);
  Store& store = service.open(kName);
  for (const auto& [key, value] : contents) store.write(key, value);
  ASSERT_TRUE(store.flush());
}

Contents durable(const fs::path& dir) {
  SqliteStoreService service(dir);
  return service.open(kName).contents();
}

void exec(const fs::path& file, const std::string& sql) { test::runSql(file, sql); }

long long count(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  const long long n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return n;
}

TEST(SqliteStorePaths, SealRowUnderAnotherRowidStaysOneSealAcrossFlushes) {
  TempDir tmp;
  const fs::path file = tmp.path() / "saveDava.sqlite";
  storeInto(tmp.path(), sample());
  exec(file, "UPDATE seal SET rowid = 7");  // what one flipped bit in the row's header does
  {
    SqliteStoreService service(tmp.path());
    Store& store = service.open(kName);
    EXPECT_EQ(store.contents(), sample()) << "the values and their digest are intact";
    store.write("played", 1);
    ASSERT_TRUE(store.flush());
    store.write("played", 1);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(count(file, "SELECT count(*) FROM seal"), 1);
  Contents expected = sample();
  expected["played"] = 1;
  EXPECT_EQ(durable(tmp.path()), expected);
  EXPECT_EQ(entries(tmp.path()), test::storeFiles());
}

/// Something that is not a regular file, made at path; "what" names it in messages.
struct NotAFile {
  std::string what;
  std::function<void(const fs::path& path, const fs::path& elsewhere)> make;
};

std::vector<NotAFile> notFiles() {
  return {
      {"a link to a store elsewhere",
       [](const fs::path& path, const fs::path& elsewhere) {
         storeInto(elsewhere, {{"totalScore", 10}});
         fs::create_symlink(elsewhere / "saveDava.sqlite", path);
       }},
      {"a link to nothing",
       [](const fs::path& path, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "missing", path);
       }},
      {"a named pipe", [](const fs::path& path, const fs::path&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& path, const fs::path&) { fs::create_directory(path); }},
  };
}

TEST(SqliteStorePaths, WhatIsNotAFileAtTheStoresPathIsSetAsideNeverFollowed) {
  for (const auto& thing : notFiles()) {
    SCOPED_TRACE(thing.what);
    TempDir tmp;
    TempDir elsewhere;
    const fs::path file = tmp.path() / "saveDava.sqlite";
    thing.make(file, elsewhere.path());
    const std::vector<std::string> outside = entries(elsewhere.path());
    const std::string outsideBytes =
        outside.empty() ? "" : readBytes(elsewhere.path() / outside.front());
    const fs::file_type type = fs::symlink_status(file).type();
    {
      SqliteStoreService service(tmp.path());
      Store& store = service.open(kName);
      EXPECT_TRUE(store.contents().empty());
      store.write("played", 1);
      ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(entries(tmp.path()), test::storeFiles({"saveDava.sqlite.damaged-1"}));
    EXPECT_EQ(fs::symlink_status(tmp.path() / "saveDava.sqlite.damaged-1").type(), type)
        << "set aside as it was";
    EXPECT_EQ(entries(elsewhere.path()), outside) << "nothing made beside a link's target";
    if (!outside.empty()) {
      EXPECT_EQ(readBytes(elsewhere.path() / outside.front()), outsideBytes);
    }
    EXPECT_EQ(durable(tmp.path()), (Contents{{"played", 1}}));
  }
}

TEST(SqliteStorePaths, WhatIsNotAFileAtTheCopysPathIsSetAsideNeverFollowed) {
  for (const auto& thing : notFiles()) {
    SCOPED_TRACE(thing.what);
    TempDir tmp;
    TempDir elsewhere;
    storeInto(tmp.path(), sample());
    const fs::path copy = tmp.path() / "saveDava.sqlite.copy";
    fs::remove(copy);
    thing.make(copy, elsewhere.path());
    const std::vector<std::string> outside = entries(elsewhere.path());
    const fs::file_type type = fs::symlink_status(copy).type();
    {
      SqliteStoreService service(tmp.path());
      Store& store = service.open(kName);
      EXPECT_EQ(store.contents(), sample());
      store.write("played", 1);
      ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(entries(tmp.path()), test::storeFiles({"saveDava.sqlite.copy.damaged-1"}));
    EXPECT_EQ(fs::symlink_status(tmp.path() / "saveDava.sqlite.copy.damaged-1").type(), type);
    EXPECT_EQ(entries(elsewhere.path()), outside) << "nothing made beside a link's target";
    fs::remove(tmp.path() / "saveDava.sqlite");
    Contents expected = sample();
    expected["played"] = 1;
    EXPECT_EQ(durable(tmp.path()), expected) << "the fresh copy holds every value";
  }
}

TEST(SqliteStorePaths, WhatIsNotAFileAtAJournalsPathIsSetAsideAloneAndTheStoreKeepsItsValues) {
  for (const auto& thing : notFiles()) {
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
      SCOPED_TRACE(thing.what + " at " + companion);
      TempDir tmp;
      TempDir elsewhere;
      storeInto(tmp.path(), sample());
      thing.make(tmp.path() / (std::string("saveDava.sqlite") + companion), elsewhere.path());
      const std::vector<std::string> outside = entries(elsewhere.path());
      {
        SqliteStoreService service(tmp.path());
        Store& store = service.open(kName);
        EXPECT_EQ(store.contents(), sample());
        store.write("played", 1);
        ASSERT_TRUE(store.flush()) << "saving must work again";
      }
      EXPECT_EQ(entries(tmp.path()), test::storeFiles({std::string("saveDava.sqlite.damaged-1") + companion}));
      EXPECT_EQ(entries(elsewhere.path()), outside);
      Contents expected = sample();
      expected["played"] = 1;
      EXPECT_EQ(durable(tmp.path()), expected);
    }
  }
}

TEST(SqliteStorePaths, KeptJournalLeftByAKillBetweenTheRenamesOfASetAsideIsKept) {
  // A set-aside renames the damaged file, then its journal (kept under a second name while the
  // file was judged). A kill between the two leaves exactly this.
  TempDir tmp;
  writeBytes(tmp.path() / "saveDava.sqlite.damaged-1", "the damaged file");
  writeBytes(tmp.path() / "saveDava.sqlite.kept-journal", "its journal");
  {
    SqliteStoreService service(tmp.path());
    Store& store = service.open(kName);
    store.write("played", 1);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(entries(tmp.path()),
            test::storeFiles({"saveDava.sqlite.damaged-1", "saveDava.sqlite.damaged-2-journal"}));
  EXPECT_EQ(readBytes(tmp.path() / "saveDava.sqlite.damaged-2-journal"), "its journal");
  EXPECT_EQ(readBytes(tmp.path() / "saveDava.sqlite.damaged-1"), "the damaged file");
}

TEST(SqliteStorePaths, KeptJournalBesideItsSoundFileWaitsForTheJudgementThenGoes) {
  // A kill while a sound file was judged leaves its consumed journal under the kept name.
  TempDir tmp;
  storeInto(tmp.path(), sample());
  writeBytes(tmp.path() / "saveDava.sqlite.kept-journal", "a journal already rolled back");
  EXPECT_EQ(durable(tmp.path()), sample());
  EXPECT_EQ(entries(tmp.path()), test::storeFiles());
}

/// Leaves in dir a store of sample() whose journal is hot: a flush that was cut short.
void leaveHotJournal(const fs::path& dir) {
  TempDir work;
  storeInto(work.path(), sample());
  const fs::path file = work.path() / "saveDava.sqlite";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // More pages than the cache holds: SQLite syncs the journal and writes pages into the file
  // before the commit, so the journal is hot once no process holds the lock.
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA cache_size=1; BEGIN IMMEDIATE; UPDATE progress SET value = value + 1;"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                         " INSERT INTO progress SELECT 'k' || i, i FROM n;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The copy is what a kill at this moment leaves: no process holds the lock over it.
  test::copyFiles(work.path(), dir);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_TRUE(fs::exists(dir / "saveDava.sqlite-journal"));
  ASSERT_NE(readBytes(dir / "saveDava.sqlite"), readBytes(work.path() / "saveDava.sqlite"))
      << "the cut flush must have reached the file";
}

TEST(SqliteStorePaths, HotJournalIsRolledBackIntoASoundFileAndLeavesNothing) {
  TempDir tmp;
  leaveHotJournal(tmp.path());
  EXPECT_EQ(durable(tmp.path()), sample());
  EXPECT_EQ(entries(tmp.path()), test::storeFiles());
}

TEST(SqliteStorePaths, HotJournalConsumedWhileItsDamagedFileWasJudgedGoesWithTheFile) {
  TempDir tmp;
  leaveHotJournal(tmp.path());
  const std::string journal = readBytes(tmp.path() / "saveDava.sqlite-journal");
  long long sealPage = 0;
  {
    // SQLite itself consumes the journal when it first reads such a file (so only a copy is read).
    TempDir control;
    test::copyFiles(tmp.path(), control.path());
    sealPage = count(control.path() / "saveDava.sqlite", "SELECT rootpage FROM sqlite_schema WHERE name='seal'");
    ASSERT_FALSE(fs::exists(control.path() / "saveDava.sqlite-journal"));
  }
  // The seal's page, which the cut flush did not touch, loses its digest's last byte.
  ASSERT_GT(sealPage, 1);
  std::string bytes = readBytes(tmp.path() / "saveDava.sqlite");
  const std::size_t pageSize = 4096;
  const std::size_t last = static_cast<std::size_t>(sealPage) * pageSize - 1;
  ASSERT_LT(last, bytes.size());
  bytes[last] = static_cast<char>(bytes[last] ^ 0x5a);
  writeBytes(tmp.path() / "saveDava.sqlite", bytes);
  // A store from before the second copy: nothing can tell the seal's fault from a row's.
  fs::remove(tmp.path() / "saveDava.sqlite.copy");

  EXPECT_TRUE(durable(tmp.path()).empty()) << "a file that fails its seal is not trusted";
  EXPECT_EQ(entries(tmp.path()),
            (std::vector<std::string>{"saveDava.sqlite.damaged-1", "saveDava.sqlite.damaged-1-journal"}));
  EXPECT_TRUE(readBytes(tmp.path() / "saveDava.sqlite.damaged-1-journal") == journal)
      << "the journal must be kept as it was";
}

TEST(SqliteStorePaths, AHotJournalWhoseRollbackWouldGrowTheStoreIsSetAsideAndTheFileReadAsItIs) {
  // Bytes 16-19 of a journal's header: the store's page count before the cut flush. A flipped
  // bit there would have the rollback grow the file to gigabytes (sparse where it can be), or
  // cut it short of its pages.
  struct Flip {
    std::size_t byte;
    int bit;
  };
  for (const Flip flip : {Flip{16, 0}, Flip{17, 7}, Flip{18, 3}, Flip{19, 2}, Flip{19, 0}}) {
    SCOPED_TRACE("journal byte " + std::to_string(flip.byte) + " bit " + std::to_string(flip.bit));
    TempDir tmp;
    leaveHotJournal(tmp.path());
    const fs::path journalFile = tmp.path() / "saveDava.sqlite-journal";
    std::string journal = readBytes(journalFile);
    journal[flip.byte] = static_cast<char>(journal[flip.byte] ^ (1 << flip.bit));
    writeBytes(journalFile, journal);
    EXPECT_EQ(durable(tmp.path()), sample()) << "the copy's values, the cut flush's file being no store";
    EXPECT_LE(fs::file_size(tmp.path() / "saveDava.sqlite"), std::uintmax_t{1} << 20);
    bool kept = false;
    for (const auto& name : entries(tmp.path())) {
      if (name.find("damaged") != std::string::npos && name.find("journal") != std::string::npos) {
        kept = kept || readBytes(tmp.path() / name) == journal;
      }
    }
    EXPECT_TRUE(kept) << "the journal set aside as it was";
  }
}

}  // namespace
}  // namespace pq
