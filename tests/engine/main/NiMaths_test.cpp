/*
 * Checks the maths value types against hand-worked numbers, round trips and, where rounding itself
 * matters, exact bits. Tolerances are used where two ways of computing may round differently;
 * memcmp is used where even the sign of a zero has to match. The streaming test writes several
 * types into one memory stream that holds nothing but their floats, so they must be read back in
 * the order they were written. The random test works on generator state that belongs to the
 * thread, so it seeds before each sequence it checks.
 */
#include "NiMathsTestUtil.h"
#include "NifTestSupport.h"

#include "engine/main/NiBound.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiFrustumPlanes.h"
#include "engine/main/NiMath.h"
#include "engine/main/NiPlane.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiTransform.h"
#include "engine/main/NiTransformLanes.h"
#include "engine/system/NiMemStream.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
// Builds the value from the bytes, lowest first, so the result does not depend on the host's byte
// order: 00 00 80 3F becomes 0x3F800000, which is 1.0. The last byte is widened to unsigned before
// its shift, because 0x80 and above would reach the sign bit of an int. The memcpy moves the bits
// without breaking the aliasing rules.
float ReadFloatLE(const unsigned char* pc)
{
    uint32_t ui = pc[0] | (pc[1] << 8) | (pc[2] << 16) | (static_cast<uint32_t>(pc[3]) << 24);
    float f;
    std::memcpy(&f, &ui, 4);
    return f;
}
} // namespace

