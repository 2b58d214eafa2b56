// The second copy of a store file: one flipped bit, a cut or a zeroed page in either file loses
// nothing. Each case stores two flushes (the last and the one before), damages one file and opens
// the store: it must hold the last or the one before, exactly, keep every damaged byte aside and
// save again. PICQUIZ_FLIP_CASES sets the number of random cases (200 in every run, about 8 s; the
// longer run in docs/reliability.md takes 2,000), PICQUIZ_FLIP_SEED their seed.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "shell/StoreKeys.h"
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

constexpr const char* kMain = "saveDava.sqlite";
constexpr const char* kCopy = "saveDava.sqlite.copy";

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

/// The values of the next-to-last flush and of the last one.
Contents nextToLast() {
  return {{keys::kPlayed, 1}, {keys::kTotalScore, 6440}, {keys::kHighscore, 2300}, {keys::kHighscoreCharactor, 2},
          {keys::charaClear(2), 1}};
}
Contents last() {
  Contents c = nextToLast();
  c[keys::kTotalScore] = 7740;
  c[keys::charaClear(1)] = 1;
  return c;
}

using test::flushInto;

/// The bytes of both files after the two flushes. With copyBehind, the copy holds the flush
/// before the last: a process stopped between the store file's commit and the copy's.
struct Files {
  std::string main, copy;
};
Files storedFiles(bool copyBehind) {
  TempDir dir(TempDir::inMemory());
  flushInto(dir.path(), nextToLast());
  const std::string behind = readBytes(dir.path() / kCopy);
  flushInto(dir.path(), last());
  return {readBytes(dir.path() / kMain), copyBehind ? behind : readBytes(dir.path() / kCopy)};
}

Contents opened(const fs::path& dir) { return test::launchedOn(dir); }

/// Where the seal's digest lies in a store file's bytes (an 8-byte big-endian integer).
std::size_t sealOffset(const std::string& bytes, const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT digest FROM seal", -1, &stmt, nullptr);
  const std::int64_t digest = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  std::string encoded(8, '\0');
  for (int i = 0; i < 8; ++i) encoded[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint64_t>(digest) >> (56 - 8 * i));
  const std::size_t at = bytes.find(encoded);
  EXPECT_NE(at, std::string::npos) << "the digest is not stored in 8 bytes";
  EXPECT_EQ(bytes.find(encoded, at + 1), std::string::npos) << "the digest's bytes are there twice";
  return at;
}

/// Opens the store on dir (whose file named damaged holds damagedBytes) and checks every promise;
/// what the store held, or a description of what went wrong.
std::string openAndCheck(const fs::path& dir, const std::string& damaged, const std::string& damagedBytes) {
  const Contents held = opened(dir);
  if (held != last() && held != nextToLast()) return "neither the last nor the next-to-last values";
  for (const auto& name : entries(dir)) {
    if (name.find("damaged") == std::string::npos || name.find("journal") != std::string::npos) continue;
    if (name.rfind(damaged + ".damaged-", 0) != 0) return "set aside the other file: " + name;
    if (readBytes(dir / name) != damagedBytes) return "the bytes set aside are not the damaged ones";
  }
  // Saving works again, and the next start finds what was saved.
  {
    SqliteStoreService service(dir, {}, keys::storeRules());
    Store& store = service.open(keys::kStoreName);
    store.write(keys::kTotalScore, store.read(keys::kTotalScore).value_or(0) + 10);
    if (!store.flush()) return "a flush after it failed";
  }
  Contents saved = held;
  saved[keys::kTotalScore] += 10;
  if (opened(dir) != saved) return "what was saved after it did not come back";
  return held == last() ? "last" : "next-to-last";
}

TEST(SqliteStoreCopies, EveryFlippedBitOfEitherSealKeepsEveryValueAndSetsNothingAside) {
  const Files files = storedFiles(/*copyBehind=*/false);
  int cases = 0;
  for (const char* which : {kMain, kCopy}) {
    const std::string& good = which == std::string(kMain) ? files.main : files.copy;
    TempDir probe;
    writeBytes(probe.path() / which, good);
    const std::size_t at = sealOffset(good, probe.path() / which);
    for (std::size_t bit = 0; bit < 64; ++bit) {
      SCOPED_TRACE(std::string(which) + ", seal bit " + std::to_string(bit));
      TempDir dir(TempDir::inMemory());
      std::string bytes = good;
      bytes[at + bit / 8] = static_cast<char>(bytes[at + bit / 8] ^ (1 << (bit % 8)));
      writeBytes(dir.path() / kMain, which == std::string(kMain) ? bytes : files.main);
      writeBytes(dir.path() / kCopy, which == std::string(kCopy) ? bytes : files.copy);
      EXPECT_EQ(opened(dir.path()), last());
      EXPECT_EQ(entries(dir.path()), test::storeFiles()) << "nothing set aside: the seal is written again";
      EXPECT_TRUE(readBytes(dir.path() / which) != bytes) << "the seal was not written again";
      EXPECT_EQ(opened(dir.path()), last());
      ++cases;
    }
  }
  EXPECT_EQ(cases, 128);
}

