#pragma once
// Tables that the start-up worker loads beside the main thread, each into static storage of
// its own: decals, wave motions and the combat stand animations.
#include "client/tables/PcCombatStandAniInfo.h"

#include <cstdint>
#include <vector>

class CDecalInfo
{
public:
    static void Load();
    static bool IsLoaded() { return ms_bLoaded; }

private:
    static bool ms_bLoaded;
};

// One camera wave motion ("MotionData" element).
struct SWaveMotion
{
    int32_t type = 0;      // "ROT" 0, "MOVE" 1
    int32_t dir = 0;       // "LEFT" 0, "RIGHT" 1, "UP" 2, "DOWN" 3, "FRONT" 4, "BACK" 5
    int32_t iCount = 0;
    float fRange = 0.0f;
    float fLength = 0.0f;
    float fDelay = 0.0f;
    bool bRestore = false;
    bool bChangeDir = false;
};

class CWaveControllerInfo
{
public:
    static void Load();
    // The "active" switch of the wave-motion table.
    static bool ms_active;
    static bool IsLoaded() { return ms_bLoaded; }
    // Record 0 is empty; the file's motions follow from 1. An unknown number reports
    // "motion(%d)" and gives record 0.
    static const SWaveMotion& GetMotion(int32_t motion);
    static std::vector<SWaveMotion> ms_motions;

private:
    static bool ms_bLoaded;
};
