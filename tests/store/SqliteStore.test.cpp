/*
 * Tests of SqliteStoreService on real files in temporary folders. Most open a store by name, write
 * values that are held in memory, flush them to a SQLite file, and then judge the result through a
 * second service on the same folder, which can know nothing but what reached the disk. The later
 * half puts broken files where the store's file belongs and checks that the store still opens,
 * that the broken bytes are kept under a numbered set-aside name, and that the next flush writes a
 * sound file. When the file cannot be opened or moved, the values must still be readable in memory
 * while flush reports false.
 */
#include "store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/StoreFiles.h"
#include "support/StoreSetup.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using test::entries;
using test::gameKeys;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// The tests spell out the file names made from this one, such as saveDava.sqlite and
// saveDava.sqlite-journal, so a change here has to be made in those literals too.
constexpr const char* kName = "saveDava";

// NaN never equals itself, so a plain comparison would fail for a NaN that was stored and read
// back correctly.
bool sameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

/// Every game key with a distinct whole value, as a finished game might leave them.
std::map<std::string, double> sampleContents() {
  std::map<std::string, double> contents;
  double value = 10;
  // The sum is assigned as well as kept, so the first key gets 20, the next 30 and so on; a value
  // that ends up under the wrong key therefore shows.
  for (const auto& key : gameKeys()) contents[key] = value += 10;
  return contents;
}

/// Writes contents into a fresh service on dir and flushes them.
void storeContents(const fs::path& dir, const std::map<std::string, double>& contents) {
  // The service goes away when the helper returns, so callers can then read or damage the file
  // with no store of this helper still on it. A failed ASSERT leaves just this helper, and the
  // calling test runs on.
  SqliteStoreService service(dir);
  Store& store = service.open(kName);
  for (const auto& [key, value] : contents) store.write(key, value);
  ASSERT_TRUE(store.flush());
}

// Reads through a service of its own, so writes that another service still holds in memory do not
// show up. The map is returned by value and outlives that service.
std::map<std::string, double> durableContents(const fs::path& dir) {
  SqliteStoreService service(dir);
  return service.open(kName).contents();
}

TEST(SqliteStore, FreshDirectoryGivesAnEmptyStoreAndAFileOnlyAtFlush) {
  TempDir tmp;
  // Neither level exists yet, so the constructor has to make the parent folder as well as the last
  // one.
  const fs::path dir = tmp.path() / "a" / "b";
  SqliteStoreService service(dir);
  ASSERT_TRUE(fs::is_directory(dir));
  Store& store = service.open(kName);
  EXPECT_TRUE(store.contents().empty());
  EXPECT_EQ(store.read("totalScore"), std::nullopt);
  // Opening and reading leave no trace on disk; the files appear with the first flush.
  EXPECT_TRUE(entries(dir).empty());

  store.write("totalScore", 0);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(entries(dir), test::storeFiles());
  EXPECT_EQ(service.pathOf(kName), dir / "saveDava.sqlite");
}

TEST(SqliteStore, DataDirectoryRemovedLaterIsMadeAgainByFlush) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "data";
  SqliteStoreService service(dir);
  Store& store = service.open(kName);
  // fs::remove deletes a folder only when it is empty, so this line also depends on open having
  // created no file.
  fs::remove(dir);
  store.write("played", 1);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(durableContents(dir), (std::map<std::string, double>{{"played", 1}}));
}

