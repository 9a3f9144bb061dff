#pragma once
// Scalar helpers of the engine's maths.
#include <cmath>
#include <cstdint>

constexpr float NI_PI = 3.1415927f;
constexpr float NI_HALF_PI = 0.5f * NI_PI;
constexpr float NI_TWO_PI = 2.0f * NI_PI;

// acos clamped to its domain: pi at or below -1, 0 at or above 1.
inline float NiACos(float fValue)
{
    if (fValue <= -1.0f)
        return NI_PI;
    if (fValue >= 1.0f)
        return 0.0f;
    return std::acos(fValue);
}

inline float NiSqrt(float fValue)
{
    return std::sqrt(fValue);
}
inline float NiSin(float fValue)
{
    return std::sin(fValue);
}
inline float NiCos(float fValue)
{
    return std::cos(fValue);
}
inline float NiAbs(float fValue)
{
    return std::fabs(fValue);
}

// The engine's random numbers: a generator of its own with 15-bit results (0 to 32767, the
// range the effect and error-shader formulas are written for), one state per thread, seeded
// with 1 until a thread seeds its own.
constexpr int32_t NI_RAND_MAX = 32767;
void NiSeedRandom(uint32_t uiSeed);
int32_t NiRandom15();
// r / 32767, from 0 to 1.
inline float UnitRandom()
{
    return static_cast<float>(NiRandom15()) / 32767.0f;
}
// 2r / 32767 - 1, from -1 to 1.
inline float SymmetricRandom()
{
    return 2.0f * static_cast<float>(NiRandom15()) / 32767.0f - 1.0f;
}
