#pragma once
// Scalar helpers of the engine's maths.
#include <cmath>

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
