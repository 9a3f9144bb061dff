// The client maths helpers against hand-worked values.
#include "client/util/MathUtil.h"

#include "engine/main/NiAVObject.h"
#include "engine/main/NiFrustumPlanes.h"
#include "engine/main/NiMatrix3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Single precision, so turns built from it land near, not on, the exact values, and results
// derived from it are compared with a tolerance.
const float PI = 3.14159265f;

// Compares component by component, so the sign counts: q and -q describe the same rotation, but
// only the one with the expected signs passes.
void ExpectQuat(const NiQuaternion& q, float w, float x, float y, float z)
{
    EXPECT_NEAR(q.GetW(), w, 1e-6f);
    EXPECT_NEAR(q.GetX(), x, 1e-6f);
    EXPECT_NEAR(q.GetY(), y, 1e-6f);
    EXPECT_NEAR(q.GetZ(), z, 1e-6f);
}

// The single-axis cases show which argument drives which axis: the first turns about x, the second
// about z and the third about y. A quarter turn has w = cos(PI / 4) = h and the same h on its
// axis.
TEST(MathUtil, EulerAngles)
{
    NiQuaternion q;
    ExpectQuat(EulerToQuaternion(q, 0, 0, 0), 1, 0, 0, 0);
    ExpectQuat(EulerToQuaternion(q, PI, 0, 0), 0, 1, 0, 0);
    const float h = std::sqrt(0.5f);
    ExpectQuat(EulerToQuaternion(q, 0, PI / 2, 0), h, 0, 0, h);
    ExpectQuat(EulerToQuaternion(q, 0, 0, PI / 2), h, 0, h, 0);

    // The product Qz(b) Qy(c) Qx(a).
    const float a = 0.3f, b = -1.1f, c = 0.7f;
    NiQuaternion qx, qy, qz;
    qx.FromAngleAxis(a, NiPoint3(1, 0, 0));
    qy.FromAngleAxis(c, NiPoint3(0, 1, 0));
    qz.FromAngleAxis(b, NiPoint3(0, 0, 1));
    // Quaternion products do not commute, and the single-axis cases above cannot show the order.
    // Three different nonzero angles can: a reordered product would give other components.
    const NiQuaternion kExpected = qz * qy * qx;
    EulerToQuaternion(q, a, b, c);
    ExpectQuat(q, kExpected.GetW(), kExpected.GetX(), kExpected.GetY(), kExpected.GetZ());
}

TEST(MathUtil, RotationBetweenDirections)
{
    NiQuaternion q;
    // Equal directions have a zero cross product and so no axis of their own; the result must
    // still be the identity.
    ExpectQuat(RotationBetween(q, NiPoint3(0, 1, 0), NiPoint3(0, 1, 0), 1.0f), 1, 0, 0, 0);
    const float h = std::sqrt(0.5f);
    ExpectQuat(RotationBetween(q, NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), 1.0f), h, 0, 0, h);
    // The last argument is the share of the turn to make. Half of the quarter turn from x to y is
    // PI / 4, and a quaternion holds half its angle, hence PI / 8.
    const float c = std::cos(PI / 8), s = std::sin(PI / 8);
    ExpectQuat(RotationBetween(q, NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), 0.5f), c, 0, 0, s);
}

