#include "engine/main/NiPrefetchQueue.h"

#include <algorithm>

thread_local NiPrefetchQueue::State NiPrefetchQueue::ms_state;

void NiPrefetchQueue::DrainSome(State& state)
{
    const size_t stop = std::min(state.end, state.next + PER_NODE);
    for (size_t i = state.next; i < stop; ++i)
        __builtin_prefetch(state.lines[i]);
    state.next = stop;
}

void NiPrefetchQueue::Flush()
{
    State& state = ms_state;
    for (size_t i = state.next; i < state.end; ++i)
        __builtin_prefetch(state.lines[i]);
    state.next = state.end = 0;
}

void NiPrefetchQueue::Replace(const char* const* lines, size_t count)
{
    Flush();
    State& state = ms_state;
    const size_t kept = std::min(count, CAPACITY);
    std::copy_n(lines, kept, state.lines);
    state.end = kept;
    for (size_t i = kept; i < count; ++i)
        __builtin_prefetch(lines[i]);
}
