/*
 * Keeps a per-thread list of lines to prefetch, where next to end is the part still waiting.
 */
#include "engine/main/NiPrefetchQueue.h"

#include <algorithm>

thread_local NiPrefetchQueue::State NiPrefetchQueue::ms_state;

void NiPrefetchQueue::DrainSome(State& state)
{
    // With 40 lines waiting, successive calls ask for 16, 16 and 8.
    const size_t stop = std::min(state.end, state.next + PER_NODE);
    AskFor(state.lines + state.next, stop - state.next);
    state.next = stop;
}

void NiPrefetchQueue::Flush()
{
    State& state = ms_state;
    AskFor(state.lines + state.next, state.end - state.next);
    state.next = state.end = 0;
}

void NiPrefetchQueue::Replace(const char* const* lines, size_t count)
{
    // Must come before the copy, which overwrites the buffer from its start.
    Flush();
    State& state = ms_state;
    // Of 3000 lines, 2048 are kept and 952 asked for now.
    const size_t kept = std::min(count, CAPACITY);
    std::copy_n(lines, kept, state.lines);
    state.end = kept;
    AskFor(lines + kept, count - kept);
}
