// Ray-triangle intersection and picking of code-built scenes.
#include "CollisionTestSupport.h"

#include "engine/collision/NiPick.h"
#include "engine/collision/NiRayTriangle.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiSwitchNode.h"
#include "engine/main/NiTriStrips.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace
{
// Fires single rays at one triangle, then picks whole scenes built in code and compares the
// records that come back. The scene tests share a pattern: attach shapes to a node, call Update so
// that world transforms and bounds are current, set the target and modes on an NiPick, call
// PickObjects, then read GetResults. A picker keeps its modes and its records from one pick to the
// next, and several tests depend on that. In the ray table, t counts lengths of the direction
// vector, u is the weight of the second vertex and v that of the third.
struct RayTriangleCase
{
    const char* m_pcName;
    NiPoint3 m_kOrigin;
    NiPoint3 m_kDir;
    bool m_bFrontOnly;
    bool m_bHit;
    float m_fT;
    float m_fU;
    float m_fV;
};

// Triangle (0,0,0) (1,0,0) (0,1,0): its front face looks at +z.
const RayTriangleCase g_akRayCases[] = {
    {"inside from above", {0.25f, 0.25f, 2}, {0, 0, -1}, true, true, 2, 0.25f, 0.25f},
    {"through vertex 0", {0, 0, 1}, {0, 0, -1}, true, true, 1, 0, 0},
    {"through vertex 1", {1, 0, 1}, {0, 0, -1}, true, true, 1, 1, 0},
    {"through vertex 2", {0, 1, 1}, {0, 0, -1}, true, true, 1, 0, 1},
    {"on edge v1 v2", {0.5f, 0.5f, 1}, {0, 0, -1}, true, true, 1, 0.5f, 0.5f},
    {"on edge v0 v1", {0.5f, 0, 1}, {0, 0, -1}, true, true, 1, 0.5f, 0},
    {"just outside the hypotenuse", {0.51f, 0.5f, 1}, {0, 0, -1}, true, false, 0, 0, 0},
    {"outside beyond v0", {-0.1f, 0.2f, 1}, {0, 0, -1}, true, false, 0, 0, 0},
    {"back face, front only", {0.25f, 0.25f, -2}, {0, 0, 1}, true, false, 0, 0, 0},
    {"back face allowed", {0.25f, 0.25f, -2}, {0, 0, 1}, false, true, 2, 0.25f, 0.25f},
    {"triangle behind the origin", {0.25f, 0.25f, 2}, {0, 0, 1}, false, false, 0, 0, 0},
    {"origin on the plane", {0.25f, 0.25f, 0}, {0, 0, -1}, true, true, 0, 0.25f, 0.25f},
    {"parallel in the plane", {-1, 0.25f, 0}, {1, 0, 0}, false, false, 0, 0, 0},
    {"nearly parallel |det| < 1e-5", {-1, 0.25f, 0.000001f}, {1, 0, -0.000001f}, false, false, 0, 0, 0},
    {"slanted ray", {0, 0, 1}, {0.25f, 0.25f, -1}, true, true, 1, 0.25f, 0.25f},
    {"long direction scales t", {0.25f, 0.25f, 2}, {0, 0, -4}, true, true, 0.5f, 0.25f, 0.25f},
};

// The limits of the triangle count as hits: u = 0, v = 0 and u + v = 1 are inside, while (0.51,
// 0.5) sums to 1.01 and is out. The nearly parallel ray would reach the plane at t = 1, but its
// determinant of about 1e-6 is under the 1e-5 limit, so it is a miss.
class RayTriangle : public testing::TestWithParam<RayTriangleCase>
{};

TEST_P(RayTriangle, HitsWithParameters)
{
    const RayTriangleCase& k = GetParam();
    NiPoint3 kPoint;
    float fT = -1, fU = -1, fV = -1;
    bool bHit = IntersectRayTriangle(k.m_kOrigin, k.m_kDir, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, k.m_bFrontOnly, kPoint, fT,
                                     fU, fV);
    // A miss ends the test here, so the zeros for t, u and v in the miss rows are fillers that
    // nothing compares.
    ASSERT_EQ(bHit, k.m_bHit);
    if (!bHit)
        return;
    EXPECT_NEAR(fT, k.m_fT, 1e-6f);
    EXPECT_NEAR(fU, k.m_fU, 1e-6f);
    EXPECT_NEAR(fV, k.m_fV, 1e-6f);
    // Built from the returned fT and not from the table's value, so the point can be compared
    // exactly even where fT carries a rounding error.
    NiPoint3 kExpected = k.m_kOrigin + k.m_kDir * fT;
    EXPECT_EQ(kPoint, kExpected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RayTriangle, testing::ValuesIn(g_akRayCases),
                         [](const testing::TestParamInfo<RayTriangleCase>& kInfo) {
                             // gtest accepts neither punctuation nor duplicates in these names:
                             // "nearly parallel |det| < 1e-5" turns into
                             // "nearly_parallel__det____1e_5". A new row needs a name that is
                             // still unique after this.
                             std::string k = kInfo.param.m_pcName;
                             for (char& c : k)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return k;
                         });

TEST(RayTriangleEdges, SharedEdgeIsHitOnBothSides)
{
    // Two triangles of a quad share the edge (1,0)-(0,1); a ray through it hits both.
    NiPoint3 kPoint;
    float fT, fU, fV;
    EXPECT_TRUE(
        IntersectRayTriangle({0.5f, 0.5f, 1}, {0, 0, -1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, kPoint, fT, fU, fV));
    // The point (0.5, 0.5) lies at u + v = 1 in the first triangle and at u = 0 in this one. If
    // either limit were exclusive, a ray could slip through the seam of a mesh.
    EXPECT_TRUE(
        IntersectRayTriangle({0.5f, 0.5f, 1}, {0, 0, -1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, true, kPoint, fT, fU, fV));
}

// The edges (1, 0, 0) and (2, 0, 0) have a zero cross product, so the determinant is zero for
// whatever direction the ray has. Front-only is off, which rules out facing as the reason for the
// miss, and the ray does pass through the segment at x = 0.5.
TEST(RayTriangleEdges, CollinearTriangleIsNeverHit)
{
    NiPoint3 kPoint;
    float fT, fU, fV;
    EXPECT_FALSE(
        IntersectRayTriangle({0.5f, 0, 1}, {0, 0, -1}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false, kPoint, fT, fU, fV));
}

// A scene of three floor triangles at heights 0, -1 and -2 under one node.
struct PickScene
{
    // Update comes after the last AttachChild because the picks test world bounds, and the root's
    // bound has to take in all three children.
    PickScene()
    {
        m_spRoot = new NiNode;
        for (int i = 0; i < 3; i++)
        {
            m_apkShape[i] = MakeFloorTriangle(-static_cast<float>(i));
            m_spRoot->AttachChild(m_apkShape[i]);
        }
        m_spRoot->Update(0.0f);
    }
    // Keeps the shapes alive: m_apkShape holds plain pointers to the root's children, which are
    // good for as long as the root keeps them.
    NiNodePtr m_spRoot;
    NiTriShape* m_apkShape[3];
};

TEST(Pick, AllHitsSortedByDistance)
{
    PickScene kScene;
    NiPick kPick(0, 8);
    kPick.SetTarget(kScene.m_spRoot);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 5}, {0, 0, -1}));
    const NiPick::Results& kResults = kPick.GetResults();
    ASSERT_EQ(kResults.GetValidResultsCount(), 3u);
    for (unsigned int i = 0; i < 3; i++)
    {
        EXPECT_EQ(kResults.GetRecord(i)->GetAVObject(), kScene.m_apkShape[i]);
        // From z = 5 with a unit direction the floors at 0, -1 and -2 are 5, 6 and 7 away.
        EXPECT_FLOAT_EQ(kResults.GetRecord(i)->GetDistance(), 5.0f + i);
        // Neither normals nor colours were asked for, so the record carries its defaults: a zero
        // normal and a colour with red at 1.
        EXPECT_EQ(kResults.GetRecord(i)->GetNormal(), NiPoint3::ZERO);
        EXPECT_EQ(kResults.GetRecord(i)->GetColor().r, 1.0f);
    }
}

// A triangle shape whose data is not triangle data has no triangles to hit; the shapes around
// it are picked as usual.
TEST(Pick, AShapeOverDataWithoutTrianglesIsNeverHit)
{
    NiNodePtr spRoot = new NiNode;
    NiTriShape* pkOdd = MakeFloorTriangleOverLineData(0.0f);
    NiTriShape* pkFloor = MakeFloorTriangle(-1.0f);
    spRoot->AttachChild(pkOdd);
    spRoot->AttachChild(pkFloor);
    spRoot->Update(0.0f);
    // In bound mode a record for the odd shape is legitimate, since its bound can be met without
    // any triangle. In triangle mode a record for it is a failure.
    for (bool bBoundHits : {false, true})
    {
        SCOPED_TRACE(bBoundHits ? "bound hits" : "triangle hits");
        NiPick kPick(0, 8);
        kPick.SetTarget(spRoot);
        kPick.SetIntersectType(bBoundHits ? NiPick::BOUND_HITS : NiPick::TRIANGLE_HITS);
        kPick.SetReturnNormal(true);
        ASSERT_TRUE(kPick.PickObjects({0, 0, 5}, {0, 0, -1}));
        const NiPick::Results& kResults = kPick.GetResults();
        unsigned int uiFloorHits = 0;
        for (unsigned int i = 0; i < kResults.GetValidResultsCount(); i++)
        {
            if (kResults.GetRecord(i)->GetAVObject() == pkFloor)
                uiFloorHits++;
            else if (!bBoundHits)
                ADD_FAILURE() << "a hit on the shape without triangles";
        }
        // At least one and not exactly one: in bound mode the floor can give a record for its
        // bound and another for its triangle.
        EXPECT_GE(uiFloorHits, 1u);
    }
}

// Index lists released after precaching (or missing from a file) leave the triangle count: such
// a shape or strip set has nothing to hit, and the floor below it is still picked.
TEST(Pick, ShapesWhoseIndexListsWereReleasedAreSkipped)
{
    NiNodePtr spRoot = new NiNode;
    NiTriShape* pkReleased = MakeFloorTriangle(0.0f);
    // The count stays at 1 while the list becomes null, so the count alone does not tell the
    // picker that there are indices to read.
    static_cast<NiTriShapeData*>(pkReleased->GetModelData())->ReplaceTriList(1, nullptr);
    // The strip lies at z = -0.5, between the released shape at 0 and the floor at -1, so the ray
    // crosses all three places on its way down.
    NiPoint3* pkVertex = CollisionNewArray<NiPoint3>({{-1, -1, -0.5f}, {1, -1, -0.5f}, {0, 1, -0.5f}});
    unsigned short* pusLengths = CollisionNewArray<unsigned short>({3});
    unsigned short* pusList = CollisionNewArray<unsigned short>({0, 1, 2});
    NiTriStrips* pkStrips = new NiTriStrips(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, 1, pusLengths, pusList);
    // The same lengths array goes back in and just the index list is dropped: the data still
    // describes one strip of three indices.
    static_cast<NiTriStripsData*>(pkStrips->GetModelData())->ReplaceStripData(1, pusLengths, nullptr);
    NiTriShape* pkFloor = MakeFloorTriangle(-1.0f);
    spRoot->AttachChild(pkReleased);
    spRoot->AttachChild(pkStrips);
    spRoot->AttachChild(pkFloor);
    spRoot->Update(0.0f);
    NiPick kPick(0, 8);
    kPick.SetTarget(spRoot);
    // With both faces allowed, a shape that gives no hit is skipped for its lack of indices and
    // not for the way it faces.
    kPick.SetFrontOnly(false);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 5}, {0, 0, -1}));
    ASSERT_EQ(kPick.GetResults().GetValidResultsCount(), 1u);
    EXPECT_EQ(kPick.GetResults().GetRecord(0)->GetAVObject(), pkFloor);
}

