#pragma once

// The portal library's start-up and shut-down: the rooms-and-portals classes of the
// loader map. The program adds the library with NiPortalLibraryStartup, after the main
// library (see NiMainLibraryStartup).
#include "engine/main/NiMainSDM.h"

class NiPortalSDM
{
public:
    static void Init();
    static void Shutdown();
    static bool IsStarted() { return ms_bInitialized; }

private:
    static bool ms_bInitialized;
};

void NiPortalLibraryStartup();
