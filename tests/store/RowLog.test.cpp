// The append-only log: rows come back as written and in time order, two instances on one file
// lose nothing of each other's, two copies join without losing or doubling a row, a file that is no
// log is kept aside and a fresh one made, a row that cannot be written now waits in memory, and the
// limits let the oldest rows go.
#include <gtest/gtest.h>

#include <fstream>

#include "store/RowLog.h"
#include "store/StoreFolders.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;

// The flag marks a text column; the others hold a std::int64_t. A row gives its values in this
// order, and the first one, the time, decides where it stands when read back.
const RowSchema kSchema{"answers", {{"time", false}, {"word", true}, {"points", false}}};

Row row(std::int64_t time, const std::string& word, std::int64_t points) { return {time, word, points}; }

// Reads the second value as text, so it fits only logs whose second column is text; std::get
// throws on a value of the other kind.
std::vector<std::string> words(RowLog& log) {
  std::vector<std::string> out;
  for (const Row& r : log.rows()) out.push_back(std::get<std::string>(r[1]));
  return out;
}

TEST(RowLog, RowsComeBackAsWrittenInTimeOrderAndReadingMakesNoFile) {
  test::TempDir dir;
  const fs::path file = dir.path() / "answers.rows";
  {
    // The last argument is the name this instance writes under. Tests that open a file again pass
    // another number, as a later launch would.
    RowLog log(file, kSchema, {}, 1);
    EXPECT_TRUE(log.rows().empty());
    EXPECT_FALSE(fs::exists(file)) << "reading an absent log made a file";
    EXPECT_TRUE(log.append(row(20, "b", 0)));
    // Made second but earliest in time, so it must come back first: 20, 10, 20 is read as 10, 20,
    // 20. Its comma, quotes and line break must survive the file unchanged.
    EXPECT_TRUE(log.append(row(10, "a, \"quoted\"\nline", 250)));
    EXPECT_TRUE(log.append(row(20, "c", 100)));
  }
  RowLog again(file, kSchema, {}, 2);
  const auto rows = again.rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], row(10, "a, \"quoted\"\nline", 250));
  // Rows of one time keep the order they were made in.
  EXPECT_EQ(rows[1], row(20, "b", 0));
  EXPECT_EQ(rows[2], row(20, "c", 100));
}

TEST(RowLog, RefusesARowOfAnotherShape) {
  // With an empty path the log lives in memory alone, and append still returns true, unlike a log
  // whose file cannot be written.
  RowLog log({}, kSchema, {}, 1);
  // Three ways to be wrong: a value too few, a number where the text belongs, and a text where the
  // time belongs. A refused row leaves no trace in the log.
  EXPECT_FALSE(log.append({std::int64_t{1}, std::string("a")}));
  EXPECT_FALSE(log.append({std::int64_t{1}, std::int64_t{2}, std::int64_t{3}}));
  EXPECT_FALSE(log.append({std::string("1"), std::string("a"), std::int64_t{3}}));
  EXPECT_TRUE(log.rows().empty());
  EXPECT_TRUE(log.append(row(1, "in memory", 3)));
  EXPECT_EQ(words(log), std::vector<std::string>{"in memory"});
}

TEST(RowLog, TwoInstancesOnOneFileLoseNothingOfEachOthers) {
  test::TempDir dir;
  const fs::path file = dir.path() / "answers.rows";
  // Even when both started under one name (the same millisecond), the second to write takes another.
  RowLog a(file, kSchema, {}, 7), b(file, kSchema, {}, 7);
  // a takes the even times and b the odd ones, so the rows of both interleave: for i = 3, "a3" has
  // time 6 and "b3" time 7, which are also their places in the joined list. Both instances stay
  // open, so each must read what the other wrote in the meantime.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(a.append(row(i * 2, "a" + std::to_string(i), i)));
    ASSERT_TRUE(b.append(row(i * 2 + 1, "b" + std::to_string(i), i)));
  }
  for (RowLog* log : {&a, &b}) {
    const auto all = words(*log);
    ASSERT_EQ(all.size(), 40u);
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(all[static_cast<std::size_t>(i * 2)], "a" + std::to_string(i));
      EXPECT_EQ(all[static_cast<std::size_t>(i * 2 + 1)], "b" + std::to_string(i));
    }
  }
}

