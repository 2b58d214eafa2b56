// Browser tabs: each keeps the store folder in memory and saves it whole as one record that every
// tab loads. Here each tab's folder is a temporary folder and the record a map of file bytes; the
// test does the page's part (WebStore.pre.js): a save reads the record, brings it in when the tab
// needs it, commits the tab's flushes and saves the folder, one save at a time; saved records are
// announced to the other tab, which may take the news late, out of order or never; the browser
// may not keep a save (its games come with the tab's next); a tab may be killed (its waiting save
// and news dropped) and load the record again. No stored value may go backwards, and the record
// must end with every game a kept save finished.
// PICQUIZ_TAB_ROUNDS sets the random rounds, PICQUIZ_TAB_SEED the seed (a fixed one by default,
// so that a failure replays).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "shell/StoreKeys.h"
#include "store/SharedFolderStoreService.h"
#include "store/SqliteStore.h"
#include "support/StoreFiles.h"
#include "support/StoreHistory.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using test::backwards;
using test::finishGame;
using Contents = std::map<std::string, double>;

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

/// The saved folder: its files and which save made it (the IndexedDB record).
struct Record {
  std::map<std::string, std::string> files;
  FolderRecord id{"none", 0};
};

std::map<std::string, std::string> filesIn(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& name : test::entries(dir)) files[name] = test::readBytes(dir / name);
  return files;
}

void putFiles(const fs::path& dir, const std::map<std::string, std::string>& files) {
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) test::writeBytes(dir / name, bytes);
}

/// What a tab loading the record now finds.
Contents valuesOf(const Record& record) {
  test::TempDir tmp;
  putFiles(tmp.path(), record.files);
  SqliteStoreService service(tmp.path(), {}, keys::storeRules());
  return service.open(keys::kStoreName).contents();
}

/// One tab: its folder, restored from the record when it loads, and the page's part of it.
struct Tab {
  Tab(const fs::path& root, std::string name, const Record& record) : root_(root), name_(std::move(name)) { load(record); }

  /// A load of the page: the folder as the record holds it.
  void load(const Record& record) {
    service.reset();
    fs::remove_all(dir());
    putFiles(dir(), record.files);
    waiting = false;
    failedLast = false;
    news.clear();
    ++loads_;
    service = std::make_unique<SharedFolderStoreService>(dir(), keys::storeRules(), name_ + std::to_string(loads_),
                                                         record.id, [this] { return waiting = true; });
  }

  /// A screen's opening.
  Store& open() { return service->open(keys::kStoreName); }

  /// Takes a record when the tab needs it, as the page does.
  void offer(const Record& record, bool newerOnly) {
    if (!service->needs(record.id, newerOnly)) return;
    const fs::path staged = root_ / ("incoming-" + name_);
    fs::remove_all(staged);
    putFiles(staged, record.files);
    service->bringIn(record.id, staged);
    EXPECT_TRUE(test::entries(staged).empty()) << "the staged files are all taken or dropped";
  }

  /// Begins the waiting save against record: the record it asks the keeper to keep, if any.
  std::optional<Record> begin(const Record& record) {
    waiting = false;
    offer(record, false);
    const auto made = service->commit();
    if (!made) return std::nullopt;
    return Record{filesIn(dir()), *made};
  }

  /// The keeper's answer to a save begun: kept (the record is now `made`), or not.
  void answer(Record& record, const Record& made, bool kept) {
    failedLast = !kept;
    if (!kept) {
      service->failed(made.id.token);
      return;
    }
    record = made;
    service->saved(made.id.token);
  }

  /// Runs the waiting save against record. True when it saved a new record.
  bool save(Record& record, bool fail = false) {
    const auto made = begin(record);
    if (!made) return false;
    answer(record, *made, !fail);
    return !fail;
  }

  fs::path dir() const { return root_ / name_; }

  std::unique_ptr<SharedFolderStoreService> service;
  bool waiting = false;
  bool failedLast = false;  // the keeper did not keep the tab's last save
  std::vector<Record> news;  // records the other tab announced, not yet taken

 private:
  fs::path root_;
  std::string name_;
  int loads_ = 0;
};

void enterCharactor(Store& store) {
  if (!presenceTest(store.read(keys::kTotalScore))) {
    store.write(keys::kTotalScore, 0);
    store.flush();
  }
}

