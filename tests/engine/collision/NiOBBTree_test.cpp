// OBB trees against all-pairs triangle tests over placements, depths and bin
// sizes; tree shapes for single triangles, bins and degenerate strips.
#include "CollisionTestSupport.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiMovingTriPair.h"
#include "engine/collision/NiOBBTree.h"
#include "engine/collision/NiPick.h"
#include "engine/collision/NiSqrDistance.h"
#include "engine/main/NiTriStrips.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Builds small triangle shapes, gives them collision data and an OBB tree, and checks what
// collision and ray queries on those trees report. The usual order is shape, collision data,
// Update, tree, query, because the queries work on world placements. Contacts come back through
// callbacks that write to globals, which the tests reset before each find. Random grids are
// compared with a brute-force search over all triangle pairs, while fixed tables give exact times
// and points. The remaining tests pin the structure of trees: leaves, bins, skipped triangles and
// clones.
typedef NiCollisionData CD;

// A bumpy n x n grid of triangles in the xy plane.
NiTriShape* Grid(int n, std::mt19937& kRng)
{
    // Heights come from the caller's generator, so successive grids differ while a fixed seed
    // repeats the same series in each run.
    std::uniform_real_distribution<float> kZ(-0.2f, 0.2f);
    std::vector<NiPoint3> kV;
    for (int y = 0; y <= n; y++)
        for (int x = 0; x <= n; x++)
            kV.emplace_back(static_cast<float>(x), static_cast<float>(y), kZ(kRng));
    std::vector<unsigned short> kI;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++)
        {
            // Vertices lie row by row, n + 1 to a row. With n = 4, x = 1, y = 2 the corners are a
            // = 11, b = 12, c = 16, d = 17. The triangles a-b-d and a-d-c share the diagonal and
            // both wind counterclockwise seen from +z. Indices are 16 bits wide, so n may be at
            // most 255.
            unsigned short a = static_cast<unsigned short>(y * (n + 1) + x);
            unsigned short b = static_cast<unsigned short>(a + 1), c = static_cast<unsigned short>(a + n + 1),
                           d = static_cast<unsigned short>(c + 1);
            kI.insert(kI.end(), {a, b, d, a, d, c});
        }
    return MakeShape(kV, kI);
}

int g_iReports = 0;
int g_iTriangleReports = 0;
int CountReports(NiCollisionReport& kReport)
{
    g_iReports++;
    // A contact between boxes carries no triangle pointers; only reports that name both triangles
    // are counted here.
    if (kReport.m_ppkTri0 && kReport.m_ppkTri1)
        g_iTriangleReports++;
    return 0;
}

// Whether two moving triangles come within a small distance at one of many
// sample times of the step (exact distances).
bool TouchesWhenSampled(NiPoint3* const* pkA, const NiPoint3& kVA, NiPoint3* const* pkB, const NiPoint3& kVB,
                        float fStep)
{
    // There are 401 samples, with both ends of the step included. At speed 1.5 over a step of 1,
    // the triangles move 0.00375 between samples, so a briefer graze can go unnoticed. The pair
    // then counts as not touching, which only means that the caller demands nothing of the trees
    // for it.
    for (int s = 0; s <= 400; s++)
    {
        float t = fStep * static_cast<float>(s) / 400.0f;
        NiPoint3 akA[3], akB[3];
        for (int k = 0; k < 3; k++)
        {
            akA[k] = *pkA[k] + kVA * t;
            akB[k] = *pkB[k] + kVB * t;
        }
        NiTriangle kTA = NiTriangle::FromVertices(akA[0], akA[1], akA[2]);
        NiTriangle kTB = NiTriangle::FromVertices(akB[0], akB[1], akB[2]);
        float r, u, v;
        for (int k = 0; k < 3; k++)
        {
            // Edges of each triangle are tested against the face of the other, since either one
            // may be the one that pierces. The limit applies to squared distance: 1e-6 means
            // closer than 0.001.
            if (SegmentTriangleSqrDistance(NiLineSegment(akA[k], akA[(k + 1) % 3] - akA[k]), kTB, r, u, v) < 1e-6f ||
                SegmentTriangleSqrDistance(NiLineSegment(akB[k], akB[(k + 1) % 3] - akB[k]), kTA, r, u, v) < 1e-6f)
                return true;
        }
    }
    return false;
}

