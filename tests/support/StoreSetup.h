#pragma once
/// What store tests set up and look at: progress a player already has, written into a folder as
/// the store writes it; a new launch's reading of a folder; SQL run on a file by another program.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"

namespace pq::test {

/// Progress a player already has: played, a total, a best and its character, a hat.
inline const std::map<std::string, double>& someProgress() {
  static const std::map<std::string, double> contents = {
      {keys::kPlayed, 1}, {keys::kTotalScore, 6440}, {keys::kHighscore, 2300}, {keys::kHighscoreCharactor, 2},
      {keys::charaClear(2), 1}};
  return contents;
}

/// Writes contents into dir through a store of the game's rules and flushes them.
inline void flushInto(const std::filesystem::path& dir, const std::map<std::string, double>& contents) {
  SqliteStoreService service(dir, {}, keys::storeRules());
  Store& store = service.open(keys::kStoreName);
  for (const auto& [key, value] : contents) store.write(key, value);
  ASSERT_TRUE(store.flush());
}

/// What a new launch of the game on dir finds.
inline std::map<std::string, double> launchedOn(const std::filesystem::path& dir) {
  SqliteStoreService service(dir, {}, keys::storeRules());
  return service.open(keys::kStoreName).contents();
}

/// Runs sql on the SQLite file at path, as another program would (making it when missing).
inline void runSql(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

}  // namespace pq::test
