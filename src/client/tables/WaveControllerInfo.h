#pragma once
// The camera wave motions of "xmls\WaveControllerInfo.xml" and the switch that enables them.
// Process-wide: the start-up worker loads them once; the camera reads them after start-up
// has waited for the worker.
#include <cstdint>
#include <vector>

struct SWaveMotion
{
    int32_t type = 0; // "ROT" 0, "MOVE" 1
    int32_t dir = 0;  // "LEFT" 0, "RIGHT" 1, "UP" 2, "DOWN" 3, "FRONT" 4, "BACK" 5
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
    // Empties the motions to the zero record, then reads the file.
    static void Load();
    // The motion of that number; the zero record (entry 0) for a number outside the list,
    // reported.
    static const SWaveMotion& GetMotion(int32_t motion);
    static bool IsLoaded() { return ms_bLoaded; }

    // The "active" switch of the wave-motion table.
    static bool ms_active;
    // Entry 0 is the zero record; the file's motions follow from 1.
    static std::vector<SWaveMotion> ms_motions;

private:
    static bool ms_bLoaded;
};
