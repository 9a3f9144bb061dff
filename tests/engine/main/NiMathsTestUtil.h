#pragma once
// Comparisons of the engine's maths values in tests.
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>

inline testing::AssertionResult PointNear(const NiPoint3& a, const NiPoint3& b, float fTolerance = 1e-5f)
{
    if (std::fabs(a.x - b.x) <= fTolerance && std::fabs(a.y - b.y) <= fTolerance && std::fabs(a.z - b.z) <= fTolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << ","
                                       << b.z << ")";
}

inline testing::AssertionResult MatrixNear(const NiMatrix3& a, const NiMatrix3& b, float fTolerance = 1e-5f)
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            if (std::fabs(a.GetEntry(r, c) - b.GetEntry(r, c)) > fTolerance)
                return testing::AssertionFailure()
                       << "entry " << r << "," << c << ": " << a.GetEntry(r, c) << " vs " << b.GetEntry(r, c);
    return testing::AssertionSuccess();
}

inline testing::AssertionResult QuatNear(const NiQuaternion& a, const NiQuaternion& b, float fTolerance = 1e-4f)
{
    if (std::fabs(a.m_fW - b.m_fW) <= fTolerance && std::fabs(a.m_fX - b.m_fX) <= fTolerance &&
        std::fabs(a.m_fY - b.m_fY) <= fTolerance && std::fabs(a.m_fZ - b.m_fZ) <= fTolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.m_fW << "," << a.m_fX << "," << a.m_fY << "," << a.m_fZ << ") vs ("
                                       << b.m_fW << "," << b.m_fX << "," << b.m_fY << "," << b.m_fZ << ")";
}
