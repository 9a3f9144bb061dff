#pragma once
// The report of a check that server input can fail: one debug line the first time at each
// site, never a box, so that a flood of bad packets neither stops the frame nor floods the
// output. The format is always the caller's literal; server values are only its arguments.
#include "client/util/Assert.h"

#include <atomic>

#define SERVER_INPUT_REPORT(...)                                                                  \
    do                                                                                            \
    {                                                                                             \
        static std::atomic<bool> serverInputReported_{false};                                     \
        if (!serverInputReported_.exchange(true, std::memory_order_relaxed))                      \
            DebugTrace(__VA_ARGS__);                                                              \
    } while (0)
