#pragma once
// Lines asked into the caches a few at a time from the scene graph's downward pass. A whole tree's
// lines asked at once (the next model's, ahead of its update) fill the core's queue of misses, and
// the thread waits at the prefetches for room; a few at each node let the work between them run
// while the lines arrive. Per thread; prefetches never fault, so a line of memory freed meanwhile
// costs nothing but the fetch.
#include <cstddef>

class NiPrefetchQueue
{
public:
    static constexpr size_t CAPACITY = 2048;
    static constexpr size_t PER_NODE = 16;

    // The lines still waiting are asked for now; then `lines` wait (those past the room are asked
    // for at once).
    static void Replace(const char* const* lines, size_t count);
    // Every line still waiting is asked for.
    static void Flush();
    // A few of the waiting lines are asked for.
    static void Drain()
    {
        State& state = ms_state;
        if (state.next != state.end)
            DrainSome(state);
    }
    static size_t Waiting() { return ms_state.end - ms_state.next; }

    // The `count` lines at `lines` asked for now, four a step: a line at a time, the loop's count,
    // compare and jump were more instructions than the line's load and prefetch. Always inlined:
    // a function of prefetches alone reads to the compiler as one without effects, and a call of
    // it left out of line may be dropped.
    [[gnu::always_inline]] static void AskFor(const char* const* lines, size_t count)
    {
        const char* const* line = lines;
        const char* const* const end = line + count;
        const char* const* const fours = line + (count & ~size_t(3));
        for (; line != fours; line += 4)
        {
            __builtin_prefetch(line[0]);
            __builtin_prefetch(line[1]);
            __builtin_prefetch(line[2]);
            __builtin_prefetch(line[3]);
        }
        for (; line != end; ++line)
            __builtin_prefetch(*line);
    }

private:
    struct State
    {
        size_t next = 0;
        size_t end = 0;
        const char* lines[CAPACITY];
    };
    static void DrainSome(State& state);
    static thread_local State ms_state;
};
