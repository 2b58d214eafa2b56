#include "core/BlockPool.h"

namespace pq {

// Under AddressSanitizer every block goes back to the heap at once, so that a use of a dropped
// element is still caught as one.
#if defined(__SANITIZE_ADDRESS__)
#define PQ_POOL_KEEPS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PQ_POOL_KEEPS 0
#endif
#endif
#ifndef PQ_POOL_KEEPS
#define PQ_POOL_KEEPS 1
#endif

void BlockPool::release() {
  if (--holds_ == 0) delete this;
}

BlockPool::~BlockPool() {
  for (Free*& head : free_)
    while (Free* f = head) {
      head = f->next;
      ::operator delete(f);
    }
}

void* BlockPool::take(std::size_t bytes) {
  ++holds_;
  const std::size_t size = (bytes + kStep - 1) / kStep;
  if (size >= kSizes) return ::operator new(bytes);
  if (PQ_POOL_KEEPS)
    if (Free* f = free_[size]) {
      free_[size] = f->next;
      return f;
    }
  return ::operator new(size * kStep);
}

void BlockPool::give(void* block, std::size_t bytes) {
  const std::size_t size = (bytes + kStep - 1) / kStep;
  if (PQ_POOL_KEEPS && size < kSizes)
    free_[size] = new (block) Free{free_[size]};
  else
    ::operator delete(block);
  release();
}

}  // namespace pq