TEST(NiPoint3, UnitizeCrossAndDivide)
{
    struct Case
    {
        NiPoint3 kIn;
        NiPoint3 kOut;
        float fLength;
    };
    // The first vector is too short to have a dependable direction: it becomes zero and the
    // returned length is 0 as well, not 1e-7.
    const Case kCases[] = {
        {NiPoint3(1e-7f, 0, 0), NiPoint3(0, 0, 0), 0.0f},
        {NiPoint3(3, 4, 0), NiPoint3(0.6f, 0.8f, 0), 5.0f},
        {NiPoint3(0, 0, -2), NiPoint3(0, 0, -1), 2.0f},
    };
    for (const Case& c : kCases)
    {
        NiPoint3 k = c.kIn;
        EXPECT_FLOAT_EQ(k.Unitize(), c.fLength);
        EXPECT_TRUE(PointNear(k, c.kOut, 1e-6f));
    }
    NiPoint2 k2(3, 4);
    EXPECT_FLOAT_EQ(k2.Unitize(), 5.0f);
    EXPECT_FLOAT_EQ(k2.y, 0.8f);

    EXPECT_EQ(NiPoint3(1, 0, 0).UnitCross(NiPoint3(0, 2, 0)), NiPoint3(0, 0, 1));
    // Parallel vectors have a zero cross product and so no direction to scale to length one; the
    // result is zero, not NaN.
    EXPECT_EQ(NiPoint3(1, 0, 0).UnitCross(NiPoint3(2, 0, 0)), NiPoint3::ZERO);
    EXPECT_EQ(NiPoint3(2, 4, 8) / 2.0f, NiPoint3(1, 2, 4));
    EXPECT_TRUE(NiPoint3(1, 2, 3) != NiPoint3(1, 2, 4));
    EXPECT_FALSE(NiPoint3(1, 2, 3) != NiPoint3(1, 2, 3));
    EXPECT_TRUE(NiColorA(1, 2, 3, 4) == NiColorA(1, 2, 3, 4));
    EXPECT_TRUE(NiColorA(1, 2, 3, 4) != NiColorA(1, 2, 3, 5));
    // An argument outside -1 to 1 is clamped, so -2 gives the angle of -1. Plain acos would return
    // NaN.
    EXPECT_FLOAT_EQ(NiACos(-2.0f), NI_PI);
    EXPECT_FLOAT_EQ(NiACos(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(NiACos(0.0f), NI_HALF_PI);
}

TEST(NiPoint3, FastLengthUsesTheSqrtTable)
{
    // The table has to exist before the first FastLength or UnitizeVector below.
    NiPoint3::CreateSqrtTable();
    const uint32_t* puiTable = NiPoint3::GetSqrtTable();
    ASSERT_NE(puiTable, nullptr);
    // An entry holds the 23 fraction bits of a root without its leading one, which is why sqrt(1)
    // is stored as 0. Up to index 128 the argument is 1 + index / 128: index 64 stands for 1.5 and
    // index 128 for 2.
    EXPECT_EQ(puiTable[0], 0u);          // sqrt(1)
    EXPECT_EQ(puiTable[128], 0x3504F3u); // mantissa of sqrt(2)
    EXPECT_EQ(puiTable[64], 0x1CC471u);  // mantissa of sqrt(1.5)

    const NiPoint3 kCases[] = {NiPoint3(3, 4, 0), NiPoint3(0.001f, 0.002f, 0.0f), NiPoint3(100, -200, 50),
                               NiPoint3(0.5f, 0, 0)};
    for (const NiPoint3& k : kCases)
    {
        float fExact = k.Length();
        // The allowed error grows with the length: for (3,4,0) it is 5 / 128, about 0.04, and for
        // the tiny vector far less.
        EXPECT_NEAR(k.FastLength(), fExact, fExact / 128.0f) << k.x;
        NiPoint3 kUnit = k;
        kUnit.UnitizeVector();
        EXPECT_NEAR(kUnit.Length(), 1.0f, 1.0f / 64.0f);
    }
    EXPECT_EQ(NiPoint3(0, 0, 0).FastLength(), 0.0f);
    NiPoint3 kZero(0, 0, 0);
    // A zero vector must stay zero instead of being divided by its length.
    kZero.UnitizeVector();
    EXPECT_EQ(kZero, NiPoint3::ZERO);
}

TEST(NiMatrix3, RotationsFollowTheEngineConventions)
{
    const float fAngle = 0.7f;
    struct Case
    {
        NiPoint3 kAxis;
        void (NiMatrix3::*pfnMake)(float);
    };
    const Case kCases[] = {{NiPoint3::UNIT_X, &NiMatrix3::MakeXRotation},
                           {NiPoint3::UNIT_Y, &NiMatrix3::MakeYRotation},
                           {NiPoint3::UNIT_Z, &NiMatrix3::MakeZRotation}};
    for (const Case& c : kCases)
    {
        NiMatrix3 kAxisRot, kGeneral;
        (kAxisRot.*c.pfnMake)(fAngle);
        // The general form must turn the same way as the single-axis one; a flipped sign in either
        // would show here.
        kGeneral.MakeRotation(fAngle, c.kAxis);
        EXPECT_TRUE(MatrixNear(kAxisRot, kGeneral, 1e-6f));

        float fOutAngle, x, y, z;
        // With an angle between 0 and pi the axis comes back with its own sign, so it can be
        // compared directly.
        kGeneral.ExtractAngleAndAxis(fOutAngle, x, y, z);
        EXPECT_NEAR(fOutAngle, fAngle, 1e-5f);
        EXPECT_TRUE(PointNear(NiPoint3(x, y, z), c.kAxis));
    }

    // Hand-computed: the z rotation by a quarter turn takes x to -y; vT * M is the transpose.
    NiMatrix3 kZ;
    kZ.MakeZRotation(NI_HALF_PI);
    EXPECT_TRUE(PointNear(kZ * NiPoint3(1, 0, 0), NiPoint3(0, -1, 0)));
    EXPECT_TRUE(PointNear(NiPoint3(1, 0, 0) * kZ, NiPoint3(0, 1, 0)));
    EXPECT_TRUE(MatrixNear(kZ.TransposeTimes(kZ), NiMatrix3::IDENTITY));

    NiMatrix3 kCols;
    kCols.FromColumns(NiPoint3(1, 2, 3), NiPoint3(4, 5, 6), NiPoint3(7, 8, 9));
    // The constructor takes its entries row by row, so the first column (1,2,3) shows up as the
    // first entry of each row.
    EXPECT_EQ(kCols, NiMatrix3(1, 4, 7, 2, 5, 8, 3, 6, 9));
    EXPECT_EQ(kCols.Transpose(), NiMatrix3(1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(kCols * 2.0f, kCols + kCols);
    EXPECT_EQ(kCols - kCols, NiMatrix3::ZERO);

    // The identity and a half turn.
    float fA, x, y, z;
    // The identity turns about no axis in particular; the x axis is the agreed answer.
    NiMatrix3::IDENTITY.ExtractAngleAndAxis(fA, x, y, z);
    EXPECT_EQ(fA, 0.0f);
    EXPECT_EQ(NiPoint3(x, y, z), NiPoint3(1, 0, 0));
    NiMatrix3 kHalf;
    kHalf.MakeZRotation(NI_PI);
    kHalf.ExtractAngleAndAxis(fA, x, y, z);
    EXPECT_NEAR(fA, NI_PI, 1e-6f);
    // A half turn about an axis and about its opposite is the same matrix, so the sign of the
    // extracted axis is not fixed and just the size of its components is checked.
    EXPECT_NEAR(std::fabs(z), 1.0f, 1e-3f);
    EXPECT_NEAR(NiPoint3(x, y, z).Length(), 1.0f, 1e-3f);
    NiMatrix3 kHalfX;
    kHalfX.MakeRotation(NI_PI, NiPoint3(0.6f, 0.8f, 0));
    kHalfX.ExtractAngleAndAxis(fA, x, y, z);
    EXPECT_TRUE(PointNear(NiPoint3(std::fabs(x), std::fabs(y), std::fabs(z)), NiPoint3(0.6f, 0.8f, 0), 1e-3f));
}

TEST(NiMatrix3, InverseRefusesNearlySingularMatrices)
{
    NiMatrix3 kInv;
    // The first matrix has a determinant of 1e-7, not zero but too small to divide by. In the
    // second, row two is twice row one, so its determinant is 0. The one that inverts has 2 * 12 +
    // 1 * 1 = 25.
    EXPECT_FALSE(NiMatrix3(1e-7f, 0, 0, 0, 1, 0, 0, 0, 1).Inverse(kInv));
    EXPECT_FALSE(NiMatrix3(1, 2, 3, 2, 4, 6, 0, 0, 1).Inverse(kInv));
    NiMatrix3 kM(2, 0, 1, 1, 3, 0, 0, 1, 4);
    ASSERT_TRUE(kM.Inverse(kInv));
    EXPECT_TRUE(MatrixNear(kM * kInv, NiMatrix3::IDENTITY));
}

TEST(NiMatrix3, EigenSolveSymmetricGivesARotationOfEigenvectors)
{
    const NiMatrix3 kCases[] = {
        NiMatrix3(2, 1, 0, 1, 2, 0, 0, 0, 3),       // no reflection (m02 = 0)
        NiMatrix3(4, 1, 2, 1, 3, 0.5f, 2, 0.5f, 5), // with a reflection
        NiMatrix3(1, 0, 0, 0, 2, 0, 0, 0, 3),       // already diagonal
        NiMatrix3(1, 1e-9f, 0.3f, 1e-9f, 1, 0, 0.3f, 0, 2),
    };
    for (const NiMatrix3& kM : kCases)
    {
        NiPoint3 kValues;
        NiMatrix3 kVectors;
        kM.EigenSolveSymmetric(kValues, kVectors);
        for (int k = 0; k < 3; k++)
        {
            // Eigenvectors are the rows of the result, not its columns, and row k belongs to
            // kValues[k].
            NiPoint3 kV = kVectors.GetRow(k);
            EXPECT_NEAR(kV.Length(), 1.0f, 1e-5f);
            EXPECT_TRUE(PointNear(kM * kV, kV * kValues[k], 1e-4f)) << "eigenvector " << k;
        }
        EXPECT_TRUE(MatrixNear(kVectors * kVectors.Transpose(), NiMatrix3::IDENTITY, 1e-5f));
        NiPoint3 kR0 = kVectors.GetRow(0), kR1 = kVectors.GetRow(1), kR2 = kVectors.GetRow(2);
        // The triple product is 1 for a rotation and -1 for a mirrored set, which the
        // orthogonality check above would let through.
        EXPECT_NEAR(kR0.Cross(kR1).Dot(kR2), 1.0f, 1e-4f) << "a proper rotation";
    }
    NiPoint3 kValues;
    NiMatrix3 kVectors;
    // The upper block (2,1;1,2) has the eigenvalues 1 and 3, and the lone entry adds a second 3.
    // The solver promises no order, so the values are sorted before they are compared.
    NiMatrix3(2, 1, 0, 1, 2, 0, 0, 0, 3).EigenSolveSymmetric(kValues, kVectors);
    float afSorted[3] = {kValues.x, kValues.y, kValues.z};
    std::sort(afSorted, afSorted + 3);
    EXPECT_NEAR(afSorted[0], 1.0f, 1e-5f);
    EXPECT_NEAR(afSorted[1], 3.0f, 1e-5f);
    EXPECT_NEAR(afSorted[2], 3.0f, 1e-5f);
}

TEST(NiQuaternion, RotationConversionsRoundTrip)
{
    struct Case
    {
        float fAngle;
        NiPoint3 kAxis;
    };
    const float fInvRoot2 = 1.0f / std::sqrt(2.0f);
    // The angle of 2.9 gives a trace of 1 + 2 * cos(2.9), about -0.94. At a half turn w is 0, so
    // the vector part cannot be found by dividing by w; the three axes make each diagonal entry
    // the largest in turn. The last case has a positive trace and a slanted axis.
    const Case kCases[] = {
        {0.3f, NiPoint3(0, 0, 1)},  {2.9f, NiPoint3(fInvRoot2, fInvRoot2, 0)}, // trace < 0
        {NI_PI, NiPoint3(1, 0, 0)}, {NI_PI, NiPoint3(0, 1, 0)},
        {NI_PI, NiPoint3(0, 0, 1)}, {2.0f, NiPoint3(0.48f, 0.6f, 0.64f)},
    };
    for (const Case& c : kCases)
    {
        NiMatrix3 kRot;
        kRot.MakeRotation(c.fAngle, c.kAxis);
        NiQuaternion q;
        q.FromRotation(kRot);
        NiMatrix3 kBack;
        q.ToRotation(kBack);
        // Matrices are compared because q and -q are both right answers for the same rotation.
        EXPECT_TRUE(MatrixNear(kBack, kRot, 2e-5f)) << c.fAngle;
    }

    // Hand-computed: the quaternion of a turn about z writes -sin into entry (0,1), the
    // opposite sense of NiMatrix3::MakeZRotation.
    NiQuaternion q;
    q.FromAngleAxis(0.5f, NiPoint3::UNIT_Z);
    // A quaternion holds half the angle, hence 0.25 for a turn of 0.5.
    EXPECT_NEAR(q.m_fW, std::cos(0.25f), 1e-7f);
    EXPECT_NEAR(q.m_fZ, std::sin(0.25f), 1e-7f);
    NiMatrix3 kRot;
    q.ToRotation(kRot);
    EXPECT_NEAR(kRot.GetEntry(0, 1), -std::sin(0.5f), 1e-6f);
    NiMatrix3 kEngine;
    kEngine.MakeZRotation(-0.5f);
    EXPECT_TRUE(MatrixNear(kRot, kEngine, 1e-6f));

    float fAngle;
    NiPoint3 kAxis;
    q.ToAngleAxis(fAngle, kAxis);
    EXPECT_NEAR(fAngle, 0.5f, 1e-5f);
    EXPECT_TRUE(PointNear(kAxis, NiPoint3::UNIT_Z));
    // Without a turn the axis is zero here, unlike ExtractAngleAndAxis, which answers with the x
    // axis.
    NiQuaternion::IDENTITY.ToAngleAxis(fAngle, kAxis);
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_EQ(kAxis, NiPoint3::ZERO);

    // Product, conjugate, normalise.
    NiQuaternion a(1, 2, 3, 4), b(5, 6, 7, 8);
    // The w part is 1*5 - 2*6 - 3*7 - 4*8 = -60. Swapping the operands would change the vector
    // part.
    EXPECT_EQ(a * b, NiQuaternion(-60, 12, 30, 24));
    EXPECT_EQ(a.Conjugate(), NiQuaternion(1, -2, -3, -4));
    NiQuaternion n(0, 3, 0, 4);
    n.Normalize();
    EXPECT_TRUE(QuatNear(n, NiQuaternion(0, 0.6f, 0, 0.8f), 1e-6f));
}

// Every animated bone's rotation comes from ToRotation: each entry must be the bits of its sum of
// products, for unit and other quaternions, zeros of either sign and entries that round.
TEST(NiQuaternion, ToRotationGivesEachEntrysOwnBits)
{
    std::vector<NiQuaternion> kQuats = {
        NiQuaternion(1, 0, 0, 0),
        NiQuaternion(-0.0f, 0.0f, -0.0f, 0.0f),
        NiQuaternion(0.8f, 0.0f, 0.6f, 0.0f),
        NiQuaternion(0.1f, 0.2f, 0.3f, 0.4f),
        NiQuaternion(3e19f, -1e-20f, 7.0f, -2e-38f),
        NiQuaternion(-0.5f, 0.5f, -0.5f, 0.5f),
    };
    uint32_t uiSeed = 99u;
    // Draws from -1 up to just under 1, so these quaternions are mostly not of unit length.
    auto Next = [&uiSeed]() {
        uiSeed = uiSeed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(uiSeed >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
    };
    for (int i = 0; i < 32; i++)
        kQuats.emplace_back(Next(), Next(), Next(), Next());
    for (size_t i = 0; i < kQuats.size(); i++)
    {
        const float w = kQuats[i].m_fW, x = kQuats[i].m_fX, y = kQuats[i].m_fY, z = kQuats[i].m_fZ;
        // The grouping is part of what is tested: 2 * (x * y - w * z) and 2 * x * y - 2 * w * z
        // can round differently, so rewriting either side may break the comparison below.
        const float afExpected[9] = {
            1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z),        2.0f * (x * z + w * y),
            2.0f * (x * y + w * z),        1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x),
            2.0f * (x * z - w * y),        2.0f * (y * z + w * x),        1.0f - 2.0f * (x * x + y * y)};
        // The matrix alone, with a guard after it that the conversion must leave as it is.
        struct SGuarded
        {
            NiMatrix3 kRot;
            float fGuard = 123.0f;
        } kOut;
        kQuats[i].ToRotation(kOut.kRot);
        // Compares nine floats in a row from the first entry, so the matrix must be stored row by
        // row without gaps. Unlike ==, it tells 0 from -0.
        EXPECT_EQ(std::memcmp(&kOut.kRot.m_pEntry[0][0], afExpected, sizeof(afExpected)), 0) << "quaternion " << i;
        EXPECT_EQ(kOut.fGuard, 123.0f);
    }
}

TEST(NiQuaternion, InterpolationEndsAndArcs)
{
    NiQuaternion p, q;
    p.FromAngleAxis(0.2f, NiPoint3::UNIT_X);
    q.FromAngleAxis(1.4f, NiPoint3(0, 0.6f, 0.8f));
    EXPECT_TRUE(QuatNear(NiQuaternion::Slerp(0.0f, p, q), p, 2e-3f));
    EXPECT_TRUE(QuatNear(NiQuaternion::Slerp(1.0f, p, q), q, 2e-3f));
    NiQuaternion kMid = NiQuaternion::Slerp(0.5f, p, q);
    EXPECT_NEAR(NiQuaternion::Dot(kMid, kMid), 1.0f, 2e-3f);

    // Opposite signs of nearly the same rotation: the long way round, not near p.
    NiQuaternion kFar(-std::cos(0.1f), -std::sin(0.1f), 0, 0);
    // The dot product of the two is about -0.995 and Slerp does not flip a sign to shorten the
    // arc. It spans pi - 0.1, so halfway w is about cos(1.52) = 0.05; the short way would leave
    // its size near 1.
    NiQuaternion kLong = NiQuaternion::Slerp(0.5f, NiQuaternion::IDENTITY, kFar);
    EXPECT_LT(std::fabs(kLong.m_fW), 0.5f);

    // With each inner control point equal to its end, the curve must still start at p and finish
    // at q.
    EXPECT_TRUE(QuatNear(NiQuaternion::Squad(0.0f, p, p, q, q), p, 2e-3f));
    EXPECT_TRUE(QuatNear(NiQuaternion::Squad(1.0f, p, p, q, q), q, 2e-3f));
    EXPECT_TRUE(QuatNear(NiQuaternion::Exp(NiQuaternion::Log(q)), q, 1e-5f));
    // Equal neighbours have no turn between them, so the control point is the key itself.
    EXPECT_TRUE(QuatNear(NiQuaternion::Intermediate(q, q, q), q, 1e-5f));
    // The logarithm of no rotation is all zeros, w included; it is not a unit quaternion.
    EXPECT_EQ(NiQuaternion::Log(NiQuaternion::IDENTITY), NiQuaternion(0, 0, 0, 0));
}

TEST(NiTransform, ComposesAppliesAndInverts)
{
    NiTransform kA;
    kA.m_Rotate.MakeZRotation(NI_HALF_PI);
    kA.m_Translate = NiPoint3(1, 2, 3);
    kA.m_fScale = 2.0f;
    // Hand-computed: (1,0,0) -> R: (0,-1,0) -> scaled (0,-2,0) -> moved (1,0,3).
    EXPECT_TRUE(PointNear(kA * NiPoint3(1, 0, 0), NiPoint3(1, 0, 3)));

    NiTransform kB;
    kB.m_Rotate.MakeXRotation(0.4f);
    kB.m_Translate = NiPoint3(-1, 0.5f, 2);
    kB.m_fScale = 0.5f;
    const NiPoint3 kP(0.3f, -2, 5);
    // The right-hand transform acts first, so the product A * B applies B and then A.
    EXPECT_TRUE(PointNear((kA * kB) * kP, kA * (kB * kP)));

    NiTransform kInv;
    kA.Invert(kInv);
    // Undoing the transform has to take back the move before the scale and rotation, which a
    // wrongly built inverse translation would reveal.
    EXPECT_TRUE(PointNear(kInv * (kA * kP), kP));
    EXPECT_FLOAT_EQ(kInv.m_fScale, 0.5f);

    NiTransform kId;
    kId.MakeIdentity();
    // A default-constructed transform already is the identity.
    EXPECT_FALSE(kId != NiTransform());
    NiTransform kOther = kId;
    kOther.m_fScale = 3;
    EXPECT_TRUE(kId != kOther);
}

TEST(NiPlane, SidesAndDistances)
{
    NiPlane kPlane(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0));
    EXPECT_EQ(kPlane.GetNormal(), NiPoint3(0, 0, 1));
    EXPECT_EQ(kPlane.GetConstant(), 0.0f);
    // The constant is the normal dotted with the point: (0,0,1) . (5,5,2) = 2.
    NiPlane kRaised(NiPoint3(0, 0, 1), NiPoint3(5, 5, 2));
    EXPECT_EQ(kRaised.GetConstant(), 2.0f);
    struct Case
    {
        NiPoint3 kPoint;
        float fDistance;
        int iSide;
    };
    // A distance is normal . point - constant, so (0,0,-1) gives -1 - 2 = -3. A point at exactly 0
    // is on neither side.
    const Case kCases[] = {{NiPoint3(0, 0, 3), 1, NiPlane::POSITIVE_SIDE},
                           {NiPoint3(9, 9, 2), 0, NiPlane::NO_SIDE},
                           {NiPoint3(0, 0, -1), -3, NiPlane::NEGATIVE_SIDE}};
    for (const Case& c : kCases)
    {
        EXPECT_EQ(kRaised.Distance(c.kPoint), c.fDistance);
        EXPECT_EQ(kRaised.WhichSide(c.kPoint), c.iSide);
    }
}

TEST(NiBound, ComputeMergeAndUpdate)
{
    struct MergeCase
    {
        const char* pcName;
        NiBound kThis, kOther, kResult;
    };
    // When neither sphere holds the other, the result spans both along the line of centres: the
    // disjoint pair reaches from -1 to 5 on x, so the centre is 2 and the radius 3. When one holds
    // the other, the larger is kept unchanged.
    const MergeCase kCases[] = {
        {"the other contains this", NiBound(NiPoint3(1, 0, 0), 1), NiBound(NiPoint3(0, 0, 0), 5),
         NiBound(NiPoint3(0, 0, 0), 5)},
        {"this contains the other", NiBound(NiPoint3(0, 0, 0), 5), NiBound(NiPoint3(1, 0, 0), 1),
         NiBound(NiPoint3(0, 0, 0), 5)},
        {"disjoint unit spheres", NiBound(NiPoint3(0, 0, 0), 1), NiBound(NiPoint3(4, 0, 0), 1),
         NiBound(NiPoint3(2, 0, 0), 3)},
        {"overlapping", NiBound(NiPoint3(0, 0, 0), 2), NiBound(NiPoint3(0, 3, 0), 1), NiBound(NiPoint3(0, 1, 0), 3)},
    };
    for (const MergeCase& c : kCases)
    {
        NiBound k = c.kThis;
        k.Merge(c.kOther);
        EXPECT_TRUE(PointNear(k.GetCenter(), c.kResult.GetCenter())) << c.pcName;
        EXPECT_FLOAT_EQ(k.GetRadius(), c.kResult.GetRadius()) << c.pcName;
    }

    const NiPoint3 akPoints[] = {NiPoint3(0, 0, 0), NiPoint3(2, 0, 0), NiPoint3(0, 4, 0), NiPoint3(1, 1, 6)};
    NiBound kData;
    kData.ComputeFromData(4, akPoints);
    // The centre is the middle of the box around the points, from (0,0,0) to (2,4,6), and not
    // their average. The radius reaches the farthest point: the origin is sqrt(1 + 4 + 9) away,
    // while (1,1,6) is just sqrt(10) away.
    EXPECT_EQ(kData.GetCenter(), NiPoint3(1, 2, 3));
    EXPECT_FLOAT_EQ(kData.GetRadius(), std::sqrt(14.0f));
    // No points give an empty bound at the origin and replace the values left from the call
    // before.
    kData.ComputeFromData(0, akPoints);
    EXPECT_EQ(kData, NiBound(NiPoint3::ZERO, 0));

    NiTransform kT;
    kT.m_Rotate.MakeZRotation(NI_HALF_PI);
    kT.m_Translate = NiPoint3(0, 0, 1);
    kT.m_fScale = 3;
    NiBound kMoved;
    kMoved.Update(NiBound(NiPoint3(1, 0, 0), 2), kT);
    // The centre turns to (0,-1,0), is scaled to (0,-3,0) and then moved up by 1; the radius 2 is
    // only scaled, to 6.
    EXPECT_TRUE(PointNear(kMoved.GetCenter(), NiPoint3(0, -3, 1)));
    EXPECT_EQ(kMoved.GetRadius(), 6.0f);
}

// A bound moved by a transform has the bits of the transform's operator on its centre and of the
// scale times its radius, also when it is moved in place.
TEST(NiBound, UpdateHasTheBitsOfTheTransformOnTheCentre)
{
    const NiBound akBounds[] = {NiBound(NiPoint3(1e8f, -1e8f, 1.0f), 2.0f), NiBound(NiPoint3(-0.0f, 0.0f, -0.0f), 0.0f),
                                NiBound(NiPoint3(0.3f, -7.25f, 1e-30f), 1e30f), NiBound(NiPoint3(1, 1, 1), 0.1f)};
    // Copying into plain arrays allows one memcmp, which would fail on a zero of the wrong sign.
    auto SameBits = [](const NiBound& a, const NiPoint3& kCenter, float fRadius) {
        const float afA[4] = {a.GetCenter().x, a.GetCenter().y, a.GetCenter().z, a.GetRadius()};
        const float afB[4] = {kCenter.x, kCenter.y, kCenter.z, fRadius};
        return std::memcmp(afA, afB, sizeof(afA)) == 0;
    };
    const std::vector<NiTransform> kTransforms = TransformsForBitChecks();
    for (size_t t = 0; t < kTransforms.size(); t++)
    {
        const NiTransform& kT = kTransforms[t];
        for (const NiBound& kBound : akBounds)
        {
            const NiPoint3 kCenter = kT * kBound.GetCenter();
            const float fRadius = kT.m_fScale * kBound.GetRadius();
            NiBound kMoved;
            kMoved.Update(kBound, kT);
            EXPECT_TRUE(SameBits(kMoved, kCenter, fRadius)) << "transform " << t;
            NiBound kInPlace = kBound;
            // Source and target are the same object, so no centre component may be overwritten
            // while another still needs its old value.
            kInPlace.Update(kInPlace, kT);
            EXPECT_TRUE(SameBits(kInPlace, kCenter, fRadius)) << "transform " << t << ", in place";
        }
    }
}

// The lanes' bit check of two transforms agrees with the byte comparison: a transform is the same
// as itself and as its copy, and not the same with any one of its 13 floats changed in its lowest
// bit or its sign (a zero of the other sign included).
TEST(NiTransform, LanesTellTheSameBitsAsTheBytes)
{
    const std::vector<NiTransform> kTransforms = TransformsForBitChecks();
    for (size_t t = 0; t < kTransforms.size(); t++)
    {
        const NiTransform& kT = kTransforms[t];
        const NiTransform kCopy = kT;
        EXPECT_TRUE(NiTransformLanes::SameBits(kT, kCopy)) << "transform " << t;
        for (unsigned int uiFloat = 0; uiFloat < 13; uiFloat++)
        {
            // The first mask flips the last fraction bit, the smallest change a float can have.
            // The second flips the sign, which turns 0 into -0, a pair that == would call equal.
            for (const uint32_t uiFlip : {1u, 0x80000000u})
            {
                NiTransform kChanged = kT;
                uint32_t uiBits;
                // Reaches the transform as 13 packed floats of 4 bytes each, the nine of the
                // rotation, three of the translation and the scale; padding or a new field would
                // upset these offsets.
                std::memcpy(&uiBits, reinterpret_cast<const char*>(&kChanged) + 4 * uiFloat, sizeof(uiBits));
                uiBits ^= uiFlip;
                std::memcpy(reinterpret_cast<char*>(&kChanged) + 4 * uiFloat, &uiBits, sizeof(uiBits));
                EXPECT_FALSE(kChanged.HasSameBits(kT)) << "transform " << t << ", float " << uiFloat;
                // Asked both ways round, since the answer must not depend on which transform comes
                // first.
                EXPECT_FALSE(NiTransformLanes::SameBits(kChanged, kT)) << "transform " << t << ", float " << uiFloat;
                EXPECT_FALSE(NiTransformLanes::SameBits(kT, kChanged)) << "transform " << t << ", float " << uiFloat;
            }
        }
    }
}

TEST(NiFrustumPlanes, PlanesFaceIntoTheViewVolume)
{
    NiTransform kWorld;
    kWorld.MakeIdentity(); // looking along +x, up +y, right +z
    NiFrustumPlanes kPlanes(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10.0f, false), kWorld);

    // The side normals are tilted by atan(0.5) from the side axes toward the view direction.
    const float fCos = std::cos(std::atan(0.5f));
    const float fSin = std::sin(std::atan(0.5f));
    EXPECT_TRUE(PointNear(kPlanes.GetPlane(NiFrustumPlanes::LEFT_PLANE).GetNormal(), NiPoint3(fSin, 0, fCos)));
    EXPECT_TRUE(PointNear(kPlanes.GetPlane(NiFrustumPlanes::RIGHT_PLANE).GetNormal(), NiPoint3(fSin, 0, -fCos)));
    EXPECT_TRUE(PointNear(kPlanes.GetPlane(NiFrustumPlanes::TOP_PLANE).GetNormal(), NiPoint3(fSin, -fCos, 0)));
    EXPECT_TRUE(PointNear(kPlanes.GetPlane(NiFrustumPlanes::BOTTOM_PLANE).GetNormal(), NiPoint3(fSin, fCos, 0)));
    // All six bits are set, so a new object starts with every plane active.
    EXPECT_EQ(kPlanes.GetActivePlanes(), 63u);

    struct Case
    {
        NiPoint3 kPoint;
        bool abInside[6]; // near, far, left, right, top, bottom
    };
    // At depth 4 the sides lie 4 * 0.5 = 2 from the axis, so an offset of 3 is outside one of them
    // and inside the rest. The near and far cases sit on the axis and step just past 1 and 10.
    const Case kCases[] = {
        {NiPoint3(5, 0, 0), {true, true, true, true, true, true}},
        {NiPoint3(0.5f, 0, 0), {false, true, true, true, true, true}},
        {NiPoint3(11, 0, 0), {true, false, true, true, true, true}},
        {NiPoint3(4, 0, 3), {true, true, true, false, true, true}},
        {NiPoint3(4, 0, -3), {true, true, false, true, true, true}},
        {NiPoint3(4, 3, 0), {true, true, true, true, false, true}},
        {NiPoint3(4, -3, 0), {true, true, true, true, true, false}},
    };
    for (const Case& c : kCases)
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(kPlanes.GetPlane(i).Distance(c.kPoint) > 0, c.abInside[i]) << c.kPoint.x << " plane " << i;

    // Orthographic, moved and turned: the camera at (0,0,5) looking along -z.
    NiTransform kCam;
    // The columns are where the camera's own axes go: its view direction x to -z, its up y to y
    // and its right z to x.
    kCam.m_Rotate.FromColumns(NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0));
    kCam.m_Translate = NiPoint3(0, 0, 5);
    NiFrustumPlanes kOrtho;
    // The mask is set first to show that Set recomputes the planes without making all of them
    // active again.
    kOrtho.SetActivePlanes(5);
    kOrtho.Set(NiFrustum(-2, 2, 1, -1, 1, 100, true), kCam);
    EXPECT_EQ(kOrtho.GetActivePlanes(), 5u);
    const NiPoint3 kInside(1.5f, 0.5f, 0);
    for (int i = 0; i < 6; i++)
        EXPECT_GT(kOrtho.GetPlane(i).Distance(kInside), 0) << i;
    EXPECT_LT(kOrtho.GetPlane(NiFrustumPlanes::RIGHT_PLANE).Distance(NiPoint3(2.5f, 0, 0)), 0);
    EXPECT_LT(kOrtho.GetPlane(NiFrustumPlanes::TOP_PLANE).Distance(NiPoint3(0, 1.5f, 0)), 0);
    // The camera is at z = 5, so this point is 0.5 in front of it, closer than the near distance
    // of 1.
    EXPECT_LT(kOrtho.GetPlane(NiFrustumPlanes::NEAR_PLANE).Distance(NiPoint3(0, 0, 4.5f)), 0);
}

