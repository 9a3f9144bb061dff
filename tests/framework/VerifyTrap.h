#pragma once
// Turns the framework's process exit into an exception, so that a test can see a failed
// verification without ending.
#include "framework/base/BaseRoutines.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

struct VerifyExit
{
    UINT code;
};

class VerifyTrap
{
public:
    // Reports go to a folder of this test process, not below the current directory.
    VerifyTrap()
    {
        std::strcpy(m_saved, g_reportFolder);
        snprintf(g_reportFolder, sizeof g_reportFolder, "/tmp/kestrava_verify_%d", static_cast<int>(getpid()));
        SetExitProcessHook(&Throw);
    }
    ~VerifyTrap()
    {
        SetExitProcessHook(nullptr);
        std::strcpy(g_reportFolder, m_saved);
    }

private:
    char m_saved[sizeof g_reportFolder];
    static void Throw(UINT code) { throw VerifyExit{code}; }
};
