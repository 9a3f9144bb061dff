/*
 * Expands 16-bit values to floats, four at a time and then the remainder.
 */
#include "engine/main/NiCompactFloats.h"

namespace
{
inline float Decode(int16_t sValue, float fOffset, float fHalfRange)
{
    // With offset 10 and half range 2, 32767 gives 12, 0 gives 10 and -32767 gives 8.
    return fOffset + fHalfRange * (static_cast<float>(sValue) / 32767.0f);
}
} // namespace

void NiDecodeCompactFloats(const int16_t* psValues, float fOffset, float fHalfRange, float* pfOut, unsigned int uiCount)
{
    unsigned int i = 0;
    for (; i + 4 <= uiCount; i += 4)
    {
        pfOut[i] = Decode(psValues[i], fOffset, fHalfRange);
        pfOut[i + 1] = Decode(psValues[i + 1], fOffset, fHalfRange);
        pfOut[i + 2] = Decode(psValues[i + 2], fOffset, fHalfRange);
        pfOut[i + 3] = Decode(psValues[i + 3], fOffset, fHalfRange);
    }
    // For 10 values the blocks cover 0 to 7 and this loop the last two.
    for (; i < uiCount; i++)
        pfOut[i] = Decode(psValues[i], fOffset, fHalfRange);
}
