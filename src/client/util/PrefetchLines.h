#pragma once
// Memory asked into the caches ahead of its first use in a frame.
#include <cstddef>
#include <cstdint>

// Every 64-byte line the `bytes` bytes at `address` lie in (the object may begin anywhere in its
// first line); nothing for a null address. Always inlined: a function of prefetches alone reads to
// the compiler as one without effects, and a call of it left out of line may be dropped.
[[gnu::always_inline]] inline void PrefetchLines(const void* address, size_t bytes)
{
    if (!address)
        return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(address) & ~uintptr_t(63);
    const uintptr_t end = reinterpret_cast<uintptr_t>(address) + bytes;
    for (uintptr_t line = first; line < end; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}
