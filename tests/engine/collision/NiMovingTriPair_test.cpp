// Two moving triangles by configuration: overlap, parallel planes, coplanar
// approach, vertex-face, edge-edge and face-face contacts, touching at T;
// contact times against bisection on the exact triangle distance.
#include "engine/collision/NiMovingTriPair.h"
#include "engine/collision/NiSqrDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Checks what NiMovingTriPair reports for two triangles that each move at a constant velocity over
// a step. A table of cases feeds a parameterized test, which asks the yes/no query and the full
// query of the same input and compares time, point and first normal. A second test covers the
// static helpers for sorting and ranges, and the flag that turns normals off. The last one checks
// contact times against an independent reference, a bisection on the distance built from
// edge-to-triangle distances.
struct TriCase
{
    const char* m_pcName;
    NiPoint3 m_akV[3];
    NiPoint3 m_kVel0;
    NiPoint3 m_akU[3];
    NiPoint3 m_kVel1;
    float m_fStep;
    bool m_bHit;
    float m_fTime; // < 0: not checked
    NiPoint3 m_kPoint;
    // When false, the expected point stays empty and is not compared.
    bool m_bCheckPoint;
};

const NiPoint3 O(0, 0, 0);

// Expected times are gap over closing speed. Faces 2 apart closing at 4 meet at 0.5; closing at 2
// they meet at 1, and that still counts as a hit, so the end of the step belongs to it. The
// coplanar pair closes from x = 3 to x = 1 at speed 4, again 0.5. "Stopping short" covers 0.9 of a
// gap of 1. For the pair crossing at rest, the expected point is the mean of the second triangle's
// corners, x = 0.5 / 3.
const TriCase g_akTriCases[] = {
    {"crossing at rest: centroid of the smaller",
     {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}},
     O,
     {{0, 0, -1}, {0, 0, 1}, {0.5f, 0, 0}},
     O,
     1,
     true,
     0,
     {0.5f / 3, 0, 0},
     true},
    {"parallel planes moving apart",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
     O,
     {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
     {0, 0, 1},
     1,
     false,
     -1,
     {},
     false},
    {"parallel planes approaching: face meets face",
     {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
     O,
     {{0.2f, 0.2f, 2}, {0.6f, 0.2f, 2}, {0.2f, 0.6f, 2}},
     {0, 0, -4},
     1,
     true,
     0.5f,
     {0.2f, 0.2f, 0},
     true},
    {"parallel planes, gap closing exactly at T",
     {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
     O,
     {{0.2f, 0.2f, 2}, {0.6f, 0.2f, 2}, {0.2f, 0.6f, 2}},
     {0, 0, -2},
     1,
     true,
     1,
     {},
     false},
    {"parallel planes, in-plane gap stays",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
     O,
     {{5, 5, 2}, {6, 5, 2}, {5, 6, 2}},
     {0, 0, -4},
     1,
     false,
     -1,
     {},
     false},
    {"coplanar triangles approaching in the plane",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
     O,
     {{3, 0, 0}, {4, 0, 0}, {3, 1, 0}},
     {-4, 0, 0},
     1,
     true,
     0.5f,
     {},
     false},
    {"vertex falls onto a face",
     {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}},
     O,
     {{0, 0, 1}, {1, 0, 3}, {0, 1, 3}},
     {0, 0, -2},
     1,
     true,
     0.5f,
     {0, 0, 0},
     true},
    {"edge crosses edge",
     {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}},
     O,
     {{0, -1, 2}, {0, 1, 2}, {0, 0, 3}},
     {0, 0, -4},
     1,
     true,
     0.5f,
     {0, 0, 0},
     true},
    {"stopping short",
     {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}},
     O,
     {{0, 0, 1}, {1, 0, 3}, {0, 1, 3}},
     {0, 0, -0.9f},
     1,
     false,
     -1,
     {},
     false},
    {"both moving, equal velocities",
     {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}},
     {1, 1, 1},
     {{0, 0, 1}, {1, 0, 3}, {0, 1, 3}},
     {1, 1, 1},
     1,
     false,
     -1,
     {},
     false},
    {"degenerate first triangle",
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
     O,
     {{0.5f, -1, 1}, {0.5f, 1, 1}, {0.5f, 0, 2}},
     {0, 0, -2},
     1,
     true,
     -1,
     {},
     false},
};