// A file's flags that claim a shape is a node: the reader leaves the node bit to the class, so
// the shape is picked as a shape (and a node keeps its bit).
TEST(Pick, AShapeWhoseFileFlagsClaimANodeIsPickedAsAShape)
{
    NiNodePtr spRoot = new NiNode;
    NiTriShape* pkFloor = MakeFloorTriangle(-1.0f);
    // Sets the node bit on the live shape so that the saved stream carries the false claim.
    pkFloor->SetFlags(static_cast<uint16_t>(pkFloor->GetFlags() | NiAVObject::IS_NODE_MASK));
    spRoot->AttachChild(pkFloor);
    NiStream kLoad;
    ASSERT_TRUE(SaveAndLoadInto(kLoad, {spRoot}));
    // A plain pointer to an object that kLoad loaded, so the stream stays in scope until the pick
    // is done.
    NiNode* pkRoot = NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->GetFlags() & NiAVObject::IS_NODE_MASK);
    NiAVObject* pkShape = pkRoot->GetAt(0);
    ASSERT_NE(pkShape, nullptr);
    EXPECT_FALSE(pkShape->GetFlags() & NiAVObject::IS_NODE_MASK);
    // The loaded tree is updated before it is picked, like the scenes built in code, so that its
    // world data is current.
    pkRoot->Update(0.0f);
    NiPick kPick(0, 8);
    kPick.SetTarget(pkRoot);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 5}, {0, 0, -1}));
    ASSERT_EQ(kPick.GetResults().GetValidResultsCount(), 1u);
    // The hit is the loaded copy, not pkFloor, which belongs to the tree that was saved.
    EXPECT_EQ(kPick.GetResults().GetRecord(0)->GetAVObject(), pkShape);
}