// All triangle pairs: the pair test, confirmed by sampled exact distances
// (the pair test keeps no exit times, so it may accept pairs that only pass).
bool BruteForce(CD* pkA, CD* pkB, float fStep)
{
    for (unsigned short i = 0; i < pkA->GetNumTriangles(); i++)
    {
        NiPoint3 *a0, *a1, *a2;
        // Triangles for which no world corners are given are passed over, in the inner loop as
        // well.
        if (!pkA->GetWorldTriangle(i, a0, a1, a2))
            continue;
        for (unsigned short j = 0; j < pkB->GetNumTriangles(); j++)
        {
            NiPoint3 *b0, *b1, *b2;
            if (!pkB->GetWorldTriangle(j, b0, b1, b2))
                continue;
            NiMovingTriPair kPair(a0, a1, a2, &pkA->GetWorldVelocity(), b0, b1, b2, &pkB->GetWorldVelocity());
            float fT;
            NiPoint3 kP, kN0, kN1;
            NiPoint3* apkA[3] = {a0, a1, a2};
            NiPoint3* apkB[3] = {b0, b1, b2};
            // The pair test runs first, so the 401 samples are spent only on pairs it accepts. One
            // confirmed pair settles the answer.
            if (kPair.FindIntersection(fStep, fT, kP, false, kN0, kN1) &&
                TouchesWhenSampled(apkA, pkA->GetWorldVelocity(), apkB, pkB->GetWorldVelocity(), fStep))
                return true;
        }
    }
    return false;
}

TEST(OBBTree, AgreesWithAllPairsOverPlacementsAndBinSizes)
{
    std::mt19937 kRng(3);
    std::uniform_real_distribution<float> kOffset(-3.0f, 3.0f);
    int iHits = 0, iMisses = 0;
    // With a bin size of 1 the tree splits down to single triangles; with 3, one box may stand for
    // several. Each size runs twelve placements.
    for (int iBin : {1, 3})
        for (int iCase = 0; iCase < 12; iCase++)
        {
            NiPointer<NiTriShape> spA = Grid(4, kRng);
            NiPointer<NiTriShape> spB = Grid(3, kRng);
            NiMatrix3 kRot;
            // The angle goes from 0 to 3.3 radians, from parallel grids to one turned just past
            // upside down.
            kRot.MakeXRotation(0.3f * iCase);
            spB->SetRotate(kRot);
            // The second grid lands at x and y from -1 to 5 and z from 0 to 3, and falls by 1.5
            // during the step, so both hits and misses occur. Inside braces the three draws run
            // left to right, which keeps the placements repeatable.
            spB->SetTranslate({kOffset(kRng) + 2, kOffset(kRng) + 2, kOffset(kRng) * 0.5f + 1.5f});
            CD* pkA = new CD(spA);
            CD* pkB = new CD(spB);
            // Only the first object gets a callback; the find below is called on it and reports
            // through it.
            pkA->SetCollideCallback(CountReports);
            pkB->SetWorldVelocity({0, 0, -1.5f});
            // World transforms must be current before the world vertices are computed from them.
            spA->Update(0.0f);
            spB->Update(0.0f);
            for (CD* pk : {pkA, pkB})
            {
                // The brute-force search reads world triangles directly, so the vertex arrays must
                // exist and be filled before it runs.
                pk->CreateWorldVertices();
                pk->UpdateWorldVertices();
                ASSERT_NE(pk->CreateOBBTree(iBin), nullptr);
            }
            bool bBrute = BruteForce(pkA, pkB, 1.0f);
            // A depth of -1 sets no limit on the descent, so it can go down to triangles; the
            // depth test further below passes 0 and 5 instead.
            bool bTest = pkA->TestOBBCollisions(1.0f, pkB, spA, spB, -1, -1);
            g_iReports = g_iTriangleReports = 0;
            bool bCollided = false;
            pkA->FindOBBCollisions(1.0f, pkB, spA, spB, spA, spB, -1, -1, bCollided);
            // The test stops at touching leaf boxes: never a miss where triangles touch.
            if (bBrute)
            {
                EXPECT_TRUE(bTest) << iBin << " " << iCase;
            }
            if (bBrute)
            {
                EXPECT_TRUE(bCollided) << iCase;
            }
            // Triangle pointers are demanded only where each leaf is a single triangle. With bins
            // of 3, a contact may be between boxes that hold several.
            if (iBin == 1 && bBrute)
            {
                EXPECT_GT(g_iTriangleReports, 0) << iCase;
            }
            (bBrute ? iHits : iMisses)++;
        }
    // Guards against a run in which nearly all of the 24 placements fall on one side and the
    // comparison proves little.
    EXPECT_GT(iHits, 2);
    EXPECT_GT(iMisses, 2);
}

