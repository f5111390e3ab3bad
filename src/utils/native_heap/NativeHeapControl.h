#pragma once

#include <cstddef>

namespace quendle::utils::native_heap {

/// Grows the memory manager's heap up front, so that the allocations of the first screens are
/// served without asking the system for more memory.
class NativeHeapControl {
public:
    NativeHeapControl() = delete;

    /// Reserves `bytes` of extra heap (nothing for 0 or less). Returns whether the memory
    /// manager supports it (glibc's malloc); elsewhere it does nothing. Main thread, at start.
    static bool ReserveMemory(long long bytes);
};

}  // namespace quendle::utils::native_heap
