// Collision groups over code-built scene trees: propagation against the
// collided flag, pass-through nodes, switch nodes, callback results, the
// node rule, object pair functions and debug shapes.
#include "CollisionTestSupport.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/NiSwitchNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Builds small trees of nodes with sphere volumes, puts one tree on each side of a collision group
// and counts the callback calls. The Record callback appends its own object to a shared list and
// returns a shared result, so both have to be reset before a test relies on them. Most group tests
// go through Run, which updates both trees, asks for a yes-or-no answer and then searches with
// callbacks. Later tests call the object pair functions directly and count the triangles and
// vertices of the debug shapes.
typedef NiCollisionData CD;

std::vector<NiAVObject*> g_kHits;
int g_iResult = 0;

// Side 0 of the report is the object whose callback is running, so one contact between two nodes
// with this callback leaves two entries, one for each side.
int Record(NiCollisionReport& kReport)
{
    g_kHits.push_back(kReport.m_pkObj0);
    return g_iResult;
}

// A node at x with a sphere volume of radius 1 and the given modes.
NiNode* VolumeNode(float fX, CD::CollisionMode eMode, CD::PropagationMode eProp, NiNode* pkParent = nullptr)
{
    NiNode* pkNode = new NiNode;
    pkNode->SetTranslate({fX, 0, 0});
    CD* pkData = new CD(pkNode);
    pkData->SetCollisionMode(eMode);
    pkData->SetPropagationMode(eProp);
    // The sphere is centred on the node's own origin, so it follows the node's translation once
    // Update has run.
    pkData->SetModelABV(new NiSphereBV(1, NiPoint3::ZERO));
    pkData->SetCollideCallback(Record);
    // With a parent, the parent keeps the node alive and the returned pointer is only for looking.
    // Without one, the caller has to store the result in a smart pointer.
    if (pkParent)
        pkParent->AttachChild(pkNode);
    return pkNode;
}

class CollisionGroupWalk : public testing::Test
{
protected:
    static void SetUpTestSuite() { NiCollisionLibrary::Init(); }
    // The globals outlive a single test, so leftover hits or a stop result from an earlier test
    // would otherwise distort the next count.
    void SetUp() override
    {
        g_kHits.clear();
        g_iResult = 0;
    }
    // Tests and finds the pair with the group; the number of callback calls.
    size_t Run(NiNode* pkA, NiNode* pkB, bool& bTest)
    {
        // Translations reach the world volumes only through Update, so both trees are updated on
        // every run, before the group looks at them.
        pkA->Update(0.0f);
        pkB->Update(0.0f);
        NiCollisionGroup kGroup;
        // The false leaves the trees as they were built. Left at its default, the call attaches
        // collision data to geometry that has none, as the set-up test further down shows.
        kGroup.AddCollider(pkA, false);
        kGroup.AddCollidee(pkB, false);
        bTest = kGroup.TestCollisions(1.0f);
        // Cleared between the two calls so that the returned number covers FindCollisions alone.
        g_kHits.clear();
        kGroup.FindCollisions(1.0f);
        return g_kHits.size();
    }
};

TEST_F(CollisionGroupWalk, TouchingRootsReportDirectlyAndNeverTestChildren)
{
    NiNodePtr spA = VolumeNode(0, CD::USE_ABV, CD::PROPAGATE_NEVER);
    // This child overlaps the other sphere just as its parent does. If it were tested too, there
    // would be four calls and not two.
    VolumeNode(0, CD::USE_ABV, CD::PROPAGATE_NEVER, spA);
    // The centres are 1.5 apart and the radii add up to 2, so the spheres overlap. The far node at
    // distance 5 does not reach.
    NiNodePtr spB = VolumeNode(1.5f, CD::USE_ABV, CD::PROPAGATE_NEVER);
    bool bTest;
    EXPECT_EQ(Run(spA, spB, bTest), 2u); // one call per side
    EXPECT_TRUE(bTest);
    EXPECT_EQ(g_kHits[0], spA);
    EXPECT_EQ(g_kHits[1], spB);
    NiNodePtr spFar = VolumeNode(5, CD::USE_ABV, CD::PROPAGATE_NEVER);
    EXPECT_EQ(Run(spA, spFar, bTest), 0u);
    EXPECT_FALSE(bTest);
}

