// Squared-distance primitives against known answers and a double-precision
// oracle (nested ternary searches over the convex distance functions).
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiSqrDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace
{
// Double-precision point for the oracle, so that its own rounding stays far below the float
// tolerances of the checks.
struct D3
{
    double x, y, z;
};

D3 ToD(const NiPoint3& k)
{
    return {k.x, k.y, k.z};
}

double SqrDist(const D3& a, const D3& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

D3 Lerp(const D3& o, const D3& d, double t)
{
    return {o.x + t * d.x, o.y + t * d.y, o.z + t * d.z};
}

// Returns the least value of f on [lo, hi], not the place where it lies. f must be convex: then
// the minimum can't lie in the third that is cut off, and on a tie it lies between m1 and m2, so
// dropping either end is right. Each round keeps two thirds of the range: 60 rounds shrink a unit
// range to about 3e-11, 30 rounds to about 5e-6. A search calls f twice a round and once at the
// end, 121 or 61 times.
double Ternary(double lo, double hi, const std::function<double(double)>& f, int iIterations = 60)
{
    for (int i = 0; i < iIterations; i++)
    {
        double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (f(m1) < f(m2))
            hi = m2;
        else
            lo = m1;
    }
    return f((lo + hi) / 2);
}

// Searches s outside and t inside. The squared distance is convex in s and t together, so its
// minimum over t is still convex in s, which the outer search needs. The inner range ends at 1 - s
// to keep s + t <= 1; at s = 1 it shrinks to the single point t = 0.
double OraclePointTriangle(const D3& p, const D3& o, const D3& e0, const D3& e1, int iIt = 60)
{
    return Ternary(
        0, 1,
        [&](double s) {
            return Ternary(
                0, 1 - s,
                [&](double t) {
                    D3 q = {o.x + s * e0.x + t * e1.x, o.y + s * e0.y + t * e1.y, o.z + s * e0.z + t * e1.z};
                    return SqrDist(p, q);
                },
                iIt);
        },
        iIt);
}

// Differs from the triangle search only in the inner range: t runs over the whole of [0, 1]
// whatever s is, which adds the half beyond the diagonal.
double OraclePointParallelogram(const D3& p, const D3& o, const D3& e0, const D3& e1, int iIt = 60)
{
    return Ternary(
        0, 1,
        [&](double s) {
            return Ternary(
                0, 1,
                [&](double t) {
                    D3 q = {o.x + s * e0.x + t * e1.x, o.y + s * e0.y + t * e1.y, o.z + s * e0.z + t * e1.z};
                    return SqrDist(p, q);
                },
                iIt);
        },
        iIt);
}

NiPoint3 RandomPoint(std::mt19937& kRng, float fRange)
{
    std::uniform_real_distribution<float> k(-fRange, fRange);
    return NiPoint3(k(kRng), k(kRng), k(kRng));
}

TEST(SqrDistance, PointSegmentRegions)
{
    // A segment is an origin and a direction, not two end points, and fR is the fraction of the
    // direction at the closest point. For {3, 0, 1} the fraction 1.5 is clamped to 1, which leaves
    // 1 along x and 1 along z, so 2.
    NiLineSegment kSeg({0, 0, 0}, {2, 0, 0});
    struct Case
    {
        NiPoint3 m_kP;
        float m_fDist, m_fR;
    } akCases[] = {
        {{-1, 1, 0}, 2, 0}, {{1, 1, 0}, 1, 0.5f}, {{3, 0, 1}, 2, 1}, {{2, 0, 0}, 0, 1}, {{0, 0, 0}, 0, 0},
    };
    for (const Case& k : akCases)
    {
        float fR;
        EXPECT_FLOAT_EQ(PointSegmentSqrDistance(k.m_kP, kSeg, fR), k.m_fDist);
        EXPECT_FLOAT_EQ(fR, k.m_fR);
    }
    // Starts outside [0, 1] so that the check for 0 proves the call wrote it. A zero direction
    // leaves just the origin: from {1, 2, 2} to {1, 0, 0} is 4 + 4 = 8.
    float fR = -1;
    EXPECT_FLOAT_EQ(PointSegmentSqrDistance({1, 2, 2}, NiLineSegment({1, 0, 0}, {0, 0, 0}), fR), 8.0f);
    EXPECT_EQ(fR, 0.0f);
}

TEST(SqrDistance, SegmentSegmentKnownCases)
{
    // Expected squared distance and the fraction on each segment. In the parallel case the second
    // segment runs from x = 3 back to x = 2, so both far ends are closest: 1 + 1 = 2 at fractions
    // 1 and 1. The collinear segments share a whole stretch at distance 0; the expected pair is
    // the second one's start, x = 1, a quarter along the first.
    struct Case
    {
        const char* m_pcName;
        NiLineSegment m_kA, m_kB;
        float m_fDist, m_fR0, m_fR1;
    } akCases[] = {
        {"crossing", {{-1, 0, 0}, {2, 0, 0}}, {{0, -1, 1}, {0, 2, 0}}, 1, 0.5f, 0.5f},
        {"collinear same way, second starts inside", {{0, 0, 0}, {4, 0, 0}}, {{1, 0, 0}, {4, 0, 0}}, 0, 0.25f, 0},
        {"parallel opposite, disjoint", {{0, 0, 0}, {1, 0, 0}}, {{3, 1, 0}, {-1, 0, 0}}, 2, 1, 1},
        {"zero-length first", {{1, 1, 0}, {0, 0, 0}}, {{0, 0, 0}, {2, 0, 0}}, 1, 0, 0.5f},
        {"zero-length both", {{1, 1, 0}, {0, 0, 0}}, {{1, 3, 0}, {0, 0, 0}}, 4, 0, 0},
        {"skew, corner region", {{0, 0, 0}, {1, 0, 0}}, {{2, 1, 1}, {0, 1, 0}}, 3, 1, 0},
    };
    for (const Case& k : akCases)
    {
        float fR0 = -1, fR1 = -1;
        EXPECT_NEAR(SegmentSegmentSqrDistance(k.m_kA, k.m_kB, fR0, fR1), k.m_fDist, 1e-6f) << k.m_pcName;
        EXPECT_NEAR(fR0, k.m_fR0, 1e-6f) << k.m_pcName;
        EXPECT_NEAR(fR1, k.m_fR1, 1e-6f) << k.m_pcName;
    }
}

TEST(SqrDistance, PointPatchKnownCases)
{
    // A triangle is a vertex and two edge vectors; fS and fT weigh the edges, so the closest point
    // is O + fS * E0 + fT * E1.
    NiTriangle kTri({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    float fS, fT;
    EXPECT_FLOAT_EQ(PointTriangleSqrDistance({0.25f, 0.25f, 2}, kTri, fS, fT), 4.0f);
    EXPECT_FLOAT_EQ(fS, 0.25f);
    EXPECT_FLOAT_EQ(fT, 0.25f);
    // Beyond vertex V0.
    EXPECT_FLOAT_EQ(PointTriangleSqrDistance({-1, -1, 0}, kTri, fS, fT), 2.0f);
    EXPECT_EQ(fS, 0.0f);
    EXPECT_EQ(fT, 0.0f);
    // Beyond the hypotenuse.
    EXPECT_NEAR(PointTriangleSqrDistance({1, 1, 0}, kTri, fS, fT), 0.5f, 1e-6f);
    // The closest point is {0.5, 0.5, 0}, where s + t = 1, and 0.25 + 0.25 gives the 0.5.
    EXPECT_NEAR(fS, 0.5f, 1e-6f);

    // With edges of length 2 the weights differ from the coordinates: {1, 1, 0} has to give 0.5
    // and 0.5.
    NiParallelogramPatch kPatch({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    EXPECT_FLOAT_EQ(PointParallelogramSqrDistance({1, 1, 0}, kPatch, fS, fT), 0.0f);
    EXPECT_FLOAT_EQ(fS, 0.5f);
    EXPECT_FLOAT_EQ(fT, 0.5f);
    // Both weights clamp to 1, as a patch has no s + t limit. The corner {2, 2, 0} is 1 away on
    // each axis, so 3.
    EXPECT_FLOAT_EQ(PointParallelogramSqrDistance({3, 3, 1}, kPatch, fS, fT), 3.0f);
    // A zero edge E1 measures to the segment (O, E0) with t = 0.
    NiParallelogramPatch kFlat({0, 0, 0}, {2, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(PointParallelogramSqrDistance({1, 1, 0}, kFlat, fS, fT), 1.0f);
    EXPECT_EQ(fT, 0.0f);
    EXPECT_FLOAT_EQ(fS, 0.5f);
}

TEST(SqrDistance, SegmentPatchKnownCases)
{
    NiTriangle kTri({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    float fR, fS, fT;
    // Piercing.
    EXPECT_EQ(SegmentTriangleSqrDistance(NiLineSegment({0.25f, 0.25f, -1}, {0, 0, 2}), kTri, fR, fS, fT), 0.0f);
    // z runs from -1 to 1 and meets the plane halfway along.
    EXPECT_FLOAT_EQ(fR, 0.5f);
    EXPECT_FLOAT_EQ(fS, 0.25f);
    // In the plane, outside: parallel candidates decide.
    EXPECT_NEAR(SegmentTriangleSqrDistance(NiLineSegment({-1, -1, 0}, {3, 0, 0}), kTri, fR, fS, fT), 1.0f, 1e-6f);
    NiParallelogramPatch kPatch({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_NEAR(SegmentParallelogramSqrDistance(NiLineSegment({0.5f, 0.5f, -1}, {0, 0, 2}), kPatch, fR, fS, fT), 0.0f,
                1e-6f);
    EXPECT_NEAR(fS, 0.5f, 1e-6f);
    float fPS, fPT;
    // The triangle lies wholly below this patch, so each of its points has a partner 1 above it.
    // Many parameter sets tie, and only the distance is checked.
    NiParallelogramPatch kAbove({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    EXPECT_NEAR(TriangleParallelogramSqrDistance(kTri, kAbove, fS, fT, fPS, fPT), 1.0f, 1e-6f);
}

// Random cases against the oracle.
TEST(SqrDistance, RandomCasesMatchTheOracle)
{
    // The fixed seed repeats the same draws on each run. One generator feeds the whole loop, so
    // adding or moving a draw changes the cases after it.
    std::mt19937 kRng(7);
    for (int iCase = 0; iCase < 40; iCase++)
    {
        NiPoint3 kP = RandomPoint(kRng, 3);
        NiPoint3 kO = RandomPoint(kRng, 2), kE0 = RandomPoint(kRng, 2), kE1 = RandomPoint(kRng, 2);
        float fS, fT, fR;
        double dTri = OraclePointTriangle(ToD(kP), ToD(kO), ToD(kE0), ToD(kE1));
        // The tolerance is absolute near zero and relative for large distances: 0.001 at 0, 0.01
        // at 9.
        EXPECT_NEAR(PointTriangleSqrDistance(kP, NiTriangle(kO, kE0, kE1), fS, fT), dTri, 1e-3 * (1 + dTri));
        double dPar = OraclePointParallelogram(ToD(kP), ToD(kO), ToD(kE0), ToD(kE1));
        EXPECT_NEAR(PointParallelogramSqrDistance(kP, NiParallelogramPatch(kO, kE0, kE1), fS, fT), dPar,
                    1e-3 * (1 + dPar));

        NiPoint3 kSO = RandomPoint(kRng, 3), kSD = RandomPoint(kRng, 3);
        // A third search, along the segment, goes round the two of the triangle. The distance to a
        // convex shape is convex along a line, so nesting still holds. With 30 rounds a level this
        // takes 61^3, about 227,000 evaluations, against 1.8 million with 60; the tolerance is
        // twice that of the point checks.
        double dSeg = Ternary(
            0, 1,
            [&](double r) { return OraclePointTriangle(Lerp(ToD(kSO), ToD(kSD), r), ToD(kO), ToD(kE0), ToD(kE1), 30); },
            30);
        EXPECT_NEAR(SegmentTriangleSqrDistance(NiLineSegment(kSO, kSD), NiTriangle(kO, kE0, kE1), fR, fS, fT), dSeg,
                    2e-3 * (1 + dSeg))
            << "case " << iCase;
        double dSegPar = Ternary(
            0, 1,
            [&](double r) {
                return OraclePointParallelogram(Lerp(ToD(kSO), ToD(kSD), r), ToD(kO), ToD(kE0), ToD(kE1), 30);
            },
            30);
        EXPECT_NEAR(
            SegmentParallelogramSqrDistance(NiLineSegment(kSO, kSD), NiParallelogramPatch(kO, kE0, kE1), fR, fS, fT),
            dSegPar, 2e-3 * (1 + dSegPar))
            << "case " << iCase;

        NiPoint3 kQO = RandomPoint(kRng, 3), kQD = RandomPoint(kRng, 3);
        // Two levels are cheap enough for the default 60 rounds.
        double dSS = Ternary(0, 1, [&](double r) {
            D3 a = Lerp(ToD(kSO), ToD(kSD), r);
            return Ternary(0, 1, [&](double u) { return SqrDist(a, Lerp(ToD(kQO), ToD(kQD), u)); });
        });
        float fR0, fR1;
        EXPECT_NEAR(SegmentSegmentSqrDistance(NiLineSegment(kSO, kSD), NiLineSegment(kQO, kQD), fR0, fR1), dSS,
                    1e-3 * (1 + dSS));
    }
}

TEST(SqrDistance, BoxDistancesMatchTheOracle)
{
    NiOrientedBox kBox;
    kBox.m_kCenter = NiPoint3(1, 2, 3);
    // The axes must be perpendicular unit vectors, as box coordinates are lengths along them: 0.36
    // + 0.64 = 1. Extents are half sizes measured from the center.
    kBox.m_akAxis[0] = NiPoint3(0.6f, 0.8f, 0);
    kBox.m_akAxis[1] = NiPoint3(-0.8f, 0.6f, 0);
    kBox.m_akAxis[2] = NiPoint3(0, 0, 1);
    kBox.m_afExtent[0] = 1;
    kBox.m_afExtent[1] = 0.5f;
    kBox.m_afExtent[2] = 2;
    float fB0, fB1, fB2, fT;
    // Inside: zero with the point's own box coordinates.
    EXPECT_EQ(PointBoxSqrDistance(kBox.m_kCenter + kBox.m_akAxis[0] * 0.5f, kBox, fB0, fB1, fB2), 0.0f);
    EXPECT_NEAR(fB0, 0.5f, 1e-6f);
    // Beyond a corner: each axis adds its excess.
    NiPoint3 kCorner = kBox.m_kCenter + kBox.m_akAxis[0] * 2 + kBox.m_akAxis[1] * 1.5f + kBox.m_akAxis[2] * 3;
    // The excesses are 2 - 1, 1.5 - 0.5 and 3 - 2, whose squares add up to 3. fB1 comes back as
    // the extent 0.5, a length and not a fraction.
    EXPECT_NEAR(PointBoxSqrDistance(kCorner, kBox, fB0, fB1, fB2), 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(fB1, 0.5f);
    // A zero-length segment is the point distance.
    EXPECT_NEAR(SegmentBoxSqrDistance(NiLineSegment(kCorner, NiPoint3::ZERO), kBox, fT, fB0, fB1, fB2), 3.0f, 1e-5f);

    std::mt19937 kRng(11);
    for (int iCase = 0; iCase < 60; iCase++)
    {
        NiPoint3 kO = kBox.m_kCenter + RandomPoint(kRng, 5), kD = RandomPoint(kRng, 6);
        // Fifteen of the 60 cases, five for each axis since 0, 4, 8 give axes 0, 1, 2. The
        // direction then has no component along the other two axes.
        if (iCase % 4 == 0)
            kD = kBox.m_akAxis[iCase % 3] * kD.x; // parallel to a face
        // This oracle rests on PointBoxSqrDistance, which the known answers above check first.
        double dOracle = Ternary(0, 1, [&](double t) {
            NiPoint3 kQ = NiLineSegment(kO, kD).GetPoint(static_cast<float>(t));
            float a, b, c;
            return static_cast<double>(PointBoxSqrDistance(kQ, kBox, a, b, c));
        });
        float fDist = SegmentBoxSqrDistance(NiLineSegment(kO, kD), kBox, fT, fB0, fB1, fB2);
        EXPECT_NEAR(fDist, dOracle, 1e-3 * (1 + dOracle)) << "case " << iCase;
        // The reported parameters realise the distance.
        NiPoint3 kBoxPoint = kBox.m_kCenter + kBox.m_akAxis[0] * fB0 + kBox.m_akAxis[1] * fB1 + kBox.m_akAxis[2] * fB2;
        // Rebuilds both closest points and compares their distance rather than the parameters,
        // since a segment parallel to a face can have many closest pairs.
        EXPECT_NEAR((NiLineSegment(kO, kD).GetPoint(fT) - kBoxPoint).SqrLength(), fDist, 1e-3f * (1 + fDist));
    }
}
} // namespace