TEST(SharedFolderStores, TabLoadedBeforeAnothersGameKeepsThatGame) {
  // The loss two tabs had when each saved its whole copy: b loaded first, a finished a game of
  // 2500 with a hat, then b's save of its own game wrote its older copy over it.
  test::TempDir tmp;
  Record record;
  Tab a(tmp.path(), "a", record);
  Tab b(tmp.path(), "b", record);
  enterCharactor(b.open());
  enterCharactor(a.open());
  finishGame(a.open(), 3, 2500);
  EXPECT_TRUE(a.waiting) << "a flush asks for a save";
  EXPECT_TRUE(a.open().savingProblem().empty());
  EXPECT_TRUE(valuesOf(record).empty()) << "nothing is written before the save runs";
  ASSERT_TRUE(b.save(record));  // b's flush of the total 0 came first
  ASSERT_TRUE(a.save(record));
  finishGame(b.open(), 1, 250);  // b has not heard of a's game
  ASSERT_TRUE(b.save(record));

  const Contents expected = {{"chara03_clear", 1}, {"highscore", 2500}, {"highscoreCharactor", 3},
                             {"played", 1}, {"totalScore", 2750}};
  EXPECT_EQ(valuesOf(record), expected);
  EXPECT_EQ(record.files.size(), 2u) << "the store file and its copy, nothing set aside";
  EXPECT_EQ(b.open().contents(), expected);
  EXPECT_EQ(a.open().read(keys::kTotalScore), 2500) << "a has not heard of b's game yet";
  a.offer(record, /*newerOnly=*/true);  // now it has
  EXPECT_EQ(a.open().contents(), expected);
  Tab again(tmp.path(), "c", record);  // a reload
  EXPECT_EQ(again.open().contents(), expected);
}

TEST(SharedFolderStores, NewsIsTakenOnlyWhenNewerThanWhatTheTabHolds) {
  test::TempDir tmp;
  Record record;
  Tab a(tmp.path(), "a", record);
  Tab b(tmp.path(), "b", record);
  finishGame(a.open(), 2, 400);
  ASSERT_TRUE(a.save(record));
  const Record first = record;
  finishGame(a.open(), 2, 500);
  ASSERT_TRUE(a.save(record));
  // The later record arrives first: taken at b's next opening, before b saves anything.
  b.offer(record, true);
  EXPECT_EQ(b.open().read(keys::kTotalScore), 900);
  // The earlier one, late: older than what b holds, so it changes nothing.
  b.offer(first, true);
  EXPECT_EQ(filesIn(b.dir()), record.files) << "b's folder is still the later record";
  EXPECT_EQ(b.open().read(keys::kTotalScore), 900);
  // b's own game goes on from there, and a's next save brings it in.
  finishGame(b.open(), 1, 100);
  ASSERT_TRUE(b.save(record));
  a.open().write(keys::kPlayed, 1);
  a.open().flush();
  ASSERT_TRUE(a.save(record));
  EXPECT_EQ(valuesOf(record).at(keys::kTotalScore), 1000);
  EXPECT_EQ(a.open().read(keys::kTotalScore), 1000);
  // A save with nothing new to write saves nothing.
  EXPECT_FALSE(a.save(record));
}

TEST(SharedFolderStores, NewsOfARecordBesideTheTabsOwnIsNotTaken) {
  // b's save is made on the record before a's kept one: the same place in the line under another
  // name. The keeper runs saves one at a time on the newest record, so such a sibling is only ever
  // the one of a save it did not keep; announced anyway, it holds none of a's game, and taken as
  // news its files would replace a's whole.
  test::TempDir tmp;
  Record record;
  Tab a(tmp.path(), "a", record);
  Tab b(tmp.path(), "b", record);
  Record beside = record;
  enterCharactor(a.open());
  finishGame(a.open(), 3, 2500);
  ASSERT_TRUE(a.save(record));
  enterCharactor(b.open());
  finishGame(b.open(), 1, 250);
  ASSERT_TRUE(b.save(beside));
  ASSERT_EQ(beside.id.seq, record.id.seq);

  a.offer(beside, /*newerOnly=*/true);
  EXPECT_TRUE(filesIn(a.dir()) == record.files) << "a's folder is still its own record";
  EXPECT_EQ(a.open().read(keys::kTotalScore), 2500);
  EXPECT_EQ(a.open().read(keys::charaClear(3)), 1);
}