TEST(SqliteStoreCopies, ADamagedFileComesBackFromItsCopyAndIsKeptAside) {
  const Files files = storedFiles(/*copyBehind=*/true);
  TempDir dir(TempDir::inMemory());
  std::string bytes = files.main;
  bytes.resize(5000);  // cut inside its second page
  writeBytes(dir.path() / kMain, bytes);
  writeBytes(dir.path() / kCopy, files.copy);
  EXPECT_EQ(opened(dir.path()), nextToLast()) << "the copy, one flush behind";
  EXPECT_EQ(entries(dir.path()), test::storeFiles({"saveDava.sqlite.damaged-1"}));
  EXPECT_EQ(readBytes(dir.path() / "saveDava.sqlite.damaged-1"), bytes);
  EXPECT_EQ(opened(dir.path()), nextToLast()) << "written to a fresh file at once";
}

TEST(SqliteStoreCopies, AStoreFileAloneIsGivenItsCopy) {
  const Files files = storedFiles(/*copyBehind=*/false);
  TempDir dir(TempDir::inMemory());
  writeBytes(dir.path() / kMain, files.main);  // saved by a game from before the copy
  EXPECT_EQ(opened(dir.path()), last());
  EXPECT_EQ(entries(dir.path()), test::storeFiles());
  fs::remove(dir.path() / kMain);
  EXPECT_EQ(opened(dir.path()), last()) << "the copy written at the opening holds every value";
}

TEST(SqliteStoreCopies, ACopyThatFallsBehindIsWrittenAgain) {
  const Files files = storedFiles(/*copyBehind=*/true);
  TempDir dir(TempDir::inMemory());
  writeBytes(dir.path() / kMain, files.main);
  writeBytes(dir.path() / kCopy, files.copy);
  EXPECT_EQ(opened(dir.path()), last());
  fs::remove(dir.path() / kMain);
  EXPECT_EQ(opened(dir.path()), last());
}

TEST(SqliteStoreCopies, ACopyHoldingAKeyTheStoreFileDoesNotIsWrittenToHoldExactlyItsValues) {
  const Files files = storedFiles(/*copyBehind=*/false);
  TempDir dir(TempDir::inMemory());
  writeBytes(dir.path() / kMain, files.main);
  {
    // A copy from elsewhere, with a key of its own.
    TempDir other;
    Contents more = last();
    more["stale"] = 5;
    flushInto(other.path(), more);
    writeBytes(dir.path() / kCopy, readBytes(other.path() / kCopy));
  }
  EXPECT_EQ(opened(dir.path()), last());
  fs::remove(dir.path() / kMain);
  EXPECT_EQ(opened(dir.path()), last()) << "the copy holds the store file's values, no others";
}

TEST(SqliteStoreCopies, RandomFlipsCutsAndZeroedPagesOfOneFileKeepTheLastOrTheNextToLastValues) {
  const long cases = envNumber("PICQUIZ_FLIP_CASES", 200);
  const auto seed = static_cast<std::uint64_t>(envNumber("PICQUIZ_FLIP_SEED", 20270101));
  SCOPED_TRACE("PICQUIZ_FLIP_SEED=" + std::to_string(seed));
  std::mt19937_64 rng(seed);
  const Files level = storedFiles(/*copyBehind=*/false);
  const Files behind = storedFiles(/*copyBehind=*/true);
  std::map<std::string, int> outcomes;
  std::map<std::string, int> kinds;
  for (long n = 0; n < cases; ++n) {
    const Files& files = n % 2 ? behind : level;
    const bool onMain = rng() % 2 == 0;
    std::string bytes = onMain ? files.main : files.copy;
    const std::size_t pageSize = 4096;
    std::string kind;
    std::string detail;
    switch (rng() % 10) {
      case 0: {  // a cut
        const std::size_t size = rng() % bytes.size();
        bytes.resize(size);
        kind = "cut";
        detail = "to " + std::to_string(size) + " bytes";
        break;
      }
      case 1: {  // a page of zeros
        const std::size_t page = rng() % (bytes.size() / pageSize);
        std::fill(bytes.begin() + static_cast<long>(page * pageSize), bytes.begin() + static_cast<long>((page + 1) * pageSize), '\0');
        kind = "zeroed page";
        detail = "page " + std::to_string(page + 1);
        break;
      }
      case 2: {  // a bit of the header
        const std::size_t at = rng() % 100;
        const int bit = static_cast<int>(rng() % 8);
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
        kind = "header bit";
        detail = "byte " + std::to_string(at) + " bit " + std::to_string(bit);
        break;
      }
      default: {
        const std::size_t at = rng() % bytes.size();
        const int bit = static_cast<int>(rng() % 8);
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
        kind = "bit";
        detail = "byte " + std::to_string(at) + " bit " + std::to_string(bit);
      }
    }
    ++kinds[kind];
    SCOPED_TRACE("case " + std::to_string(n) + ": " + kind + " (" + detail + ") of the " + (onMain ? "store file" : "copy") +
                 (n % 2 ? ", copy one flush behind" : ""));
    TempDir dir(TempDir::inMemory());
    writeBytes(dir.path() / kMain, onMain ? bytes : files.main);
    writeBytes(dir.path() / kCopy, onMain ? files.copy : bytes);
    const std::string outcome = openAndCheck(dir.path(), onMain ? kMain : kCopy, bytes);
    ASSERT_TRUE(outcome == "last" || outcome == "next-to-last") << outcome;
    ++outcomes[outcome];
  }
  std::cout << cases << " damaged files (";
  for (const auto& [kind, count] : kinds) std::cout << count << " " << kind << ", ";
  std::cout << "seed " << seed << "): ";
  for (const auto& [outcome, count] : outcomes) std::cout << count << " kept the " << outcome << " values; ";
  std::cout << "\n";
}

}  // namespace
}  // namespace pq
