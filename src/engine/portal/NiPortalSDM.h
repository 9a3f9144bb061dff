#pragma once

// Registration of the portal library with the static data manager: every
// translation unit that uses the portal classes holds one instance, and the
// first construction adds the library's start-up and shut-down.
#include "engine/main/NiMainSDM.h"

class NiPortalSDM
{
public:
    NiPortalSDM();

    static void Init();
    static void Shutdown();
    static bool IsStarted() { return ms_bInitialized; }

private:
    static int ms_iInitCounter;
    static bool ms_bInitialized;
};

static NiPortalSDM s_kNiPortalSDM;