TEST(OBBTree, ShapesOfSmallTrees)
{
    std::mt19937 kRng(1);
    NiPointer<NiTriShape> spOne = MakeFloorTriangle(0);
    CD* pkOne = new CD(spOne);
    spOne->Update(0.0f);
    NiOBBRoot* pkRoot = pkOne->CreateOBBTree(1);
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->GetRootNode()->IsLeaf());

    NiPointer<NiTriShape> spThree =
        MakeShape({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 1, 2, 1, 3, 2, 1, 4, 3});
    CD* pkThree = new CD(spThree);
    spThree->Update(0.0f);
    NiOBBRoot* pkBinned = pkThree->CreateOBBTree(3);
    ASSERT_NE(pkBinned, nullptr);
    // All three triangles fit into one bin, so the root has no children, yet IsLeaf is false. A
    // missing child therefore does not imply a leaf: IsLeaf is true for a node of one triangle.
    EXPECT_FALSE(pkBinned->GetRootNode()->IsLeaf());
    EXPECT_EQ(pkBinned->GetRootNode()->GetChild(0), nullptr);
    EXPECT_EQ(pkBinned->GetRootNode()->GetChild(1), nullptr);

    // A strip with degenerate triangles: the tree holds only the real ones.
    NiPoint3* pkVertex = CollisionNewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    unsigned short* pusLengths = CollisionNewArray<unsigned short>({5});
    // Five indices make three triples: 0-1-1, 1-1-2 and 1-2-3. The first two repeat an index,
    // which leaves one triangle and thus a root that is a leaf.
    unsigned short* pusList = CollisionNewArray<unsigned short>({0, 1, 1, 2, 3});
    NiPointer<NiTriStrips> spStrips =
        new NiTriStrips(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 3, 1, pusLengths, pusList);
    CD* pkStrips = new CD(spStrips);
    spStrips->Update(0.0f);
    NiOBBRoot* pkStripRoot = pkStrips->CreateOBBTree(1);
    ASSERT_NE(pkStripRoot, nullptr);
    EXPECT_TRUE(pkStripRoot->GetRootNode()->IsLeaf());

    // Not triangle geometry: no tree, and OBB queries report nothing.
    NiNodePtr spNode = new NiNode;
    CD* pkNode = new CD(spNode);
    EXPECT_EQ(pkNode->CreateOBBTree(1), nullptr);
    // The other object does have a tree, so one tree alone is not enough for a hit.
    EXPECT_FALSE(pkNode->TestOBBCollisions(1, pkOne, spNode, spOne, -1, -1));
    // A tree against itself is refused.
    EXPECT_FALSE(pkRoot->TestCollision(pkRoot, -1, -1));
}

