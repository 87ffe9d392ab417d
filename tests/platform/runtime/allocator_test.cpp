#include "platform/runtime/allocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <unistd.h>

// Blocks of a megabyte come from the heap once the allocator is tuned, and
// freeing them leaves the heap where it was: the next large statement or
// report reuses those pages instead of faulting new ones in.
TEST(Allocator, LargeBlocksComeFromTheHeapAndStayAfterFree) {
    runtime::TuneAllocator();
    char* const before = static_cast<char*>(sbrk(0));
    std::vector<char*> blocks;
    volatile char sum = 0;
    for (int i = 0; i < 48; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(1 << 20)));
        std::memset(blocks.back(), i, 1 << 20);
        sum = char(sum + blocks.back()[i]);
    }
    char* const grown = static_cast<char*>(sbrk(0));
    EXPECT_GE(grown - before, 40 << 20);
    for (char* b : blocks) std::free(b);
    EXPECT_EQ(static_cast<char*>(sbrk(0)), grown);
}
#endif
