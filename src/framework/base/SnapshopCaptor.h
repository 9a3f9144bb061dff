#pragma once
// The console's crash-reporter keys: a thread that looks at the console keyboard every
// 500 ms; 'E' or 'e' takes a report as for an unhandled exception, 'S' or 's' a snapshot.
// It ends when it is stopped or when the failure report starts its own console prompt.
#include "framework/base/Thread.h"

#include <atomic>

namespace ExceptionReporter
{
// Set by the failure report before it waits for its key.
extern std::atomic<bool> g_bConsolePrompt;

class CSnapshopCaptor : public CThread
{
public:
    void ThreadMain() override;
};

// The process's one captor; nothing starts it.
extern CSnapshopCaptor g_snapshopCaptor;
} // namespace ExceptionReporter