TEST(OBBTree, DepthLimitsGiveBoxContacts)
{
    std::mt19937 kRng(9);
    NiPointer<NiTriShape> spA = Grid(2, kRng);
    NiPointer<NiTriShape> spB = Grid(2, kRng);
    // Shifted by half a cell at the same height, the grids interleave without any motion.
    spB->SetTranslate({0.5f, 0.5f, 0});
    CD* pkA = new CD(spA);
    CD* pkB = new CD(spB);
    pkA->SetCollideCallback(CountReports);
    spA->Update(0.0f);
    spB->Update(0.0f);
    pkA->CreateOBBTree(1);
    pkB->CreateOBBTree(1);
    // A limit of 5 lets the descent go further than 0, yet contacts must still arrive as boxes,
    // without triangle pointers.
    for (int iDepth : {0, 5})
    {
        g_iReports = g_iTriangleReports = 0;
        bool bCollided = false;
        pkA->FindOBBCollisions(1.0f, pkB, spA, spB, spA, spB, iDepth, iDepth, bCollided);
        EXPECT_TRUE(bCollided);
        EXPECT_GT(g_iReports, 0);
        EXPECT_EQ(g_iTriangleReports, 0) << iDepth;
    }
    // At depth 0 the root boxes alone decide, and they overlap.
    EXPECT_TRUE(pkA->TestOBBCollisions(1.0f, pkB, spA, spB, 0, 0));
}
// The last report of a find between two single trees.
NiCollisionReport g_kLastReport;
NiPoint3* g_apkLastTri0[3];
NiPoint3* g_apkLastTri1[3];
int KeepReport(NiCollisionReport& kReport)
{
    g_iReports++;
    g_kLastReport = kReport;
    // Copies the corner pointers one by one, because the array that the report points to need not
    // outlive the callback. A contact without triangles leaves nulls.
    for (int k = 0; k < 3; k++)
    {
        g_apkLastTri0[k] = kReport.m_ppkTri0 ? kReport.m_ppkTri0[k] : nullptr;
        g_apkLastTri1[k] = kReport.m_ppkTri1 ? kReport.m_ppkTri1[k] : nullptr;
    }
    return 0;
}

// Corners are given in world space, as the shapes built from them are never moved or turned. Time
// and point are read only in rows that expect a contact.
struct TriangleContactCase
{
    const char* m_pcName;
    std::vector<NiPoint3> m_kA;
    NiPoint3 m_kVelocityA;
    std::vector<NiPoint3> m_kB;
    NiPoint3 m_kVelocityB;
    bool m_bContact;
    float m_fTime;
    NiPoint3 m_kPoint;
};

// Wound counterclockwise seen from above. At height y the floor reaches out to |x| = (1 - y) / 2,
// which is 0.5 at y = 0 and 0.1 at y = 0.8.
const std::vector<NiPoint3> kFloor = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
// Upright in the plane y = 0, its lower edge at height 1 over x -0.4 .. 0.3.
const std::vector<NiPoint3> kUpright = {{-0.4f, 0, 1}, {0.3f, 0, 1}, {0, 0, 2}};

