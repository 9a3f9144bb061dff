#pragma once

// Start-up of the collision library: registers "NiCollisionData" with the
// stream loader and fills the volume tables. The program adds the library with
// NiCollisionLibraryStartup, after the main library (see NiMainLibraryStartup).
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

class NiCollisionLibrary : public NiLibraryStartState<NiCollisionLibrary>
{
public:
    static void Init();
    static void Shutdown();
};

void NiCollisionLibraryStartup();