// The root spheres lie on top of each other and would hit if tested. NOTEST keeps them out of the
// report, and PROPAGATE_ALWAYS still lets the walk go down on both sides.
TEST_F(CollisionGroupWalk, NoTestRootsWithPropagateAlwaysPassToChildren)
{
    NiNodePtr spA = VolumeNode(0, CD::NOTEST, CD::PROPAGATE_ALWAYS);
    NiNode* pkChildA = VolumeNode(0, CD::USE_ABV, CD::PROPAGATE_NEVER, spA);
    NiNodePtr spB = VolumeNode(0, CD::NOTEST, CD::PROPAGATE_ALWAYS);
    NiNode* pkChildB = VolumeNode(1.5f, CD::USE_ABV, CD::PROPAGATE_NEVER, spB);
    bool bTest;
    EXPECT_EQ(Run(spA, spB, bTest), 2u);
    EXPECT_TRUE(bTest);
    EXPECT_EQ(g_kHits[0], pkChildA);
    EXPECT_EQ(g_kHits[1], pkChildB);
}

TEST_F(CollisionGroupWalk, PropagationModesAgainstTheCollidedFlag)
{
    struct Case
    {
        const char* m_pcName;
        CD::PropagationMode m_eRoot;
        // B's sphere spans x from 1 to 3. A root sphere at 0.5 reaches to 1.5 and hits; at -5 it
        // reaches to -4 and misses.
        float m_fRootX; // where A's root sphere sits; its child always touches B
        // Each reported pair counts twice. PROPAGATE_ALWAYS gives 4, two for the root pair and two
        // for the child pair; PROPAGATE_ON_FAILURE with a hit gives 0, since the hit is neither
        // reported nor passed down.
        size_t m_uiCalls;
    } akCases[] = {
        {"on success, root hit: children tested", CD::PROPAGATE_ON_SUCCESS, 0.5f, 2},
        {"on success, root missed: children not tested", CD::PROPAGATE_ON_SUCCESS, -5, 0},
        {"on failure, root missed: children tested", CD::PROPAGATE_ON_FAILURE, -5, 2},
        {"on failure, root hit: no report, children not tested", CD::PROPAGATE_ON_FAILURE, 0.5f, 0},
        {"always, root hit: root and children reported", CD::PROPAGATE_ALWAYS, 0.5f, 4},
        {"never, root hit: only the root", CD::PROPAGATE_NEVER, 0.5f, 2},
    };
    for (const Case& k : akCases)
    {
        g_kHits.clear();
        NiNodePtr spA = VolumeNode(0, CD::USE_ABV, k.m_eRoot);
        // Moves the sphere within the node and not the node itself. A translated root would take
        // its child along, and the child must stay at 0.5 to keep touching B.
        CD::GetCollisionData(spA)->SetModelABV(new NiSphereBV(1, {k.m_fRootX, 0, 0}));
        VolumeNode(0.5f, CD::USE_ABV, CD::PROPAGATE_NEVER, spA);
        NiNodePtr spB = VolumeNode(2, CD::USE_ABV, CD::PROPAGATE_NEVER);
        bool bTest;
        EXPECT_EQ(Run(spA, spB, bTest), k.m_uiCalls) << k.m_pcName;
    }
}

TEST_F(CollisionGroupWalk, SwitchNodesWithoutDataPassOnlyTheActiveChild)
{
    // The switch node has no collision data of its own and is therefore passed through, but only
    // its active child is visited.
    NiPointer<NiSwitchNode> spSwitch = new NiSwitchNode;
    NiNode* pkFar = VolumeNode(-10, CD::USE_ABV, CD::PROPAGATE_NEVER, spSwitch);
    NiNode* pkNear = VolumeNode(0, CD::USE_ABV, CD::PROPAGATE_NEVER, spSwitch);
    (void)pkFar;
    NiNodePtr spB = VolumeNode(1.5f, CD::USE_ABV, CD::PROPAGATE_NEVER);
    // Index 0 selects the child at -10, which is 11.5 away from B. Index 1 selects the one at 0,
    // which is 1.5 away, and -1 selects none.
    spSwitch->SetIndex(0);
    bool bTest;
    EXPECT_EQ(Run(spSwitch, spB, bTest), 0u);
    EXPECT_FALSE(bTest);
    spSwitch->SetIndex(1);
    EXPECT_EQ(Run(spSwitch, spB, bTest), 2u);
    EXPECT_TRUE(bTest);
    EXPECT_EQ(g_kHits[0], pkNear);
    spSwitch->SetIndex(-1);
    EXPECT_EQ(Run(spSwitch, spB, bTest), 0u);
}