TEST(Pick, EqualDistancesFollowTheExchangeRule)
{
    // Distances 2, 2, 1 in traversal order end as 1, the second 2, the first 2.
    NiNodePtr spRoot = new NiNode;
    NiTriShape* pkA = MakeFloorTriangle(-2);
    NiTriShape* pkB = MakeFloorTriangle(-2);
    NiTriShape* pkC = MakeFloorTriangle(-1);
    spRoot->AttachChild(pkA);
    spRoot->AttachChild(pkB);
    spRoot->AttachChild(pkC);
    spRoot->Update(0.0f);
    NiPick kPick;
    kPick.SetTarget(spRoot);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 0}, {0, 0, -1}));
    ASSERT_EQ(kPick.GetResults().GetValidResultsCount(), 3u);
    // This is the order of an exchange sort that swaps on strictly greater. Starting from A, B, C,
    // the first slot holds A (2), keeps it against B (2) and swaps with C (1), giving C, B, A; the
    // two equal distances are then left alone. A stable sort would give C, A, B, so replacing the
    // sort changes the result.
    EXPECT_EQ(kPick.GetResults().GetRecord(0)->GetAVObject(), pkC);
    EXPECT_EQ(kPick.GetResults().GetRecord(1)->GetAVObject(), pkB);
    EXPECT_EQ(kPick.GetResults().GetRecord(2)->GetAVObject(), pkA);
}