TEST(OBBTree, TwoMovingTrianglesTouchWhereAnEdgeFirstEntersTheOtherFace)
{
    // In the row beside the face, the first corner meets the plane at 0.5 with x = -1, outside the
    // floor, whose edge lies at x = -0.5 for y = 0. Moving at 2, the upright edge gets there at
    // 0.75, and that time counts. In the row crossing at rest two edges pierce the floor at once,
    // at x = -0.2 and x = 0.15. The expected -0.2 lies on the edge from the third corner to the
    // first, so the order in which edges are tried decides the point.
    const TriangleContactCase akCases[] = {
        {"a falling tip meets the floor at half the step",
         kFloor,
         {0, 0, 0},
         {{0, 0, 1}, {0.2f, 0, 2}, {0, 0.2f, 2}},
         {0, 0, -2},
         true,
         0.5f,
         {0, 0, 0}},
        {"the first tree's lower edge lands on the floor at its first corner",
         kUpright,
         {0, 0, -2},
         kFloor,
         {0, 0, 0},
         true,
         0.5f,
         {-0.4f, 0, 0}},
        {"the second tree's edge lands and the point follows the first tree's motion",
         kFloor,
         {0, 0, 1},
         kUpright,
         {0, 0, -1},
         true,
         0.5f,
         {-0.4f, 0, 0.5f}},
        {"an edge crossing the plane beside the face counts from when it enters the face",
         {{-2, 0, 0.5f}, {-2, 0, 1.5f}, {-2.5f, 0, 1}},
         {2, 0, -1},
         kFloor,
         {0, 0, 0},
         true,
         0.75f,
         {-0.5f, 0, 0}},
        {"coplanar triangles at rest touch at time 0 at the first corner inside the other",
         kFloor,
         {0, 0, 0},
         {{-3, -3, 0}, {3, -3, 0}, {0, 3, 0}},
         {0, 0, 0},
         true,
         0.0f,
         {-1, -1, 0}},
        {"triangles crossing at rest touch at time 0 where the first edge pierces the face",
         kFloor,
         {0, 0, 0},
         {{-0.4f, 0, -0.5f}, {0.3f, 0, -0.5f}, {0, 0, 0.5f}},
         {0, 0, 0},
         true,
         0.0f,
         {-0.2f, 0, 0}},
        {"a tip falling past the floor's corner inside its box does not touch",
         kFloor,
         {0, 0, 0},
         {{0.8f, 0.8f, 1}, {0.9f, 0.8f, 1.2f}, {0.8f, 0.9f, 1.2f}},
         {0, 0, -2},
         false,
         0,
         {}},
        {"a tip that stops short of the floor does not touch",
         kFloor,
         {0, 0, 0},
         {{0, 0, 1}, {0.2f, 0, 2}, {0, 0.2f, 2}},
         {0, 0, -0.5f},
         false,
         0,
         {}},
    };
    for (const TriangleContactCase& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiPointer<NiTriShape> spA = MakeShape(k.m_kA, {0, 1, 2});
        NiPointer<NiTriShape> spB = MakeShape(k.m_kB, {0, 1, 2});
        CD* pkA = new CD(spA);
        CD* pkB = new CD(spB);
        pkA->SetCollideCallback(KeepReport);
        pkA->SetWorldVelocity(k.m_kVelocityA);
        pkB->SetWorldVelocity(k.m_kVelocityB);
        spA->Update(0.0f);
        spB->Update(0.0f);
        ASSERT_NE(pkA->CreateOBBTree(1), nullptr);
        ASSERT_NE(pkB->CreateOBBTree(1), nullptr);
        g_iReports = 0;
        bool bCollided = false;
        pkA->FindOBBCollisions(1.0f, pkB, spA, spB, spA, spB, -1, -1, bCollided);
        EXPECT_EQ(bCollided, k.m_bContact);
        // Each tree is a single leaf, so a contact gives exactly one report.
        EXPECT_EQ(g_iReports, k.m_bContact ? 1 : 0);
        // Without a new report the globals still hold an earlier row's contact, so the comparisons
        // below must not run.
        if (!k.m_bContact || g_iReports != 1)
            continue;
        EXPECT_NEAR(g_kLastReport.m_fTime, k.m_fTime, 1e-5f);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(g_kLastReport.m_kPoint[c], k.m_kPoint[c], 1e-5f) << c;
        }
        NiPoint3* pkWorldA = pkA->GetWorldVertices();
        NiPoint3* pkWorldB = pkB->GetWorldVertices();
        for (int v = 0; v < 3; v++)
        {
            // Reports point into the objects' own world vertex arrays, with the first tree's
            // triangle in the first slot and its corners in list order.
            EXPECT_EQ(g_apkLastTri0[v], pkWorldA + v);
            EXPECT_EQ(g_apkLastTri1[v], pkWorldB + v);
        }
    }
}