TEST_F(CollisionGroupWalk, CallbackResultsStopThePairOrEverything)
{
    // Two collidees touching the collider.
    NiNodePtr spA = VolumeNode(0, CD::USE_ABV, CD::PROPAGATE_NEVER);
    // The two collidees touch the collider from opposite sides and do not touch each other, so
    // they form two separate pairs.
    NiNodePtr spB = VolumeNode(1.5f, CD::USE_ABV, CD::PROPAGATE_NEVER);
    NiNodePtr spC = VolumeNode(-1.5f, CD::USE_ABV, CD::PROPAGATE_NEVER);
    for (NiNode* pk : {static_cast<NiNode*>(spA), static_cast<NiNode*>(spB), static_cast<NiNode*>(spC)})
        pk->Update(0.0f);
    struct Case
    {
        // A result of 2 ends only the current pair, and the second collidee still adds its two
        // calls. A result of 1 ends the whole search, but the other side of the first pair is
        // still called, which gives 2 and not 1.
        int m_iResult;
        size_t m_uiCalls;
    } akCases[] = {{0, 4}, {2, 4}, {1, 2}};
    for (const Case& k : akCases)
    {
        g_kHits.clear();
        g_iResult = k.m_iResult;
        // A new group for each case, so that the collidees are not added again to those of the
        // case before.
        NiCollisionGroup kGroup;
        kGroup.AddCollider(spA, false);
        kGroup.AddCollidee(spB, false);
        kGroup.AddCollidee(spC, false);
        kGroup.FindCollisions(1.0f);
        EXPECT_EQ(g_kHits.size(), k.m_uiCalls) << k.m_iResult;
    }
}

TEST_F(CollisionGroupWalk, GeometryWithCollisionDataIsNotTested)
{
    // The node rule: only node-level volumes collide.
    NiNodePtr spA = new NiNode;
    NiTriShape* pkShape = MakeFloorTriangle(0);
    spA->AttachChild(pkShape);
    CD* pkShapeData = new CD(pkShape);
    pkShapeData->SetCollisionMode(CD::USE_ABV);
    pkShapeData->SetPropagationMode(CD::PROPAGATE_NEVER);
    // With radius 5 this sphere would clearly overlap B's sphere at x = 1, so the absence of hits
    // comes from the node rule and not from distance.
    pkShapeData->SetModelABV(new NiSphereBV(5, NiPoint3::ZERO));
    pkShapeData->SetCollideCallback(Record);
    NiNodePtr spB = VolumeNode(1, CD::USE_ABV, CD::PROPAGATE_NEVER);
    bool bTest;
    EXPECT_EQ(Run(spA, spB, bTest), 0u);
    EXPECT_FALSE(bTest);
}