TEST(Pick, PickFirstKeepsNearestOrFirstFound)
{
    // Traversal order: far, near, middle.
    NiNodePtr spRoot = new NiNode;
    NiTriShape* apkShape[3] = {MakeFloorTriangle(-3), MakeFloorTriangle(-1), MakeFloorTriangle(-2)};
    for (NiTriShape* pk : apkShape)
        spRoot->AttachChild(pk);
    spRoot->Update(0.0f);
    NiPick kPick;
    kPick.SetTarget(spRoot);
    kPick.SetPickType(NiPick::PICK_FIRST);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 0}, {0, 0, -1}));
    ASSERT_EQ(kPick.GetResults().GetValidResultsCount(), 1u);
    // With sorting by distance, keeping one record means keeping the nearest: the distances in
    // traversal order are 3, 1 and 2, so the second shape wins.
    EXPECT_EQ(kPick.GetResults().GetRecord(0)->GetAVObject(), apkShape[1]);

    // Without sorting the first hit in traversal order is kept, here the farthest floor at
    // distance 3. The pick type set above still applies, since a pick does not reset the modes.
    kPick.SetSortType(NiPick::NO_SORTING);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 0}, {0, 0, -1}));
    ASSERT_EQ(kPick.GetResults().GetValidResultsCount(), 1u);
    EXPECT_EQ(kPick.GetResults().GetRecord(0)->GetAVObject(), apkShape[0]);
}

TEST(Pick, BoundPruning)
{
    PickScene kScene;
    NiPick kPick;
    kPick.SetTarget(kScene.m_spRoot);
    // Pointing away from spheres it does not start in: nothing.
    EXPECT_FALSE(kPick.PickObjects({0, 0, 5}, {0, 0, 1}));
    EXPECT_EQ(kPick.GetResults().GetValidResultsCount(), 0u);
    // Starting inside the root sphere: the pick descends and finds the floors below.
    EXPECT_TRUE(kPick.PickObjects({0, 0, -0.5f}, {0, 0, -1}));
    // The floors at -1 and -2. The one at 0 lies behind the origin at z = -0.5 and would need a
    // negative t.
    EXPECT_EQ(kPick.GetResults().GetValidResultsCount(), 2u);
    // An origin inside the sphere counts as meeting it whatever the direction. From outside, as in
    // the next check, the ray has to run into the sphere.
    EXPECT_TRUE(NiPick::RayHitsWorldBound(kScene.m_spRoot, {0, 0, -1}, {0, 0, 1}));
    EXPECT_FALSE(NiPick::RayHitsWorldBound(kScene.m_apkShape[0], {10, 10, 5}, {1, 0, 0}));
}

TEST(Pick, NoRootOrMissingEverythingIsFalse)
{
    NiPick kPick;
    // Without a target there is nothing to walk, and the pick returns false instead of failing.
    EXPECT_FALSE(kPick.PickObjects({0, 0, 5}, {0, 0, -1}));
    PickScene kScene;
    kPick.SetTarget(kScene.m_spRoot);
    // A ray beside the scene: the return value and the record count agree that nothing was found.
    EXPECT_FALSE(kPick.PickObjects({50, 50, 5}, {0, 0, -1}));
    EXPECT_EQ(kPick.GetResults().GetValidResultsCount(), 0u);
}

TEST(Pick, BackFacesAndTheirNormals)
{
    NiNodePtr spRoot = new NiNode;
    NiTriShape* pkShape = MakeFloorTriangle(0);
    spRoot->AttachChild(pkShape);
    spRoot->Update(0.0f);
    NiPick kPick;
    kPick.SetTarget(spRoot);
    kPick.SetReturnNormal(true);
    // Front-only is on by default, so a ray from below passes through the floor until the flag is
    // cleared.
    EXPECT_FALSE(kPick.PickObjects({0, 0, -3}, {0, 0, 1}));
    kPick.SetFrontOnly(false);
    ASSERT_TRUE(kPick.PickObjects({0, 0, -3}, {0, 0, 1}));
    // The face normal points to +z, away from the origin's side.
    EXPECT_EQ(kPick.GetResults().GetRecord(0)->GetNormal(), NiPoint3(0, 0, 1));
}

