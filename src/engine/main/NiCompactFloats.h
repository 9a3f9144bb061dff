#pragma once
// Decoding of 16-bit compact values: offset + half range * (value / 32767).
#include <cstdint>

void NiDecodeCompactFloats(const int16_t* psValues, float fOffset, float fHalfRange, float* pfOut,
                           unsigned int uiCount);
