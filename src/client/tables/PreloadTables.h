#pragma once
// Tables that the start-up worker loads beside the main thread, each into static storage of
// its own: decals, wave motions and the combat stand animations.
#include "client/tables/PcCombatStandAniInfo.h"

#include <cstdint>

class CDecalInfo
{
public:
    static void Load();
    static bool IsLoaded() { return ms_bLoaded; }

private:
    static bool ms_bLoaded;
};

class CWaveControllerInfo
{
public:
    static void Load();
    // The "active" switch of the wave-motion table.
    static bool ms_active;
    static bool IsLoaded() { return ms_bLoaded; }

private:
    static bool ms_bLoaded;
};