TEST(RowLog, TwoCopiesJoinWithoutLosingOrDoublingARow) {
  test::TempDir dir;
  const fs::path mine = dir.path() / "mine" / "answers.rows";
  const fs::path theirs = dir.path() / "theirs.rows";
  RowLog log(mine, kSchema, {}, 1);
  ASSERT_TRUE(log.append(row(1, "both", 0)));
  // The copy is made after "both" and before the other rows, so the two files share one row and
  // then each gets one of its own. Joined, they must give 1 + 1 + 1 = 3 rows, not 4.
  fs::copy_file(mine, theirs);
  {
    RowLog other(theirs, kSchema, {}, 2);
    ASSERT_TRUE(other.append(row(3, "theirs", 0)));
  }
  ASSERT_TRUE(log.append(row(2, "mine", 0)));
  ASSERT_TRUE(log.mergeFrom(theirs));
  EXPECT_EQ(words(log), (std::vector<std::string>{"both", "mine", "theirs"}));
  // Joining the same file again still succeeds; it merely finds nothing new to add.
  ASSERT_TRUE(log.mergeFrom(theirs));
  EXPECT_EQ(words(log).size(), 3u) << "a second join doubled rows";
  // And the other way round: the copy takes in this one's rows.
  RowLog other(theirs, kSchema, {}, 3);
  ASSERT_TRUE(other.mergeFrom(mine));
  EXPECT_EQ(words(other), (std::vector<std::string>{"both", "mine", "theirs"}));
  // A file that is no log of this table joins nothing.
  const fs::path junk = dir.path() / "junk.rows";
  std::ofstream(junk) << "not a database at all";
  EXPECT_FALSE(log.mergeFrom(junk));
  EXPECT_FALSE(log.mergeFrom(dir.path() / "absent.rows"));
  EXPECT_EQ(words(log).size(), 3u);
}

// Copies of a folder that meet (a browser's tabs) join their logs file to file, whatever the table,
// and an instance's own log reads the joined rows at once.
TEST(RowLog, FilesJoinWhateverTheirTable) {
  test::TempDir dir;
  // The folder "c" does not exist yet, so the join into c.rows has to make it as well as the file.
  const fs::path a = dir.path() / "a.rows", b = dir.path() / "b.rows", c = dir.path() / "c" / "c.rows";
  RowLog mine(a, kSchema, {}, 1);
  ASSERT_TRUE(mine.append(row(1, "a", 0)));
  {
    RowLog other(b, kSchema, {}, 2);
    ASSERT_TRUE(other.append(row(2, "b", 0)));
  }
  int told = 0;
  // Called for rows appended through this instance, not for rows that reach its file by a join:
  // the count stays 0 after the join and becomes 1 with the next append.
  mine.written = [&told] { ++told; };
  ASSERT_TRUE(RowLog::join(a, b));
  EXPECT_EQ(told, 0) << "rows joined from elsewhere are not this instance's";
  EXPECT_EQ(words(mine), (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(mine.append(row(3, "c", 0)));
  EXPECT_EQ(told, 1);
  ASSERT_TRUE(RowLog::join(c, a)) << "into an absent file: a copy";
  RowLog copy(c, kSchema, {}, 3);
  EXPECT_EQ(words(copy), (std::vector<std::string>{"a", "b", "c"}));
  const fs::path junk = dir.path() / "junk.rows";
  std::ofstream(junk) << "no log";
  EXPECT_FALSE(RowLog::join(a, junk));
  // The target is the file that is no log here. Opening a RowLog on it and writing would move it
  // away under another name; join refuses and leaves it where it is.
  EXPECT_FALSE(RowLog::join(junk, a)) << "a join never sets a file aside";
  EXPECT_TRUE(fs::exists(junk));
  // The table has the same name as kSchema's but other columns, so the name alone is not enough
  // for two files to join.
  RowLog other(dir.path() / "other.rows", RowSchema{"answers", {{"time", false}, {"other", true}}}, {}, 4);
  ASSERT_TRUE(other.append({std::int64_t{5}, std::string("x")}));
  EXPECT_FALSE(RowLog::join(a, other.file())) << "another table under the same name";
  EXPECT_EQ(words(mine).size(), 3u);
}

TEST(RowLog, AFileThatIsNoLogIsKeptAsideAndAFreshOneMade) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
  };
  const Case cases[] = {
      {"text", [](const fs::path& f) { std::ofstream(f) << std::string(5000, 'x'); }},
      {"another table", [](const fs::path& f) {
         RowLog other(f, RowSchema{"answers", {{"time", false}, {"other", true}}}, {}, 1);
         other.append({std::int64_t{1}, std::string("x")});
       }},
      {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so the file kept aside gets the number 1 every time.
    test::TempDir dir;
    const fs::path file = dir.path() / "answers.rows";
    c.make(file);
    RowLog log(file, kSchema, {}, 1);
    EXPECT_TRUE(log.rows().empty());
    EXPECT_TRUE(log.append(row(1, "fresh", 0)));
    EXPECT_EQ(words(log), std::vector<std::string>{"fresh"});
    // Holds for the folder case too: whatever stood at the log's path is renamed as a whole, so
    // the fresh file can take its place.
    EXPECT_TRUE(fs::exists(dir.path() / "answers.rows.damaged-1")) << "the old bytes were not kept";
    RowLog again(file, kSchema, {}, 2);
    EXPECT_EQ(words(again), std::vector<std::string>{"fresh"});
  }
}

TEST(RowLog, ARowThatCannotBeWrittenNowWaitsInMemory) {
  test::TempDir dir;
  // The log's folder cannot be made while a file holds its name.
  const fs::path blocked = dir.path() / "player";
  std::ofstream(blocked) << "in the way";
  RowLog log(blocked / "answers.rows", kSchema, {}, 1);
  // false means "not on disk yet", not "refused": the row is kept and rows() already shows it,
  // while problem() says what went wrong.
  EXPECT_FALSE(log.append(row(1, "first", 0)));
  EXPECT_FALSE(log.problem().empty());
  EXPECT_EQ(words(log), std::vector<std::string>{"first"});
  fs::remove(blocked);
  // Once the name is free, this append makes the folder and writes the waiting row along with its
  // own; no separate retry call is needed. The second instance below reads from the file, which
  // proves that both rows arrived.
  EXPECT_TRUE(log.append(row(2, "second", 0)));
  EXPECT_TRUE(log.problem().empty());
  RowLog again(blocked / "answers.rows", kSchema, {}, 2);
  EXPECT_EQ(words(again), (std::vector<std::string>{"first", "second"}));
}

TEST(RowLog, LimitsLetTheOldestRowsGo) {
  // The first limit is an age in the unit of the time column, the second a number of rows, and 0
  // switches a limit off. With 160 the newest, the bound is 160 - 100 = 60, so 0 and 50 go and 99
  // stays.
  RowLog byAge({}, kSchema, RowLimits{100, 0}, 1);
  for (std::int64_t t : {0, 50, 99, 100, 160}) byAge.append(row(t, std::to_string(t), 0));
  // 160 is the newest: what is more than 100 before it goes.
  EXPECT_EQ(words(byAge), (std::vector<std::string>{"99", "100", "160"}));
  // Five rows against a limit of 3: the times 1 and 2 go.
  RowLog byCount({}, kSchema, RowLimits{0, 3}, 1);
  for (std::int64_t t = 1; t <= 5; ++t) byCount.append(row(t, std::to_string(t), 0));
  EXPECT_EQ(words(byCount), (std::vector<std::string>{"3", "4", "5"}));
}

// The empty name is valid and stands for the data folder itself. Otherwise each part between
// single slashes must be non-empty; capitals, spaces, dots, quotes and backslashes are refused. A
// backslash separates folders on Windows, and "Players" would meet "players" where the file system
// ignores case.
TEST(StoreFolders, NamesAreTheGamesOwnNeverAPath) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},          {"players/0a1b", true}, {"players/a-b", true}, {"../x", false},  {"/etc", false},
      {"players/", false}, {"players//x", false},  {"Players/x", false},  {"a b", false},   {"a/../b", false},
      {"a\\b", false},     {".", false},           {"x/", false},         {"ann's", false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(StoreFolders::isValidFolder(name), ok) << name;
}

