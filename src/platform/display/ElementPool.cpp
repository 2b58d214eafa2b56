#include "platform/display/ElementPool.h"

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

void ElementPool::release() {
  if (--holds_ == 0) delete this;
}

ElementPool::~ElementPool() {
  for (List& list : lists_)
    while (Free* f = list.head) {
      list.head = f->next;
      ::operator delete(f);
    }
}

void* ElementPool::take(std::size_t bytes) {
  if (PQ_POOL_KEEPS)
    for (List& list : lists_)
      if (list.bytes == bytes && list.head) {
        Free* f = list.head;
        list.head = f->next;
        ++holds_;
        return f;
      }
  void* block = ::operator new(bytes < sizeof(Free) ? sizeof(Free) : bytes);
  ++holds_;
  return block;
}

void ElementPool::give(void* block, std::size_t bytes) {
  List* home = nullptr;
  if (PQ_POOL_KEEPS)
    for (List& list : lists_)
      if (list.bytes == bytes || list.bytes == 0) {
        list.bytes = bytes;
        home = &list;
        break;
      }
  if (home) {
    home->head = new (block) Free{home->head};
  } else {
    ::operator delete(block);  // more sizes than lists: the heap takes it
  }
  release();
}

}  // namespace pq
