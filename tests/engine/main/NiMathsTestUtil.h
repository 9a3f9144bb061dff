/*
 * Compares points, matrices and quaternions component by component within a tolerance, and builds
 * a list of awkward transforms for tests that compare bits. The comparisons return a gtest result
 * instead of a bool, so a failing EXPECT_TRUE prints the values that differ. The transforms come
 * out the same on every call within a build, because the generator's state is local and starts
 * again from its seed.
 */
#pragma once
// Comparisons of the engine's maths values in tests.
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiQuaternion.h"
#include "engine/main/NiTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

inline testing::AssertionResult PointNear(const NiPoint3& a, const NiPoint3& b, float fTolerance = 1e-5f)
{
    if (std::fabs(a.x - b.x) <= fTolerance && std::fabs(a.y - b.y) <= fTolerance && std::fabs(a.z - b.z) <= fTolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << ","
                                       << b.z << ")";
}

// Stops at the first entry found out of tolerance and names its row and column in the message.
inline testing::AssertionResult MatrixNear(const NiMatrix3& a, const NiMatrix3& b, float fTolerance = 1e-5f)
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            if (std::fabs(a.GetEntry(r, c) - b.GetEntry(r, c)) > fTolerance)
                return testing::AssertionFailure()
                       << "entry " << r << "," << c << ": " << a.GetEntry(r, c) << " vs " << b.GetEntry(r, c);
    return testing::AssertionSuccess();
}

// Compares components, not rotations: q and -q turn a point the same way but are not near each
// other here.
inline testing::AssertionResult QuatNear(const NiQuaternion& a, const NiQuaternion& b, float fTolerance = 1e-4f)
{
    if (std::fabs(a.m_fW - b.m_fW) <= fTolerance && std::fabs(a.m_fX - b.m_fX) <= fTolerance &&
        std::fabs(a.m_fY - b.m_fY) <= fTolerance && std::fabs(a.m_fZ - b.m_fZ) <= fTolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.m_fW << "," << a.m_fX << "," << a.m_fY << "," << a.m_fZ << ") vs ("
                                       << b.m_fW << "," << b.m_fX << "," << b.m_fY << "," << b.m_fZ << ")";
}

// Transforms whose products show a change of the order of the sums (1e8 - 1e8 + 1 is 1,
// 1e8 + (-1e8 + 1) is 0), zeros of either sign, scales that round, tiny and huge entries and
// matrices that are no rotation at all; the rest are drawn from a fixed seed.
inline std::vector<NiTransform> TransformsForBitChecks()
{
    auto Make = [](const NiMatrix3& kRotate, const NiPoint3& kTranslate, float fScale) {
        NiTransform kT;
        kT.m_Rotate = kRotate;
        kT.m_Translate = kTranslate;
        kT.m_fScale = fScale;
        return kT;
    };
    // clang-format off
    std::vector<NiTransform> kTransforms = {
        Make(NiMatrix3(1e8f, -1e8f, 1.0f, 1.0f, 1e8f, -1e8f, -1e8f, 1.0f, 1e8f), NiPoint3(1e8f, -1e8f, 1.0f), 1.0f),
        Make(NiMatrix3(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f), NiPoint3(1.0f, 1.0f, 1.0f), 1.0f),
        Make(NiMatrix3(-0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, -0.0f, 0.0f), NiPoint3(-0.0f, 0.0f, -0.0f), 0.3f),
        Make(NiMatrix3(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f), NiPoint3(-0.0f, -0.0f, -0.0f), 1.1f),
        Make(NiMatrix3(1e-30f, 3e30f, -7.0f, 2.5f, -1e-30f, 0.125f, 9.0f, -3e30f, 1e-38f), NiPoint3(3e-39f, -2e20f, 5.0f), 1e-3f),
    };
    // clang-format on
    uint32_t uiSeed = 12345u;
    // A linear congruential step whose upper 24 bits, less 2^23 and divided by 2^19, give a value
    // from -16 up to just under 16; upper bits of 0 give -16. A 24-bit integer fits a float
    // exactly and the divisor is a power of two, so no draw is rounded.
    auto Next = [&uiSeed]() {
        uiSeed = uiSeed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(uiSeed >> 8) - (1 << 23)) / static_cast<float>(1 << 19);
    };
    for (int i = 0; i < 24; i++)
    {
        const NiMatrix3 kRotate(Next(), Next(), Next(), Next(), Next(), Next(), Next(), Next(), Next());
        const NiPoint3 kTranslate(Next(), Next(), Next());
        // The absolute value plus 0.01 keeps the scale above zero, at most about 16.
        kTransforms.push_back(Make(kRotate, kTranslate, std::fabs(Next()) + 0.01f));
    }
    return kTransforms;
}
