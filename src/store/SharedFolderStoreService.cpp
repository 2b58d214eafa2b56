#include "store/SharedFolderStoreService.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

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

/// A store of this copy: reads and writes at once, flushes at the next save. It notes what was
/// written since the folder's record, so that a save the keeper could not keep can be written
/// again onto the record before it.
class SharedFolderStoreService::SharedStore final : public Store {
 public:
  SharedStore(SharedFolderStoreService& owner, std::string name, Store& inner)
      : owner_(owner), name_(std::move(name)) {
    attach(inner);
  }
  ~SharedStore() override { detach(); }
  SharedStore(const SharedStore&) = delete;
  SharedStore& operator=(const SharedStore&) = delete;

  std::optional<double> read(std::string_view key) const override { return inner_->read(key); }
  void write(std::string_view key, double value) override {
    inner_->write(key, value);
    if (!unsaved_.count(key)) unsaved_.emplace(key);
  }

  /// Starts a save that will write this store; true while nothing says saving fails. Without a
  /// record to keep, writes this copy's folder alone at once, and says so.
  bool flush() override {
    owner_.pending_.insert(name_);
    if (owner_.startSave_ && owner_.startSave_()) return savingProblem().empty();
    owner_.pending_.erase(name_);
    inner_->flush();  // kept in this copy for as long as it lives
    setSaveProblem("this page may keep no storage in the browser");
    return false;
  }
  bool flushNow() { return inner_->flush(); }

  std::map<std::string, double> contents() const override { return inner_->contents(); }
  std::string savingProblem() const override {
    std::string inner = inner_->savingProblem();
    return inner.empty() ? saveProblem_ : inner;
  }
  bool savedByNewerVersion() const override { return inner_->savedByNewerVersion(); }
  // savingChanged() is this store's own: the store under it is another one once the folder is
  // put back, and whoever listens here keeps listening.

  void setSaveProblem(const std::string& problem) {
    if (problem == saveProblem_) return;
    saveProblem_ = problem;
    Store::savingChanged().dispatch();
  }

  /// Its flush went into the save the keeper is asked to keep: what was written until now waits
  /// for the answer.
  void committed() {
    answerDue_.insert(unsaved_.begin(), unsaved_.end());
    unsaved_.clear();
  }
  /// The keeper kept that save.
  void kept() { answerDue_.clear(); }
  /// Moves onto `inner`, a store of the folder put back as its record, and writes into it every
  /// value written here since that record (the unkept save's among them), as this store holds it.
  void moveTo(Store& inner) {
    unsaved_.insert(answerDue_.begin(), answerDue_.end());
    answerDue_.clear();
    std::vector<std::pair<std::string, double>> since;
    for (const std::string& key : unsaved_) {
      if (const std::optional<double> value = inner_->read(key)) since.emplace_back(key, *value);
    }
    detach();
    attach(inner);
    for (const auto& [key, value] : since) inner_->write(key, value);
    Store::savingChanged().dispatch();  // the new store may say otherwise
  }

 private:
  void attach(Store& inner) {
    inner_ = &inner;
    inner.savingChanged().add({this, "forward"}, [this] { Store::savingChanged().dispatch(); });
  }
  void detach() {
    if (inner_) inner_->savingChanged().remove({this, "forward"});
    inner_ = nullptr;
  }

  SharedFolderStoreService& owner_;
  std::string name_;
  Store* inner_ = nullptr;
  std::string saveProblem_;  // the folder could not be saved as a record
  StoreKeySet unsaved_;      // keys written since the folder's record, not in a save asked for
  StoreKeySet answerDue_;    // keys written since the folder's record, in the save not answered yet
};

SharedFolderStoreService::SharedFolderStoreService(fs::path dir, StoreRules rules, std::string copyName,
                                                   FolderRecord loaded, std::function<bool()> startSave)
    : dir_(dir),
      kept_(dir.parent_path() / (dir.filename().string() + ".kept")),
      rules_(rules),
      inner_(std::make_unique<SqliteStoreService>(std::move(dir), std::string(), std::move(rules))),
      copyName_(std::move(copyName)),
      startSave_(std::move(startSave)),
      seq_(loaded.seq) {
  held_.push_back(std::move(loaded));
  keepFolder();
}