class MovingTriPair : public testing::TestWithParam<TriCase>
{};

TEST_P(MovingTriPair, TestAndFind)
{
    const TriCase& k = GetParam();
    // The yes/no query and the find each get their own object, so neither answer can rest on state
    // left behind by the other call.
    NiMovingTriPair kTest(&k.m_akV[0], &k.m_akV[1], &k.m_akV[2], &k.m_kVel0, &k.m_akU[0], &k.m_akU[1], &k.m_akU[2],
                          &k.m_kVel1);
    EXPECT_EQ(kTest.TestIntersection(k.m_fStep), k.m_bHit);
    NiMovingTriPair kFind(&k.m_akV[0], &k.m_akV[1], &k.m_akV[2], &k.m_kVel0, &k.m_akU[0], &k.m_akU[1], &k.m_akU[2],
                          &k.m_kVel1);
    float fTime = -1;
    // Marker values: a miss must leave the point at 99. The times and normals are not looked at
    // after a miss.
    NiPoint3 kPoint(99, 99, 99), kN0(7, 7, 7), kN1(7, 7, 7);
    bool bHit = kFind.FindIntersection(k.m_fStep, fTime, kPoint, true, kN0, kN1);
    ASSERT_EQ(bHit, k.m_bHit);
    if (!bHit)
    {
        EXPECT_EQ(kPoint, NiPoint3(99, 99, 99));
        return;
    }
    // Misses have already returned, so the one row skipped here is the degenerate triangle, whose
    // hit is required but whose time is left open.
    if (k.m_fTime >= 0)
    {
        EXPECT_NEAR(fTime, k.m_fTime, 1e-5f);
    }
    if (k.m_bCheckPoint)
    {
        EXPECT_NEAR(kPoint.x, k.m_kPoint.x, 1e-4f);
        EXPECT_NEAR(kPoint.y, k.m_kPoint.y, 1e-4f);
        EXPECT_NEAR(kPoint.z, k.m_kPoint.z, 1e-4f);
    }
    // The winding of the first triangle fixes the sign: corners (0,0,0), (2,0,0), (0,2,0) give
    // (0,0,4), hence (0,0,1). In the degenerate row (1,0,0) x (2,0,0) is zero, so there the find's
    // normal is compared with what Unitize leaves of a zero vector.
    NiPoint3 kExpected0 = (k.m_akV[1] - k.m_akV[0]).Cross(k.m_akV[2] - k.m_akV[0]);
    kExpected0.Unitize();
    EXPECT_NEAR((kN0 - kExpected0).Length(), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovingTriPair, testing::ValuesIn(g_akTriCases),
                         [](const testing::TestParamInfo<TriCase>& kInfo) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ within the suite. Two rows that differ only in punctuation
                             // would therefore clash. The cast matters because isalnum is
                             // undefined for negative char values.
                             std::string k = kInfo.param.m_pcName;
                             for (char& c : k)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return k;
                         });

TEST(MovingTriPairParts, StableSortIntervalsAndUntouchedNormals)
{
    // Indices come back in ascending order of projection, and equal values keep their original
    // order: 2, 1, 1 gives 1, 2, 0.
    NiMovingTriPair::Configuration k = NiMovingTriPair::SortProjections(2, 1, 1);
    EXPECT_EQ(k.m_aiIndex[0], 1);
    EXPECT_EQ(k.m_aiIndex[1], 2);
    EXPECT_EQ(k.m_aiIndex[2], 0);
    k = NiMovingTriPair::SortProjections(3, 3, 1);
    EXPECT_EQ(k.m_aiIndex[0], 2);
    EXPECT_EQ(k.m_aiIndex[1], 0);
    EXPECT_EQ(k.m_aiIndex[2], 1);

    // The interval of three projections, whichever place holds each end.
    const float afMinMax[][5] = {{1, 2, 3, 1, 3},      {3, 2, 1, 1, 3},   {2, 3, 1, 1, 3},
                                 {-1, -1, -1, -1, -1}, {0, -4, 0, -4, 0}, {5, 5, -2, -2, 5}};
    for (const float* af : afMinMax)
    {
        // Both start outside the range of the rows, so an end that the helper fails to write shows
        // up.
        float fMin = 99, fMax = -99;
        NiMovingTriPair::MinMax3(af[0], af[1], af[2], fMin, fMax);
        EXPECT_EQ(fMin, af[3]) << af[0] << " " << af[1] << " " << af[2];
        EXPECT_EQ(fMax, af[4]) << af[0] << " " << af[1] << " " << af[2];
    }

    NiPoint3 akV[3] = {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}}, akU[3] = {{0, 0, 1}, {1, 0, 3}, {0, 1, 3}};
    NiPoint3 kRest, kDown(0, 0, -2);
    NiMovingTriPair kPair(&akV[0], &akV[1], &akV[2], &kRest, &akU[0], &akU[1], &akU[2], &kDown);
    float fTime;
    NiPoint3 kPoint, kN0(5, 5, 5), kN1(5, 5, 5);
    // The fourth argument switches normals off; a hit must then leave kN0 as it was passed in.
    ASSERT_TRUE(kPair.FindIntersection(1, fTime, kPoint, false, kN0, kN1));
    EXPECT_EQ(kN0, NiPoint3(5, 5, 5));
}