TEST(SharedFolderStores, AFailedSaveIsWrittenByTheNextAndSaidMeanwhile) {
  test::TempDir tmp;
  Record record;
  Tab a(tmp.path(), "a", record);
  a.open().write(keys::kReadAloud, 1);
  a.open().flush();
  ASSERT_TRUE(a.save(record));
  finishGame(a.open(), 4, 1300);
  a.open().write(keys::kReadAloud, 0);  // a setting: the last written is kept
  a.open().flush();
  EXPECT_FALSE(a.save(record, /*fail=*/true));
  EXPECT_FALSE(a.open().savingProblem().empty()) << "the failure is said";
  EXPECT_EQ(valuesOf(record), (Contents{{"readAloud", 1}}));
  EXPECT_FALSE(a.waiting);
  a.service->retry();
  EXPECT_TRUE(a.waiting) << "a retry asks the page for the save that failed";
  ASSERT_TRUE(a.save(record)) << "the next save writes again, with no new flush";
  EXPECT_TRUE(a.open().savingProblem().empty());
  EXPECT_EQ(valuesOf(record), (Contents{{"chara04_clear", 1}, {"highscore", 1300}, {"highscoreCharactor", 4},
                                         {"played", 1}, {"readAloud", 0}, {"totalScore", 1300}}));
}

TEST(SharedFolderStores, ASaveTheBrowserDidNotKeepIsWrittenOntoTheOtherTabsRecordByTheNextSave) {
  // a's save is begun and the browser does not keep it (out of quota, an aborted transaction);
  // b's save, made meanwhile on the record before a's, is kept and announced: a record of the same
  // seq as a's own. Its news may come before the browser's answer to a, after it, or never.
  enum class News { kBeforeTheAnswer, kAfterIt, kNever };
  for (const News news : {News::kBeforeTheAnswer, News::kAfterIt, News::kNever}) {
    SCOPED_TRACE(news == News::kBeforeTheAnswer ? "news before the answer" : news == News::kAfterIt ? "news after it" : "no news");
    test::TempDir tmp;
    Record record;
    Tab a(tmp.path(), "a", record);
    Tab b(tmp.path(), "b", record);
    finishGame(a.open(), 2, 1300);
    const auto unanswered = a.begin(record);
    ASSERT_TRUE(unanswered);
    finishGame(b.open(), 1, 300);
    ASSERT_TRUE(b.save(record));
    ASSERT_EQ(record.id.seq, unanswered->id.seq) << "made beside a's, on the same record";
    if (news == News::kBeforeTheAnswer) {
      // Not taken: it lacks a's game, and a's save may yet be kept for all the record knows.
      const auto before = filesIn(a.dir());
      a.offer(record, /*newerOnly=*/true);
      EXPECT_EQ(filesIn(a.dir()), before) << "a keeps its folder while its own save is unanswered";
    }
    a.answer(record, *unanswered, /*kept=*/false);
    EXPECT_FALSE(a.open().savingProblem().empty()) << "the failure is said";
    if (news == News::kAfterIt) a.offer(record, /*newerOnly=*/true);
    EXPECT_EQ(a.open().read(keys::kTotalScore), news == News::kAfterIt ? 1600 : 1300) << "a's screens keep its game";
    EXPECT_TRUE(flagTest(a.open().read(keys::charaClear(2))));
    ASSERT_TRUE(a.save(record)) << "the next save writes a's game again, with no new flush";
    const Contents both = {{"chara02_clear", 1}, {"highscore", 1300}, {"highscoreCharactor", 2},
                           {"played", 1}, {"totalScore", 1600}};
    EXPECT_EQ(valuesOf(record), both) << "both games, each counted once";
    EXPECT_EQ(a.open().contents(), both);
    EXPECT_TRUE(a.open().savingProblem().empty());
    b.offer(record, /*newerOnly=*/true);
    EXPECT_EQ(b.open().contents(), both);
  }
}

TEST(SharedFolderStores, NoNewsIsTakenWhileTheTabsOwnSaveIsUnanswered) {
  // Three tabs: a's save is begun and will not be kept; c's, made on the record before it, is
  // kept, and then b's on top of c's, a record above a's own, whose news reaches a before the
  // browser's answer. Taken then, it would be the folder the failure puts a back onto, with a's
  // game missing from what a's stores take for saved.
  test::TempDir tmp;
  Record record;
  Tab a(tmp.path(), "a", record);
  Tab b(tmp.path(), "b", record);
  Tab c(tmp.path(), "c", record);
  finishGame(a.open(), 2, 400);
  const auto unanswered = a.begin(record);
  ASSERT_TRUE(unanswered);
  finishGame(c.open(), 3, 200);
  ASSERT_TRUE(c.save(record));
  finishGame(b.open(), 1, 100);
  ASSERT_TRUE(b.save(record));
  ASSERT_GT(record.id.seq, unanswered->id.seq);
  a.offer(record, /*newerOnly=*/true);
  a.answer(record, *unanswered, /*kept=*/false);
  EXPECT_EQ(a.open().read(keys::kTotalScore), 400);
  a.offer(record, /*newerOnly=*/true);  // taken now: the folder is a's record before its save again
  EXPECT_EQ(a.open().read(keys::kTotalScore), 700);
  ASSERT_TRUE(a.save(record));
  EXPECT_EQ(valuesOf(record).at(keys::kTotalScore), 700) << "the three games, each counted once";
}

