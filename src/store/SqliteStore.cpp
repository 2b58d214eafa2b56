/*
 * Keeps one SqliteDurableStore per name in stores_, built at the first opening and held until the
 * service ends, so a returned reference stays good that long. A later opening refreshes the same
 * object. retry(), lookOncePerMoment() and lookAgain() go through the stores opened so far; one
 * opened later gets the clock from open().
 */
#include "store/SqliteStore.h"

#include <system_error>
#include <utility>

#include "store/SqliteDurableStore.h"

namespace pq {

// keeping_ is given the member vfsName_, as the parameter is already moved from; vfsName_ must
// stay declared before it.
SqliteStoreService::SqliteStoreService(std::filesystem::path dataDir, std::string vfsName,
                                       StoreRules rules)
    : dataDir_(std::move(dataDir)),
      vfsName_(std::move(vfsName)),
      rules_(std::move(rules)),
      keeping_(vfsName_) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);  // retried by the first flush when it fails
}

// Whatever could not be saved gets one more try before the service goes (the game's exit).
SqliteStoreService::~SqliteStoreService() { retry(); }

void SqliteStoreService::retry() {
  for (auto& [name, store] : stores_) store->retry();
}

void SqliteStoreService::lookOncePerMoment(const Clock* clock) {
  clock_ = clock;
  for (auto& [name, store] : stores_) store->lookOncePerMoment(clock);
}

void SqliteStoreService::lookAgain() {
  for (auto& [name, store] : stores_) store->lookAgain();
}

bool SqliteStoreService::isValidName(const std::string& name) {
  // ".." is refused anywhere in the name, so "a..b" fails too.
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

std::filesystem::path SqliteStoreService::pathOf(const std::string& name) const {
  return dataDir_ / (name + ".sqlite");
}

Store& SqliteStoreService::open(const std::string& name) {
  // A refused name gets a slot too, so its openings share one store in memory.
  auto& slot = stores_[name];
  if (!slot) {
    slot = isValidName(name)
               ? std::make_unique<SqliteDurableStore>(dataDir_, pathOf(name), &keeping_, vfsName_, rules_)
               : std::make_unique<SqliteDurableStore>(std::filesystem::path(), std::filesystem::path(), nullptr,
                                                      std::string(), rules_);
    slot->lookOncePerMoment(clock_);
  } else {
    slot->refresh();
  }
  return *slot;
}

}  // namespace pq