TEST(StoreFolders, EachFolderKeepsItsOwnStoresAndLogsAndDropDeletesThem) {
  test::TempDir dir;
  MemoryStoreService root;
  DiskStoreFolders folders(dir.path(), {}, root);
  // The empty name gives back the very service passed in, and a name that is not valid gives null
  // rather than a folder.
  EXPECT_EQ(folders.stores(""), &root);
  EXPECT_EQ(folders.stores("../x"), nullptr);
  StoreService* mine = folders.stores("players/abc");
  ASSERT_NE(mine, nullptr);
  // Asking again returns the same object, for stores and for logs, so callers share one instance
  // per folder and the pointers stay the property of folders.
  EXPECT_EQ(folders.stores("players/abc"), mine);
  Store& s = mine->open("saveDava");
  s.write("totalScore", 120);
  ASSERT_TRUE(s.flush());
  EXPECT_TRUE(fs::exists(dir.path() / "players" / "abc" / "saveDava.sqlite"));
  RowLog* log = folders.rows("players/abc", kSchema, {}, 1);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(folders.rows("players/abc", kSchema, {}, 1), log);
  ASSERT_TRUE(log->append(row(1, "x", 0)));
  EXPECT_TRUE(fs::exists(dir.path() / "players" / "abc" / "answers.rows"));
  // Both stores are called "saveDava"; the folder alone keeps them apart, so the 120 written above
  // must not show here.
  EXPECT_EQ(root.open("saveDava").read("totalScore"), std::nullopt) << "a player's folder reached the data folder's store";
  // Takes the store file and the log along with the folder, so mine, s and log are not used after
  // this.
  folders.drop("players/abc");
  EXPECT_FALSE(fs::exists(dir.path() / "players" / "abc"));
  // The empty name is valid for stores() but must not delete here: it would take the data folder
  // with every player in it. ".." would reach even above that.
  folders.drop("");
  folders.drop("..");
  EXPECT_TRUE(fs::exists(dir.path()));
}

}  // namespace
}  // namespace pq
