// A store written by a newer version of the game: a higher user_version, an extra table, an extra
// column. This version reads the keys it knows where its table is there, plays on from memory,
// says so, and never sets the file aside or writes over it (nor over a newer copy).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "support/StoreFiles.h"
#include "support/StoreHistory.h"
#include "support/StoreSetup.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using test::entries;
using test::readBytes;
using test::TempDir;

using Contents = std::map<std::string, double>;

const Contents& stored() { return test::someProgress(); }

void storeInto(const fs::path& dir) { test::flushInto(dir, stored()); }
void exec(const fs::path& file, const std::string& sql) { test::runSql(file, sql); }

struct NewerCase {
  std::string name;
  std::string sql;     // what the newer version did to the store file
  Contents known;      // what this version reads of it
};

std::vector<NewerCase> newerCases() {
  const std::string table = "CREATE TABLE extra(name TEXT, picture BLOB); INSERT INTO extra VALUES('x', x'00');";
  return {
      {"a higher version number", "PRAGMA user_version=2;", stored()},
      {"a higher version, a key of its own and a value not a number",
       "PRAGMA user_version=7; CREATE TABLE p2(key TEXT PRIMARY KEY, value ANY) WITHOUT ROWID;"
       "INSERT INTO p2 SELECT * FROM progress; DROP TABLE progress; ALTER TABLE p2 RENAME TO progress;"
       "INSERT INTO progress VALUES('newKey', 5), ('label', 'a text');",
       [] {
         Contents c = stored();
         c["newKey"] = 5;
         return c;
       }()},
      {"a higher version without our table", "PRAGMA user_version=3; DROP TABLE progress;", {}},
      {"a higher version in a schema this SQLite cannot parse",
       "PRAGMA user_version=2; PRAGMA writable_schema=ON;"
       "UPDATE sqlite_schema SET sql='CREATE TABLE seal(digest INTEGER NOT NULL) STRICT, FUTURE SYNTAX' WHERE name='seal';",
       {}},
      {"an extra table", table, stored()},
      {"an extra index", "CREATE INDEX byValue ON progress(value);", stored()},
      {"an extra column", "ALTER TABLE progress ADD COLUMN since INTEGER;", stored()},
  };
}

TEST(SqliteStoreNewer, ANewerVersionsFileIsReadNeverSetAsideNorWrittenOver) {
  for (const auto& newer : newerCases()) {
    SCOPED_TRACE(newer.name);
    TempDir tmp;
    storeInto(tmp.path());
    const fs::path file = tmp.path() / "saveDava.sqlite";
    exec(file, newer.sql);
    const std::string bytes = readBytes(file);
    const std::string copy = readBytes(tmp.path() / "saveDava.sqlite.copy");
    {
      SqliteStoreService service(tmp.path(), {}, keys::storeRules());
      Store& store = service.open(keys::kStoreName);
      EXPECT_EQ(store.contents(), newer.known);
      EXPECT_TRUE(store.savedByNewerVersion());
      EXPECT_NE(store.savingProblem().find("newer version"), std::string::npos) << store.savingProblem();
      test::finishGame(store, 1, 1300);  // plays on from memory
      EXPECT_FALSE(store.flush());
      EXPECT_EQ(store.read(keys::charaClear(1)), 1);
      service.retry();
      EXPECT_EQ(service.open(keys::kStoreName).read(keys::charaClear(1)), 1) << "an opening keeps what was played";
    }
    EXPECT_EQ(entries(tmp.path()), test::storeFiles()) << "nothing set aside";
    EXPECT_TRUE(readBytes(file) == bytes) << "the newer file was written";
    EXPECT_TRUE(readBytes(tmp.path() / "saveDava.sqlite.copy") == copy) << "its copy was written";
  }
}

