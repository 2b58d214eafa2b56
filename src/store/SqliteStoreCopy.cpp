#include "store/SqliteStoreCopy.h"

#include <utility>

namespace pq::storefile {

StoreCopy::StoreCopy(const fs::path& storeFile, KeepingVfs* keeping, std::string vfsName,
                     const AsideNames& storeNames)
    : path_(storeFile.empty() ? storeFile : withSuffix(storeFile, ".copy")),
      names_(path_),
      keeping_(keeping),
      vfsName_(std::move(vfsName)),
      storeNames_(storeNames) {}

Reading StoreCopy::read(bool create) {
  KeptWhileJudged kept(keeping_, storeNames_, names_);
  return readStore(path_, vfsName_, create);
}

bool StoreCopy::holds(const StoreValues& values) const { return sameValues(values_, values); }

const Reading& StoreCopy::judge(std::optional<Reading>& judged) {
  if (judged) return *judged;
  judged.emplace();
  if (damagedInPlace_) {
    judged->health = Health::kDamaged;
    return *judged;
  }
  for (int reading = 0; reading < 2; ++reading) {
    if (entryAt(path_) == Entry::kAbsent) {
      *judged = Reading{};
      judged->fresh = true;  // no copy: it holds nothing
      values_.clear();
      return *judged;
    }
    *judged = read(/*create=*/false);
    if (!judged->badCompanions.empty()) {
      judged->health = Health::kUnavailable;  // written by its next flush, once they are set aside
      return *judged;
    }
    if (judged->health != Health::kDamaged) break;
  }
  if (judged->health == Health::kGood && !judged->readOnly) {
    names_.dropKept();
    conn_ = Connection(*judged, path_);
    values_ = judged->values;
    fresh_ = judged->fresh;
  }
  return *judged;
}

void StoreCopy::settle(std::optional<Reading>& judged, const StoreValues& storeValues) {
  judge(judged);
  Reading& copy = *judged;
  if (copy.health == Health::kDamaged && copy.unsealed && copy.db && sameValues(*copy.unsealed, storeValues)) {
    // Its rows are the store file's, its seal is what changed: it is sealed again, not set aside.
    conn_ = Connection(copy, path_);
    values_ = *copy.unsealed;
    fresh_ = false;
    owed_ = true;
    leftAlone_ = false;
    return;
  }
  leftAlone_ = copy.health == Health::kNewer || damagedInPlace_;
  if (copy.health != Health::kGood) values_.clear();
  owed_ = !leftAlone_ && !(copy.health == Health::kGood && holds(storeValues));
}

bool StoreCopy::prepare(const StoreValues& merged) {
  if (leftAlone_) return false;
  if (!conn_ || !conn_.reaches()) {
    conn_.reset();
    // Two readings at most: a copy found damaged is set aside and the next makes a fresh one.
    for (int reading = 0; reading < 2 && !conn_; ++reading) {
      if (damagedInPlace_) {
        if (!names_.setAside()) return false;
        damagedInPlace_ = false;
      }
      const Entry entry = entryAt(path_);
      if (entry == Entry::kUnknown) return false;
      if (entry == Entry::kAbsent) {
        const std::optional<bool> orphans = names_.anyCompanion();
        if (!orphans || (*orphans && !names_.setAside())) return false;  // journals without their copy
      }
      Reading found = read(entry == Entry::kAbsent);
      if (found.health == Health::kGood && !found.readOnly && found.badCompanions.empty()) {
        names_.dropKept();
        conn_ = Connection(found, path_);
        values_ = std::move(found.values);
        fresh_ = found.fresh;
      } else if (found.health == Health::kNewer) {
        leftAlone_ = true;
        return false;
      } else if (found.health == Health::kDamaged && found.badCompanions.empty()) {
        // The copy is only ever a second one: its bytes go aside, a fresh copy is made.
        damagedInPlace_ = !names_.setAside();
      } else {
        return false;
      }
    }
    if (!conn_) return false;
  }
  {
    KeptWhileJudged kept(keeping_, storeNames_, names_);
    if (!conn_.begin()) return false;
    const std::optional<long long> version = conn_.dataVersion();
    version_ = version.value_or(-1);
    if (!version || *version != conn_.notedDataVersion()) {
      // Another instance wrote the copy since: its rows as they are now.
      Reading found;
      readContents(conn_.db(), path_, found);
      if (found.health != Health::kGood) {
        conn_.rollback();
        conn_.reset();
        return false;
      }
      values_ = std::move(found.values);
      fresh_ = found.fresh;
    }
  }
  if (!conn_.write(values_, merged, fresh_)) {
    conn_.rollback();
    return false;
  }
  return true;
}

void StoreCopy::commit(bool prepared, const StoreValues& merged) {
  if (prepared && conn_.commit()) {
    conn_.noteCommitted(version_);
    values_ = merged;
    fresh_ = false;
    owed_ = false;
    return;
  }
  if (prepared) conn_.rollback();
  conn_.reset();
  owed_ = true;  // the next flush writes it; the store file has every value meanwhile
}

}  // namespace pq::storefile
