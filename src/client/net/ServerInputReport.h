#pragma once
// The report of a check that server input can fail: one debug line the first time at each
// site, never a box, so that a flood of bad packets neither stops the frame nor floods the
// output. The format is always the caller's literal; server values are only its arguments.
#include "client/util/Assert.h"
#include "platform/os/Log.h"

#define SERVER_INPUT_REPORT(...) OS_LOG_ONCE(OsLogLevel::Debug, __VA_ARGS__)

// A check of what the sender's packet decides (the object an id names, riding, an attack
// index): a failed one is reported as "<who>: <expression>" once per site.
#define SERVER_INPUT_CHECK(expr, who)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(expr))                                                                                                   \
            SERVER_INPUT_REPORT("%s: %s", who, #expr);                                                                 \
    } while (0)