TEST(SharedFolderStores, WithoutARecordToKeepAFlushWritesTheTabsCopyAndSaysSo) {
  test::TempDir tmp;
  SharedFolderStoreService service(tmp.path() / "tab", keys::storeRules(), "a", {"none", 0}, [] { return false; });
  Store& s = service.open(keys::kStoreName);
  s.write(keys::kTotalScore, 300);
  EXPECT_FALSE(s.flush());
  EXPECT_FALSE(s.savingProblem().empty());
  SqliteStoreService reader(tmp.path() / "tab", {}, keys::storeRules());
  EXPECT_EQ(reader.open(keys::kStoreName).read(keys::kTotalScore), 300) << "kept in the tab's own copy";
}

TEST(SharedFolderStores, BringingInReplacesStoreFilesAndTheirJournalsButNoSetAsideFile) {
  test::TempDir tmp;
  Record record;
  Tab a(tmp.path(), "a", record);
  Tab b(tmp.path(), "b", record);
  finishGame(a.open(), 1, 200);
  ASSERT_TRUE(a.save(record));
  finishGame(b.open(), 2, 300);
  ASSERT_TRUE(b.save(record));  // brings a's in
  // a keeps a file set aside and a journal left from a cut-short flush; the record has its own
  // file of the set-aside name and a journal without its file.
  test::writeBytes(a.dir() / "saveDava.sqlite.damaged-1", "a's own");
  test::writeBytes(a.dir() / "saveDava.sqlite-journal", "left behind");
  Record other = record;
  other.id = {"b-other", record.id.seq + 1};
  other.files["saveDava.sqlite.damaged-1"] = "b's";
  other.files["other.sqlite-journal"] = "no file of its own";
  a.offer(other, true);
  EXPECT_EQ(test::entries(a.dir()), test::storeFiles({"saveDava.sqlite.damaged-1"}));
  EXPECT_EQ(test::readBytes(a.dir() / "saveDava.sqlite.damaged-1"), "a's own");
  EXPECT_EQ(a.open().read(keys::kTotalScore), 500);
}

