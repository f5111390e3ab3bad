#include "utils/native_heap/NativeHeapControl.h"

#include <cstdlib>
#include <limits>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#define QUENDLE_HAS_GLIBC_MALLOC 1
#endif

namespace quendle::utils::native_heap {

bool NativeHeapControl::ReserveMemory(long long bytes) {
    if (bytes <= 0) {
        return true;
    }
#ifdef QUENDLE_HAS_GLIBC_MALLOC
    // glibc's malloc has no call that grows its heap by itself, so it is done in two parts:
    // M_TOP_PAD makes every growth of the main heap take `bytes` more than needed and keeps
    // that much at the top when freed memory is trimmed; then blocks small enough to come from
    // the heap (not from mmap) are allocated up to `bytes` and freed again. The heap keeps the
    // reserve at its top. As with a collector's heap expansion, the pages are the system's to
    // commit on first use: touching them here would cost thousands of page faults at start-up
    // for memory the game may never need.
    const long long limit = std::numeric_limits<int>::max();
    if (mallopt(M_TOP_PAD, static_cast<int>(bytes < limit ? bytes : limit)) == 0) {
        return false;
    }
    constexpr std::size_t BlockSize = 64 * 1024;  // below glibc's smallest mmap threshold
    std::vector<void*> blocks;
    blocks.reserve(static_cast<std::size_t>(bytes) / BlockSize + 1);
    for (long long reserved = 0; reserved < bytes; reserved += static_cast<long long>(BlockSize)) {
        void* block = std::malloc(BlockSize);
        if (block == nullptr) {
            break;
        }
        blocks.push_back(block);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        std::free(*it);
    }
    return true;
#else
    return false;
#endif
}

}  // namespace quendle::utils::native_heap