TEST_F(CollisionGroupWalk, MovingCapsuleStopsAtAWall)
{
    // The player's capsule walks toward a wall box within the step.
    NiNodePtr spPlayer = new NiNode;
    CD* pkPlayer = new CD(spPlayer);
    pkPlayer->SetCollisionMode(CD::USE_ABV);
    pkPlayer->SetPropagationMode(CD::PROPAGATE_NEVER);
    pkPlayer->SetModelABV(new NiCapsuleBV(0.5f, 1.8f, {0, 0, 1.8f}, NiPoint3::UNIT_Z));
    // Set by hand and kept through the Update below, because the computing of world velocities is
    // switched off. The wall has no velocity, so the capsule does all the moving.
    pkPlayer->SetWorldVelocity({4, 0, 0});
    NiNodePtr spWall = new NiNode;
    spWall->SetTranslate({3, 0, 0});
    CD* pkWall = new CD(spWall);
    pkWall->SetCollisionMode(CD::USE_ABV);
    pkWall->SetPropagationMode(CD::PROPAGATE_NEVER);
    pkWall->SetModelABV(
        new NiBoxBV({0.5f, 5, 5}, NiPoint3::ZERO, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
    // No contact time can be negative, so -1 would still be there if the callback never ran.
    float fTime = -1;
    // A callback cannot capture local variables, so the time goes out through the callback data
    // pointer. The variable behind it has to live until FindCollisions has returned.
    pkPlayer->SetCollideCallback([](NiCollisionReport& kReport) {
        *static_cast<float*>(CD::GetCollisionData(kReport.m_pkObj0)->GetCollideCallbackData()) = kReport.m_fTime;
        return 0;
    });
    pkPlayer->SetCollideCallbackData(&fTime);
    spPlayer->Update(0.0f);
    spWall->Update(0.0f);
    NiCollisionGroup kGroup;
    kGroup.AddCollider(spPlayer);
    kGroup.AddCollidee(spWall);
    EXPECT_TRUE(kGroup.TestCollisions(1.0f));
    kGroup.FindCollisions(1.0f);
    // The capsule's surface (x = 0.5) reaches the wall face (x = 2.5) after 0.5.
    EXPECT_NEAR(fTime, 0.5f, 2e-3f);
    // The same movement with a shorter step: at 0.4 the capsule has covered 1.6 of the 2 units to
    // the wall.
    EXPECT_FALSE(kGroup.TestCollisions(0.4f));
    EXPECT_EQ(kGroup.FindCollider(spPlayer)->GetRoot(), spPlayer);
    // Colliders and collidees are separate lists; an object in one is not found in the other.
    EXPECT_EQ(kGroup.FindCollidee(spPlayer), nullptr);
    kGroup.RemoveAllCollidees();
    EXPECT_EQ(kGroup.GetCollideeCount(), 0u);
    EXPECT_EQ(kGroup.GetColliderCount(), 1u);
    // Removing the collidees leaves the collider in place, whereas Initialize empties the group
    // completely.
    kGroup.Initialize();
    EXPECT_EQ(kGroup.GetColliderCount(), 0u);
}

// ON_SUCCESS follows the collided flag and ON_FAILURE reverses it. ALWAYS and NEVER are each
// checked with the flag that would suggest the opposite answer.
TEST_F(CollisionGroupWalk, ShouldPropagateTable)
{
    EXPECT_TRUE(NiCollisionGroup::ShouldPropagate(CD::PROPAGATE_ON_SUCCESS, true));
    EXPECT_FALSE(NiCollisionGroup::ShouldPropagate(CD::PROPAGATE_ON_SUCCESS, false));
    EXPECT_TRUE(NiCollisionGroup::ShouldPropagate(CD::PROPAGATE_ON_FAILURE, false));
    EXPECT_FALSE(NiCollisionGroup::ShouldPropagate(CD::PROPAGATE_ON_FAILURE, true));
    EXPECT_TRUE(NiCollisionGroup::ShouldPropagate(CD::PROPAGATE_ALWAYS, false));
    EXPECT_FALSE(NiCollisionGroup::ShouldPropagate(CD::PROPAGATE_NEVER, true));
}

TEST_F(CollisionGroupWalk, ObjectPairFunctionsByDirectCalls)
{
    // Without model volumes the moving bounds decide.
    NiNodePtr spA = new NiNode, spB = new NiNode;
    spA->AttachChild(MakeFloorTriangle(0));
    spB->AttachChild(MakeFloorTriangle(0));
    // Without movement the bounds are too far apart. A velocity of -20 along x over a step of 1
    // then carries B across A.
    spB->SetTranslate({10, 0, 0});
    CD* pkA = new CD(spA);
    CD* pkB = new CD(spB);
    spA->Update(0.0f);
    spB->Update(0.0f);
    EXPECT_FALSE(TestObjectVolumes(1, spA, spB));
    pkB->SetWorldVelocity({-20, 0, 0});
    EXPECT_TRUE(TestObjectVolumes(1, spA, spB));
    // A model volume against a bound.
    pkA->SetModelABV(new NiSphereBV(0.1f, {0, 0, 5}));
    EXPECT_FALSE(TestObjectVolumes(1, spA, spB));

    // A sphere falling on a triangle geometry: volume against triangles.
    NiPointer<NiTriShape> spFloor = MakeShape({{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}}, {0, 1, 2});
    CD* pkFloor = new CD(spFloor);
    pkFloor->SetCollisionMode(CD::USE_TRI);
    pkFloor->SetPropagationMode(CD::PROPAGATE_NEVER);
    NiNodePtr spBall = new NiNode;
    CD* pkBall = new CD(spBall);
    pkBall->SetCollisionMode(CD::USE_ABV);
    pkBall->SetPropagationMode(CD::PROPAGATE_NEVER);
    // The sphere's lowest point is at height 2, and it falls at 4 units per second, so it touches
    // the floor after 0.5.
    pkBall->SetModelABV(new NiSphereBV(1, {0, 0, 3}));
    pkBall->SetWorldVelocity({0, 0, -4});
    pkBall->SetCollideCallback(Record);
    spFloor->Update(0.0f);
    spBall->Update(0.0f);
    bool bCollided = false;
    EXPECT_TRUE(TestVolumeAgainstTriangles(1, spFloor, spBall, bCollided));
    EXPECT_TRUE(bCollided);
    NiCollisionReport kReport;
    kReport.m_pkObj0 = spFloor;
    kReport.m_pkObj1 = spBall;
    // Reset before each call, so that a true can only come from that call and not from the one
    // before.
    bCollided = false;
    EXPECT_EQ(FindVolumeAgainstTriangles(1, spFloor, spBall, true, kReport, bCollided), 0);
    EXPECT_TRUE(bCollided);
    EXPECT_NEAR(kReport.m_fTime, 0.5f, 2e-3f);
    // Only the ball has a callback, hence one hit and not two. The list was not cleared after
    // TestVolumeAgainstTriangles, so the count also shows that testing alone calls nobody.
    EXPECT_EQ(g_kHits.size(), 1u);
    // Without a model volume on the volume side: nothing.
    pkBall->SetModelABV(nullptr);
    bCollided = false;
    EXPECT_FALSE(TestVolumeAgainstTriangles(1, spFloor, spBall, bCollided));
    EXPECT_FALSE(bCollided);
}

TEST_F(CollisionGroupWalk, SubtreeSetUpTagsGeometryOnly)
{
    NiNodePtr spRoot = new NiNode;
    NiTriShape* pkShape = MakeFloorTriangle(0);
    spRoot->AttachChild(pkShape);
    NiCollisionGroup kGroup;
    // With the default second argument the tree is prepared on being added: the shape receives
    // collision data, while the node above it stays without.
    kGroup.AddCollidee(spRoot);
    EXPECT_EQ(spRoot->GetCollisionObject(), nullptr);
    CD* pkData = CD::GetCollisionData(pkShape);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetCollisionMode(), CD::USE_OBB);
    EXPECT_EQ(pkData->GetPropagationMode(), CD::PROPAGATE_NEVER);
    // Comparing with the full mask requires every bit of 0x33 to be set; a plain non-zero check
    // would accept a single one. Other bits are ignored.
    EXPECT_EQ(pkShape->GetModelData()->GetKeepFlags() & 0x33, 0x33);
}

// Returns the triangles and adds the vertices to the passed counter. The counter is never reset
// here, since the recursion has to keep adding to it, so the caller must start it at zero.
size_t TriangleCount(NiNode* pkNode, size_t& uiVertices)
{
    size_t uiTriangles = 0;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
    {
        if (NiTriShape* pkShape = NiDynamicCast(NiTriShape, pkNode->GetAt(i)))
        {
            // The cast requires a shape over triangle data. A shape can also sit over other data,
            // and this function must not be used on one of those.
            uiTriangles += static_cast<NiTriShapeData*>(pkShape->GetModelData())->GetTriangleCount();
            uiVertices += pkShape->GetModelData()->GetVertexCount();
        }
        else if (NiNode* pkChild = NiDynamicCast(NiNode, pkNode->GetAt(i)))
        {
            uiTriangles += TriangleCount(pkChild, uiVertices);
        }
    }
    return uiTriangles;
}

TEST_F(CollisionGroupWalk, DebugShapes)
{
    struct Case
    {
        const char* m_pcName;
        NiBoundingVolume* m_pkBV;
        // A capsule whose extent equals its radius is drawn with the sphere's 72 vertices and 80
        // triangles, not with the 66 and 128 of the longer capsule.
        size_t m_uiVertices, m_uiTriangles;
    } akCases[] = {
        {"sphere", new NiSphereBV(2, {1, 0, 0}), 72, 80},
        {"box", new NiBoxBV, 8, 12},
        {"capsule", new NiCapsuleBV(0.5f, 2, NiPoint3::ZERO, NiPoint3::UNIT_Z), 66, 128},
        {"capsule extent = radius", new NiCapsuleBV(1, 1, NiPoint3::ZERO, NiPoint3::UNIT_Z), 72, 80},
        {"half-space", new NiHalfSpaceBV, 12, 6},
    };
    for (const Case& k : akCases)
    {
        NiNodePtr spNode = CreateDebugGeometry(k.m_pkBV, NiColor(1, 0, 0), 1.0f, nullptr);
        ASSERT_TRUE(spNode) << k.m_pcName;
        size_t uiVertices = 0;
        // Has to come before the vertex check, because this call is what fills uiVertices.
        EXPECT_EQ(TriangleCount(spNode, uiVertices), k.m_uiTriangles) << k.m_pcName;
        EXPECT_EQ(uiVertices, k.m_uiVertices) << k.m_pcName;
        CD* pkData = CD::GetCollisionData(spNode);
        ASSERT_NE(pkData, nullptr);
        // NOTEST together with PROPAGATE_NEVER keeps the drawn shape out of collision testing, the
        // node itself as well as its children.
        EXPECT_EQ(pkData->GetCollisionMode(), CD::NOTEST);
        EXPECT_EQ(pkData->GetPropagationMode(), CD::PROPAGATE_NEVER);
        // Drawing a volume does not take it over, so the test has to delete it.
        delete k.m_pkBV;
    }
    // A union draws its members but not its half-spaces; a nested union gets its own node.
    NiUnionBV kUnion;
    kUnion.AddBoundingVolume(new NiBoxBV);
    kUnion.AddBoundingVolume(new NiHalfSpaceBV);
    NiUnionBV* pkInner = new NiUnionBV;
    pkInner->AddBoundingVolume(new NiSphereBV);
    kUnion.AddBoundingVolume(pkInner);
    NiNodePtr spNode = CreateDebugGeometry(&kUnion, NiColor(0, 1, 0), 1.0f, nullptr);
    size_t uiVertices = 0;
    // The box gives 12 triangles and the inner sphere 80. The half-space, which has 6 when drawn
    // alone, adds nothing.
    EXPECT_EQ(TriangleCount(spNode, uiVertices), 12u + 80u);
    // Two children: the box shape and the node of the nested union.
    EXPECT_EQ(spNode->GetArrayCount(), 2u);
    EXPECT_EQ(CreateDebugGeometry(nullptr, NiColor(0, 0, 0), 1.0f, nullptr), nullptr);
}
} // namespace

