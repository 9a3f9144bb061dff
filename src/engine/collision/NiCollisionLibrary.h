#pragma once

// Start-up of the collision library: registers "NiCollisionData" with the
// stream loader and fills the volume tables. Every translation unit that
// uses the collision classes holds one registrar; the first adds the
// library's start-up and shut-down to the static data manager.
#include "engine/main/NiMainSDM.h"

class NiCollisionLibrary
{
public:
    NiCollisionLibrary();

    static void Init();
    static void Shutdown();
    static bool IsStarted() { return ms_bInitialized; }

private:
    static int ms_iInitCounter;
    static bool ms_bInitialized;
};

static NiCollisionLibrary s_kNiCollisionLibrary;
