#pragma once
/// Listeners with an identity (owner + operation), run in the order added.
///
/// Rules: adding an identity that is already present adds nothing, so a handler wired on every
/// screen entry still runs once per event. A listener removed during a dispatch stops at once: if
/// it has not run yet in that dispatch, it does not run (also when removed with all of its
/// owner's). Listeners added during a dispatch first run at the next one.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BlockPool.h"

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

  ListenerList() = default;
  /// A list whose entries take their memory from pool (which each entry holds while it lives).
  explicit ListenerList(BlockPool* pool) : pool_(pool) {}
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;
  ~ListenerList() {
    for (Entry* e : entries_) release(e);
  }

  /// Adds fn under id unless id is already present. Returns whether it was added.
  bool add(ListenerId id, Fn fn) {
    if (contains(id)) return false;
    void* block = pool_ ? pool_->take(sizeof(Entry)) : ::operator new(sizeof(Entry));
    entries_.push_back(new (block) Entry{std::move(id), std::move(fn), pool_, true, 1});
    return true;
  }

  /// Removes id; returns whether it was present.
  bool remove(const ListenerId& id) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i]->id == id) {
        Entry* e = entries_[i];
        e->live = false;
        entries_.erase(i);
        release(e);
        return true;
      }
    }
    return false;
  }

  /// Removes every listener of owner, whatever its operation; returns how many there were.
  std::size_t removeAll(const void* owner) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < entries_.size();) {
      Entry* e = entries_[i];
      if (e->id.owner != owner) {
        ++i;
        continue;
      }
      e->live = false;
      entries_.erase(i);
      release(e);
      ++n;
    }
    return n;
  }

  bool contains(const ListenerId& id) const {
    for (const Entry* e : entries_)
      if (e->id == id) return true;
    return false;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    if (entries_.empty()) return;
    // Every entry leaves the list before any is let go: letting one go may reach this list.
    std::vector<Entry*> all(entries_.begin(), entries_.end());
    entries_.clear();
    for (Entry* e : all) {
      e->live = false;
      release(e);
    }
  }

  /// Runs every listener present when the dispatch began and still present when its turn comes.
  void dispatch(Args... args) {
    if (entries_.empty()) return;
    // The snapshot holds the entries (not this list, which a listener may destroy): each is
    // counted as held until the dispatch ends. A few fit on the stack, so a dispatch of a short
    // list (every frame's refresh) allocates nothing.
    constexpr std::size_t kInline = 8;
    const std::size_t n = entries_.size();
    Entry* few[kInline];
    std::vector<Entry*> many;
    Entry** snapshot = few;
    if (n > kInline) {
      many.assign(entries_.begin(), entries_.end());
      snapshot = many.data();
    } else {
      for (std::size_t i = 0; i < n; ++i) few[i] = entries_[i];  // one or two: no call
    }
    Held held{snapshot, n};
    for (std::size_t i = 0; i < n; ++i) ++snapshot[i]->holds;
    for (std::size_t i = 0; i < n; ++i)
      if (snapshot[i]->live) snapshot[i]->fn(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Fn fn;
    BlockPool* pool;  ///< where its memory came from; null: the heap
    bool live;
    int holds;  ///< the list's own hold and each running dispatch's; one thread only
  };
  static void release(Entry* e) {
    if (--e->holds != 0) return;
    BlockPool* pool = e->pool;
    e->~Entry();
    if (pool)
      pool->give(e, sizeof(Entry));
    else
      ::operator delete(e);
  }
  /// Lets go of a dispatch's entries when it ends, however it ends.
  struct Held {
    Entry** entries;
    std::size_t n;
    ~Held() {
      for (std::size_t i = 0; i < n; ++i) release(entries[i]);
    }
  };
  /// The entries in order: two in place (most lists hold one or two), more on the heap.
  class Entries {
   public:
    Entries() = default;
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;
    ~Entries() {
      if (data_ != inline_) delete[] data_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Entry* operator[](std::size_t i) const { return data_[i]; }
    Entry* const* begin() const { return data_; }
    Entry* const* end() const { return data_ + size_; }
    void push_back(Entry* e) {
      if (size_ == capacity_) {
        auto* more = new Entry*[capacity_ * 2];
        std::copy(data_, data_ + size_, more);
        if (data_ != inline_) delete[] data_;
        data_ = more;
        capacity_ *= 2;
      }
      data_[size_++] = e;
    }
    void clear() { size_ = 0; }
    void erase(std::size_t i) {
      std::copy(data_ + i + 1, data_ + size_, data_ + i);
      --size_;
    }

   private:
    Entry* inline_[2] = {nullptr, nullptr};
    Entry** data_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 2;
  };
  Entries entries_;
  BlockPool* pool_ = nullptr;
};

}  // namespace pq
