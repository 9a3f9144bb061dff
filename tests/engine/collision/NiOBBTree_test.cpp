// OBB trees against all-pairs triangle tests over placements, depths and bin
// sizes; tree shapes for single triangles, bins and degenerate strips.
#include "CollisionTestSupport.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiMovingTriPair.h"
#include "engine/collision/NiOBBTree.h"
#include "engine/collision/NiSqrDistance.h"
#include "engine/main/NiTriStrips.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
typedef NiCollisionData CD;

// A bumpy n x n grid of triangles in the xy plane.
NiTriShape* Grid(int n, std::mt19937& kRng)
{
    std::uniform_real_distribution<float> kZ(-0.2f, 0.2f);
    std::vector<NiPoint3> kV;
    for (int y = 0; y <= n; y++)
        for (int x = 0; x <= n; x++)
            kV.emplace_back(static_cast<float>(x), static_cast<float>(y), kZ(kRng));
    std::vector<unsigned short> kI;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++)
        {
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
    if (kReport.m_ppkTri0 && kReport.m_ppkTri1)
        g_iTriangleReports++;
    return 0;
}

// Whether two moving triangles come within a small distance at one of many
// sample times of the step (exact distances).
bool TouchesWhenSampled(NiPoint3* const* pkA, const NiPoint3& kVA, NiPoint3* const* pkB, const NiPoint3& kVB,
                        float fStep)
{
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
    for (int iBin : {1, 3})
        for (int iCase = 0; iCase < 12; iCase++)
        {
            NiPointer<NiTriShape> spA = Grid(4, kRng);
            NiPointer<NiTriShape> spB = Grid(3, kRng);
            NiMatrix3 kRot;
            kRot.MakeXRotation(0.3f * iCase);
            spB->SetRotate(kRot);
            spB->SetTranslate({kOffset(kRng) + 2, kOffset(kRng) + 2, kOffset(kRng) * 0.5f + 1.5f});
            CD* pkA = new CD(spA);
            CD* pkB = new CD(spB);
            pkA->SetCollideCallback(CountReports);
            pkB->SetWorldVelocity({0, 0, -1.5f});
            spA->Update(0.0f);
            spB->Update(0.0f);
            for (CD* pk : {pkA, pkB})
            {
                pk->CreateWorldVertices();
                pk->UpdateWorldVertices();
                ASSERT_NE(pk->CreateOBBTree(iBin), nullptr);
            }
            bool bBrute = BruteForce(pkA, pkB, 1.0f);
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
            if (iBin == 1 && bBrute)
            {
                EXPECT_GT(g_iTriangleReports, 0) << iCase;
            }
            (bBrute ? iHits : iMisses)++;
        }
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
    EXPECT_FALSE(pkBinned->GetRootNode()->IsLeaf());
    EXPECT_EQ(pkBinned->GetRootNode()->GetChild(0), nullptr);
    EXPECT_EQ(pkBinned->GetRootNode()->GetChild(1), nullptr);

    // A strip with degenerate triangles: the tree holds only the real ones.
    NiPoint3* pkVertex = CollisionNewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    unsigned short* pusLengths = CollisionNewArray<unsigned short>({5});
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
    EXPECT_FALSE(pkNode->TestOBBCollisions(1, pkOne, spNode, spOne, -1, -1));
    // A tree against itself is refused.
    EXPECT_FALSE(pkRoot->TestCollision(pkRoot, -1, -1));
}

TEST(OBBTree, DepthLimitsGiveBoxContacts)
{
    std::mt19937 kRng(9);
    NiPointer<NiTriShape> spA = Grid(2, kRng);
    NiPointer<NiTriShape> spB = Grid(2, kRng);
    spB->SetTranslate({0.5f, 0.5f, 0});
    CD* pkA = new CD(spA);
    CD* pkB = new CD(spB);
    pkA->SetCollideCallback(CountReports);
    spA->Update(0.0f);
    spB->Update(0.0f);
    pkA->CreateOBBTree(1);
    pkB->CreateOBBTree(1);
    for (int iDepth : {0, 5})
    {
        g_iReports = g_iTriangleReports = 0;
        bool bCollided = false;
        pkA->FindOBBCollisions(1.0f, pkB, spA, spB, spA, spB, iDepth, iDepth, bCollided);
        EXPECT_TRUE(bCollided);
        EXPECT_GT(g_iReports, 0);
        EXPECT_EQ(g_iTriangleReports, 0) << iDepth;
    }
    EXPECT_TRUE(pkA->TestOBBCollisions(1.0f, pkB, spA, spB, 0, 0));
}
} // namespace