TEST(SharedFolderStores, TwoTabsPlayingAtOnceLoseNothing) {
  const long rounds = envNumber("PICQUIZ_TAB_ROUNDS", 60);
  const auto seed0 = static_cast<std::uint64_t>(
      envNumber("PICQUIZ_TAB_SEED", 20270102));
  SCOPED_TRACE("PICQUIZ_TAB_SEED=" + std::to_string(seed0));
  std::mt19937_64 rng(seed0);
  long saves = 0, broughtIn = 0, kills = 0, games = 0, failures = 0;
  for (long round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::TempDir tmp;
    Record record;
    {
      // Progress from before, saved by a tab now closed.
      Tab first(tmp.path(), "first", record);
      Store& s = first.open();
      for (const auto& [key, value] : Contents{{"played", 1}, {"totalScore", 6440}, {"highscore", 2300},
                                               {"highscoreCharactor", 2}, {"chara02_clear", 1}}) {
        s.write(key, value);
      }
      s.flush();
      ASSERT_TRUE(first.save(record));
    }
    std::vector<std::unique_ptr<Tab>> tabs;
    tabs.push_back(std::make_unique<Tab>(tmp.path(), "a", record));
    tabs.push_back(std::make_unique<Tab>(tmp.path(), "b", record));

    // What the saved records must hold: totals and hats of the games whose flushes a save took.
    struct Done {
      double total = 0;
      double best = 0;
      std::set<int> hats;
    };
    Done saved{6440, 2300, {2}};
    Done unsaved[2];  // finished by each tab since its last save
    int step[2] = {0, 0};  // 0: at the start; 1..4: the game's flushes
    int character[2] = {1, 1};
    int score[2] = {0, 0};
    Contents last = valuesOf(record);

    auto check = [&] {
      const Contents now = valuesOf(record);
      const std::string why = backwards(last, now);
      ASSERT_TRUE(why.empty()) << "went backwards: " << why;
      for (const auto& [name, bytes] : record.files) {
        ASSERT_TRUE(name == "saveDava.sqlite" || name == "saveDava.sqlite.copy") << "saved " << name;
      }
      last = now;
    };
    const int actions = 60;
    for (int a = 0; a < actions && !testing::Test::HasFatalFailure(); ++a) {
      const int i = static_cast<int>(rng() % 2);
      Tab& tab = *tabs[static_cast<std::size_t>(i)];
      Tab& other = *tabs[static_cast<std::size_t>(1 - i)];
      const unsigned roll = static_cast<unsigned>(rng() % 100);
      if (roll < 40) {
        // The next of the game's flushes, as its screens make them.
        Store& s = tab.open();
        switch (step[i]) {
          case 0:
            character[i] = 1 + static_cast<int>(rng() % 4);
            score[i] = static_cast<int>(rng() % 251) * 10;
            enterCharactor(s);
            break;
          case 1:
            s.write(keys::kPlayed, 1);
            s.flush();
            break;
          case 2:
            if (!presenceTest(s.read(keys::kHighscore)) || score[i] > *s.read(keys::kHighscore)) {
              s.write(keys::kHighscore, score[i]);
              s.write(keys::kHighscoreCharactor, character[i]);
              s.flush();
              unsaved[i].best = std::max(unsaved[i].best, double(score[i]));
            }
            break;
          case 3:
            if (score[i] >= 1200 && !flagTest(s.read(keys::charaClear(character[i])))) {
              s.write(keys::charaClear(character[i]), 1);
              s.flush();
              unsaved[i].hats.insert(character[i]);
            }
            break;
          case 4:
            s.write(keys::kTotalScore, s.read(keys::kTotalScore).value_or(0) + score[i]);
            s.flush();
            unsaved[i].total += score[i];
            ++games;
            break;
        }
        step[i] = (step[i] + 1) % 5;
      } else if (roll < 75) {
        if (!tab.waiting) continue;
        // Now and then the browser does not keep a save: its games come with a later one.
        if (rng() % 5 == 0) {
          tab.save(record, /*fail=*/true);
          ++failures;
        } else if (tab.save(record)) {
          ++saves;
          saved.total += unsaved[i].total;
          saved.best = std::max(saved.best, unsaved[i].best);
          saved.hats.insert(unsaved[i].hats.begin(), unsaved[i].hats.end());
          unsaved[i] = {};
          other.news.push_back(record);
        }
        ASSERT_NO_FATAL_FAILURE(check());
      } else if (roll < 90) {
        // News of a save, any one of those announced: late, out of order, or dropped.
        if (tab.news.empty()) continue;
        const std::size_t n = rng() % tab.news.size();
        const Record news = tab.news[n];
        tab.news.erase(tab.news.begin() + static_cast<long>(n));
        if (rng() % 4 == 0) continue;
        const bool taken = tab.service->needs(news.id, true);
        tab.offer(news, true);
        broughtIn += taken;
      } else if (roll < 97) {
        tab.open();  // a screen's opening shows no less than the tab has seen
      } else {
        // The tab is killed: its waiting save never runs. It loads again.
        ++kills;
        unsaved[i] = {};
        step[i] = 0;
        tab.load(record);
      }
    }
    // Both tabs' saves run (and again, after one the browser did not keep); the other tab's news
    // arrives; both screens open.
    for (int i = 0; i < 2; ++i) {
      Tab& tab = *tabs[static_cast<std::size_t>(i)];
      if ((tab.waiting || tab.failedLast) && tab.save(record)) {
        saved.total += unsaved[i].total;
        saved.best = std::max(saved.best, unsaved[i].best);
        saved.hats.insert(unsaved[i].hats.begin(), unsaved[i].hats.end());
        ASSERT_NO_FATAL_FAILURE(check());
      }
    }
    const Contents end = valuesOf(record);
    EXPECT_EQ(end.at(keys::kTotalScore), saved.total) << "the total is the sum of every saved game";
    EXPECT_EQ(end.at(keys::kHighscore), saved.best);
    for (int c = 1; c <= 4; ++c) {
      EXPECT_EQ(flagTest(end.count(keys::charaClear(c)) ? std::optional<double>(end.at(keys::charaClear(c))) : std::nullopt),
                saved.hats.count(c) == 1)
          << "hat " << c;
    }
    for (auto& tab : tabs) {
      tab->offer(record, true);
      EXPECT_EQ(tab->open().contents(), end) << "each tab's screens show the saved record";
    }
    EXPECT_EQ(Tab(tmp.path(), "reload", record).open().contents(), end);
  }
  std::cout << "# " << rounds << " rounds: " << games << " games, " << saves << " saves, " << failures
            << " saves not kept, " << broughtIn << " records taken from news, " << kills << " tabs killed\n";
}

}  // namespace
}  // namespace pq