TEST(SqliteStoreNewer, ANewerVersionsFlushWhileThisOnePlaysIsBroughtIn) {
  TempDir tmp;
  storeInto(tmp.path());
  const fs::path file = tmp.path() / "saveDava.sqlite";
  exec(file, "PRAGMA user_version=2;");
  SqliteStoreService service(tmp.path(), {}, keys::storeRules());
  EXPECT_EQ(service.open(keys::kStoreName).read(keys::kTotalScore), 6440);
  exec(file, "UPDATE progress SET value = 9000 WHERE key = 'totalScore';");  // the newer one's game
  EXPECT_EQ(service.open(keys::kStoreName).read(keys::kTotalScore), 9000);
}

TEST(SqliteStoreNewer, ANewerCopyBesideAStoreFileOfOursIsLeftAlone) {
  TempDir tmp;
  storeInto(tmp.path());
  const fs::path copy = tmp.path() / "saveDava.sqlite.copy";
  exec(copy, "PRAGMA user_version=2;");
  const std::string bytes = readBytes(copy);
  {
    SqliteStoreService service(tmp.path(), {}, keys::storeRules());
    Store& store = service.open(keys::kStoreName);
    EXPECT_EQ(store.contents(), stored());
    EXPECT_FALSE(store.savedByNewerVersion());
    test::finishGame(store, 1, 1300);
    EXPECT_TRUE(store.flush());
  }
  EXPECT_TRUE(readBytes(copy) == bytes);
  SqliteStoreService again(tmp.path(), {}, keys::storeRules());
  EXPECT_EQ(again.open(keys::kStoreName).read(keys::kTotalScore), 6440 + 1300);
}

TEST(SqliteStoreNewer, AVersionNumberNoVersionReachesIsAFlippedBitOfOurs) {
  // 1 + 2^20: a high bit of our version number flipped. Our tables and a seal that fits: the file
  // is damaged, its values trusted, and it goes aside for a fresh one; with the copy beside it or
  // without (a store from before copies were kept).
  for (const bool withCopy : {true, false}) {
    SCOPED_TRACE(withCopy ? "the copy beside it" : "no copy");
    TempDir tmp;
    storeInto(tmp.path());
    if (!withCopy) fs::remove(tmp.path() / "saveDava.sqlite.copy");
    const fs::path file = tmp.path() / "saveDava.sqlite";
    std::string bytes = readBytes(file);
    bytes[61] = static_cast<char>(bytes[61] ^ 0x10);
    test::writeBytes(file, bytes);
    {
      SqliteStoreService service(tmp.path(), {}, keys::storeRules());
      Store& store = service.open(keys::kStoreName);
      EXPECT_FALSE(store.savedByNewerVersion());
      EXPECT_EQ(store.contents(), stored());
      test::finishGame(store, 1, 1300);
      EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(entries(tmp.path()), test::storeFiles({"saveDava.sqlite.damaged-1"}));
    EXPECT_TRUE(readBytes(tmp.path() / "saveDava.sqlite.damaged-1") == bytes);
  }
  // A low bit gives a number a newer version may well have: with the copy holding the same rows
  // under our number it is still a flipped bit; without the copy, or at 2 (two bits away), the
  // file is a newer version's and left alone.
  for (const int flipped : {5, 2}) {
    for (const bool withCopy : {true, false}) {
      SCOPED_TRACE("version " + std::to_string(flipped) + (withCopy ? ", the copy beside it" : ", no copy"));
      TempDir dir;
      storeInto(dir.path());
      if (!withCopy) fs::remove(dir.path() / "saveDava.sqlite.copy");
      const fs::path store = dir.path() / "saveDava.sqlite";
      std::string changed = readBytes(store);
      changed[63] = static_cast<char>(flipped);
      test::writeBytes(store, changed);
      SqliteStoreService service(dir.path(), {}, keys::storeRules());
      Store& opened = service.open(keys::kStoreName);
      EXPECT_EQ(opened.contents(), stored());
      const bool flip = withCopy && flipped == 5;
      EXPECT_EQ(opened.savedByNewerVersion(), !flip);
      EXPECT_EQ(fs::exists(dir.path() / "saveDava.sqlite.damaged-1"), flip);
    }
  }
}

}  // namespace
}  // namespace pq
