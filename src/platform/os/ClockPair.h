#pragma once
// One moment read on two clocks: the processor's time-stamp counter and the steady clock, which
// the millisecond clock turns counter ticks into milliseconds by.
#include <cstdint>

struct SOsClockPair
{
    uint64_t counter = 0;      // the middle of the counter's readings before and after
    double milliseconds = 0.0; // the steady clock's reading between them
    bool tight = false;        // the two counter readings lay within OS_CLOCK_PAIR_TICKS
};

// A thread taken off its core between the two reads pairs the steady clock with a counter far from
// it. Wider brackets than this (well under a tenth of a millisecond at any counter rate) are read
// again, up to OS_CLOCK_PAIR_ATTEMPTS times; the last reading is returned, not tight, when none was.
constexpr uint64_t OS_CLOCK_PAIR_TICKS = 200000;
constexpr int OS_CLOCK_PAIR_ATTEMPTS = 8;

typedef uint64_t (*OsCounterReader)();
typedef double (*OsSteadyReader)();
SOsClockPair OsReadClockPair(OsCounterReader counter, OsSteadyReader steady);
