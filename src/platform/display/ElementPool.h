#pragma once
/// ElementPool: memory for the elements one stage makes from its layout. A screen entry makes a
/// few dozen elements and the next drops as many; the general heap keeps only a handful of blocks
/// of one size at hand, so most of those went the slow way both in and out. The pool keeps every
/// block an element gave back, by size, for the next element of that size.
///
/// Counted, not shared: the stage and each block in use hold it, so it lives on while an element
/// made from it outlives its stage. Used from the one thread the stage's game runs on (its
/// elements are made, kept and dropped there).

#include <cstddef>
#include <new>

namespace pq {

class ElementPool {
 public:
  /// A new pool, held once by its caller.
  static ElementPool* make() { return new ElementPool; }
  /// Lets go of the caller's hold; the last hold let go frees the pool and every block it keeps.
  void release();

  /// A block of bytes, held until given back: each block in use holds the pool.
  void* take(std::size_t bytes);
  void give(void* block, std::size_t bytes);

 private:
  ElementPool() = default;
  ~ElementPool();
  ElementPool(const ElementPool&) = delete;
  ElementPool& operator=(const ElementPool&) = delete;
  struct Free {
    Free* next;
  };
  /// One list a block size: an element kind (with its count) is one size, and there are a few.
  struct List {
    std::size_t bytes = 0;
    Free* head = nullptr;
  };
  static constexpr std::size_t kLists = 8;
  List lists_[kLists];
  long holds_ = 1;
};

/// Allocator for std::allocate_shared that takes its memory from a pool. It holds nothing itself:
/// the block it takes holds the pool until it is given back, which is the allocator's last use.
template <class T>
class PoolAllocator {
 public:
  using value_type = T;
  explicit PoolAllocator(ElementPool* pool) : pool_(pool) {}
  template <class U>
  PoolAllocator(const PoolAllocator<U>& o) : pool_(o.pool()) {}

  T* allocate(std::size_t n) { return static_cast<T*>(pool_->take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { pool_->give(p, n * sizeof(T)); }
  ElementPool* pool() const { return pool_; }
  template <class U>
  bool operator==(const PoolAllocator<U>& o) const {
    return pool_ == o.pool();
  }

 private:
  ElementPool* pool_;
};

}  // namespace pq