TEST(NiFrustumPlanes, SetFromACameraUsesItsFrustumAndWorldPlacement)
{
    NiCameraPtr spCamera = new NiCamera;
    const NiFrustum kFrustum(-0.4f, 0.4f, 0.3f, -0.3f, 2.0f, 50.0f, false);
    spCamera->SetViewFrustum(kFrustum);
    NiFrustumPlanes kFromCamera, kFromValues;
    kFromCamera.Set(*spCamera);
    kFromValues.Set(kFrustum, spCamera->GetWorldTransform());
    // Both sides start from the same numbers, so the planes must match exactly and no tolerance is
    // needed.
    for (unsigned int i = 0; i < NiFrustumPlanes::MAX_PLANES; i++)
        EXPECT_EQ(kFromCamera.GetPlane(i), kFromValues.GetPlane(i)) << i;
}

TEST(NiMathsStreaming, LayoutsAndSnapping)
{
    NiTransform kT;
    // The two entries around 1e-9 are small enough to be written as zero.
    kT.m_Rotate = NiMatrix3(1, 2, 3, 4, 5e-9f, 6, 7, 8, -1e-9f);
    kT.m_Translate = NiPoint3(10, 11, 12);
    kT.m_fScale = 13;
    NiMemStream kOut;
    kT.SaveBinary(kOut);
    NiQuaternion q(0.5f, 5e-9f, -0.5f, 0.25f);
    q.SaveBinary(kOut);
    NiPlane kPlane(NiPoint3(0, 1, 0), 7.0f);
    kPlane.SaveBinary(kOut);
    NiBound kBound(NiPoint3(1, 2, 3), 4);
    kBound.SaveBinary(kOut);
    NiPoint2(8, 9).SaveBinary(kOut);
    // The exact size, 27 floats or 108 bytes, shows that no type writes a header or padding of its
    // own.
    ASSERT_EQ(kOut.GetSize(), (13 + 4 + 4 + 4 + 2) * 4u);

    // The objects themselves are snapped.
    EXPECT_EQ(kT.m_Rotate.GetEntry(1, 1), 0.0f);
    EXPECT_EQ(kT.m_Rotate.GetEntry(2, 2), 0.0f);
    EXPECT_EQ(q.m_fX, 0.0f);

    const float afExpected[] = {1, 2,     3,     4, 0, 6, 7, 8, 0, 10, 11, 12, 13, 0.5f,
                                0, -0.5f, 0.25f, 0, 1, 0, 7, 1, 2, 3,  4,  8,  9};
    const unsigned char* pc = static_cast<const unsigned char*>(kOut.GetBuffer());
    for (unsigned int i = 0; i < sizeof(afExpected) / sizeof(afExpected[0]); i++)
        EXPECT_EQ(ReadFloatLE(pc + 4 * i), afExpected[i]) << i;

    // Nothing in the data marks where one value ends, so the loads must follow the order of the
    // saves. The comparisons can be exact because the saved objects were snapped along with the
    // stream.
    NiMemStream kIn(kOut.GetBuffer(), kOut.GetSize());
    NiTransform kT2;
    kT2.LoadBinary(kIn);
    NiQuaternion q2;
    q2.LoadBinary(kIn);
    NiPlane kPlane2;
    kPlane2.LoadBinary(kIn);
    NiBound kBound2;
    kBound2.LoadBinary(kIn);
    NiPoint2 kP2;
    kP2.LoadBinary(kIn);
    EXPECT_FALSE(kT2 != kT);
    EXPECT_EQ(q2, q);
    EXPECT_EQ(kPlane2, kPlane);
    EXPECT_EQ(kBound2, kBound);
    EXPECT_EQ(kP2, NiPoint2(8, 9));

    // Loading does not snap.
    const float afTiny[9] = {5e-9f, 0, 0, 0, 1, 0, 0, 0, 1};
    NiMemStream kTiny(afTiny, sizeof(afTiny));
    NiMatrix3 kM;
    kM.LoadBinary(kTiny);
    EXPECT_EQ(kM.GetEntry(0, 0), 5e-9f);

    // A swapping stream reverses each float.
    NiMemStream kSwapped;
    kSwapped.SetEndianSwap(true);
    NiMatrix3 kOne = NiMatrix3::IDENTITY;
    kOne.SaveBinary(kSwapped);
    // The number 1.0 is 0x3F800000, so with the swap on its highest byte, 3F, comes first and 80
    // follows.
    const unsigned char* pcS = static_cast<const unsigned char*>(kSwapped.GetBuffer());
    EXPECT_EQ(pcS[0], 0x3F);
    EXPECT_EQ(pcS[1], 0x80);
}

