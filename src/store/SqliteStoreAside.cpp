/*
 * Moves a store's file and its journals to unused names by renaming, and holds on to journals
 * about to be deleted through hard links. keep() makes those links while a file is judged;
 * afterwards either dropKept() removes them or setAside() moves them along with the file. A name
 * whose presence cannot be told is never taken as a free target.
 */
#include "store/SqliteStoreAside.h"

#include <string>
#include <system_error>

#include "store/SqliteStoreFile.h"

namespace pq::storefile {
namespace {

// Unknown counts as there, so setAside() tries the rename and reports its failure instead of
// passing the companion over.
bool present(const fs::path& path) { return presence(path).value_or(true); }

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// A rename can replace an existing target, so callers look for a free name first.
bool moveTo(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

}  // namespace

fs::path AsideNames::keptName(const char* companion) const {
  return withSuffix(file_, std::string(".kept") + companion);
}

void AsideNames::keep(const fs::path& deleted) const {
  for (const char* companion : kCompanions) {
    if (deleted != withSuffix(file_, companion)) continue;
    const fs::path kept = keptName(companion);
    if (presence(kept).value_or(false)) {
      // Both names already reach the same journal, so there is nothing to link.
      if (sameFile(deleted, kept)) return;
      // An older journal under the kept name, from an opening that was cut short: its own set.
      if (!setAsideAlone(kept, companion)) return;
    }
    std::error_code ec;
    fs::create_hard_link(deleted, kept, ec);  // best effort: some file systems have no links
    return;
  }
}

void AsideNames::dropKept() const {
  for (const char* companion : kCompanions) {
    const fs::path kept = keptName(companion);
    if (!presence(kept).value_or(false)) continue;
    std::error_code ec;
    fs::remove(kept, ec);
  }
}

std::optional<bool> AsideNames::anyCompanion() const {
  bool any = false;
  for (const char* companion : kCompanions) {
    for (const fs::path& path : {withSuffix(file_, companion), keptName(companion)}) {
      const std::optional<bool> here = presence(path);
      // One unknown name makes the whole answer unknown, even after another was found.
      if (!here) return std::nullopt;
      any = any || *here;
    }
  }
  return any;
}

std::optional<fs::path> AsideNames::freeAsideName() const {
  for (int n = 1; n < 100000; ++n) {
    const fs::path target = withSuffix(file_, ".damaged-" + std::to_string(n));
    bool taken = false;
    // File and companions must share one number: a lone ".damaged-1-wal" is enough to move the
    // search on to 2.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
      const std::optional<bool> here = presence(withSuffix(target, suffix));
      if (!here) return std::nullopt;
      taken = taken || *here;
    }
    if (!taken) return target;
  }
  return std::nullopt;
}

bool AsideNames::setAside() const {
  const std::optional<fs::path> target = freeAsideName();
  if (!target) return false;
  bool moved = true;
  // A kill between two of these renames leaves companions or kept names without their file;
  // the next opening sets those aside in turn (anyCompanion), so nothing is ever lost.
  if (presence(file_).value_or(true)) moved = moveTo(file_, *target);
  for (const char* companion : kCompanions) {
    const fs::path original = withSuffix(file_, companion);
    const fs::path kept = keptName(companion);
    const bool originalHere = present(original);
    bool keptHere = presence(kept).value_or(false);
    if (originalHere && keptHere && sameFile(original, kept)) {
      std::error_code ec;
      fs::remove(kept, ec);  // a second name of the companion moved next
      keptHere = false;
    }
    // The move stands before "&& moved" so that it still runs after an earlier one failed.
    if (originalHere) moved = moveTo(original, withSuffix(*target, companion)) && moved;
    // With a different journal under each name, the original has the target's name, say
    // ".damaged-1-journal", and the kept one goes to the next free number. Without an original,
    // the kept one takes its place beside the file.
    if (keptHere) {
      moved = (originalHere ? setAsideAlone(kept, companion)
                            : moveTo(kept, withSuffix(*target, companion))) &&
              moved;
    }
  }
  return moved;
}

bool AsideNames::setAsideAlone(const fs::path& from, const char* companion) const {
  for (int n = 1; n < 100000; ++n) {
    const fs::path target = withSuffix(file_, ".damaged-" + std::to_string(n) + companion);
    const std::optional<bool> taken = presence(target);
    if (!taken) return false;
    if (!*taken) return moveTo(from, target);
  }
  return false;
}

}  // namespace pq::storefile