TEST(MathUtil, SegmentAgainstPlane)
{
    // The direction is the whole segment, not a unit vector: the end is start plus direction. In
    // the first case z = 3 - 4t reaches 1 at t = 0.5, which puts x at 1. A segment that crosses
    // along the normal, from behind, is no hit.
    struct Case
    {
        const char* m_pcName;
        NiPoint3 m_kStart, m_kDir;
        // Moves the plane along its normal: 0.5 lifts z = 1 to z = 1.5, met at t = 1.5 / 4.
        float m_fOffset;
        bool m_bHit;
        // Read for hits only, so the misses leave it empty.
        NiPoint3 m_kPoint;
    };
    // The plane z = 1 facing +z.
    const Case akCases[] = {
        {"front to back", {0, 0, 3}, {2, 0, -4}, 0, true, {1, 0, 1}},
        {"back to front", {1, 0, -1}, {-2, 0, 4}, 0, false, {}},
        {"stops short", {0, 0, 3}, {0, 0, -1}, 0, false, {}},
        {"parallel", {0, 0, 3}, {1, 0, 0}, 0, false, {}},
        {"plane raised", {0, 0, 3}, {0, 0, -4}, 0.5f, true, {0, 0, 1.5f}},
        {"ends on the plane", {0, 0, 3}, {0, 0, -2}, 0, true, {0, 0, 1}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        // Starts far from every expected point, so a hit that forgets to write its result fails.
        NiPoint3 kOut(9, 9, 9);
        // The point given for the plane lies away from the segments; only its height along the
        // normal may matter.
        EXPECT_EQ(IntersectSegmentPlane(k.m_kStart, k.m_kDir, NiPoint3(5, 5, 1), NiPoint3(0, 0, 1), k.m_fOffset, kOut),
                  k.m_bHit);
        if (k.m_bHit)
        {
            EXPECT_NEAR((kOut - k.m_kPoint).Length(), 0.0f, 1e-6f);
        }
    }
}

TEST(MathUtil, BoundAgainstSixPlanes)
{
    // A box |x|, |y|, |z| <= 10 with inward planes; the mask is ignored.
    NiFrustumPlanes kPlanes;
    // With the constant -10, the plane of normal (1, 0, 0) has the distance x + 10, which is
    // positive inside the box.
    const NiPoint3 akNormals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (unsigned int i = 0; i < 6; i++)
        kPlanes.SetPlane(i, NiPlane(akNormals[i], -10.0f));
    // With the mask obeyed, no plane would be tested and the two outside cases would come back as
    // inside.
    kPlanes.DisableAllPlanes();

    struct Case
    {
        NiPoint3 m_kCenter;
        float m_fRadius;
        bool m_bIn;
    };
    // A bound is out once it lies wholly behind one plane, and touching counts as out. For x = 11
    // the distance to the +x side is -1, less than the radius 2, so it is in; for x = 12 it is -2
    // and the bound is out.
    const Case akCases[] = {
        {{0, 0, 0}, 1, true},    {{11, 0, 0}, 2, true},    {{12, 0, 0}, 2, false},
        {{0, -13, 0}, 2, false}, {{0, 0, 10.5f}, 1, true},
    };
    for (const Case& k : akCases)
    {
        NiAVObject kObject;
        kObject.SetWorldBound(NiBound(k.m_kCenter, k.m_fRadius));
        EXPECT_EQ(IsBoundInFrustum(kPlanes, &kObject), k.m_bIn) << k.m_kCenter.x << " " << k.m_kCenter.y;
    }
}

TEST(MathUtil, ColoursAndRoots)
{
    const float p[4] = {0, 1, 2, 3}, q[4] = {4, 1, 0, -1};
    float out[4];
    // The share comes first and runs from p to q: 0 + 0.25 * 4 = 1, and 2 + 0.25 * (0 - 2) = 1.5.
    LerpColor4(out, 0.25f, p, q);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    EXPECT_FLOAT_EQ(out[2], 1.5f);
    EXPECT_FLOAT_EQ(out[3], 2.0f);
    EXPECT_EQ(SqrtF(2.25f), 1.5f);
}

TEST(MathUtil, SunColourThroughTheAtmosphere)
{
    // Longest wavelength first, matching red, green and blue; the shorter ones lose more light on
    // the way through the air.
    const NiPoint3 kWavelengths(0.65f, 0.57f, 0.475f);
    NiColorA kNoon, kLate, kLater, kFolded;
    ComputeSunColor(0.0f, 2.0f, kWavelengths, kNoon);
    ComputeSunColor(0.25f, 2.0f, kWavelengths, kLate);
    ComputeSunColor(0.4f, 2.0f, kWavelengths, kLater);
    ComputeSunColor(1.0f, 2.0f, kWavelengths, kFolded);

    // Overhead the light is nearly white and of unit length.
    EXPECT_NEAR(kNoon.r, 1 / std::sqrt(3.0f), 0.1f);
    EXPECT_NEAR(kNoon.b, 1 / std::sqrt(3.0f), 0.1f);
    EXPECT_NEAR(kNoon.r * kNoon.r + kNoon.g * kNoon.g + kNoon.b * kNoon.b, 1.0f, 1e-3f);
    EXPECT_EQ(kNoon.a, 0.0f);
    // At the horizon blue is weakened most; beyond a quarter day the angle stays there.
    EXPECT_GT(kLate.r, kLate.g);
    EXPECT_GT(kLate.g, kLate.b);
    EXPECT_LT(kLate.b, kNoon.b);
    // Exact comparison: both times must be brought to the very same angle, not just to a similar
    // one.
    EXPECT_EQ(kLate.r, kLater.r);
    EXPECT_EQ(kLate.b, kLater.b);
    // The end of the day folds onto its start.
    EXPECT_EQ(kFolded.r, kNoon.r);
    EXPECT_EQ(kFolded.g, kNoon.g);
}

TEST(MathUtil, WrapIntoRange)
{
    struct Row
    {
        float a, range, expected;
    };
    // A negative value comes in from the top, -0.5 + 2 = 1.5, and whole multiples of either sign
    // give 0, not the range. 7 PI less three turns of 2 PI leaves PI.
    const Row rows[] = {
        {0.5f, 2.0f, 0.5f}, {2.5f, 2.0f, 0.5f},  {-0.5f, 2.0f, 1.5f},
        {4.0f, 2.0f, 0.0f}, {-4.0f, 2.0f, 0.0f}, {7.0f * PI, 2.0f * PI, PI},
    };
    for (const Row& row : rows)
    {
        const float wrapped = WrapIntoRange(row.a, row.range);
        EXPECT_NEAR(wrapped, row.expected, 1e-5f) << row.a;
        // The tolerance above would accept a value slightly outside, so the half-open range is
        // checked on its own.
        EXPECT_GE(wrapped, 0.0f);
        EXPECT_LT(wrapped, row.range);
    }
    // Just below a multiple of the range rounds onto the range itself in floats: still inside.
    EXPECT_LT(WrapIntoRange(-1e-9f, 2.0f * PI), 2.0f * PI);
}

TEST(MathUtil, MakeRotationBetweenTurnsAOntoB)
{
    struct Row
    {
        NiPoint3 a, b;
    };
    const Row rows[] = {
        {{0, 0, 1}, {1, 0, 0}},  {{0, 0, 1}, {0.6f, 0, 0.8f}},
        {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {0, 0, 1}}, // the same vector: no turn
        {{0, 0, 1}, {0, 0, -1}},                         // opposite vectors: half a turn about some normal axis
        {{1, 0, 0}, {-1, 0, 0}},
    };
    for (const Row& row : rows)
    {
        NiMatrix3 rotation;
        // Checked by its effect on a, not by its components, because for opposite vectors more
        // than one axis is right.
        MakeRotationBetween(row.a, row.b).ToRotation(rotation);
        const NiPoint3 turned = rotation * row.a;
        EXPECT_NEAR(turned.x, row.b.x, 1e-5f);
        EXPECT_NEAR(turned.y, row.b.y, 1e-5f);
        EXPECT_NEAR(turned.z, row.b.z, 1e-5f);
    }
    // The share comes first here too: a quarter of (4, 8, -4), exact in floats and so compared
    // without tolerance.
    const NiPoint3 mid = LerpPoint3(0.25f, NiPoint3(0, 0, 0), NiPoint3(4, 8, -4));
    EXPECT_EQ(mid, NiPoint3(1, 2, -1));
}
} // namespace