TEST(OBBTree, ADegenerateTripleOfAListIsALeafThatNeverTouches)
{
    // One real triangle far off and a triple with a repeated index lying beside
    // the floor inside the floor's box: the list is used as it stands, so the
    // triple is a leaf, but a face without area has no inside for an edge to enter.
    NiPointer<NiTriShape> spA =
        MakeShape({{10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {0.8f, 0.8f, 0}, {0.9f, 0.8f, 0}}, {0, 1, 2, 3, 3, 4});
    NiPointer<NiTriShape> spB = MakeShape(kFloor, {0, 1, 2});
    CD* pkA = new CD(spA);
    CD* pkB = new CD(spB);
    pkA->SetCollideCallback(KeepReport);
    spA->Update(0.0f);
    spB->Update(0.0f);
    NiOBBRoot* pkRoot = pkA->CreateOBBTree(1);
    ASSERT_NE(pkRoot, nullptr);
    // Two leaf children, one for each triple: unlike a strip, a triangle list keeps a triple with
    // a repeated index in the tree.
    ASSERT_FALSE(pkRoot->GetRootNode()->IsLeaf());
    ASSERT_NE(pkRoot->GetRootNode()->GetChild(0), nullptr);
    ASSERT_NE(pkRoot->GetRootNode()->GetChild(1), nullptr);
    EXPECT_TRUE(pkRoot->GetRootNode()->GetChild(0)->IsLeaf());
    EXPECT_TRUE(pkRoot->GetRootNode()->GetChild(1)->IsLeaf());
    ASSERT_NE(pkB->CreateOBBTree(1), nullptr);
    for (float fFall : {0.0f, -1.0f})
    {
        // One pass at rest in the floor's plane and one sinking by 0.01 over the step, so both the
        // coplanar and the moving path meet the face without area.
        pkA->SetWorldVelocity({0, 0, fFall * 0.01f});
        g_iReports = 0;
        bool bCollided = false;
        pkA->FindOBBCollisions(1.0f, pkB, spA, spB, spA, spB, -1, -1, bCollided);
        EXPECT_EQ(g_iReports, 0) << fFall;
    }
}

TEST(OBBTree, AListTripleOutsideTheVerticesIsLeftOut)
{
    // The floor has vertices 0 to 2, so index 7 rules out the second triple. The one that remains
    // makes the root a leaf.
    NiPointer<NiTriShape> spA = MakeShape(kFloor, {0, 1, 2, 0, 1, 7});
    CD* pkA = new CD(spA);
    spA->Update(0.0f);
    NiOBBRoot* pkRoot = pkA->CreateOBBTree(1);
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->GetRootNode()->IsLeaf());
}

// Point and distance are read only for hits. The distance counts in lengths of m_kDir, so it
// equals world distance only for a unit direction.
struct RayQueryCase
{
    const char* m_pcName;
    NiPoint3 m_kOrigin;
    NiPoint3 m_kDir;
    bool m_bFrontOnly;
    bool m_bNormal;
    bool m_bHit;
    NiPoint3 m_kPoint;
    float m_fDistance;
};

TEST(OBBTree, ARayFindsTheTriangleItCrossesInTheTreesWorldPlacement)
{
    // A flat 2 x 2 grid moved to z = 3 and x + 10.
    std::vector<NiPoint3> kV;
    for (int y = 0; y <= 2; y++)
        for (int x = 0; x <= 2; x++)
            kV.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
    NiPointer<NiTriShape> spGrid =
        MakeShape(kV, {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 3, 4, 7, 3, 7, 6, 4, 5, 8, 4, 8, 7});
    spGrid->SetTranslate({10, 0, 3});
    spGrid->Update(0.0f);
    CD* pkData = new CD(spGrid);
    NiOBBRoot* pkRoot = pkData->CreateOBBTree(1);
    ASSERT_NE(pkRoot, nullptr);
    // RayQuery takes the placement stored in the tree, so the object's transform must be handed
    // over after Update. The collision finds in the other tests need no such call from the test.
    pkRoot->UpdateWorldTransform(spGrid->GetWorldTransform());

    // Falling from z = 7 to z = 3 with direction (0,0,-2) takes 2 direction lengths, hence the
    // distance 2 for a path of 4. The triangles wind counterclockwise seen from above, so a ray
    // going up meets their back side and is dropped when only front faces count.
    const RayQueryCase akCases[] = {
        {"a ray straight down hits the cell under it",
         {11.25f, 1.75f, 5},
         {0, 0, -1},
         false,
         true,
         true,
         {11.25f, 1.75f, 3},
         2.0f},
        {"the distance is the ray parameter of a longer direction",
         {10.5f, 0.25f, 7},
         {0, 0, -2},
         false,
         false,
         true,
         {10.5f, 0.25f, 3},
         2.0f},
        // The box of the next cell's upper triangle holds this ray too, and that triangle is
        // asked after the one it crosses: its miss leaves the hit standing.
        {"a ray that a later leaf's box also holds keeps its hit",
         {10.5f, 1.2f, 5},
         {0, 0, -1},
         false,
         true,
         true,
         {10.5f, 1.2f, 3},
         2.0f},
        {"a ray beside the grid misses", {9.5f, 1, 5}, {0, 0, -1}, false, true, false, {}, 0},
        {"a ray at the grid's model place misses its world place", {1, 1, 5}, {0, 0, -1}, false, true, false, {}, 0},
        {"a ray from below hits a two-sided query",
         {11.6f, 0.5f, 0},
         {0, 0, 1},
         false,
         true,
         true,
         {11.6f, 0.5f, 3},
         3.0f},
        {"a ray from below misses when only front faces count", {11.6f, 0.5f, 0}, {0, 0, 1}, true, true, false, {}, 0},
    };
    for (const RayQueryCase& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        // A fresh pick for each row keeps the records of earlier rays out of the count.
        NiPick kPick;
        kPick.SetFrontOnly(k.m_bFrontOnly);
        kPick.SetReturnNormal(k.m_bNormal);
        bool bHit = false;
        // The return value is 0 for hits and misses alike; the answer comes through bHit and the
        // pick's records.
        EXPECT_EQ(pkRoot->RayQuery(k.m_kOrigin, k.m_kDir, kPick, bHit, spGrid), 0);
        EXPECT_EQ(bHit, k.m_bHit);
        const NiPick::Results& kResults = kPick.GetResults();
        ASSERT_EQ(kResults.GetValidResultsCount(), k.m_bHit ? 1u : 0u);
        if (!k.m_bHit)
            continue;
        const NiPick::Record* pkRecord = kResults.GetRecord(0);
        EXPECT_EQ(pkRecord->GetAVObject(), spGrid);
        for (int c = 0; c < 3; c++)
        {
            EXPECT_NEAR(pkRecord->GetIntersection()[c], k.m_kPoint[c], 1e-5f) << c;
        }
        EXPECT_NEAR(pkRecord->GetDistance(), k.m_fDistance, 1e-5f);
        // The normal follows the winding and not the ray: it is (0,0,1) even for the hit from
        // below. When normals are not asked for, the record must hold zero.
        NiPoint3 kNormal = k.m_bNormal ? NiPoint3(0, 0, 1) : NiPoint3::ZERO;
        EXPECT_EQ(pkRecord->GetNormal(), kNormal);
    }
}