TEST(Pick, WorldAndModelSpaceUnderScaleAndRotation)
{
    NiNodePtr spRoot = new NiNode;
    NiTriShape* pkShape = MakeFloorTriangle(-1);
    pkShape->SetScale(2.0f);
    pkShape->SetTranslate(NiPoint3(10, 0, 0));
    NiMatrix3 kRot;
    // A turn about z leaves this ray's hit where it was, because the ray runs down the shape's own
    // z axis.
    kRot.MakeZRotation(0.5f);
    pkShape->SetRotate(kRot);
    spRoot->AttachChild(pkShape);
    spRoot->Update(0.0f);
    NiPick kPick;
    kPick.SetTarget(spRoot);
    kPick.SetReturnNormal(true);
    ASSERT_TRUE(kPick.PickObjects({10, 0, 3}, {0, 0, -1}));
    const NiPick::Record* pkRecord = kPick.GetResults().GetRecord(0);
    // Model-space parameter 2.5 (origin at z = 1.5 over the plane z = -1), twice that in the world.
    EXPECT_FLOAT_EQ(pkRecord->GetDistance(), 5.0f);
    EXPECT_NEAR(pkRecord->GetIntersection().x, 10.0f, 1e-5f);
    // The floor is at z = -1 in the model and the scale is 2, so it lies at z = -2 in the world, 5
    // below the origin at z = 3.
    EXPECT_NEAR(pkRecord->GetIntersection().z, -2.0f, 1e-5f);
    EXPECT_NEAR(pkRecord->GetNormal().z, 1.0f, 1e-6f);

    kPick.SetCoordinateType(NiPick::MODEL_SPACE);
    ASSERT_TRUE(kPick.PickObjects({10, 0, 3}, {0, 0, -1}));
    // Fetched again because a new pick refills the record array, and an older record pointer need
    // not be the first result any more.
    pkRecord = kPick.GetResults().GetRecord(0);
    // The coordinate type changes the intersection point, which now has the model's z = -1, but
    // the distance remains in world units.
    EXPECT_FLOAT_EQ(pkRecord->GetDistance(), 5.0f);
    EXPECT_NEAR(pkRecord->GetIntersection().z, -1.0f, 1e-5f);
}

TEST(Pick, AppendKeepsEarlierRecordsAndReusesAllocations)
{
    PickScene kScene;
    NiPick kPick;
    kPick.SetTarget(kScene.m_spRoot);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 5}, {0, 0, -1}));
    // Kept for its address, to see later whether the same record object is still in use.
    NiPick::Record* pkFirst = kPick.GetResults().GetRecord(0);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 5}, {0, 0, -1}, true));
    EXPECT_EQ(kPick.GetResults().GetValidResultsCount(), 6u);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 5}, {0, 0, -1}));
    EXPECT_EQ(kPick.GetResults().GetValidResultsCount(), 3u);
    // The size counts the records that are allocated, the valid count those that the last pick
    // filled. A pick that does not append starts filling from the front again and keeps the six
    // records for reuse.
    EXPECT_EQ(kPick.GetResults().GetSize(), 6u);
    // The search covers all six slots because sorting and refilling may leave the record in a
    // different one.
    bool bReused = false;
    for (unsigned int i = 0; i < 6; i++)
        bReused |= kPick.GetResults().GetRecord(i) == pkFirst;
    EXPECT_TRUE(bReused);
    // Appending a miss reports false and keeps the earlier count.
    EXPECT_FALSE(kPick.PickObjects({50, 50, 5}, {0, 0, -1}, true));
    EXPECT_EQ(kPick.GetResults().GetValidResultsCount(), 3u);
}

TEST(Pick, BoundHitsRecordEachGeometryOnceBeforeItsTriangles)
{
    NiNodePtr spRoot = new NiNode;
    // The ray meets z = 0 at (0.3, -0.12), below the diagonal y = x that the two triangles share,
    // so it hits the first of them alone. On the diagonal both would be hit and the count below
    // would change.
    NiTriShape* pkQuad = MakeShape({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
    spRoot->AttachChild(pkQuad);
    NiTriShape* pkMiss = MakeFloorTriangle(0);
    // Under the ray, but facing away from it.
    pkMiss->SetTranslate(NiPoint3(0.8f, -0.32f, -5.0f));
    NiMatrix3 kFlip;
    // Half a turn about x makes the triangle face -z. The default front-only mode then rejects it
    // while its bound is still met.
    kFlip.MakeXRotation(3.14159265f);
    pkMiss->SetRotate(kFlip);
    spRoot->AttachChild(pkMiss);
    spRoot->Update(0.0f);
    NiPick kPick;
    kPick.SetTarget(spRoot);
    kPick.SetIntersectType(NiPick::BOUND_HITS);
    ASSERT_TRUE(kPick.PickObjects({0.0f, 0.0f, 3}, {0.1f, -0.04f, -1}));
    const NiPick::Results& kResults = kPick.GetResults();
    // quad (bound), its first triangle; the tiny triangle's bound at z = -5 is hit too, its
    // triangle missed.
    ASSERT_EQ(kResults.GetValidResultsCount(), 3u);
    EXPECT_EQ(kResults.GetRecord(0)->GetAVObject(), pkQuad);
    EXPECT_EQ(kResults.GetRecord(1)->GetAVObject(), pkQuad);
    EXPECT_EQ(kResults.GetRecord(1)->GetTriangleIndex(), 0u);
    EXPECT_EQ(kResults.GetRecord(2)->GetAVObject(), pkMiss);

    // Stopping at the first bound means stopping at the root, whose sphere is met before its
    // children are visited. When picking all, the root gave no record of its own.
    kPick.SetPickType(NiPick::PICK_FIRST);
    ASSERT_TRUE(kPick.PickObjects({0.0f, 0.0f, 3}, {0.1f, -0.04f, -1}));
    // kResults refers to the picker's own results, so it shows the new pick without being fetched
    // again.
    ASSERT_EQ(kResults.GetValidResultsCount(), 1u);
    EXPECT_EQ(kResults.GetRecord(0)->GetAVObject(), spRoot);
}

TEST(Pick, SwitchNodeVisitsOnlyItsActiveChild)
{
    NiPointer<NiSwitchNode> spSwitch = new NiSwitchNode;
    NiTriShape* pkA = MakeFloorTriangle(-1);
    NiTriShape* pkB = MakeFloorTriangle(-2);
    spSwitch->AttachChild(pkA);
    spSwitch->AttachChild(pkB);
    // Child 1 is the farther floor. If child 0 were visited too, its nearer floor at -1 would add
    // a second record.
    spSwitch->SetIndex(1);
    spSwitch->Update(0.0f);
    NiPick kPick;
    kPick.SetTarget(spSwitch);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 3}, {0, 0, -1}));
    ASSERT_EQ(kPick.GetResults().GetValidResultsCount(), 1u);
    EXPECT_EQ(kPick.GetResults().GetRecord(0)->GetAVObject(), pkB);
    // Index -1 selects no child, so the pick finds nothing even though both floors lie under the
    // ray.
    spSwitch->SetIndex(-1);
    EXPECT_FALSE(kPick.PickObjects({0, 0, 3}, {0, 0, -1}));
}

