#include "store/SharedFolderStoreService.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace pq {
namespace {

namespace fs = std::filesystem;

// A store's file and its second copy (SqliteStore.h).
constexpr std::string_view kStoreSuffixes[] = {".sqlite", ".sqlite.copy"};
constexpr std::string_view kCompanions[] = {"-journal", "-wal", "-shm"};

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool isStoreFile(std::string_view name) {
  for (std::string_view suffix : kStoreSuffixes) {
    if (endsWith(name, suffix)) return true;
  }
  return false;
}

/// The store file a name belongs to ("x.sqlite" or its copy "x.sqlite.copy", for itself and its
/// journals), or "" for any other file (one set aside as damaged, with its journals, among them).
std::string storeFileOf(std::string_view name) {
  if (isStoreFile(name)) return std::string(name);
  for (std::string_view companion : kCompanions) {
    if (endsWith(name, companion)) {
      std::string_view file = name.substr(0, name.size() - companion.size());
      if (isStoreFile(file)) return std::string(file);
    }
  }
  return {};
}

}  // namespace

/// A store of this copy: reads and writes at once, flushes at the next save.
class SharedFolderStoreService::SharedStore final : public Store {
 public:
  SharedStore(SharedFolderStoreService& owner, std::string name, Store& inner)
      : owner_(owner), name_(std::move(name)), inner_(inner) {}

  std::optional<double> read(std::string_view key) const override { return inner_.read(key); }
  void write(std::string_view key, double value) override { inner_.write(key, value); }

  /// Starts a save that will write this store; true while nothing says saving fails. Without a
  /// record to keep, writes this copy's folder alone at once, and says so.
  bool flush() override {
    owner_.pending_.insert(name_);
    if (owner_.startSave_ && owner_.startSave_()) return savingProblem().empty();
    owner_.pending_.erase(name_);
    inner_.flush();  // kept in this copy for as long as it lives
    setSaveProblem("this page may keep no storage in the browser");
    return false;
  }
  bool flushNow() { return inner_.flush(); }

  std::map<std::string, double> contents() const override { return inner_.contents(); }
  std::string savingProblem() const override {
    std::string inner = inner_.savingProblem();
    return inner.empty() ? saveProblem_ : inner;
  }
  bool savedByNewerVersion() const override { return inner_.savedByNewerVersion(); }
  ListenerList<>& savingChanged() override { return inner_.savingChanged(); }

  void setSaveProblem(const std::string& problem) {
    if (problem == saveProblem_) return;
    saveProblem_ = problem;
    inner_.savingChanged().dispatch();
  }

 private:
  SharedFolderStoreService& owner_;
  std::string name_;
  Store& inner_;
  std::string saveProblem_;  // the folder could not be saved as a record
};

SharedFolderStoreService::SharedFolderStoreService(fs::path dir, StoreRules rules, std::string copyName,
                                                   FolderRecord loaded, std::function<bool()> startSave)
    : dir_(dir),
      inner_(std::move(dir), std::string(), std::move(rules)),
      copyName_(std::move(copyName)),
      startSave_(std::move(startSave)),
      seq_(loaded.seq) {
  held_.push_back(std::move(loaded));
}

SharedFolderStoreService::~SharedFolderStoreService() = default;

Store& SharedFolderStoreService::open(const std::string& name) {
  Store& inner = inner_.open(name);  // brings in what the folder got since the last opening
  auto it = stores_.find(name);
  if (it == stores_.end()) it = stores_.emplace(name, std::make_unique<SharedStore>(*this, name, inner)).first;
  return *it->second;
}

bool SharedFolderStoreService::holds(const std::string& token) const {
  return std::any_of(held_.begin(), held_.end(), [&](const FolderRecord& r) { return r.token == token; });
}

bool SharedFolderStoreService::needs(const FolderRecord& saved, bool newerOnly) const {
  if (holds(saved.token)) return false;
  return !newerOnly || saved.seq > seq_;
}

void SharedFolderStoreService::bringIn(const FolderRecord& saved, const fs::path& staged) {
  std::error_code ec;
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(staged, ec)) {
    if (entry.is_regular_file(ec)) names.insert(entry.path().filename().string());
  }
  for (const std::string& name : names) {
    const fs::path from = staged / name;
    const fs::path to = dir_ / name;
    const std::string file = storeFileOf(name);
    if (file.empty()) {
      // Set aside by some copy: the same file wherever it came from; one already here stays.
      if (fs::exists(to, ec)) {
        fs::remove(from, ec);
      } else {
        fs::rename(from, to, ec);
      }
    } else if (!names.count(file)) {
      fs::remove(from, ec);  // a journal without its file would roll back this copy's file
    } else {
      if (name == file) {
        // A journal of the file it replaces belongs to nothing once the file is gone.
        for (std::string_view companion : kCompanions) {
          const std::string journal = file + std::string(companion);
          if (!names.count(journal)) fs::remove(dir_ / journal, ec);
        }
      }
      // A new file under the old name: the stores' connections see it replaced and read it afresh.
      fs::rename(from, to, ec);
    }
  }
  held_.push_back(saved);
  seq_ = std::max(seq_, saved.seq);
  inner_.lookAgain();  // the files under the stores' names are other files now
}

void SharedFolderStoreService::retry() {
  // A save that failed marked every store pending; the keeper is asked for another save.
  if (!pending_.empty() && startSave_) startSave_();
}

std::optional<FolderRecord> SharedFolderStoreService::commit() {
  bool wrote = false;
  for (auto it = pending_.begin(); it != pending_.end();) {
    const auto store = stores_.find(*it);
    if (store != stores_.end() && store->second->flushNow()) {
      wrote = true;
      it = pending_.erase(it);
    } else {
      ++it;  // it says why; the next save tries again
    }
  }
  if (!wrote) return std::nullopt;
  FolderRecord made{copyName_ + "-" + std::to_string(++saves_), seq_ + 1};
  held_.push_back(made);
  seq_ = made.seq;
  return made;
}

void SharedFolderStoreService::saved(const std::string& token) {
  const auto it = std::find_if(held_.begin(), held_.end(), [&](const FolderRecord& r) { return r.token == token; });
  if (it != held_.end()) {
    const long long seq = it->seq;
    held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const FolderRecord& r) { return r.seq < seq; }),
                held_.end());
  }
  setSaveProblem({});
}

void SharedFolderStoreService::failed(const std::string& token) {
  held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const FolderRecord& r) { return r.token == token; }),
              held_.end());
  seq_ = 0;
  for (const FolderRecord& r : held_) seq_ = std::max(seq_, r.seq);
  for (const auto& [name, store] : stores_) pending_.insert(name);
  setSaveProblem("the browser did not keep the last save");
}

void SharedFolderStoreService::setSaveProblem(const std::string& problem) {
  for (const auto& [name, store] : stores_) store->setSaveProblem(problem);
}

}  // namespace pq
