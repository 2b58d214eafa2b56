#include "platform/sdl/Heap.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pq {

void keepLargeBlocksApart() {
#if defined(__GLIBC__)
  // Setting it at all stops the library from raising it; 128 KiB is its own starting value.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void giveFreePagesBack() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace pq