TEST(Pick, AppCulledSubtreesAreSkippedOnRequest)
{
    PickScene kScene;
    kScene.m_apkShape[0]->SetAppCulled(true);
    NiPick kPick;
    kPick.SetTarget(kScene.m_spRoot);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 5}, {0, 0, -1}));
    // The cull flag is ignored by default: an object hidden by the application can still be picked
    // until the picker is told to observe the flag.
    EXPECT_EQ(kPick.GetResults().GetValidResultsCount(), 3u);
    kPick.SetObserveAppCullFlag(true);
    ASSERT_TRUE(kPick.PickObjects({0, 0, 5}, {0, 0, -1}));
    EXPECT_EQ(kPick.GetResults().GetValidResultsCount(), 2u);
}

TEST(Pick, TextureSmoothNormalAndColourAreInterpolated)
{
    NiNodePtr spRoot = new NiNode;
    // The vertices sit at the unit points, so a hit at (0.25, 0.5) has the weights 0.25, 0.25 and
    // 0.5 for vertices 0, 1 and 2. Texture coordinates equal the positions, and every vertex has
    // its own pure colour and its own normal axis, so a mixed-up weight shows in the results.
    NiTriShape* pkShape = MakeShape({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                    {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}, {{0, 0}, {1, 0}, {0, 1}});
    spRoot->AttachChild(pkShape);
    spRoot->Update(0.0f);
    NiPick kPick;
    kPick.SetTarget(spRoot);
    kPick.SetReturnTexture(true);
    kPick.SetReturnNormal(true);
    // Set in addition to SetReturnNormal; the normal that comes back is then the blend of the
    // vertex normals and not the face normal.
    kPick.SetReturnSmoothNormal(true);
    kPick.SetReturnColor(true);
    ASSERT_TRUE(kPick.PickObjects({0.25f, 0.5f, 1}, {0, 0, -1}));
    const NiPick::Record* pkRecord = kPick.GetResults().GetRecord(0);
    EXPECT_FLOAT_EQ(pkRecord->GetTexture().x, 0.25f);
    EXPECT_FLOAT_EQ(pkRecord->GetTexture().y, 0.5f);
    EXPECT_FLOAT_EQ(pkRecord->GetColor().r, 0.25f);
    EXPECT_FLOAT_EQ(pkRecord->GetColor().g, 0.25f);
    EXPECT_FLOAT_EQ(pkRecord->GetColor().b, 0.5f);
    NiPoint3 kExpected(0.25f, 0.5f, 0.25f);
    // The weighted sum (0.25, 0.5, 0.25) is about 0.612 long, so the record has to hold it
    // normalised, near (0.408, 0.816, 0.408). The face normal would have x = y = 0.
    kExpected.Unitize();
    EXPECT_NEAR(pkRecord->GetNormal().x, kExpected.x, 1e-6f);
    EXPECT_NEAR(pkRecord->GetNormal().y, kExpected.y, 1e-6f);
    unsigned short i0, i1, i2;
    pkRecord->GetVertexIndices(i0, i1, i2);
    EXPECT_EQ(i0, 0u);
    EXPECT_EQ(i1, 1u);
    EXPECT_EQ(i2, 2u);
}

TEST(Pick, StripsSkipDegenerateTriangles)
{
    // Strip 0 1 1 2 3: triangles (0,1,1) and (1,1,2) are degenerate, (1,2,3) is real.
    NiPoint3* pkVertex = CollisionNewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // One strip of five indices makes 5 - 2 = 3 triangles, the degenerate ones included.
    unsigned short* pusLengths = CollisionNewArray<unsigned short>({5});
    unsigned short* pusList = CollisionNewArray<unsigned short>({0, 1, 1, 2, 3});
    NiPointer<NiTriStrips> spStrips =
        new NiTriStrips(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 3, 1, pusLengths, pusList);
    spStrips->Update(0.0f);
    NiPick kPick;
    kPick.SetTarget(spStrips);
    // Triangle (1, 2, 3) is wound so that it faces -z, and the ray comes from above. With
    // front-only on, the one real triangle would be rejected.
    kPick.SetFrontOnly(false);
    ASSERT_TRUE(kPick.PickObjects({0.75f, 0.75f, 1}, {0, 0, -1}));
    ASSERT_EQ(kPick.GetResults().GetValidResultsCount(), 1u);
    // The index counts positions in the strip: the two degenerate triangles are skipped for hits
    // but still use up 0 and 1.
    EXPECT_EQ(kPick.GetResults().GetRecord(0)->GetTriangleIndex(), 2u);
}
} // namespace