SharedFolderStoreService::~SharedFolderStoreService() = default;

Store& SharedFolderStoreService::open(const std::string& name) {
  Store& inner = inner_->open(name);  // brings in what the folder got since the last opening
  auto it = stores_.find(name);
  if (it == stores_.end()) it = stores_.emplace(name, std::make_unique<SharedStore>(*this, name, inner)).first;
  return *it->second;
}

bool SharedFolderStoreService::holds(const std::string& token) const {
  return std::any_of(held_.begin(), held_.end(), [&](const FolderRecord& r) { return r.token == token; });
}

bool SharedFolderStoreService::needs(const FolderRecord& saved, bool newerOnly) const {
  if (holds(saved.token)) return false;
  if (!newerOnly) return true;
  // Between saves a record replaces this copy's store files whole, with no flush to merge them:
  // only a record made on top of everything this copy holds may do that. Each save's record is
  // one above the record it read, so a higher seq is one. An equal seq under another token was
  // made beside a record this copy holds, on the same record before it, by a save that never saw
  // this copy's: it lacks that save's progress, and only a save, which merges, may bring it in.
  // Nor while this copy's own save is unanswered: should the keeper not keep it, the folder goes
  // back to the record it held before (putBackFolder), which must still be the one it holds.
  return !answerDue_ && saved.seq > seq_;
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
  inner_->lookAgain();  // the files under the stores' names are other files now
  keepFolder();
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
      store->second->committed();
      it = pending_.erase(it);
    } else {
      ++it;  // it says why; the next save tries again
    }
  }
  if (!wrote) return std::nullopt;
  FolderRecord made{copyName_ + "-" + std::to_string(++saves_), seq_ + 1};
  held_.push_back(made);
  seq_ = made.seq;
  answerDue_ = made.token;
  return made;
}

void SharedFolderStoreService::saved(const std::string& token) {
  if (answerDue_ == token) {
    answerDue_.reset();
    for (const auto& [name, store] : stores_) store->kept();
    keepFolder();
  }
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
  if (answerDue_ == token) {
    answerDue_.reset();
    putBackFolder();
  }
  for (const auto& [name, store] : stores_) pending_.insert(name);
  setSaveProblem("the browser did not keep the last save");
}

namespace {

/// The store files (and their journals) in dir, by name; false when dir cannot be read whole.
bool storeFilesIn(const fs::path& dir, std::vector<fs::path>& out) {
  std::error_code ec;
  out.clear();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && !storeFileOf(it->path().filename().string()).empty()) out.push_back(it->path());
  }
  return !ec;
}

}  // namespace

void SharedFolderStoreService::keepFolder() {
  std::error_code ec;
  fs::remove_all(kept_, ec);
  keptWhole_ = false;
  std::vector<fs::path> files;
  fs::create_directories(kept_, ec);
  if (ec || !storeFilesIn(dir_, files)) return;
  for (const fs::path& file : files) {
    if (!fs::copy_file(file, kept_ / file.filename(), ec)) return;
  }
  keptWhole_ = true;
}

void SharedFolderStoreService::putBackFolder() {
  // Without a whole copy of the record the folder stays as the unkept save left it: the stores
  // keep their values, and the next save writes them over the record as it finds it.
  std::vector<fs::path> now, kept;
  if (!keptWhole_ || !storeFilesIn(dir_, now) || !storeFilesIn(kept_, kept)) return;
  std::error_code ec;
  for (const fs::path& file : now) fs::remove(file, ec);
  for (const fs::path& file : kept) fs::copy_file(file, dir_ / file.filename(), ec);
  // Stores of their own read the folder afresh: the old ones hold the unkept save as what their
  // files held, and would take it for saved.
  auto fresh = std::make_unique<SqliteStoreService>(dir_, std::string(), rules_);
  fresh->lookOncePerMoment(clock_);
  for (const auto& [name, store] : stores_) store->moveTo(fresh->open(name));
  inner_ = std::move(fresh);
}

void SharedFolderStoreService::setSaveProblem(const std::string& problem) {
  for (const auto& [name, store] : stores_) store->setSaveProblem(problem);
}

}  // namespace pq
