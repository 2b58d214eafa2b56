#pragma once
/// BlockPool: memory for what one stage makes from its layout (its elements, their listener lists
/// and listeners). A screen entry makes a few dozen elements and the next drops as many; the
/// general heap keeps only a handful of blocks of one size at hand, so most of those went the slow
/// way both in and out. The pool keeps every block given back, by size, for the next of that size.
///
/// Counted, not shared: its users (the stages of one owner's games, the owner) and each block in
/// use hold it, so it lives on while an element made from it outlives its stage. Used from the one
/// thread its games run on (their elements are made, kept and dropped there).

#include <cstddef>
#include <new>

namespace pq {

class BlockPool {
 public:
  /// A new pool, held once by its caller.
  static BlockPool* make() { return new BlockPool; }
  /// One more hold, for one more user of the pool.
  void hold() { ++holds_; }
  /// Lets go of the caller's hold; the last hold let go frees the pool and every block it keeps.
  void release();

  /// A block of bytes, held until given back: each block in use holds the pool.
  void* take(std::size_t bytes);
  void give(void* block, std::size_t bytes);

 private:
  BlockPool() = default;
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  struct Free {
    Free* next;
  };
  /// Blocks by size, in steps of 16 bytes: a request is served by a block of its step's size.
  static constexpr std::size_t kStep = 16;
  static constexpr std::size_t kSizes = 64;  ///< up to 1 KiB; larger blocks go to the heap
  Free* free_[kSizes] = {};
  long holds_ = 1;
};

/// Allocator for std::allocate_shared that takes its memory from a pool. It holds nothing itself:
/// the block it takes holds the pool until it is given back, which is the allocator's last use.
template <class T>
class PoolAllocator {
 public:
  using value_type = T;
  explicit PoolAllocator(BlockPool* pool) : pool_(pool) {}
  template <class U>
  PoolAllocator(const PoolAllocator<U>& o) : pool_(o.pool()) {}

  T* allocate(std::size_t n) { return static_cast<T*>(pool_->take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { pool_->give(p, n * sizeof(T)); }
  BlockPool* pool() const { return pool_; }
  template <class U>
  bool operator==(const PoolAllocator<U>& o) const {
    return pool_ == o.pool();
  }

 private:
  BlockPool* pool_;
};

}  // namespace pq
