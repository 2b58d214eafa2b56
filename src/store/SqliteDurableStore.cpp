#include "store/SqliteDurableStore.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <system_error>
#include <utility>

namespace pq {
namespace {

using namespace storefile;

// Below this much free space a flush cannot write its journal and pages: the device counts as full.
constexpr unsigned long long kFreeBytesNeeded = 16 * 1024;

// Readings of a file before it counts as unreadable for now: at start, three outwait another
// process holding the file locked for four seconds (the busy timeout is two); a flush tries twice,
// a screen's opening once, so that a lock held for long does not stop the game at every screen.
constexpr int kReadingsAtStart = 3;
constexpr int kReadingsAtFlush = 2;
constexpr int kReadingsAtOpening = 1;

}  // namespace

SqliteDurableStore::SqliteDurableStore(fs::path dir, fs::path file, KeepingVfs* vfs, std::string fallbackVfs,
                                       const StoreRules& rules)
    : dir_(std::move(dir)),
      main_(file),
      keeping_(vfs),
      vfsName_(vfs && vfs->ok() ? vfs->name() : std::move(fallbackVfs)),
      copy_(file, vfs, vfsName_, main_.names),
      rules_(rules) {
  if (main_.path.empty()) return;
  if (connect(/*create=*/false, kReadingsAtStart)) {
    writeOwed();
    checkFolder();
  } else if (newer_) {
    // said by takeNewer()
  } else if (presence(main_.path).value_or(true)) {
    setProblem(Trouble::kUnread, main_.damagedInPlace
                                     ? "the damaged file " + main_.path.string() + " cannot be set aside"
                                 : readOnly_ ? "the saved progress in " + main_.path.string() + " can only be read"
                                             : "the saved progress in " + main_.path.string() + " cannot be read");
  } else {
    checkFolder();
  }
}

std::optional<double> SqliteDurableStore::read(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SqliteDurableStore::write(std::string_view key, double value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  if (!written_.count(key)) written_.emplace(key);
}

std::map<std::string, double> SqliteDurableStore::contents() const { return {values_.begin(), values_.end()}; }

bool SqliteDurableStore::nothingToWrite() const {
  if (!base_) return written_.empty();
  for (const std::string& key : written_) {
    const auto mine = values_.find(key);
    const auto file = base_->find(key);
    if (mine == values_.end() || file == base_->end() || !sameNumber(mine->second, file->second)) return false;
  }
  return true;
}

bool SqliteDurableStore::flush() {
  if (main_.path.empty()) return false;
  if (newer_) {
    flushFailed_ = true;
    return false;
  }
  // The game flushes after every write, most often a value the file holds already ("played" at
  // every right answer): while no other instance wrote the file, such a flush has nothing to
  // bring to it, and touching the disk would only cost syncs.
  if (main_.conn && !repair_ && !copy_.owed() && nothingToWrite() && !main_.conn.changedSinceNote()) {
    written_.clear();
    flushFailed_ = false;
    return true;
  }
  // A second round when the file turned out damaged or moved under the first.
  for (int round = 0; round < 2; ++round) {
    if ((!main_.conn || !main_.conn.reaches()) && !connect(/*create=*/true, kReadingsAtFlush)) {
      flushFailed_ = true;
      if (newer_) return false;
      setProblem(Trouble::kFlush, "saving to " + main_.path.string() + " failed: " +
                                      (main_.damagedInPlace ? std::string("the damaged file cannot be set aside")
                                                            : failure_));
      return false;
    }
    switch (transact(/*force=*/false)) {
      case Outcome::kDone:
        flushFailed_ = false;
        setProblem(Trouble::kNone, {});
        return true;
      case Outcome::kFailed:
        // A failed transaction may leave the connection in any state: drop it (closing rolls
        // back what it can; a journal left behind is rolled back by the next opening).
        main_.conn.reset();
        flushFailed_ = true;
        setProblem(Trouble::kFlush, "saving to " + main_.path.string() + " failed: " + failure_);
        return false;
      case Outcome::kAgain:
        main_.conn.reset();
        break;
    }
  }
  flushFailed_ = true;
  setProblem(Trouble::kFlush, "saving to " + main_.path.string() + " failed: the file changed under every try");
  return false;
}

void SqliteDurableStore::refresh() {
  if (main_.path.empty()) return;
  if (flushFailed_ && !newer_) {
    flush();  // the next screen tries again what the last flush could not save
    return;
  }
  if (!main_.conn) {
    if ((!base_ || presence(main_.path).value_or(false)) && connect(/*create=*/false, kReadingsAtOpening)) {
      if (trouble_ == Trouble::kUnread) setProblem(Trouble::kNone, {});
      writeOwed();
    }
    return;
  }
  // The handlers of one moment (a tap, a timer) open the store again and again; another
  // instance's flush between two of them is no different from one just after them.
  if (clock_ && !lookAgain_) {
    if (lookedAt_ == clock_->now()) return;
    lookedAt_ = clock_->now();
  }
  if (!lookAgain_ && !main_.conn.changedSinceNote()) return;
  lookAgain_ = false;
  if (!main_.conn.reaches()) {
    // Set aside or replaced under this instance: the file at the name now is read afresh.
    main_.conn.reset();
    copy_.forget();
    if (connect(/*create=*/false, kReadingsAtOpening)) writeOwed();
    return;
  }
  KeptWhileJudged kept(keeping_, main_.names, copy_.names());
  // One read transaction: the data version and the counter noted are those of what was read.
  if (sqlite3_exec(main_.conn.db(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  const std::optional<long long> version = main_.conn.dataVersion();
  const std::optional<std::uint32_t> counter = main_.conn.changeCounter();
  Reading reading;
  const bool changed = version && *version != main_.conn.notedDataVersion();
  if (changed) readContents(main_.conn.db(), main_.path, reading);
  sqlite3_exec(main_.conn.db(), "COMMIT", nullptr, nullptr, nullptr);
  if (!version) return;
  if (!changed) {
    main_.conn.noteRead(*version, counter);
    return;
  }
  if (reading.health == Health::kNewer) {
    main_.conn.noteRead(*version, counter);
    takeNewer(reading.values);
    return;
  }
  if (reading.health != Health::kGood || newer_) return;
  main_.names.dropKept();
  main_.conn.noteRead(*version, counter);
  mainFresh_ = reading.fresh;
  adopt(reading.values);
  copy_.storeFileIs(*base_);
}

void SqliteDurableStore::retry() {
  if (main_.path.empty() || newer_) return;
  if (trouble_ == Trouble::kFolder) {
    const std::string problem = folderProblem();
    setProblem(problem.empty() ? Trouble::kNone : Trouble::kFolder, problem);
  }
  if (flushFailed_ || !written_.empty() || repair_ || copy_.owed()) {
    flush();
  } else if (!main_.conn) {
    refresh();
  }
}

void SqliteDurableStore::setProblem(Trouble trouble, std::string problem) {
  trouble_ = trouble;
  if (problem == problem_) return;
  problem_ = std::move(problem);
  savingChanged().dispatch();
}

/// A folder that cannot be made or written, or a device about full, is known before any flush:
/// the game can say so from its first screen.
void SqliteDurableStore::checkFolder() {
  const std::string problem = folderProblem();
  if (!problem.empty()) setProblem(Trouble::kFolder, problem);
}

std::string SqliteDurableStore::folderProblem() const {
  std::error_code ec;
  if (!fs::is_directory(dir_, ec)) return "the folder " + dir_.string() + " cannot be made";
  if (::access(dir_.c_str(), W_OK) != 0) return "the folder " + dir_.string() + " cannot be written";
  struct statvfs fsInfo {};
  if (::statvfs(dir_.c_str(), &fsInfo) == 0 &&
      static_cast<unsigned long long>(fsInfo.f_bavail) * fsInfo.f_frsize < kFreeBytesNeeded) {
    return "the device holding " + dir_.string() + " is full";
  }
  return {};
}

void SqliteDurableStore::adopt(const StoreValues& fileValues) {
  values_ = mergeValues(fileValues, values_, base_, written_, rules_);
  base_ = fileValues;
}

void SqliteDurableStore::recover(const StoreValues& values) {
  values_ = mergeValues(values, values_, base_, written_, rules_);
  base_ = values;
}

Reading SqliteDurableStore::readMain(bool create) {
  KeptWhileJudged kept(keeping_, main_.names, copy_.names());
  return readStore(main_.path, vfsName_, create);
}

bool SqliteDurableStore::connect(bool create, int readings) {
  main_.conn.reset();
  readOnly_ = false;
  failure_ = "the file or its folder cannot be read or made";
  if (main_.damagedInPlace) {
    if (!main_.names.setAside()) return false;
    main_.damagedInPlace = false;
  }
  std::optional<Reading> copy;  // judged once, when needed
  // One reading more: after a set-aside, the fresh file is made in the next.
  for (int reading = 0; reading <= readings; ++reading) {
    const Entry entry = entryAt(main_.path);
    if (entry == Entry::kUnknown) return false;
    if (entry == Entry::kAbsent) {
      // Companions and kept names without their file belong to nothing now; keep them out of a
      // fresh file's way (a kill between the renames of a set-aside leaves such).
      const std::optional<bool> orphans = main_.names.anyCompanion();
      if (!orphans) return false;
      if (*orphans && !main_.names.setAside()) return false;
      if (!base_) {
        // No store file: it holds nothing, unless the copy holds what it held (it was set aside
        // or lost since); then the copy's values are written to a fresh one at once.
        const Reading& found = copy_.judge(copy);
        if (found.health == Health::kGood && !found.values.empty()) {
          recover(found.values);
          repair_ = true;
          create = true;
        } else {
          base_.emplace();
        }
      }
      if (!create) return false;
      std::error_code ec;
      fs::create_directories(dir_, ec);
    } else if (reading == readings) {
      return false;
    }
    Reading found = readMain(create && entry == Entry::kAbsent);
    if (!found.badCompanions.empty()) {
      // Something that is not a file under a journal's name: SQLite can neither use it nor
      // write its own there. Seen twice, it is set aside alone; the file itself is intact.
      if (main_.badCompanionsBefore) {
        for (const char* companion : found.badCompanions) {
          if (!main_.names.setAsideAlone(withSuffix(main_.path, companion), companion)) return false;
        }
      }
      main_.badCompanionsBefore = !main_.badCompanionsBefore;
      main_.damagedBefore = false;
      continue;
    }
    main_.badCompanionsBefore = false;
    if (found.health != Health::kGood) failure_ = found.error.empty() ? "the file is not a store" : found.error;
    switch (found.health) {
      case Health::kGood:
        if (found.readOnly) {
          // Its values count; nothing can be written until an opening for writing works.
          main_.damagedBefore = false;
          adopt(found.values);
          readOnly_ = true;
          failure_ = "the file can only be read";
          return false;
        }
        return accept(std::move(found), copy);
      case Health::kNewer:
        if (found.oneBitFromOurs) {
          // The copy holds these very rows under our number: the version number is what a bit
          // flip changed. Damaged, its values trusted.
          const Reading& other = copy_.judge(copy);
          if (other.health == Health::kGood && !other.fresh && sameValues(other.values, found.values)) {
            found.health = Health::kDamaged;
            found.db.reset();
            break;
          }
        }
        // Kept, never written: its flushes (that version may be running beside this one) are
        // noticed at the openings.
        main_.damagedBefore = false;
        main_.conn = Connection(found, main_.path);
        takeNewer(found.values);
        return false;
      case Health::kUnavailable:
        main_.damagedBefore = false;
        continue;
      case Health::kDamaged:
        break;
    }
    if (found.unsealed) {
      // Rows that disagree with their seal, and the copy holds the very same: the seal is what
      // changed. The rows are kept and sealed again.
      const Reading& other = copy_.judge(copy);
      if (other.health == Health::kGood && !other.fresh && sameValues(other.values, *found.unsealed)) {
        found.values = std::move(*found.unsealed);
        repair_ = true;
        return accept(std::move(found), copy);
      }
    }
    if (!main_.damagedBefore) {
      main_.damagedBefore = true;  // a fault of the moment can look like damage: read again
      copy.reset();
      continue;
    }
    // Damaged by two readings: the copy's values, else those the file could still be trusted
    // with (also when there is no copy: a store from before copies, or one lost, holds nothing);
    // the damaged bytes go aside and what was recovered is written to a fresh file at once.
    const Reading& other = copy_.judge(copy);
    const StoreValues& recovered = other.health == Health::kGood && !other.fresh ? other.values : found.values;
    recover(recovered);
    if (!main_.names.setAside()) {
      main_.damagedInPlace = true;
      return false;
    }
    main_.damagedBefore = false;
    if (!recovered.empty()) repair_ = create = true;
  }
  return false;
}

bool SqliteDurableStore::accept(Reading found, std::optional<Reading>& copy) {
  main_.damagedBefore = false;
  main_.names.dropKept();
  main_.conn = Connection(found, main_.path);
  mainFresh_ = found.fresh;
  adopt(found.values);
  copy_.settle(copy, *base_);
  return true;
}

void SqliteDurableStore::takeNewer(const StoreValues& known) {
  newer_ = true;
  base_ = known;  // the newer version's known keys, brought in under what this one played
  values_ = mergeValues(known, values_, base_, written_, rules_);
  setProblem(Trouble::kNewer, "the saved progress in " + main_.path.string() +
                                  " was written by a newer version of the game: it is kept as it is, and "
                                  "what is played here is not saved");
}

void SqliteDurableStore::writeOwed() {
  if (!main_.conn || (!repair_ && !copy_.owed())) return;
  if (transact(/*force=*/true) != Outcome::kDone) {
    main_.conn.reset();
    flushFailed_ = true;
    setProblem(Trouble::kFlush, "saving to " + main_.path.string() + " failed: " + failure_);
  }
}

SqliteDurableStore::Outcome SqliteDurableStore::transact(bool force) {
  Connection& db = main_.conn;
  Reading found;
  std::optional<long long> version;
  {
    KeptWhileJudged kept(keeping_, main_.names, copy_.names());
    if (!db.begin()) {
      failure_ = sqlite3_errmsg(db.db());
      return Outcome::kFailed;
    }
    version = db.dataVersion();
    if (!version || *version != db.notedDataVersion() || !base_) {
      readContents(db.db(), main_.path, found);
      if (found.health == Health::kGood) main_.names.dropKept();
    } else {
      // No other connection committed since this one last read or wrote: the file holds base_.
      found.values = *base_;
      found.fresh = mainFresh_;
    }
  }
  if (found.health != Health::kGood || !db.reaches()) {
    failure_ = found.health == Health::kUnavailable ? sqlite3_errmsg(db.db()) : "the file is damaged or was moved";
    db.rollback();
    // Damage, or the file moved while this waited for the lock: judge the file afresh.
    return found.health == Health::kUnavailable ? Outcome::kFailed : Outcome::kAgain;
  }
  StoreValues merged = mergeValues(found.values, values_, base_, written_, rules_);
  const bool rows = force || found.fresh || !sameValues(merged, found.values);
  if (rows || repair_) {
    if (!db.write(found.values, merged, found.fresh)) {
      const int rc = sqlite3_extended_errcode(db.db());
      failure_ = sqlite3_errmsg(db.db());
      db.rollback();
      return rc == SQLITE_READONLY_DBMOVED ? Outcome::kAgain : Outcome::kFailed;
    }
  }
  const bool copyWanted = !copy_.leftAlone() && (rows || repair_ || copy_.owed() || !copy_.holds(merged));
  // The copy is locked before the store file commits, so that two instances' copies are written
  // in the order of their commits; it is written only after that commit.
  const bool copyReady = copyWanted && copy_.prepare(merged);
  if (!db.commit()) {
    failure_ = sqlite3_errmsg(db.db());
    db.rollback();
    if (copyReady) copy_.abandon();
    return Outcome::kFailed;
  }
  db.noteCommitted(version.value_or(-1));
  mainFresh_ = false;
  repair_ = false;
  values_ = merged;
  base_ = std::move(merged);
  written_.clear();
  if (copyWanted) copy_.commit(copyReady, *base_);
  return Outcome::kDone;
}

}  // namespace pq
