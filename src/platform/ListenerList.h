#pragma once
/// Listeners with an identity (owner + operation), run in the order added.
///
/// Rules: adding an identity that is already present adds nothing, so a handler wired on every
/// screen entry still runs once per event. A listener removed during a dispatch stops at once: if
/// it has not run yet in that dispatch, it does not run (also when removed with all of its
/// owner's). Listeners added during a dispatch first run at the next one.

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pq {

/// Identity of a handler: the object it belongs to and the name of its operation.
struct ListenerId {
  const void* owner = nullptr;
  std::string op;
  bool operator==(const ListenerId&) const = default;
};

template <class... Args>
class ListenerList {
 public:
  using Fn = std::function<void(Args...)>;

  /// Adds fn under id unless id is already present. Returns whether it was added.
  bool add(ListenerId id, Fn fn) {
    if (contains(id)) return false;
    entries_.push_back(std::make_shared<Entry>(Entry{std::move(id), std::move(fn), true}));
    return true;
  }

  /// Removes id; returns whether it was present.
  bool remove(const ListenerId& id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->live = false;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  /// Removes every listener of owner, whatever its operation; returns how many there were.
  std::size_t removeAll(const void* owner) {
    std::size_t n = 0;
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
      if (e->id.owner != owner) return false;
      e->live = false;
      ++n;
      return true;
    });
    return n;
  }

  bool contains(const ListenerId& id) const {
    for (const auto& e : entries_)
      if (e->id == id) return true;
    return false;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }

  /// Runs every listener present when the dispatch began and still present when its turn comes.
  void dispatch(Args... args) {
    if (entries_.empty()) return;
    // The snapshot holds the entries (not this list, which a listener may destroy). A few fit on
    // the stack, so a dispatch of a short list (every frame's refresh) allocates nothing.
    constexpr std::size_t kInline = 8;
    if (entries_.size() <= kInline) {
      std::array<std::shared_ptr<Entry>, kInline> snapshot;
      const std::size_t n = entries_.size();
      std::copy(entries_.begin(), entries_.end(), snapshot.begin());
      for (std::size_t i = 0; i < n; ++i)
        if (snapshot[i]->live) snapshot[i]->fn(args...);
      return;
    }
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (e->live) e->fn(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Fn fn;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace pq