TEST(NiMathsViewerStrings, TextsOfTheValueTypes)
{
    EXPECT_EQ(Take(NiPoint3(1, 2.5f, -3).GetViewerString("m_kPoint")), "m_kPoint = (1,2.5,-3)");
    EXPECT_EQ(Take(NiMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1).GetViewerString("m_kRot")),
              "m_kRot = ((1,0,0),(0,1,0),(0,0,1))");
    EXPECT_EQ(Take(NiQuaternion(1, 0, 0.5f, 0).GetViewerString("m_kQuat")), "m_kQuat: (w=1,x=0,y=0.5,z=0)");
    // The plane's text leaves out the label that was passed in.
    EXPECT_EQ(Take(NiPlane(NiPoint3(0, 0, 1), 2.0f).GetViewerString("m_kPlane")), "(0,0,1), 2");
    EXPECT_EQ(Take(NiBound(NiPoint3(1, 2, 3), 4).GetViewerString("m_kBound")), "m_kBound = (1, 2, 3) , 4");
    // The fixed forms of colours and points print three decimals; a missing label is empty.
    EXPECT_EQ(Take(NiColorA(1, 0.5f, 0.25f, 0).GetViewerString("m_kColor")), "m_kColor = (1.000,0.500,0.250,0.000)");
    EXPECT_EQ(Take(NiPoint3(1, 2.5f, -3).GetViewerStringFixed("m_kPoint")), "m_kPoint = (1.000,2.500,-3.000)");
    EXPECT_EQ(Take(NiColorA(-1, -1, -1, -1).GetViewerString(nullptr)), " = (-1.000,-1.000,-1.000,-1.000)");
    // Long numbers still fit: the room is the label plus a fixed amount.
    std::string kLong = Take(NiMatrix3(-1.23456e-30f, -1.23456e-30f, -1.23456e-30f, -1.23456e-30f, -1.23456e-30f,
                                       -1.23456e-30f, -1.23456e-30f, -1.23456e-30f, -1.23456e-30f)
                                 .GetViewerString(""));
    EXPECT_LT(kLong.size(), 128u);
}

