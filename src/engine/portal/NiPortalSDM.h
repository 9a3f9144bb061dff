#pragma once

// The portal library's start-up and shut-down: the rooms-and-portals classes of the
// loader map. The program adds the library with NiPortalLibraryStartup, after the main
// library (see NiMainLibraryStartup).
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

class NiPortalSDM : public NiLibraryStartState<NiPortalSDM>
{
public:
    static void Init();
    static void Shutdown();
};

void NiPortalLibraryStartup();