namespace
{
// A pick through an object whose bound the ray meets gives what the same pick with the object
// as the target gives, record for record, and leaves the target as it was: over nodes, a shape,
// a switch, app-culled objects and every mode of the picker.
TEST(Pick, ThroughAnObjectInItsBoundAsWithItAsTheTarget)
{
    PickScene kScene;
    NiNodePtr spOuter = new NiNode;
    NiNode* pkMiddle = new NiNode;
    // pkFar sits off to one side, and the culled floor lies between others, so the records differ
    // with the ray and with the cull mode.
    NiTriShape* pkFar = MakeFloorTriangle(-4);
    pkFar->SetTranslate(NiPoint3(0.5f, 0, 0));
    NiTriShape* pkCulled = MakeFloorTriangle(-3);
    pkCulled->SetAppCulled(true);
    pkMiddle->AttachChild(pkCulled);
    pkMiddle->AttachChild(MakeFloorTriangle(-1.5f));
    spOuter->AttachChild(pkMiddle);
    spOuter->AttachChild(pkFar);
    NiPointer<NiSwitchNode> spSwitch = new NiSwitchNode;
    spSwitch->AttachChild(MakeFloorTriangle(-1));
    spSwitch->AttachChild(MakeFloorTriangle(-2));
    spSwitch->SetIndex(1);
    NiNodePtr spCulledNode = new NiNode;
    spCulledNode->AttachChild(MakeFloorTriangle(0));
    spCulledNode->SetAppCulled(true);
    // Updating the three roots also covers pkMiddle and the floors below them; kScene updated
    // itself when it was built. The casts give the braced list a single element type, which the
    // different smart pointers would not.
    for (NiAVObject* pkRoot : {static_cast<NiAVObject*>(spOuter), static_cast<NiAVObject*>(spSwitch),
                               static_cast<NiAVObject*>(spCulledNode)})
        pkRoot->Update(0.0f);

    // Plain pointers to objects kept alive by kScene and the smart pointers above. pkCulled and
    // spCulledNode are starting points that are themselves culled, so the flag is also tried on
    // the object the pick begins with.
    NiAVObject* apkObjects[] = {kScene.m_spRoot, kScene.m_apkShape[1], spOuter, pkMiddle, pkCulled,
                                spSwitch,        spCulledNode};
    struct SRay
    {
        NiPoint3 m_kOrigin;
        NiPoint3 m_kDir;
    };
    // Down through the triangles, slanted, up from below (back faces), and in the bounds but past
    // the triangles.
    const SRay akRays[] = {{{0, 0, 5}, {0, 0, -1}},
                           {{0.2f, -0.1f, 4}, {0.05f, 0.02f, -1}},
                           {{0, 0, -9}, {0, 0, 1}},
                           {{0.9f, 0.9f, 5}, {0, 0, -1}}};
    struct SModes
    {
        NiPick::PickType m_ePick;
        NiPick::SortType m_eSort;
        NiPick::IntersectType m_eIntersect;
        bool m_bObserveAppCulled;
        bool m_bFrontOnly;
    };
    const SModes akModes[] = {
        {NiPick::PICK_ALL, NiPick::SORT_BY_DISTANCE, NiPick::TRIANGLE_HITS, false, true},
        {NiPick::PICK_ALL, NiPick::SORT_BY_DISTANCE, NiPick::TRIANGLE_HITS, true, false},
        {NiPick::PICK_ALL, NiPick::NO_SORTING, NiPick::TRIANGLE_HITS, true, true},
        {NiPick::PICK_FIRST, NiPick::SORT_BY_DISTANCE, NiPick::TRIANGLE_HITS, false, false},
        {NiPick::PICK_FIRST, NiPick::NO_SORTING, NiPick::TRIANGLE_HITS, true, true},
        {NiPick::PICK_ALL, NiPick::SORT_BY_DISTANCE, NiPick::BOUND_HITS, true, true},
        {NiPick::PICK_FIRST, NiPick::NO_SORTING, NiPick::BOUND_HITS, false, true},
    };
    // The loops cover at most 7 modes * 7 objects * 4 rays = 196 combinations, and those whose ray
    // passes the bound by are left out. These counters keep the test from passing with nothing
    // compared.
    unsigned int uiMet = 0;
    unsigned int uiHits = 0;
    for (const SModes& kModes : akModes)
    {
        // Both pickers get the same modes and live through all objects and rays of one mode, so
        // later rounds run on records that were used before.
        NiPick kThrough;
        NiPick kTargeted;
        for (NiPick* pkPick : {&kThrough, &kTargeted})
        {
            pkPick->SetPickType(kModes.m_ePick);
            pkPick->SetSortType(kModes.m_eSort);
            pkPick->SetIntersectType(kModes.m_eIntersect);
            pkPick->SetObserveAppCullFlag(kModes.m_bObserveAppCulled);
            pkPick->SetFrontOnly(kModes.m_bFrontOnly);
            pkPick->SetReturnNormal(true);
        }
        // The target stays the switch for the whole mode, while the objects handed to
        // PickObjectsInBound are mostly not in its tree. That way a target that was changed and
        // not put back would be noticed.
        kThrough.SetTarget(spSwitch);
        for (size_t uiObject = 0; uiObject < std::size(apkObjects); uiObject++)
            for (const SRay& kRay : akRays)
            {
                NiAVObject* pkObject = apkObjects[uiObject];
                // PickObjectsInBound relies on its caller to have made this test. The targeted
                // pick tests the bound itself, so the two can be compared just where the ray meets
                // it.
                if (!NiPick::RayHitsWorldBound(pkObject, kRay.m_kOrigin, kRay.m_kDir))
                    continue;
                uiMet++;
                SCOPED_TRACE(testing::Message() << "object " << uiObject << ", ray " << (&kRay - akRays) << ", modes "
                                                << (&kModes - akModes));
                // Records left by an earlier pick must not stay.
                kThrough.PickObjects({0, 0, 5}, {0, 0, -1});
                kTargeted.SetTarget(pkObject);
                const bool bTargeted = kTargeted.PickObjects(kRay.m_kOrigin, kRay.m_kDir);
                const bool bThrough = kThrough.PickObjectsInBound(pkObject, kRay.m_kOrigin, kRay.m_kDir);
                EXPECT_EQ(bThrough, bTargeted);
                EXPECT_EQ(kThrough.GetTarget(), spSwitch);
                const NiPick::Results& kA = kThrough.GetResults();
                const NiPick::Results& kB = kTargeted.GetResults();
                ASSERT_EQ(kA.GetValidResultsCount(), kB.GetValidResultsCount());
                uiHits += kB.GetValidResultsCount();
                for (unsigned int i = 0; i < kB.GetValidResultsCount(); i++)
                {
                    EXPECT_EQ(kA.GetRecord(i)->GetAVObject(), kB.GetRecord(i)->GetAVObject());
                    // A bound's record names its object alone (its other fields are a reused
                    // record's).
                    if (kModes.m_eIntersect == NiPick::BOUND_HITS)
                        continue;
                    // Exact comparison is intended: both pickers are expected to do the same
                    // arithmetic on the same ray, so even the last bit should agree.
                    EXPECT_EQ(kA.GetRecord(i)->GetDistance(), kB.GetRecord(i)->GetDistance());
                    EXPECT_EQ(kA.GetRecord(i)->GetIntersection(), kB.GetRecord(i)->GetIntersection());
                    EXPECT_EQ(kA.GetRecord(i)->GetNormal(), kB.GetRecord(i)->GetNormal());
                }
            }
    }
    // The table reaches the objects and finds hits in them.
    EXPECT_GT(uiMet, 0u);
    EXPECT_GT(uiHits, 0u);
}

TEST(Pick, ResultsStopAtTheArrayLimit)
{
    // 300 stacked triangles in one shape, appended until the 16-bit array is full.
    std::vector<NiPoint3> kVertices;
    std::vector<unsigned short> kIndices;
    for (unsigned short i = 0; i < 300; i++)
    {
        // The floors are 0.001 apart, from 0 down to -0.299, and the ray from z = 1 goes through
        // all of them, which gives 300 hits for each pick.
        float fZ = -static_cast<float>(i) * 0.001f;
        kVertices.insert(kVertices.end(), {{-1, -1, fZ}, {1, -1, fZ}, {0, 1, fZ}});
        // No vertices are shared, so the indices run up to 899, well within an unsigned short.
        kIndices.insert(kIndices.end(), {static_cast<unsigned short>(3 * i), static_cast<unsigned short>(3 * i + 1),
                                         static_cast<unsigned short>(3 * i + 2)});
    }
    NiPointer<NiTriShape> spShape = MakeShape(kVertices, kIndices);
    spShape->Update(0.0f);
    NiPick kPick;
    kPick.SetTarget(spShape);
    kPick.SetSortType(NiPick::NO_SORTING);
    // 230 * 300 = 69000 hits would be more than the array takes. After 218 picks it holds 65400
    // records, the next one adds the last 134, and the remaining picks find it full. Their return
    // values are not checked.
    for (int i = 0; i < 230; i++)
        kPick.PickObjects({0, 0, 1}, {0, 0, -1}, true);
    EXPECT_EQ(kPick.GetResults().GetValidResultsCount(), 65534u);
    EXPECT_EQ(kPick.GetResults().GetSize(), 65534u);
    // A pick that does not append starts over, so the full array neither blocks it nor leaves old
    // records in the count.
    EXPECT_TRUE(kPick.PickObjects({0, 0, 1}, {0, 0, -1}));
    EXPECT_EQ(kPick.GetResults().GetValidResultsCount(), 300u);
}
} // namespace