TEST(SqliteStore, FlushedValuesReadBackExactlyInANewProcess) {
  // The numbers sit at the edges of a double: 2^53, the smallest positive value, the largest
  // finite one, and infinity. NaN is a case of its own because SQLite turns a bound NaN into NULL.
  // The key with a nul inside is built with its length, 8, as the literal alone would end at
  // "with".
  const std::vector<std::pair<std::string, double>> values = {
      {"zero", 0},
      {"flag", 1},
      {"score", 1200},
      {"total", 123'456'780},
      {"largestWhole", 9'007'199'254'740'992.0},  // 2^53
      {"fraction", 0.1},
      {"negative", -3.5},
      {"tiny", 5e-324},
      {"huge", 1.7976931348623157e308},
      {"infinite", std::numeric_limits<double>::infinity()},
      {"notANumber", std::numeric_limits<double>::quiet_NaN()},
      {std::string("with\0nul", 8), 7},
      {"", 8},
  };
  TempDir tmp;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqliteStoreService service(tmp.path());
    Store& store = service.open(kName);
    for (const auto& [key, value] : values) store.write(key, value);
    // _exit runs no destructors, so the values must be on disk through flush alone, and the child
    // neither destroys its copy of tmp nor goes on into the remaining tests. The exit code carries
    // flush's result to the parent.
    _exit(store.flush() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's flush failed";

  SqliteStoreService service(tmp.path());
  Store& store = service.open(kName);
  // The loop below looks up just the expected keys; the count is what catches an extra one, such
  // as a key cut short at its nul.
  EXPECT_EQ(store.contents().size(), values.size());
  for (const auto& [key, value] : values) {
    const auto read = store.read(key);
    ASSERT_TRUE(read.has_value()) << key;
    EXPECT_TRUE(sameNumber(*read, value)) << key << ": " << *read << " != " << value;
  }
}

TEST(SqliteStore, HandlesOfOneNameShareWritesBeforeAFlush) {
  TempDir tmp;
  SqliteStoreService service(tmp.path());
  Store& first = service.open(kName);
  Store& second = service.open(kName);
  EXPECT_EQ(&first, &second);
  first.write("played", 1);
  EXPECT_EQ(second.read("played"), 1);
  second.write("played", 2);
  EXPECT_EQ(first.read("played"), 2);
  // Sharing goes by name: another name gives a separate store, which sees none of the writes to
  // "played" above.
  EXPECT_NE(&service.open("another"), &first);
  EXPECT_EQ(service.open("another").read("played"), std::nullopt);
}

TEST(SqliteStore, UnflushedWritesAreNotDurable) {
  TempDir tmp;
  SqliteStoreService service(tmp.path());
  Store& store = service.open(kName);
  store.write("totalScore", 100);
  ASSERT_TRUE(store.flush());
  store.write("totalScore", 200);
  store.write("played", 1);

  // The first service is still open here with 200 and "played" unflushed, yet the file must give
  // the 100 of the last flush.
  EXPECT_EQ(durableContents(tmp.path()), (std::map<std::string, double>{{"totalScore", 100}}));
  EXPECT_EQ(store.read("totalScore"), 200);
}

TEST(SqliteStore, LaterFlushesUpdateValuesAndKeepTheOthers) {
  TempDir tmp;
  storeContents(tmp.path(), {{"totalScore", 100}, {"chara02_clear", 1}});
  {
    // A new service has to load the old values first, since chara02_clear is never written again
    // here and must survive two flushes. In the same way highscore, written before the first
    // flush, must survive the second, which changes just totalScore.
    SqliteStoreService service(tmp.path());
    Store& store = service.open(kName);
    EXPECT_EQ(store.read("chara02_clear"), 1);
    store.write("totalScore", 1300);
    store.write("highscore", 1200);
    ASSERT_TRUE(store.flush());
    store.write("totalScore", 2500);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(durableContents(tmp.path()),
            (std::map<std::string, double>{
                {"totalScore", 2500}, {"chara02_clear", 1}, {"highscore", 1200}}));
}

// A refused name still gives a working store, the same one at each opening, but its flush reports
// false. Two dots in a row are refused even inside a name, as in "x..y", while the single dot of
// "a.b" is allowed.
TEST(SqliteStore, NamesThatCouldLeaveTheDirectoryGiveMemoryOnlyStores) {
  const std::vector<std::string> names = {"", "a/b", "/abs", "..", "x..y", "../saveDava",
                                          std::string("save\0Dava", 9)};
  TempDir tmp;
  const fs::path dir = tmp.path() / "data";
  SqliteStoreService service(dir);
  for (const auto& name : names) {
    SCOPED_TRACE("name '" + name + "'");
    EXPECT_FALSE(SqliteStoreService::isValidName(name));
    Store& store = service.open(name);
    EXPECT_EQ(&service.open(name), &store);
    store.write("played", 1);
    EXPECT_EQ(store.read("played"), 1);
    EXPECT_FALSE(store.flush());
  }
  EXPECT_TRUE(entries(dir).empty());
  // The parent folder is listed too, because a file for "../saveDava" would land beside data and
  // not in it.
  EXPECT_TRUE(entries(tmp.path()) == std::vector<std::string>{"data"});
  EXPECT_TRUE(SqliteStoreService::isValidName("saveDava"));
  EXPECT_TRUE(SqliteStoreService::isValidName("a.b"));
}

TEST(SqliteStore, UnknownVfsLeavesTheFileAloneAndFlushFails) {
  TempDir tmp;
  storeContents(tmp.path(), {{"played", 1}});
  const std::string before = readBytes(tmp.path() / "saveDava.sqlite");
  {
    // SQLite cannot open a file through a VFS it does not know. That says nothing about the file's
    // soundness, so the store must not set it aside as damaged; it works in memory and fails the
    // flush.
    SqliteStoreService service(tmp.path(), "no-such-vfs");
    Store& store = service.open(kName);
    store.write("totalScore", 10);
    EXPECT_EQ(store.read("totalScore"), 10);
    EXPECT_FALSE(store.flush());
  }
  EXPECT_EQ(entries(tmp.path()), test::storeFiles());
  EXPECT_EQ(readBytes(tmp.path() / "saveDava.sqlite"), before);
}

// --- Damaged files -----------------------------------------------------------------------------

/// Makes a database at path with the given SQL, for files that are sound SQLite but not our store.
void makeDatabase(const fs::path& path, const std::string& sql) { test::runSql(path, sql); }

// The standard fixes the output of mt19937 for a given seed, so calling this again with the same
// size and seed gives the same bytes. Tests rely on that to compare a file with what was once
// written into it.
std::string garbage(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(rng());
  return bytes;
}

// One way a store file can be broken. The make function runs in an empty folder before any service
// opens it, and may ignore the good bytes and build something else.
struct DamageCase {
  std::string name;
  /// Puts the damaged store at file; good is the bytes of a sound store of sampleContents().
  std::function<void(const fs::path& file, const std::string& good)> make;
  bool setAside = true;  // false: nothing in the file is worth keeping, it is simply reused
};

std::vector<DamageCase> damageCases() {
  // Turns a function from sound bytes to damaged bytes into a make function. Here and in the next
  // helper the capture is by value, because the returned function is called after this one has
  // ended.
  auto bytes = [](std::function<std::string(const std::string&)> f) {
    return [f](const fs::path& file, const std::string& good) { writeBytes(file, f(good)); };
  };
  auto database = [](std::string sql) {
    return [sql](const fs::path& file, const std::string&) { makeDatabase(file, sql); };
  };
  // The table layout without the header ids. With the ids over a different table as the opposite
  // case, it checks that neither half alone makes a file pass as a store.
  const std::string ourTable =
      "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value REAL) STRICT, WITHOUT ROWID;"
      "CREATE TABLE seal(digest INTEGER NOT NULL) STRICT;";
  const std::string ourHeader = "PRAGMA application_id=1347515185; PRAGMA user_version=1;";
  // SQLite reads an empty file as an empty database, so that case leaves nothing to set aside. For
  // the non-numeric values the table is first made without STRICT, which would refuse 'yes' in a
  // REAL column, and the schema text is then rewritten to the strict form, so the layout looks
  // right while a value does not fit it.
  return {
      {"random garbage", bytes([](const std::string&) { return garbage(8192, 1); })},
      {"one page of garbage", bytes([](const std::string&) { return garbage(4096, 2); })},
      {"empty file", bytes([](const std::string&) { return std::string(); }), false},
      {"SQLite magic only", bytes([](const std::string& good) { return good.substr(0, 16); })},
      {"header only", bytes([](const std::string& good) { return good.substr(0, 100); })},
      {"truncated to 1000", bytes([](const std::string& good) { return good.substr(0, 1000); })},
      {"truncated to one page",
       bytes([](const std::string& good) { return good.substr(0, 4096); })},
      {"truncated by one byte",
       bytes([](const std::string& good) { return good.substr(0, good.size() - 1); })},
      {"second page overwritten",
       bytes([](const std::string& good) {
         // Pages one and three stay sound and the size stays 12288, so neither the header nor the
         // file's length gives this damage away.
         return good.substr(0, 4096) + garbage(4096, 3) + good.substr(8192);
       })},
      {"one stored value changed in place",
       bytes([](const std::string& good) {
         // Offset 8191 is the last byte of the second page (2 * 4096 - 1), and the XOR flips its
         // lowest bit. The page structure stays valid, so SQLite itself would read the changed
         // number without an error; the case still expects the file to be set aside.
         std::string changed = good;
         changed[8191] = static_cast<char>(changed[8191] ^ 1);  // the last value on the page
         return changed;
       })},
      {"header after garbage",
       bytes([](const std::string& good) { return good.substr(0, 100) + garbage(8092, 4); })},
      {"another program's database", database("CREATE TABLE other(x); INSERT INTO other VALUES(1);")},
      {"our ids, another table",
       database(ourHeader + "CREATE TABLE progress(key, value); "
                            "INSERT INTO progress VALUES('played', 1);")},
      {"our table without our ids",
       database(ourTable + "INSERT INTO progress VALUES('played', 1);")},
      {"non-numeric values",
       database(ourHeader +
                "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                "CREATE TABLE seal(digest INTEGER NOT NULL) STRICT; INSERT INTO seal VALUES(0);"
                "INSERT INTO progress VALUES('played', 'yes'), ('totalScore', 30);"
                "PRAGMA writable_schema=ON;"
                "UPDATE sqlite_schema SET sql='CREATE TABLE progress(key TEXT PRIMARY KEY NOT "
                "NULL, value REAL) STRICT, WITHOUT ROWID' WHERE name='progress';")},
      {"a directory in its place",
       [](const fs::path& file, const std::string&) { fs::create_directory(file); }},
  };
}

TEST(SqliteStore, DamagedFilesAreSetAsideAndAFreshStoreIsWritten) {
  TempDir goodDir;
  const auto stored = sampleContents();
  storeContents(goodDir.path(), stored);
  const std::string good = readBytes(goodDir.path() / "saveDava.sqlite");
  // The slices at 4096 and 8192 and the byte at 8191 hit the intended pages only while a sound
  // store is 12288 bytes long. A change of layout or page size stops here instead of quietly
  // testing other damage.
  ASSERT_EQ(good.size(), 3u * 4096) << "the cases assume a three-page store";

  for (const auto& damage : damageCases()) {
    SCOPED_TRACE("case: " + damage.name);
    TempDir tmp;
    const fs::path file = tmp.path() / "saveDava.sqlite";
    damage.make(file, good);
    const bool isDirectory = fs::is_directory(file);
    // Taken before the service opens, since opening may already move the file away. A directory
    // has no bytes to read, so for it the test later checks just the kind of entry.
    const std::string damagedBytes = isDirectory ? "" : readBytes(file);
    {
      SqliteStoreService service(tmp.path());
      Store& store = service.open(kName);
      // An empty store passes this loop: it does not ask how much is rescued, only that no known
      // key comes back with a changed value.
      for (const auto& [key, value] : store.contents()) {
        // Whatever survives must be what was stored, or a value the damaged file really held.
        const auto it = stored.find(key);
        if (it != stored.end()) {
          EXPECT_EQ(value, it->second) << key;
        }
      }
      store.write("totalScore", 4321);
      EXPECT_EQ(store.read("totalScore"), 4321);
      ASSERT_TRUE(store.flush());
    }
    const auto expectedFiles = damage.setAside ? test::storeFiles({"saveDava.sqlite.damaged-1"}) : test::storeFiles();
    EXPECT_EQ(entries(tmp.path()), expectedFiles);
    if (damage.setAside) {
      const fs::path aside = tmp.path() / "saveDava.sqlite.damaged-1";
      if (isDirectory) {
        EXPECT_TRUE(fs::is_directory(aside));
      } else {
        // Comparing inside EXPECT_TRUE makes a failure print the message and not kilobytes of raw
        // bytes.
        EXPECT_TRUE(readBytes(aside) == damagedBytes) << "the damaged file must be kept as it was";
      }
    }
    SqliteStoreService reopened(tmp.path());
    Store& store = reopened.open(kName);
    EXPECT_EQ(store.read("totalScore"), 4321);
    for (const auto& [key, value] : store.contents()) {
      // totalScore is left out because the 4321 written above replaced whatever was rescued for
      // it.
      if (key != "totalScore" && stored.count(key)) {
        EXPECT_EQ(value, stored.at(key)) << key;
      }
    }
    // If the reopening had found fault with the new file, a second set-aside file would be listed
    // here.
    EXPECT_EQ(entries(tmp.path()), expectedFiles) << "the fresh store must not look damaged";
  }
}

TEST(SqliteStore, ADamagedFilePutInPlaceUnderARunningStoreIsSetAsideByItsNextFlush) {
  // Another program (a sync tool, a restore from a broken backup) puts a damaged file where the
  // store's file was: the running game's next save sets it aside and saves, that very time.
  TempDir tmp;
  SqliteStoreService service(tmp.path());
  Store& store = service.open(kName);
  auto expected = sampleContents();
  for (const auto& [key, value] : expected) store.write(key, value);
  ASSERT_TRUE(store.flush());
  const std::string broken = garbage(4096, 40);
  writeBytes(tmp.path() / "incoming", broken);
  // The rename puts a different file under the store's name instead of changing the old one's
  // bytes. A handle on the old file would still see sound data, so the flush has to notice what
  // the name now leads to.
  fs::rename(tmp.path() / "incoming", tmp.path() / "saveDava.sqlite");

  store.write("played", 1);
  expected["played"] = 1;
  EXPECT_TRUE(store.flush()) << store.savingProblem();
  EXPECT_EQ(store.savingProblem(), "");
  EXPECT_EQ(readBytes(tmp.path() / "saveDava.sqlite.damaged-1"), broken) << "the damaged bytes are kept";
  // Only "played" was written since the last good flush, yet the new file must hold the whole
  // contents; writing just the changes would lose the rest.
  EXPECT_EQ(durableContents(tmp.path()), expected);
}

TEST(SqliteStore, DamagedFileKeepsItsJournalAndNeverReplacesAnEarlierOne) {
  TempDir tmp;
  const fs::path file = tmp.path() / "saveDava.sqlite";
  const std::string first = garbage(4096, 10);
  writeBytes(file, first);
  writeBytes(tmp.path() / "saveDava.sqlite-journal", garbage(512, 11));
  // Something already holds the first number's journal name: the next number is taken.
  writeBytes(tmp.path() / "saveDava.sqlite.damaged-1-journal", "earlier");
  {
    // Opening alone moves the damaged pair, with no flush needed, which is why the listing below
    // has no saveDava.sqlite. File and journal must share one number: damaged-1 itself is free,
    // but its journal name is taken, so both go to 2.
    SqliteStoreService service(tmp.path());
    EXPECT_TRUE(service.open(kName).contents().empty());
  }
  EXPECT_EQ(entries(tmp.path()),
            (std::vector<std::string>{"saveDava.sqlite.damaged-1-journal", "saveDava.sqlite.damaged-2",
                                      "saveDava.sqlite.damaged-2-journal"}));
  EXPECT_EQ(readBytes(tmp.path() / "saveDava.sqlite.damaged-2"), first);
  EXPECT_EQ(readBytes(tmp.path() / "saveDava.sqlite.damaged-2-journal"), garbage(512, 11));
  EXPECT_EQ(readBytes(tmp.path() / "saveDava.sqlite.damaged-1-journal"), "earlier");

  // A second round of damage, this time without a journal. Number 1 is still held by its journal
  // name and 2 by the first file, so this one becomes damaged-3.
  writeBytes(file, garbage(100, 12));
  {
    SqliteStoreService service(tmp.path());
    Store& store = service.open(kName);
    store.write("played", 1);
    EXPECT_TRUE(store.flush());
  }
  EXPECT_EQ(readBytes(tmp.path() / "saveDava.sqlite.damaged-3"), garbage(100, 12));
  EXPECT_EQ(durableContents(tmp.path()), (std::map<std::string, double>{{"played", 1}}));
}

TEST(SqliteStore, JournalWithoutItsDatabaseIsSetAsideNotUsed) {
  TempDir tmp;
  // SQLite finds a journal by the database's file name, so one left here could be taken for that
  // of the new file. It is moved aside under its own number although there is no damaged-1 to go
  // with it.
  writeBytes(tmp.path() / "saveDava.sqlite-journal", garbage(1024, 20));
  SqliteStoreService service(tmp.path());
  Store& store = service.open(kName);
  store.write("played", 1);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(entries(tmp.path()), test::storeFiles({"saveDava.sqlite.damaged-1-journal"}));
}

TEST(SqliteStore, DamagedFileThatCannotBeMovedStaysAndTheStoreWorksInMemory) {
  // The longest name a file can have: the set-aside name is longer, so renaming always fails.
  const std::string name(255 - std::string(".sqlite").size(), 'n');
  TempDir tmp;
  const fs::path file = tmp.path() / (name + ".sqlite");
  writeBytes(file, garbage(4096, 30));
  SqliteStoreService service(tmp.path());
  Store& store = service.open(name);
  EXPECT_TRUE(store.contents().empty());
  store.write("played", 1);
  EXPECT_EQ(store.read("played"), 1);
  // With the damaged file still in place, writing would destroy the bytes that could not be kept
  // elsewhere, so flush has to refuse while the value stays readable in memory.
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flush()) << "a second try must not overwrite the damaged file either";
  EXPECT_EQ(store.read("played"), 1);
  // The refused flushes must not leave a copy or a half-written file behind either.
  EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{name + ".sqlite"});
  EXPECT_EQ(readBytes(file), garbage(4096, 30));
}

}  // namespace
}  // namespace pq
