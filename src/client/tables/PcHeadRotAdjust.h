#pragma once
// How far the character model turns its head while running forward "xmls\pcHeadRotAdjust.xml",
// per tribe-gender, in radians.
#include "client/tables/PcShape.h"

#include <cstdint>

class CPcHeadRotAdjust
{
public:
    void Load();
    // 0 (no adjustment) for an index outside 0..5, after its report.
    float Get(int32_t tribeGenderType) const;

private:
    float m_runForward[SPcShape::TGT_SIZE] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};
