// Pair tests and finds of the bounding volumes over a time step: known
// contacts, grazing, parallel motion, rest, degenerate volumes, and the
// dispatch table with its exchanged entries.
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiIntersector.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

namespace
{
// Checks the static entry points of NiBoundingVolume, which take a time step, two volumes or a
// volume and a triangle, and a velocity for each side. Tables of cases drive the parameterized
// fixtures, and single tests cover contact points, normals and special inputs. Find wraps the long
// output list in a Contact, and Near compares points within a tolerance. NiCollisionLibrary::Init
// has to run before the pair calls, so the fixtures do it once per suite. Expected times are
// mostly the gap between the surfaces divided by the closing speed.
typedef NiBoundingVolume BV;
const NiPoint3 ZERO = NiPoint3::ZERO;

// The extent is measured from the centre to a face, so the default box spans -1 to 1 on each axis.
NiBoxBV UnitBox(const NiPoint3& kCenter = ZERO, float fExtent = 1.0f)
{
    return NiBoxBV(NiPoint3(fExtent, fExtent, fExtent), kCenter, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z);
}

// The time starts at -1, which a find does not report, so a written time can be told from an
// untouched one.
struct Contact
{
    bool m_bHit = false;
    float m_fTime = -1;
    NiPoint3 m_kPoint, m_kN0, m_kN1;
};

// Asks for the normals as well (the true argument) and returns misses too, so callers look at
// m_bHit before they use the rest.
Contact Find(float fTime, const BV& kA, const NiPoint3& kVA, const BV& kB, const NiPoint3& kVB)
{
    Contact k;
    k.m_bHit = BV::FindIntersect(fTime, kA, kVA, kB, kVB, k.m_fTime, k.m_kPoint, true, k.m_kN0, k.m_kN1);
    return k;
}

// Compares component by component, so f bounds the error on each axis and not the distance. On
// failure both points are printed.
testing::AssertionResult Near(const NiPoint3& a, const NiPoint3& b, float f = 1e-3f)
{
    if (std::fabs(a.x - b.x) <= f && std::fabs(a.y - b.y) <= f && std::fabs(a.z - b.z) <= f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << ","
                                       << b.z << ")";
}

// One moving pair with its known test result and first contact time.
struct PairCase
{
    const char* m_pcName;
    // Shared pointers let the test framework copy a case without copying or slicing the volume.
    std::shared_ptr<BV> m_spA;
    NiPoint3 m_kVA;
    std::shared_ptr<BV> m_spB;
    NiPoint3 m_kVB;
    // Length of the step. The velocities are per unit of time, so a volume moves velocity * step.
    float m_fStep;
    bool m_bHit;
    float m_fTime; // < 0: not checked
};

std::shared_ptr<BV> Sphere(float fR, const NiPoint3& kC)
{
    return std::make_shared<NiSphereBV>(fR, kC);
}
// The extent runs from the centre to the tip of the cap and so includes the radius. With radius
// 0.5 and extent 2 the inner segment reaches 1.5 to either side; with extent equal to radius it
// shrinks to a point.
std::shared_ptr<BV> Capsule(float fR, float fExtent, const NiPoint3& kC, const NiPoint3& kAxis)
{
    return std::make_shared<NiCapsuleBV>(fR, fExtent, kC, kAxis);
}
std::shared_ptr<BV> Box(const NiPoint3& kC, float fExtent = 1.0f)
{
    return std::make_shared<NiBoxBV>(UnitBox(kC, fExtent));
}
// The normal points into the solid, so -z gives a floor that is solid below fHeight.
std::shared_ptr<BV> Floor(float fHeight)
{
    return std::make_shared<NiHalfSpaceBV>(NiPoint3(0, 0, fHeight), NiPoint3(0, 0, -1));
}

std::vector<PairCase> MakePairCases()
{
    NiPoint3 X = NiPoint3::UNIT_X, Z = NiPoint3::UNIT_Z;
    // The two corner cases differ in their y start alone. Both overlap in x from t = 0.25 to 0.75,
    // as |2 - 4t| < 1. Starting at y = 4.1, the overlap in y begins at 0.775, after the one in x
    // has ended, so they miss. Starting at 2.1 it begins at 0.275 and they hit.
    return {
        {"spheres closing, contact mid-step", Sphere(1, ZERO), ZERO, Sphere(1, {4, 0, 0}), {-4, 0, 0}, 1, true, 0.5f},
        {"spheres touching at t=0", Sphere(1, ZERO), ZERO, Sphere(1, {2, 0, 0}), ZERO, 1, true, 0},
        {"spheres touching exactly at t=T", Sphere(1, ZERO), ZERO, Sphere(1, {4, 0, 0}), {-2, 0, 0}, 1, true, 1},
        {"spheres stopping short", Sphere(1, ZERO), ZERO, Sphere(1, {4, 0, 0}), {-1.9f, 0, 0}, 1, false, -1},
        {"spheres passing through within the step",
         Sphere(0.5f, ZERO),
         ZERO,
         Sphere(0.5f, {-5, 0.5f, 0}),
         {10, 0, 0},
         1,
         true,
         -1},
        {"spheres moving apart", Sphere(1, ZERO), ZERO, Sphere(1, {3, 0, 0}), {1, 0, 0}, 1, false, -1},
        {"spheres moving in parallel", Sphere(1, ZERO), {1, 0, 0}, Sphere(1, {0, 3, 0}), {1, 0, 0}, 1, false, -1},
        {"concentric spheres at rest", Sphere(1, ZERO), ZERO, Sphere(2, ZERO), ZERO, 1, true, 0},
        {"capsules at rest, touching", Capsule(1, 3, ZERO, X), ZERO, Capsule(1, 3, {0, 2, 0}, X), ZERO, 1, true, 0},
        {"capsules at rest, apart", Capsule(1, 3, ZERO, X), ZERO, Capsule(1, 3, {0, 2.01f, 0}, X), ZERO, 1, false, -1},
        {"capsule extent = radius is a sphere",
         Capsule(1, 1, ZERO, X),
         ZERO,
         Sphere(1, {4, 0, 0}),
         {-4, 0, 0},
         1,
         true,
         0.5f},
        {"capsule end cap meets a sphere",
         Capsule(0.5f, 2, ZERO, X),
         ZERO,
         Sphere(0.5f, {5, 0, 0}),
         {-6, 0, 0},
         1,
         true,
         2.5f / 6.0f},
        {"crossing capsules swept",
         Capsule(0.25f, 2, ZERO, X),
         ZERO,
         Capsule(0.25f, 2, {0, 0, 5}, {0, 1, 0}),
         {0, 0, -9},
         1,
         true,
         -1},
        {"box and sphere closing", Box(ZERO), ZERO, Sphere(1, {4, 0, 0}), {-4, 0, 0}, 1, true, 0.5f},
        {"sphere centre on a box face", Box(ZERO), ZERO, Sphere(0.1f, {1, 0, 0}), ZERO, 1, true, 0},
        {"sphere at exactly r from a box", Box(ZERO), ZERO, Sphere(1, {2, 0, 0}), ZERO, 1, true, 0},
        {"sphere just beyond r from a box", Box(ZERO), ZERO, Sphere(1, {2.01f, 0, 0}), ZERO, 1, false, -1},
        {"box and capsule closing", Box(ZERO), ZERO, Capsule(0.5f, 2, {4, 0, 0}, Z), {-5, 0, 0}, 1, true, 0.5f},
        {"zero box and sphere", Box(ZERO, 0), ZERO, Sphere(1, {3, 0, 0}), {-2, 0, 0}, 1, true, 1},
        {"boxes closing on a face axis", Box(ZERO), ZERO, Box({4, 0, 0}), {-4, 0, 0}, 1, true, 0.5f},
        // Only the motion axes separate these two: the find reports nothing either.
        {"boxes passing each other's corner",
         Box(ZERO, 0.5f),
         ZERO,
         Box({2, 4.1f, 0}, 0.5f),
         {-4, -4, 0},
         1,
         false,
         -1},
        {"boxes crossing diagonally", Box(ZERO, 0.5f), ZERO, Box({2, 2.1f, 0}, 0.5f), {-4, -4, 0}, 1, true, -1},
        {"boxes overlapping at rest", Box(ZERO), ZERO, Box({1, 1, 1}), ZERO, 1, true, 0},
        {"floor and falling sphere", Floor(0), ZERO, Sphere(1, {0, 0, 3}), {0, 0, -4}, 1, true, 0.5f},
        {"floor and sphere moving parallel", Floor(0), ZERO, Sphere(1, {0, 0, 3}), {5, 0, 0}, 1, false, -1},
        {"floor and grazing sphere", Floor(0), ZERO, Sphere(1, {0, 0, 1}), ZERO, 1, true, 0},
        {"floor and box", Floor(0), ZERO, Box({0, 0, 3}), {0, 0, -4}, 1, true, 0.5f},
        {"floor and lying capsule", Floor(0), ZERO, Capsule(0.5f, 2, {0, 0, 2.5f}, X), {0, 0, -4}, 1, true, 0.5f},
        {"two facing half-spaces apart", Floor(0), ZERO,
         std::make_shared<NiHalfSpaceBV>(NiPoint3(0, 0, 2), NiPoint3(0, 0, 1)), ZERO, 1, false, -1},
        {"half-spaces not facing always meet", Floor(0), ZERO,
         std::make_shared<NiHalfSpaceBV>(NiPoint3(0, 0, 50), NiPoint3(1, 0, 0)), ZERO, 1, true, 0},
    };
}

// Runs one PairCase per test, so a failure carries the name of its case.
class PairTable : public testing::TestWithParam<PairCase>
{
protected:
    static void SetUpTestSuite() { NiCollisionLibrary::Init(); }
};

TEST_P(PairTable, TestFindAndExchangedOrderAgree)
{
    const PairCase& k = GetParam();
    EXPECT_EQ(BV::TestIntersect(k.m_fStep, *k.m_spA, k.m_kVA, *k.m_spB, k.m_kVB), k.m_bHit);
    // Volumes and velocities are exchanged together, so this is the same motion with the arguments
    // in the other order.
    EXPECT_EQ(BV::TestIntersect(k.m_fStep, *k.m_spB, k.m_kVB, *k.m_spA, k.m_kVA), k.m_bHit);
    Contact kAB = Find(k.m_fStep, *k.m_spA, k.m_kVA, *k.m_spB, k.m_kVB);
    Contact kBA = Find(k.m_fStep, *k.m_spB, k.m_kVB, *k.m_spA, k.m_kVA);
    EXPECT_EQ(kAB.m_bHit, k.m_bHit);
    EXPECT_EQ(kBA.m_bHit, k.m_bHit);
    // A miss has no contact to compare.
    if (!k.m_bHit)
        return;
    if (k.m_fTime >= 0)
    {
        // Looser than plain rounding would need, since some pairs find their time by iteration.
        EXPECT_NEAR(kAB.m_fTime, k.m_fTime, 2e-3f);
    }
    EXPECT_GE(kAB.m_fTime, 0.0f);
    // The small margin allows for rounding in cases that touch right at the end of the step.
    EXPECT_LE(kAB.m_fTime, k.m_fStep + 1e-4f);
    // Normal A belongs to volume A in either call order.
    EXPECT_TRUE(Near(kAB.m_kN0, kBA.m_kN1));
    // Exchanging the volumes exchanges the two normals and must not flip their signs.
    EXPECT_TRUE(Near(kAB.m_kN1, kBA.m_kN0));
}

INSTANTIATE_TEST_SUITE_P(Cases, PairTable, testing::ValuesIn(MakePairCases()),
                         [](const testing::TestParamInfo<PairCase>& kInfo) {
                             // Test names may hold letters, digits and underscores, so other
                             // characters are replaced: "floor and box" becomes "floor_and_box".
                             // Two case names must still differ after that.
                             std::string k = kInfo.param.m_pcName;
                             for (char& c : k)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return k;
                         });

// Plain tests that need the library started, but no case table.
class VolumePairs : public testing::Test
{
protected:
    static void SetUpTestSuite() { NiCollisionLibrary::Init(); }
};

TEST_F(VolumePairs, EveryPairOfKindsIsServedInOneOrder)
{
    for (int a : {BV::SPHERE_BV, BV::BOX_BV, BV::CAPSULE_BV, BV::UNION_BV, BV::HALFSPACE_BV})
        for (int b : {BV::SPHERE_BV, BV::BOX_BV, BV::CAPSULE_BV, BV::UNION_BV, BV::HALFSPACE_BV})
        {
            // Tables are flat with six columns: the first kind picks the row, the second the
            // column. One order is enough, because the exchanged entry serves the other.
            bool bServed = BV::PairTestTable[a * 6 + b] || BV::PairTestTable[b * 6 + a];
            EXPECT_TRUE(bServed) << a << " x " << b;
            // The find table is filled separately from the test table, so it is checked on its
            // own.
            EXPECT_TRUE(BV::PairFindTable[a * 6 + b] || BV::PairFindTable[b * 6 + a]);
        }
    EXPECT_EQ(BV::PairTestTable[BV::SPHERE_BV * 6 + BV::BOX_BV], nullptr);
    // Box against sphere is stored with the box first, and the opposite slot stays null.
    EXPECT_NE(BV::PairTestTable[BV::BOX_BV * 6 + BV::SPHERE_BV], nullptr);
    // The legacy kind is left out of the loops above, and its slot against a sphere is empty.
    EXPECT_EQ(BV::PairTestTable[BV::LEGACY_BV * 6 + BV::SPHERE_BV], nullptr);
}

TEST_F(VolumePairs, BoundsBecomeTheSharedOrANewSphere)
{
    // The temporary conversion reuses one sphere: the second bound overwrites the first.
    NiBoundingVolume* pkFirst = BV::ConvertBoundToTempSphere(NiBound({1, 2, 3}, 4));
    ASSERT_NE(pkFirst, nullptr);
    NiBoundingVolume* pkSecond = BV::ConvertBoundToTempSphere(NiBound({-1, 0, 5}, 0.5f));
    ASSERT_EQ(pkSecond, pkFirst);
    // The kind is checked before the cast below, which checks nothing itself.
    ASSERT_EQ(pkSecond->Type(), BV::SPHERE_BV);
    const NiSphereBV& kTemp = static_cast<const NiSphereBV&>(*pkSecond);
    EXPECT_TRUE(Near(kTemp.GetCenter(), {-1, 0, 5}));
    EXPECT_EQ(kTemp.GetRadius(), 0.5f);
    // The allocating conversion gives the caller a sphere of its own.
    std::unique_ptr<NiBoundingVolume> spOwn(BV::ConvertBoundToSphere(NiBound({1, 2, 3}, 4)));
    // Ownership passes to the caller, so the unique pointer deletes this sphere. The shared one
    // must not be deleted here.
    ASSERT_NE(spOwn.get(), nullptr);
    EXPECT_NE(spOwn.get(), pkFirst);
    EXPECT_TRUE(spOwn->IsEqual(NiSphereBV(4, {1, 2, 3})));
    // The second conversion has not touched the shared sphere, which still holds the radius 0.5.
    EXPECT_EQ(kTemp.GetRadius(), 0.5f);
}

TEST_F(VolumePairs, SphereSphereContactPointsAndNormals)
{
    // At rest, overlapping, equal speeds: contact on B's surface toward A.
    Contact k = Find(1, NiSphereBV(1, ZERO), ZERO, NiSphereBV(1, {1.5f, 0, 0}), ZERO);
    ASSERT_TRUE(k.m_bHit);
    // B spans x from 0.5 to 2.5, so its point nearest to A is at 0.5.
    EXPECT_TRUE(Near(k.m_kPoint, {0.5f, 0, 0}));
    EXPECT_TRUE(Near(k.m_kN1, {-1, 0, 0}));
    // Concentric at rest: zero normals, B's centre.
    k = Find(1, NiSphereBV(1, ZERO), ZERO, NiSphereBV(2, ZERO), ZERO);
    // With equal centres there is no direction from one to the other, so the normal stays zero.
    EXPECT_TRUE(Near(k.m_kN0, ZERO));
    EXPECT_TRUE(Near(k.m_kPoint, ZERO));
    // Approaching and overlapping: time 0, halfway.
    k = Find(1, NiSphereBV(1, ZERO), ZERO, NiSphereBV(1, {1, 0, 0}), {-1, 0, 0});
    EXPECT_EQ(k.m_fTime, 0.0f);
    // The centres are at 0 and 1, so halfway is 0.5.
    EXPECT_TRUE(Near(k.m_kPoint, {0.5f, 0, 0}));
    // Closing: the contact divides the centre line in the ratio of the radii.
    k = Find(1, NiSphereBV(1, ZERO), ZERO, NiSphereBV(3, {8, 0, 0}), {-8, 0, 0});
    EXPECT_NEAR(k.m_fTime, 0.5f, 1e-5f);
    // At 0.5 the larger sphere's centre has moved from 8 to 4. The radii 1 and 3 split that
    // distance at 1.
    EXPECT_TRUE(Near(k.m_kPoint, {1, 0, 0}));
    EXPECT_TRUE(Near(k.m_kN0, {1, 0, 0}));
}

TEST_F(VolumePairs, ContactTimesAgreeWithBisectionOnExactDistances)
{
    // Sphere against capsule and box, closing obliquely: the first time the
    // exact distance reaches the radius, found by bisection in double.
    NiCapsuleBV kCapsule(0.5f, 2.0f, ZERO, NiPoint3::UNIT_X);
    NiBoxBV kBox = UnitBox();
    for (int i = 0; i < 6; i++)
    {
        // The start moves from (3, 2.5, -1.5) to (4.5, 0.5, 2) over the six rounds, so the
        // approach comes from different sides.
        NiPoint3 kStart(3.0f + i * 0.3f, 2.5f - i * 0.4f, 0.7f * i - 1.5f);
        // After a full step a tenth of the start vector is left, close enough to the origin to
        // overlap both shapes.
        NiPoint3 kV = -kStart * 0.9f;
        NiSphereBV kSphere(0.75f, kStart);
        for (int iKind = 0; iKind < 2; iKind++)
        {
            const BV& kOther = iKind == 0 ? static_cast<const BV&>(kCapsule) : static_cast<const BV&>(kBox);
            // Distance from the sphere's centre to the surface of the other shape. For the capsule
            // that is the distance to its segment less the radius 0.5.
            auto Dist = [&](double t) {
                NiPoint3 kC = kStart + kV * static_cast<float>(t);
                float fA, fB, fC;
                if (iKind == 0)
                    return std::sqrt(static_cast<double>(PointSegmentSqrDistance(kC, kCapsule.GetSegment(), fA))) - 0.5;
                return std::sqrt(static_cast<double>(PointBoxSqrDistance(kC, kBox.GetBox(), fA, fB, fC)));
            };
            double lo = 0, hi = 1;
            // The bisection needs a contact between 0 and 1; this makes sure that the far end is
            // inside the radius.
            ASSERT_LT(Dist(1), 0.75);
            // Sixty halvings bring the interval down to the limit of double. The distance to a
            // convex shape along a line falls through the radius once on the way in, so lo ends at
            // the first contact.
            for (int k = 0; k < 60; k++)
            {
                double m = (lo + hi) / 2;
                (Dist(m) > 0.75 ? lo : hi) = m;
            }
            Contact k = Find(1, kOther, ZERO, kSphere, kV);
            ASSERT_TRUE(k.m_bHit) << i << " " << iKind;
            // The find works with a tolerance of its own, hence the wide margin.
            EXPECT_NEAR(k.m_fTime, lo, 2e-3) << i << " " << iKind;
        }
    }
}

TEST_F(VolumePairs, IntersectorEdgeCases)
{
    NiCapsuleBV kCapsule(1, 3, ZERO, NiPoint3::UNIT_X);
    // The sphere centre on the capsule segment: overlap, normal +z, point at the centre.
    NiSphereBV kOn(0.5f, {1, 0, 0});
    NiCapsuleSphereIntersector kOverlap(kCapsule, kOn, 1, NiIntersector::DERIVATIVE_STEP, NiIntersector::TOLERANCE,
                                        NiIntersector::MAX_ITERATIONS);
    // The capsule's segment runs from x = -2 to 2, so the centre at x = 1 lies on it. There is no
    // direction from the segment to the centre, and a fixed normal takes its place.
    kOverlap.Find(ZERO, ZERO);
    EXPECT_EQ(kOverlap.GetIntersectionType(), NiIntersector::INTERSECT_OVERLAP);
    EXPECT_TRUE(Near(kOverlap.GetContactNormal(), NiPoint3::UNIT_Z));
    EXPECT_TRUE(Near(kOverlap.GetContactPoint(), {1, 0, 0}));
    // Equal velocities while apart: no contact, time FLT_MAX.
    NiSphereBV kFar(0.5f, {0, 5, 0});
    NiCapsuleSphereIntersector kSame(kCapsule, kFar, 1, NiIntersector::DERIVATIVE_STEP, NiIntersector::TOLERANCE,
                                     NiIntersector::MAX_ITERATIONS);
    // Equal velocities cancel out, so the gap stays as it is whatever the step.
    kSame.Find({1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(kSame.GetIntersectionType(), NiIntersector::INTERSECT_NONE);
    EXPECT_EQ(kSame.GetContactTime(), FLT_MAX);
    // A find that misses writes FLT_MAX as its time.
    Contact k = Find(1, UnitBox(), ZERO, NiSphereBV(1, {9, 0, 0}), ZERO);
    EXPECT_FALSE(k.m_bHit);
    // Contact starts its time at -1, so this value was written by the find.
    EXPECT_EQ(k.m_fTime, FLT_MAX);
}

TEST_F(VolumePairs, TrianglesAgainstEachVolume)
{
    // Counter-clockwise seen from +z, so the triangle normal is +z.
    NiPoint3 kV0(-2, -2, 0), kV1(2, -2, 0), kV2(0, 2, 0);
    NiSphereBV kSphere(1, {0, 0, 3});
    NiCapsuleBV kCapsule(0.5f, 2, {0, 0, 2.5f}, NiPoint3::UNIT_X);
    NiHalfSpaceBV kCeiling({0, 0, 4}, {0, 0, 1}); // solid above z = 4
    // The nearer sphere is added second, so the hit index checked below cannot be right just by
    // being the first.
    NiUnionBV kUnion;
    kUnion.AddBoundingVolume(new NiSphereBV(1, {0, 0, 5}));
    kUnion.AddBoundingVolume(new NiSphereBV(1, {0, 0, 3}));
    NiPoint3 kDown(0, 0, -4);
    struct Case
    {
        const BV* m_pkBV;
        float m_fTime;
    } akCases[] = {{&kSphere, 0.5f}, {&kCapsule, 0.5f}, {&kUnion, 0.5f}};
    for (const Case& kCase : akCases)
    {
        EXPECT_TRUE(BV::TestTriIntersect(1, *kCase.m_pkBV, kDown, kV0, kV1, kV2, ZERO));
        // The same volumes at rest keep their gap of 2.
        EXPECT_FALSE(BV::TestTriIntersect(1, *kCase.m_pkBV, ZERO, kV0, kV1, kV2, ZERO));
        // Moving parallel to the plane: never.
        EXPECT_FALSE(BV::TestTriIntersect(1, *kCase.m_pkBV, {3, 0, 0}, kV0, kV1, kV2, ZERO));
        float fTime;
        NiPoint3 kPoint, kN0, kN1;
        ASSERT_TRUE(BV::FindTriIntersect(1, *kCase.m_pkBV, kDown, kV0, kV1, kV2, ZERO, fTime, kPoint, true, kN0, kN1));
        EXPECT_NEAR(fTime, kCase.m_fTime, 2e-3f);
        // The volume's normal is the negated triangle normal, from either side.
        EXPECT_TRUE(Near(kN0, {0, 0, -1}));
        EXPECT_TRUE(Near(kN1, {0, 0, 1}));
    }
    // Kept from the union's find above: member 1 touches at 0.5, member 0 not before 1.0.
    EXPECT_EQ(kUnion.GetHitIndex(), 1u);
    // Half-space: the leading vertex, lower index on ties.
    float fTime;
    NiPoint3 kPoint, kN0, kN1;
    ASSERT_TRUE(BV::FindTriIntersect(1, kCeiling, ZERO, kV0, kV1, kV2, {0, 0, 8}, fTime, kPoint, true, kN0, kN1));
    // The triangle rises at 8 towards the solid at z = 4.
    EXPECT_NEAR(fTime, 0.5f, 1e-6f);
    // The three vertices arrive together and the first wins, moved up to the plane.
    EXPECT_TRUE(Near(kPoint, {-2, -2, 4}));
    // Resting on the triangle: time 0 without an intersector run.
    NiSphereBV kResting(1, {0, 0, 1});
    ASSERT_TRUE(BV::FindTriIntersect(1, kResting, ZERO, kV0, kV1, kV2, ZERO, fTime, kPoint, true, kN0, kN1));
    // The sphere at height 1 with radius 1 already touches the triangle, at the origin.
    EXPECT_EQ(fTime, 0.0f);
    EXPECT_TRUE(Near(kPoint, ZERO));
    // A collinear triangle is never touched by a moving sphere's intersector with a bad normal.
    EXPECT_FALSE(BV::TestTriIntersect(1, kSphere, ZERO, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, ZERO));
}

TEST_F(VolumePairs, BoxBoxDecidedByEachAxisKind)
{
    // Face axis of A: contact at 0.5 with normal +A0 and the point on B's face.
    Contact k = Find(1, UnitBox(), ZERO, UnitBox({4, 0, 0}), {-4, 0, 0});
    ASSERT_TRUE(k.m_bHit);
    // The faces are 4 - 1 - 1 = 2 apart and close at 4.
    EXPECT_NEAR(k.m_fTime, 0.5f, 1e-5f);
    EXPECT_TRUE(Near(k.m_kN0, {1, 0, 0}));
    EXPECT_NEAR(k.m_kPoint.x, 1.0f, 1e-4f);
    k = Find(1, UnitBox(), ZERO, UnitBox({-4, 0, 0}), {4, 0, 0});
    // Coming from the other side flips the normal, which points from A towards B.
    EXPECT_TRUE(Near(k.m_kN0, {-1, 0, 0}));
    // Face axis of B: B rotated 45 degrees about z, its face toward A's corner.
    float c = std::sqrt(0.5f);
    NiBoxBV kTurned(NiPoint3(1, 1, 1), {5, 0, 0}, {c, c, 0}, {-c, c, 0}, {0, 0, 1});
    NiBoxBV kA(NiPoint3(1, 1, 1), ZERO, {c, c, 0}, {-c, c, 0}, {0, 0, 1});
    // Both boxes are turned by 45 degrees and reach sqrt(2) along x. That leaves a gap of about
    // 2.17, less than the 4 travelled.
    EXPECT_TRUE(BV::TestIntersect(1, kA, ZERO, kTurned, {-4, 0, 0}));
    // Overlapping centres equal: normal (1, 0, 0).
    k = Find(1, UnitBox(), ZERO, UnitBox(), ZERO);
    // Equal centres give no direction either, so the normal is a fixed axis.
    EXPECT_TRUE(Near(k.m_kN0, {1, 0, 0}));
    EXPECT_EQ(k.m_fTime, 0.0f);
    // Step 0: a static test.
    EXPECT_FALSE(BV::TestIntersect(0, UnitBox(), ZERO, UnitBox({4, 0, 0}), {-40, 0, 0}));
    // The centres are 1.5 apart, less than the 2 at which the faces would touch. In the check
    // above the speed of 40 does not help, as nothing moves in a zero step.
    EXPECT_TRUE(BV::TestIntersect(0, UnitBox(), ZERO, UnitBox({1.5f, 0, 0}), ZERO));
    // Edge-edge: two boxes turned about different axes meeting edge first.
    NiBoxBV kEdgeA(NiPoint3(1, 1, 1), ZERO, {c, c, 0}, {-c, c, 0}, {0, 0, 1});
    NiBoxBV kEdgeB(NiPoint3(1, 1, 1), {0, 5, 0}, {1, 0, 0}, {0, c, c}, {0, -c, c});
    // A turns an edge along z towards B, and B one along x towards A. Both reach sqrt(2) along y,
    // so the gap is 5 - 2.83 = 2.17 and closes at about 0.543.
    Contact kE = Find(1, kEdgeA, ZERO, kEdgeB, {0, -4, 0});
    ASSERT_TRUE(kE.m_bHit);
    // First contact when the distance between the edges, sqrt(2) + sqrt(2) along y, closes.
    EXPECT_NEAR(kE.m_fTime, (5.0f - 2.0f * std::sqrt(2.0f)) / 4.0f, 1e-4f);
}

TEST_F(VolumePairs, HalfSpaceContacts)
{
    NiHalfSpaceBV kFloor(ZERO, {0, 0, -1}); // solid below z = 0
    // A box whose face is parallel to the plane meets it at the face centre.
    Contact k = Find(1, kFloor, ZERO, UnitBox({0, 0, 3}), {0, 0, -4});
    ASSERT_TRUE(k.m_bHit);
    // A whole face lands at once, so many points would do; the centre of the face is the one
    // reported.
    EXPECT_TRUE(Near(k.m_kPoint, {0, 0, 0}));
    EXPECT_TRUE(Near(k.m_kN1, {0, 0, -1}));
    // A capsule across the plane: time 0 at the crossing of its segment.
    k = Find(1, kFloor, ZERO, NiCapsuleBV(0.5f, 2, {0.5f, 0, 0}, {0.6f, 0, 0.8f}), ZERO);
    ASSERT_TRUE(k.m_bHit);
    // The centre lies on the plane and the segment rises and falls by 1.2 around it, so the
    // contact exists from the start.
    EXPECT_EQ(k.m_fTime, 0.0f);
    EXPECT_NEAR(k.m_kPoint.z, 0.0f, 1e-6f);
    // A capsule lying parallel below... above the solid, approaching: above the middle of its segment.
    k = Find(1, kFloor, ZERO, NiCapsuleBV(0.5f, 2, {1, 2, 3}, NiPoint3::UNIT_X), {0, 0, -5});
    ASSERT_TRUE(k.m_bHit);
    // Here the whole segment is equally near. Its middle is dropped onto the plane z = 0.
    EXPECT_TRUE(Near(k.m_kPoint, {1, 2, 0}));
    // Equal normals: a defined point on the boundary of the overlap (z <= -2).
    NiHalfSpaceBV kLower({0, 0, -2}, {0, 0, -1});
    k = Find(1, kFloor, ZERO, kLower, ZERO);
    ASSERT_TRUE(k.m_bHit);
    // Parallel planes have no line of intersection to take a point from, so the result is first
    // checked for being finite.
    EXPECT_TRUE(std::isfinite(k.m_kPoint.x) && std::isfinite(k.m_kPoint.z));
    EXPECT_TRUE(Near(k.m_kPoint, {0, 0, -2}));
    // Opposite normals overlapping: a point on A's plane inside B.
    NiHalfSpaceBV kUp({0, 0, -1}, {0, 0, 1}); // solid above z = -1
    k = Find(1, kFloor, ZERO, kUp, ZERO);
    ASSERT_TRUE(k.m_bHit);
    // The overlap is the slab from z = -1 to 0, whose upper side is A's own plane.
    EXPECT_TRUE(Near(k.m_kPoint, {0, 0, 0}));
}

TEST_F(VolumePairs, UnionsReportTheEarlierMember)
{
    NiUnionBV kUnion;
    kUnion.AddBoundingVolume(new NiSphereBV(1, {6, 0, 0}));
    kUnion.AddBoundingVolume(new NiSphereBV(1, {4, 0, 0}));
    Contact k = Find(1, kUnion, {-4, 0, 0}, NiSphereBV(1, ZERO), ZERO);
    ASSERT_TRUE(k.m_bHit);
    // Both members hit within the step: member 1 after (4 - 2) / 4 = 0.5, member 0 after (6 - 2) /
    // 4 = 1. The find has to compare them and not stop at the first.
    EXPECT_NEAR(k.m_fTime, 0.5f, 1e-4f);
    EXPECT_EQ(kUnion.GetHitIndex(), 1u);
    NiUnionBV kEmpty;
    // A union without members touches nothing, and neither the test nor the find fails on it.
    EXPECT_FALSE(BV::TestIntersect(1, kEmpty, ZERO, NiSphereBV(1, ZERO), ZERO));
    EXPECT_FALSE(Find(1, kEmpty, ZERO, NiSphereBV(1, ZERO), ZERO).m_bHit);
}

TEST_F(VolumePairs, FeatureNormalsAndFits)
{
    NiBoxBV kBox = UnitBox();
    float s = std::sqrt(0.5f);
    // The first three arguments are signs that pick the faces, here +x and -y, which make an edge.
    // The result is the unit vector between their normals.
    EXPECT_TRUE(Near(kBox.GetFeatureNormal(1, -1, 0, ZERO), {s, -s, 0}));
    // A non-zero direction drops the faces it runs along. Both faces are parallel to z, so nothing
    // is left. In the last check below x drops out and y and z remain.
    EXPECT_TRUE(Near(kBox.GetFeatureNormal(1, -1, 0, NiPoint3::UNIT_Z), ZERO));
    EXPECT_TRUE(Near(kBox.GetFeatureNormal(1, 0, 0, {1, 1, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(kBox.GetFeatureNormal(1, 1, 1, {0, 1, 1}), {0, s, s}));

    // No points give no box.
    EXPECT_EQ(NiBoxBV::VerticesToBox(0, nullptr), nullptr);
    NiPoint3 akFlat[] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
    NiOrientedBox kFit = NiOrientedBox::CreateFromPoints(4, akFlat);
    EXPECT_TRUE(Near(kFit.m_kCenter, {2, 1, 0}));
    // The points lie in one plane, and the missing thickness is replaced by 0.1, so the box keeps
    // a volume.
    EXPECT_FLOAT_EQ(kFit.m_afExtent[2], 0.1f);
    EXPECT_EQ(kFit.m_akAxis[0], NiPoint3::UNIT_X);
    // A general fit contains its points.
    NiPoint3 akPoints[] = {{0, 0, 0}, {3, 1, 0}, {1, 2, 1}, {2, 0, 3}, {-1, 1, 1}};
    NiOrientedBox kBoxFit = NiOrientedBox::CreateFromPoints(5, akPoints);
    for (const NiPoint3& kP : akPoints)
    {
        float a, b, c;
        // A squared distance under 1e-6 lets a point stick out by less than 0.001.
        EXPECT_LT(PointBoxSqrDistance(kP, kBoxFit, a, b, c), 1e-6f);
    }
}

TEST_F(VolumePairs, EqualityOfVolumes)
{
    // Different axis and extent but the same segment and radius.
    NiCapsuleBV kA(0.5f, 1.5f, ZERO, NiPoint3::UNIT_X);
    // The inner half length is extent less radius: 1.5 - 0.5 = 1 for the first and -0.5 - 0.5 = -1
    // for this one. The negative length along the reversed axis gives the same segment.
    NiCapsuleBV kB(0.5f, -0.5f, ZERO, -NiPoint3::UNIT_X);
    EXPECT_FALSE(kA != kB);
    // A volume of another kind is unequal even with the same centre and radius.
    EXPECT_TRUE(kA != NiSphereBV(0.5f, ZERO));
    NiCapsuleBV kLoaded(0.5f, 2.0f, ZERO, NiPoint3::UNIT_X);
    // The direction spans the whole segment: 2 * (2 - 0.5) = 3.
    EXPECT_FLOAT_EQ(kLoaded.GetSegment().m_kDirection.Length(), 3.0f);
    NiCapsuleBV kDefault;
    EXPECT_EQ(kDefault.GetSegment().m_kDirection, ZERO);
}
} // namespace

namespace
{
// One triangle moving against a unit box at rest, with the expected result. As in PairCase, a
// negative time is not checked.
struct BoxTriCase
{
    const char* m_pcName;
    NiPoint3 m_kP0, m_kP1, m_kP2;
    NiPoint3 m_kTriV;
    float m_fStep;
    bool m_bHit;
    float m_fTime;
    NiPoint3 m_kPoint;
    // A flag of its own, since no point value could serve as a mark: the origin is a valid contact
    // too.
    bool m_bCheckPoint;
};

// The faces of the box are at 1, so a triangle at x = 3 has 2 to go: 0.5 at speed 4, the end of
// the step at speed 2. In the zero-step case the velocity of 5 plays no part, and the expected z
// of -1/6 is halfway between the box centre and the triangle's mean z of -1/3.
const BoxTriCase g_akBoxTri[] = {
    {"face-parallel triangle decided by its normal",
     {3, -1, -1},
     {3, 1, -1},
     {3, 0, 1},
     {-4, 0, 0},
     1,
     true,
     0.5f,
     {1, 0, 0},
     true},
    {"tilted triangle decided by the x face with vertex P0",
     {3, 0, 0},
     {4, 0.5f, 0},
     {4, 0, 0.5f},
     {-4, 0, 0},
     1,
     true,
     0.5f,
     {1, 0, 0},
     true},
    {"reaching the face exactly at T", {3, -1, -1}, {3, 1, -1}, {3, 0, 1}, {-2, 0, 0}, 1, true, 1, {1, 0, 0}, true},
    {"stopping short", {3, -1, -1}, {3, 1, -1}, {3, 0, 1}, {-1.9f, 0, 0}, 1, false, 0, {}, false},
    {"moving away", {3, -1, -1}, {3, 1, -1}, {3, 0, 1}, {1, 0, 0}, 1, false, 0, {}, false},
    {"touching a face at rest", {1, -1, -1}, {1, 1, -1}, {1, 0, 1}, {0, 0, 0}, 1, true, 0, {}, false},
    {"static overlap with a zero step",
     {0, -1, -1},
     {0, 1, -1},
     {0, 0, 1},
     {5, 0, 0},
     0,
     true,
     0,
     {0.0f, 0.0f, -1.0f / 6.0f},
     true},
    {"passing through the slab",
     {-5, 0.5f, 0.5f},
     {-5, 0.6f, 0.5f},
     {-5, 0.5f, 0.6f},
     {10, 0, 0},
     1,
     true,
     -1,
     {},
     false},
    {"collinear triangle", {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {-4, 0, 0}, 1, true, -1, {}, false},
};

// Starts the library once before the first case.
class BoxTriangle : public testing::TestWithParam<BoxTriCase>
{
protected:
    static void SetUpTestSuite() { NiCollisionLibrary::Init(); }
};

TEST_P(BoxTriangle, TestAndFindAgree)
{
    const BoxTriCase& k = GetParam();
    NiBoxBV kBox = UnitBox();
    EXPECT_EQ(BV::TestTriIntersect(k.m_fStep, kBox, ZERO, k.m_kP0, k.m_kP1, k.m_kP2, k.m_kTriV), k.m_bHit);
    // The outputs start with values that no case expects, so one left unwritten shows up.
    float fTime = -1;
    NiPoint3 kPoint(99, 99, 99), kN0(9, 9, 9), kN1(9, 9, 9);
    bool bHit = BV::FindTriIntersect(k.m_fStep, kBox, ZERO, k.m_kP0, k.m_kP1, k.m_kP2, k.m_kTriV, fTime, kPoint, true,
                                     kN0, kN1);
    ASSERT_EQ(bHit, k.m_bHit);
    if (!bHit)
    {
        // A miss leaves the caller's point as it was.
        EXPECT_EQ(kPoint, NiPoint3(99, 99, 99));
        return;
    }
    if (k.m_fTime >= 0)
    {
        EXPECT_NEAR(fTime, k.m_fTime, 1e-6f);
    }
    if (k.m_bCheckPoint)
    {
        EXPECT_TRUE(Near(kPoint, k.m_kPoint, 1e-5f));
    }
    // The expected normal comes from the winding of the corners and not from the axis that decided
    // the contact. The tilted case is decided by the box's x face and still reports the triangle's
    // own normal.
    NiPoint3 kN = (k.m_kP1 - k.m_kP0).Cross(k.m_kP2 - k.m_kP0);
    kN.Unitize();
    EXPECT_TRUE(Near(kN1, kN, 1e-6f));
    // The first normal belongs to the box and is the triangle's normal reversed.
    EXPECT_TRUE(Near(kN0, -kN, 1e-6f));
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxTriangle, testing::ValuesIn(g_akBoxTri),
                         [](const testing::TestParamInfo<BoxTriCase>& kInfo) {
                             // Same replacement as for the pair cases, with the same need for
                             // distinct names.
                             std::string k = kInfo.param.m_pcName;
                             for (char& c : k)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return k;
                         });

TEST(BoxTriangleEdges, EdgeAxisContactLiesOnTheBoxEdge)
{
    // No fixture here, so the test starts the library itself.
    NiCollisionLibrary::Init();
    // A triangle whose edge is turned against the box's vertical edge at x = y = 1.
    NiBoxBV kBox = UnitBox();
    // The edge from P0 to P1 stands upright at x = y = 3, and P2 lies further away. It has to move
    // 2 on both axes to reach the box edge, which at speed 4 takes 0.5.
    NiPoint3 kP0(3, 3, -0.5f), kP1(3, 3, 0.5f), kP2(5, 4, 0);
    float fTime;
    NiPoint3 kPoint, kN0, kN1;
    // The false argument asks for no normals, so kN0 and kN1 are not looked at afterwards.
    ASSERT_TRUE(BV::FindTriIntersect(1, kBox, ZERO, kP0, kP1, kP2, {-4, -4, 0}, fTime, kPoint, false, kN0, kN1));
    EXPECT_NEAR(fTime, 0.5f, 1e-5f);
    EXPECT_NEAR(kPoint.x, 1.0f, 1e-4f);
    EXPECT_NEAR(kPoint.y, 1.0f, 1e-4f);
    // The two edges are parallel and touch along a stretch, so z is held to the height of the box
    // and not to one value.
    EXPECT_LE(std::fabs(kPoint.z), 1.0f + 1e-4f);
}
} // namespace