TEST(OBBTree, AClonedObjectBuildsItsOwnTreeOfSingleTriangles)
{
    std::mt19937 kRng(5);
    NiPointer<NiTriShape> spGrid = Grid(2, kRng);
    CD* pkData = new CD(spGrid);
    spGrid->Update(0.0f);
    ASSERT_NE(pkData->CreateOBBTree(8), nullptr);
    ASSERT_EQ(pkData->GetOBBRoot()->GetRootNode()->GetChild(0), nullptr); // 8 triangles in one bin: one box

    // Clone returns a base object, so the cast is needed to get the shape back.
    NiPointer<NiTriShape> spClone = NiDynamicCast(NiTriShape, spGrid->Clone());
    ASSERT_NE(spClone, nullptr);
    CD* pkCloneData = CD::GetCollisionData(spClone);
    ASSERT_NE(pkCloneData, nullptr);
    ASSERT_NE(pkCloneData, pkData);
    // Nobody called CreateOBBTree for the clone: copying an object that has a tree builds one for
    // the copy as well.
    NiOBBRoot* pkCloneRoot = pkCloneData->GetOBBRoot();
    ASSERT_NE(pkCloneRoot, nullptr);
    EXPECT_NE(pkCloneRoot, pkData->GetOBBRoot());
    EXPECT_NE(pkCloneData->GetWorldVertices(), pkData->GetWorldVertices());
    // The original's bin size of 8 is not carried over. With it, the clone's root would hold all 8
    // triangles and have no children.
    EXPECT_NE(pkCloneRoot->GetRootNode()->GetChild(0), nullptr);

    // A plain copy without a tree makes none.
    NiPointer<NiTriShape> spPlain = Grid(1, kRng);
    // The constructor attaches the data to the object, so the pointer need not be kept. The clone
    // then has data of its own, but no tree.
    new CD(spPlain);
    NiPointer<NiTriShape> spPlainClone = NiDynamicCast(NiTriShape, spPlain->Clone());
    EXPECT_EQ(CD::GetCollisionData(spPlainClone)->GetOBBRoot(), nullptr);
}
} // namespace
