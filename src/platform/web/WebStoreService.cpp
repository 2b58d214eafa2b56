#include "platform/web/WebStoreService.h"

#include <emscripten.h>

#include "platform/SqliteStore.h"
#include "platform/web/WebPaths.h"

namespace pq {

// Defined in WebStore.pre.js: snapshots the store folder into one IndexedDB transaction.
EM_JS(int, picquiz_store_save, (), {
  return Module.picquizStore ? Module.picquizStore.save() : 0;
});

class WebStoreService::SavedStore final : public Store {
 public:
  SavedStore(Store& inner, const std::function<bool()>& save) : inner_(inner), save_(save) {}
  std::optional<double> read(std::string_view key) const override { return inner_.read(key); }
  void write(std::string_view key, double value) override { inner_.write(key, value); }
  bool flush() override {
    if (!inner_.flush()) return false;
    const bool saved = save_();
    setSaveProblem(saved ? std::string() : std::string("this page may keep no storage in the browser"));
    return saved;
  }
  std::map<std::string, double> contents() const override { return inner_.contents(); }
  std::string savingProblem() const override {
    const std::string inner = inner_.savingProblem();
    return inner.empty() ? saveProblem_ : inner;
  }
  ListenerList<>& savingChanged() override { return inner_.savingChanged(); }

 private:
  void setSaveProblem(std::string problem) {
    if (problem == saveProblem_) return;
    saveProblem_ = std::move(problem);
    inner_.savingChanged().dispatch();
  }

  Store& inner_;
  const std::function<bool()>& save_;
  std::string saveProblem_;  // the last snapshot could not be saved to IndexedDB
};

WebStoreService::WebStoreService(std::unique_ptr<StoreService> inner, std::function<bool()> save)
    : inner_(std::move(inner)), save_(std::move(save)) {}

WebStoreService::~WebStoreService() = default;

std::unique_ptr<WebStoreService> WebStoreService::inBrowser(StoreRules rules) {
  return std::make_unique<WebStoreService>(std::make_unique<SqliteStoreService>(web::kStoreDir, std::string(), std::move(rules)),
                                           [] { return picquiz_store_save() != 0; });
}

Store& WebStoreService::open(const std::string& name) {
  auto it = stores_.find(name);
  if (it == stores_.end())
    it = stores_.emplace(name, std::make_unique<SavedStore>(inner_->open(name), save_)).first;
  return *it->second;
}

}  // namespace pq
