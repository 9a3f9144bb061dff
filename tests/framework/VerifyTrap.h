#pragma once
// Turns the framework's process exit into an exception on the test's own thread, so that a
// test can see a failed verification without ending. A verification on any other thread, or
// outside a trap, aborts the test program loudly instead of ending it with exit code 0.
#include "framework/base/BaseRoutines.h"
#include "platform/crash/BugTrap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

struct VerifyExit
{
    UINT code;
};

inline void VerifyAbort(UINT)
{
    fprintf(stderr, "a framework verification failed outside a test's trap\n");
    std::abort();
}

inline const bool g_verifyAbortInstalled = (SetExitProcessHook(&VerifyAbort), true);

class VerifyTrap
{
public:
    // Reports go to a folder of this test process, not below the current directory.
    VerifyTrap()
    {
        std::strcpy(m_saved, g_reportFolder);
        snprintf(g_reportFolder, sizeof g_reportFolder, "/tmp/kestrava_verify_%d", static_cast<int>(getpid()));
        // The crash reporter's report and log of a failed verification go there too.
        OsCrashSetReportFolder(g_reportFolder);
        Owner() = std::this_thread::get_id();
        SetExitProcessHook(&Throw);
    }
    ~VerifyTrap()
    {
        SetExitProcessHook(&VerifyAbort);
        std::error_code ignored;
        std::filesystem::remove_all(g_reportFolder, ignored);
        std::strcpy(g_reportFolder, m_saved);
        OsCrashSetReportFolder(nullptr);
    }

private:
    static std::thread::id& Owner()
    {
        static std::thread::id owner;
        return owner;
    }
    static void Throw(UINT code)
    {
        if (std::this_thread::get_id() != Owner())
            VerifyAbort(code);
        throw VerifyExit{code};
    }
    char m_saved[sizeof g_reportFolder];
};
