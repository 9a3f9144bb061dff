#pragma once
// The combat stand motion of player characters per weapon type, "xmls\pcCombatStandAniInfo.xml".
// Process-wide: the start-up worker loads it before the first frame; afterwards it is only
// read, on the main thread.
#include <cstdint>
#include <vector>

class CPcCombatStandAniInfo
{
public:
    static constexpr int32_t MAX_SIZE = 24;
    // The motion given when a weapon type is outside the table.
    static constexpr int32_t DEFAULT_MOTION_ID = 2040001;

    static void Load();
    static int32_t GetMotionId(int32_t weaponType);
    static bool IsLoaded() { return !ms_motionIds.empty(); }

    // Motion ids by weapon type (the position in the file), at most MAX_SIZE.
    static std::vector<int32_t> ms_motionIds;
};
