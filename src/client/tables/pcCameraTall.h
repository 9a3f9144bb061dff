#pragma once
// The heights at which the game camera looks at the player's character "xmls\pcCameraTall.xml",
// per tribe-gender: standing, the sitting decrement, the eye addition and one height per
// kind of ride.
#include "client/tables/TableRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct STallInfo
{
    float defaultTall = 0.0f; // "default"
    float sitDec = 0.0f;
    float eyeAdd = 0.0f;
    float rideTall[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class pcCameraTall : public CTableRecords<std::vector<STallInfo>>
{
public:
    static constexpr int32_t maxRide = 4;

    void Load();
    // Null (reported) when the index is outside the list, which is empty without a file.
    const STallInfo* GetTallInfo(int32_t tribeGenderType) const;
};