// The exact squared distance between two triangles.
float TriangleDistance(const NiPoint3* pkA, const NiPoint3* pkB)
{
    NiTriangle kA = NiTriangle::FromVertices(pkA[0], pkA[1], pkA[2]);
    NiTriangle kB = NiTriangle::FromVertices(pkB[0], pkB[1], pkB[2]);
    // Six edge-to-face distances are enough: for separate triangles a nearest pair has a point on
    // an edge, and for crossing ones an edge of one pierces the other, which gives 0. The result
    // is squared, so it suits comparisons with zero, not lengths.
    float fBest = 1e30f, r, s, t;
    for (int i = 0; i < 3; i++)
    {
        fBest =
            std::min(fBest, SegmentTriangleSqrDistance(NiLineSegment(pkA[i], pkA[(i + 1) % 3] - pkA[i]), kB, r, s, t));
        fBest =
            std::min(fBest, SegmentTriangleSqrDistance(NiLineSegment(pkB[i], pkB[(i + 1) % 3] - pkB[i]), kA, r, s, t));
    }
    return fBest;
}

TEST(MovingTriPairParts, ContactTimesAgreeWithBisection)
{
    unsigned int uiCases = 0;
    for (int iCase = 0; iCase < 8; iCase++)
    {
        float f = static_cast<float>(iCase);
        NiPoint3 akV[3] = {{-1, -1, 0}, {1.5f, -1, 0.2f * f}, {0, 1.5f, -0.1f * f}};
        NiPoint3 akU[3] = {{0.1f * f, 0, 2}, {0.5f, 0.2f, 3 + 0.1f * f}, {-0.3f, 0.5f - 0.05f * f, 2.5f}};
        NiPoint3 kRest, kVel(0.05f * f, -0.03f * f, -2.4f);
        double lo = 0, hi = 1;
        auto Moved = [&](double t, NiPoint3* pk) {
            for (int i = 0; i < 3; i++)
                pk[i] = akU[i] + kVel * static_cast<float>(t);
        };
        // Bisection needs a start that is apart and an end that touches. The start is apart for
        // all eight cases, as the second triangle begins at z = 2 or above and the first stays at
        // or below 1.4; cases still apart at time 1 are skipped.
        NiPoint3 akAtT[3];
        Moved(1, akAtT);
        if (TriangleDistance(akV, akAtT) != 0.0f)
            continue;
        uiCases++;
        // Throughout, lo is a time when the triangles are apart and hi one when they touch. Forty
        // halvings shrink the bracket to 2^-40. In case 0 the tip at z = 2 falls at 2.4 onto z =
        // 0, so hi settles near 0.833.
        for (int k = 0; k < 40; k++)
        {
            double m = (lo + hi) / 2;
            NiPoint3 akM[3];
            Moved(m, akM);
            (TriangleDistance(akV, akM) > 0.0f ? lo : hi) = m;
        }
        NiMovingTriPair kPair(&akV[0], &akV[1], &akV[2], &kRest, &akU[0], &akU[1], &akU[2], &kVel);
        float fTime;
        NiPoint3 kPoint, kN0, kN1;
        ASSERT_TRUE(kPair.FindIntersection(1, fTime, kPoint, false, kN0, kN1)) << iCase;
        EXPECT_NEAR(fTime, hi, 1e-3) << iCase;
    }
    // Skipped cases prove nothing, so at least half of the eight must reach the comparison.
    EXPECT_GE(uiCases, 4u);
}
} // namespace