TEST(NiRandom, SeededFifteenBitValuesPerThread)
{
    NiSeedRandom(7);
    std::vector<int32_t> kFirst;
    int32_t iLow = NI_RAND_MAX, iHigh = 0;
    // There are 32768 possible values, so 200000 draws give each about six chances and both ends
    // turn up. The fixed seed makes the outcome the same on each run.
    for (int i = 0; i < 200000; ++i)
    {
        int32_t r = NiRandom15();
        if (i < 8)
            kFirst.push_back(r);
        iLow = std::min(iLow, r);
        iHigh = std::max(iHigh, r);
    }
    EXPECT_EQ(iLow, 0);
    EXPECT_EQ(iHigh, NI_RAND_MAX);

    // Another thread starts from its own state and leaves this one alone.
    NiSeedRandom(7);
    int32_t iOther = -1;
    // The new thread never seeds, yet its first value must equal the one drawn here after seeding
    // with 1. Joining first makes sure iOther has been written before it is read.
    std::thread([&] { iOther = NiRandom15(); }).join();
    NiSeedRandom(1);
    int32_t iSeedOne = NiRandom15();
    EXPECT_EQ(iOther, iSeedOne);
    NiSeedRandom(7);
    for (int32_t r : kFirst)
        EXPECT_EQ(NiRandom15(), r);

    NiSeedRandom(7);
    // The declarators are evaluated from left to right, so fUnit takes the first draw and fSym the
    // second. A draw of 0 maps to 0 and -1, and 32767 maps to 1 in both.
    float fUnit = UnitRandom(), fSym = SymmetricRandom();
    EXPECT_FLOAT_EQ(fUnit, kFirst[0] / 32767.0f);
    EXPECT_FLOAT_EQ(fSym, 2.0f * kFirst[1] / 32767.0f - 1.0f);
    // Leaves this thread with the seed that a new thread starts from.
    NiSeedRandom(1);
}