namespace
{
TEST(CollisionObjectTriangles, MovingMeshesByDirectCalls)
{
    // A plain TEST has no fixture, so the library start and the reset of the shared globals are
    // done here.
    NiCollisionLibrary::Init();
    g_kHits.clear();
    g_iResult = 0;
    NiPointer<NiTriShape> spFloor = MakeShape({{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}}, {0, 1, 2});
    // The second triangle uses vertex 3 for all its corners and has no area. The first has its
    // lowest corner at height 1, which reaches the floor after 0.5 at a speed of 2.
    NiPointer<NiTriShape> spDrop = MakeShape({{0, 0, 1}, {1, 0, 3}, {0, 1, 3}, {9, 9, 9}}, {0, 1, 2, 3, 3, 3});
    CD* pkFloor = new CD(spFloor);
    CD* pkDrop = new CD(spDrop);
    for (CD* pk : {pkFloor, pkDrop})
    {
        pk->SetCollisionMode(CD::USE_TRI);
        pk->SetPropagationMode(CD::PROPAGATE_NEVER);
        pk->SetCollideCallback(Record);
    }
    pkDrop->SetWorldVelocity({0, 0, -2});
    spFloor->Update(0.0f);
    spDrop->Update(0.0f);
    for (CD* pk : {pkFloor, pkDrop})
    {
        // The copy has to exist before it can be filled, and the shapes must have been updated
        // first, because the world vertices come from their world transforms.
        pk->CreateWorldVertices();
        pk->UpdateWorldVertices();
    }
    bool bCollided = false;
    EXPECT_EQ(TestObjectTriangles(1, spFloor, spDrop, bCollided), 0);
    EXPECT_TRUE(bCollided);
    NiCollisionReport kReport;
    kReport.m_pkObj0 = spFloor;
    kReport.m_pkObj1 = spDrop;
    bCollided = false;
    EXPECT_EQ(FindObjectTriangles(1, spFloor, spDrop, true, kReport, bCollided), 0);
    EXPECT_TRUE(bCollided);
    EXPECT_NEAR(kReport.m_fTime, 0.5f, 1e-5f);
    // The hits were not cleared after TestObjectTriangles, so the total of two also shows that
    // testing makes no callback calls.
    EXPECT_EQ(g_kHits.size(), 2u); // one call per side; the degenerate triangle is skipped
    // Slower: no contact within the step.
    pkDrop->SetWorldVelocity({0, 0, -0.5f});
    bCollided = false;
    TestObjectTriangles(1, spFloor, spDrop, bCollided);
    EXPECT_FALSE(bCollided);
}
} // namespace
