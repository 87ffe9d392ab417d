#include "allocator.h"

// <cstdlib> comes first: it is what defines __GLIBC__ on glibc.
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace runtime {

void TuneAllocator() {
#ifdef __GLIBC__
    // Blocks under 32 MB (the most glibc allows) come from the heap, and up
    // to 256 MB of freed heap stays with the process.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace runtime
