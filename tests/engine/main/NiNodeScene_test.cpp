// A small scene: attach and detach rules, the update passes with bound
// merging, the selective update, cloning and culling against a camera
// frustum into a visible array.
#include "NiMathsTestUtil.h"
#include "NifTestSupport.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiMath.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPrefetchQueue.h"
#include "engine/main/NiVisibleArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
NiNodePtr MakeNode(const char* pcName)
{
    NiNodePtr spNode = new NiNode;
    spNode->SetName(pcName);
    return spNode;
}

TEST(NodeChildren, AttachDetachRules)
{
    NiNodePtr spA = MakeNode("a");
    NiNodePtr spB = MakeNode("b");
    NiNodePtr spC1 = MakeNode("c1");
    NiNodePtr spC2 = MakeNode("c2");
    NiNodePtr spC3 = MakeNode("c3");
    spA->AttachChild(spC1);
    spA->AttachChild(spC2);
    spA->AttachChild(spC3);
    ASSERT_EQ(spA->GetArrayCount(), 3u);

    // Moving to another node empties the old slot.
    spB->AttachChild(spC2);
    EXPECT_EQ(spA->GetAt(1), nullptr);
    EXPECT_EQ(spA->GetChildCount(), 2u);
    EXPECT_EQ(spC2->GetParent(), spB);

    // Appending ignores holes; the first-free form fills them.
    NiNodePtr spC4 = MakeNode("c4");
    spA->AttachChild(spC4);
    EXPECT_EQ(spA->GetAt(3), spC4);
    NiNodePtr spC5 = MakeNode("c5");
    spA->AttachChild(spC5, true);
    EXPECT_EQ(spA->GetAt(1), spC5);

    // Attaching again to the same node moves the child to the end.
    spA->AttachChild(spC1);
    EXPECT_EQ(spA->GetAt(0), nullptr);
    EXPECT_EQ(spA->GetAt(4), spC1);

    // Detaching the last slot shrinks the array, a middle slot does not.
    NiAVObjectPtr spOut = spA->DetachChild(spC1);
    EXPECT_EQ(spOut, spC1);
    EXPECT_EQ(spC1->GetParent(), nullptr);
    EXPECT_EQ(spA->GetArrayCount(), 4u);
    spA->DetachChildAt(1);
    EXPECT_EQ(spA->GetArrayCount(), 4u);
    EXPECT_EQ(spA->DetachChild(spC1), nullptr);

    // SetAt beyond the size extends the array with empty slots.
    NiNodePtr spFar = MakeNode("far");
    EXPECT_EQ(spB->SetAt(5, spFar), nullptr);
    EXPECT_EQ(spB->GetArrayCount(), 6u);
    EXPECT_EQ(spB->GetAt(3), nullptr);
    EXPECT_EQ(spB->GetAt(99), nullptr);
}

TEST(NodeChildren, ChildrenLiveWhileAttached)
{
    int32_t iBefore = NiRefObject::GetTotalObjectCount();
    {
        NiNodePtr spRoot = MakeNode("root");
        spRoot->AttachChild(new NiNode);
        spRoot->AttachChild(new NiNode);
        EXPECT_EQ(NiRefObject::GetTotalObjectCount(), iBefore + 3);
    }
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), iBefore);
}

TEST(NodeChildren, CompactKeepsTheOrderAndRemoveAllReleases)
{
    int32_t iBefore = NiRefObject::GetTotalObjectCount();
    {
        NiNodePtr spRoot = MakeNode("root");
        NiNodePtr spKept = MakeNode("kept");
        spRoot->AttachChild(MakeNode("a"));
        spRoot->AttachChild(MakeNode("gone"));
        spRoot->AttachChild(spKept);
        spRoot->AttachChild(MakeNode("b"));
        spRoot->DetachChildAt(1);
        spRoot->DetachChildAt(0);
        ASSERT_EQ(spRoot->GetArrayCount(), 4u);

        spRoot->CompactChildArray();
        ASSERT_EQ(spRoot->GetArrayCount(), 2u);
        EXPECT_EQ(spRoot->GetChildCount(), 2u);
        EXPECT_EQ(spRoot->GetAt(0), spKept);
        EXPECT_STREQ(static_cast<const char*>(spRoot->GetAt(1)->GetName()), "b");
        EXPECT_EQ(spKept->GetParent(), spRoot);
        // Without holes nothing moves.
        spRoot->CompactChildArray();
        EXPECT_EQ(spRoot->GetAt(0), spKept);
        EXPECT_EQ(spRoot->GetArrayCount(), 2u);

        spRoot->RemoveAllChildren();
        EXPECT_EQ(spRoot->GetArrayCount(), 0u);
        EXPECT_EQ(spRoot->GetChildCount(), 0u);
        EXPECT_EQ(spKept->GetParent(), nullptr);
        // Only the root and the child still held here are left.
        EXPECT_EQ(NiRefObject::GetTotalObjectCount(), iBefore + 2);
        spRoot->AttachChild(spKept, true);
        EXPECT_EQ(spRoot->GetAt(0), spKept);
    }
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), iBefore);
}

// root (translated +10 x, scale 2)
//   left  (translated -1 x)   -> geometry at its origin, radius 1
//   right (translated +1 x)   -> geometry at its origin, radius 1
//   empty node without geometry
class Scene : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spRoot = MakeNode("root");
        m_spRoot->SetTranslate(10.0f, 0.0f, 0.0f);
        m_spRoot->SetScale(2.0f);
        m_spLeft = MakeNode("left");
        m_spLeft->SetTranslate(-1.0f, 0.0f, 0.0f);
        m_spRight = MakeNode("right");
        m_spRight->SetTranslate(1.0f, 0.0f, 0.0f);
        m_spLeftGeom = new TestGeometry(NiPoint3(0, 0, 0), 1.0f);
        m_spRightGeom = new TestGeometry(NiPoint3(0, 0, 0), 1.0f);
        m_spLeft->AttachChild(m_spLeftGeom);
        m_spRight->AttachChild(m_spRightGeom);
        m_spRoot->AttachChild(m_spLeft);
        m_spRoot->AttachChild(m_spRight);
        m_spRoot->AttachChild(MakeNode("empty"));
        m_spRoot->Update(0.0f);
    }

    NiNodePtr m_spRoot, m_spLeft, m_spRight;
    NiPointer<TestGeometry> m_spLeftGeom, m_spRightGeom;
};

TEST_F(Scene, UpdateComposesTransformsAndMergesBounds)
{
    EXPECT_FLOAT_EQ(m_spLeftGeom->GetWorldTranslate().x, 8.0f);
    EXPECT_FLOAT_EQ(m_spRightGeom->GetWorldTranslate().x, 12.0f);
    EXPECT_FLOAT_EQ(m_spRightGeom->GetWorldScale(), 2.0f);
    EXPECT_FLOAT_EQ(m_spRightGeom->GetWorldBound().GetRadius(), 2.0f);
    // Two spheres of radius 2 at x = 8 and x = 12; the empty node adds nothing.
    const NiBound& kBound = m_spRoot->GetWorldBound();
    EXPECT_FLOAT_EQ(kBound.GetCenter().x, 10.0f);
    EXPECT_FLOAT_EQ(kBound.GetRadius(), 4.0f);
    EXPECT_EQ(m_spRoot->GetAt(2)->GetWorldBound().GetRadius(), 0.0f);
}

// The pass composes each world transform from its parent's and its own: it must be the bits of
// NiTransform's product, whatever the values.
TEST(NodeWorldData, EachWorldTransformIsTheProductOfItsParentsAndItsOwn)
{
    const std::vector<NiTransform> kLocals = TransformsForBitChecks();
    // Each row in turn as the root; below it every row as a child, each with the next row as its
    // own child and a geometry below that: every row meets every parent's world transform.
    const NiPoint3 kCenter(0.5f, -0.25f, 2.0f);
    for (size_t uiRoot = 0; uiRoot < kLocals.size(); uiRoot++)
    {
        NiNodePtr spRoot = MakeNode("root");
        spRoot->SetLocalTransform(kLocals[uiRoot]);
        std::vector<std::pair<NiNode*, NiNode*>> kChains;
        std::vector<TestGeometry*> kGeometries;
        for (size_t j = 0; j < kLocals.size(); j++)
        {
            NiNode* pkChild = new NiNode;
            NiNode* pkGrandchild = new NiNode;
            TestGeometry* pkGeometry = new TestGeometry(kCenter, 1.5f);
            pkChild->SetLocalTransform(kLocals[j]);
            pkGrandchild->SetLocalTransform(kLocals[(j + 1) % kLocals.size()]);
            pkGeometry->SetLocalTransform(kLocals[(uiRoot + j) % kLocals.size()]);
            spRoot->AttachChild(pkChild);
            pkChild->AttachChild(pkGrandchild);
            pkGrandchild->AttachChild(pkGeometry);
            kChains.emplace_back(pkChild, pkGrandchild);
            kGeometries.push_back(pkGeometry);
        }
        spRoot->Update(0.0f);
        EXPECT_TRUE(spRoot->GetWorldTransform().HasSameBits(spRoot->GetLocalTransform()));
        for (size_t j = 0; j < kChains.size(); j++)
        {
            const NiAVObject* pkPath[] = {spRoot, kChains[j].first, kChains[j].second, kGeometries[j]};
            for (size_t k = 1; k < 4; k++)
            {
                const NiTransform kExpected = pkPath[k - 1]->GetWorldTransform() * pkPath[k]->GetLocalTransform();
                EXPECT_TRUE(pkPath[k]->GetWorldTransform().HasSameBits(kExpected))
                    << "root row " << uiRoot << ", child row " << j << ", depth " << k;
            }
            // The geometry's bound follows its world transform.
            const NiTransform& kWorld = kGeometries[j]->GetWorldTransform();
            const NiPoint3 kMoved = kWorld * kCenter;
            const float afRadius[2] = {kWorld.m_fScale * 1.5f, kGeometries[j]->GetWorldBound().GetRadius()};
            EXPECT_EQ(std::memcmp(&kMoved, &kGeometries[j]->GetWorldBound().GetCenter(), sizeof(NiPoint3)), 0);
            EXPECT_EQ(std::memcmp(&afRadius[0], &afRadius[1], sizeof(float)), 0);
        }
    }
}

TEST_F(Scene, UpdateOfAChildReachesTheAncestorsOnly)
{
    m_spRight->SetTranslate(3.0f, 0.0f, 0.0f);
    m_spLeft->SetTranslate(-5.0f, 0.0f, 0.0f); // not updated
    m_spRight->Update(0.0f);
    EXPECT_FLOAT_EQ(m_spRightGeom->GetWorldTranslate().x, 16.0f);
    EXPECT_FLOAT_EQ(m_spLeftGeom->GetWorldTranslate().x, 8.0f);
    // Bounds at 8 and 16, radius 2: the root's bound spans 6..18.
    EXPECT_FLOAT_EQ(m_spRoot->GetWorldBound().GetCenter().x, 12.0f);
    EXPECT_FLOAT_EQ(m_spRoot->GetWorldBound().GetRadius(), 6.0f);
}

TEST_F(Scene, SelectiveUpdateSkipsStillSubtrees)
{
    TestTimeController* pkController = new TestTimeController;
    pkController->SetBeginKeyTime(0.0f);
    pkController->SetEndKeyTime(10.0f);
    pkController->SetTarget(m_spRight);
    bool bSelective = false;
    bool bRigid = true;
    m_spRoot->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    EXPECT_TRUE(m_spRight->GetSelectiveUpdate());
    EXPECT_FALSE(m_spLeft->GetSelectiveUpdate());
    EXPECT_FALSE(m_spLeftGeom->GetSelectiveUpdate());
    EXPECT_FALSE(m_spLeftGeom->GetSelectiveUpdateTransforms());
    EXPECT_TRUE(m_spLeftGeom->GetSelectiveUpdateRigid());

    m_spLeft->SetTranslate(-3.0f, 0.0f, 0.0f);
    m_spRoot->UpdateSelected(1.0f);
    ASSERT_EQ(pkController->m_kTimes.size(), 1u);
    EXPECT_EQ(pkController->m_kTimes[0], 1.0f);
    // The left subtree was not visited: its world data is unchanged.
    EXPECT_FLOAT_EQ(m_spLeftGeom->GetWorldTranslate().x, 8.0f);
}

TEST_F(Scene, PropertiesAndNamesAreFoundDownTheTree)
{
    EXPECT_EQ(m_spRoot->GetObjectByName(NiFixedString("right")), m_spRight);
    EXPECT_EQ(m_spRoot->GetObjectByName(NiFixedString("nothing")), nullptr);
    EXPECT_EQ(m_spRoot->GetAt(2)->GetObjectByName(NiFixedString()), nullptr);
}

TEST_F(Scene, CloneGivesAnIndependentTree)
{
    NiCloningProcess kCloning;
    kCloning.m_eCopyType = NiCloningProcess::COPY_UNIQUE;
    NiNodePtr spCopy = static_cast<NiNode*>(m_spRoot->Clone(kCloning));
    ASSERT_NE(spCopy, m_spRoot);
    EXPECT_STREQ(spCopy->GetName().GetString(), "root$");
    NiNode* pkCopyLeft = static_cast<NiNode*>(spCopy->GetAt(0));
    ASSERT_NE(pkCopyLeft, nullptr);
    EXPECT_NE(pkCopyLeft, m_spLeft);
    EXPECT_EQ(pkCopyLeft->GetParent(), spCopy);
    EXPECT_EQ(spCopy->GetArrayCount(), 3u);
}

TEST(NodeProperties, ListOrderAndStates)
{
    RegisterTestStreamables();
    NiNodePtr spNode = new NiNode;
    NiPropertyPtr spA = new TestProperty(NiProperty::ALPHA);
    NiPropertyPtr spB = new TestProperty(NiProperty::ALPHA);
    spNode->AttachProperty(spA);
    spNode->AttachProperty(spB);
    // The list runs head first: the later attachment is found first.
    EXPECT_EQ(spNode->GetProperty(NiProperty::ALPHA), spB);
    EXPECT_EQ(spNode->GetProperty(NiProperty::FOG), nullptr);

    NiObjectPtr spCopy = spNode->CreateDeepCopy();
    NiNode* pkCopy = NiDynamicCast(NiNode, static_cast<NiObject*>(spCopy));
    ASSERT_NE(pkCopy, nullptr);
    ASSERT_EQ(pkCopy->GetPropertyList().GetSize(), 2u);
    EXPECT_TRUE(pkCopy->IsEqual(spNode));

    // Pushing walks the list head to tail, so the tail wins a kind.
    NiPropertyStatePtr spState = spNode->PushLocalProperties(nullptr, true);
    EXPECT_EQ(spState->GetProperty(NiProperty::ALPHA), spA);
    EXPECT_EQ(spNode->RemoveProperty(NiProperty::ALPHA), spB);
    EXPECT_EQ(spNode->GetProperty(NiProperty::ALPHA), spA);
}

TEST(NodeEffects, CloneFollowsTheEffectRule)
{
    NiNodePtr spScene = new NiNode;
    NiNodePtr spSubtree = new NiNode;
    spScene->AttachChild(spSubtree);
    NiPointer<TestDynamicEffect> spLight = new TestDynamicEffect;
    spScene->AttachChild(spLight);
    spSubtree->AttachEffect(spLight);
    spSubtree->AttachEffect(spLight); // attaching twice keeps one entry
    EXPECT_EQ(spSubtree->GetEffectList().GetSize(), 1u);

    struct Case
    {
        int m_iRule;
        unsigned int m_uiEffects;
    };
    for (Case kCase : {Case{NiCloningProcess::EFFECT_NONE, 0}, Case{NiCloningProcess::EFFECT_BOTH_CLONED, 0},
                       Case{NiCloningProcess::EFFECT_SHARE_SOURCE, 1}})
    {
        NiCloningProcess kCloning;
        kCloning.m_eNodeEffectRule = kCase.m_iRule;
        NiNodePtr spCopy = static_cast<NiNode*>(spSubtree->Clone(kCloning));
        ASSERT_EQ(spCopy->GetEffectList().GetSize(), kCase.m_uiEffects) << kCase.m_iRule;
        if (kCase.m_uiEffects)
        {
            EXPECT_EQ(spCopy->GetEffectList().GetHead(), spLight);
        }
    }

    // Cloning the whole scene attaches the copy of the light.
    NiNodePtr spSceneCopy = static_cast<NiNode*>(spScene->Clone());
    NiNode* pkSubtreeCopy = static_cast<NiNode*>(spSceneCopy->GetAt(0));
    ASSERT_EQ(pkSubtreeCopy->GetEffectList().GetSize(), 1u);
    EXPECT_EQ(pkSubtreeCopy->GetEffectList().GetHead(), spSceneCopy->GetAt(1));

    // A destroyed effect leaves the nodes that pointed at it.
    spScene->DetachChild(spLight);
    spLight = nullptr;
    EXPECT_EQ(spSubtree->GetEffectList().GetSize(), 0u);
}

NiCamera* LookDownX(float fX)
{
    // Looking along +x from (fX, 0, 0); the frustum spans 45 degrees each way.
    NiCamera* pkCamera = new NiCamera;
    pkCamera->SetTranslate(fX, 0.0f, 0.0f);
    pkCamera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f));
    pkCamera->Update(0.0f);
    return pkCamera;
}

TEST_F(Scene, CullingFillsTheVisibleArray)
{
    NiCameraPtr spCamera = LookDownX(0.0f);
    NiVisibleArray kVisible(0, 4);
    NiCullingProcess kCuller(&kVisible);
    kCuller.Process(spCamera, m_spRoot, nullptr);
    ASSERT_EQ(kVisible.GetCount(), 2u);
    EXPECT_EQ(&kVisible.GetAt(0), static_cast<NiGeometry*>(m_spLeftGeom));
    EXPECT_EQ(&kVisible.GetAt(1), static_cast<NiGeometry*>(m_spRightGeom));
    EXPECT_EQ(kCuller.GetCamera(), nullptr);
    EXPECT_EQ(kCuller.GetActivePlanes(), static_cast<unsigned int>(NiCullingProcess::ALL_PLANES_SET));
}

TEST_F(Scene, CullingSkipsWhatIsOutsideOrAppCulled)
{
    struct Case
    {
        const char* m_pcName;
        float m_fCameraX;
        bool m_bCullLeft;
        unsigned int m_uiVisible;
    };
    const Case akCases[] = {
        {"camera behind both", 0.0f, false, 2},
        {"camera between them", 10.0f, false, 1}, // left is behind the near plane
        {"camera past both", 20.0f, false, 0},
        {"left culled by the application", 0.0f, true, 1},
    };
    for (const Case& kCase : akCases)
    {
        m_spLeft->SetAppCulled(kCase.m_bCullLeft);
        NiCameraPtr spCamera = LookDownX(kCase.m_fCameraX);
        NiVisibleArray kVisible;
        NiCullingProcess kCuller(nullptr);
        kCuller.Process(spCamera, m_spRoot, &kVisible);
        EXPECT_EQ(kVisible.GetCount(), kCase.m_uiVisible) << kCase.m_pcName;
        EXPECT_EQ(kCuller.GetVisibleSet(), nullptr) << kCase.m_pcName;
    }
}

// One culler kept for many scenes keeps its planes while the camera and frustum stay: a camera
// moved or a frustum changed since must be seen.
TEST_F(Scene, AKeptCullerFollowsTheCameraAndTheFrustum)
{
    NiCameraPtr spCamera = LookDownX(0.0f);
    NiVisibleArray kVisible;
    NiCullingProcess kCuller(&kVisible);
    const struct
    {
        const char* m_pcName;
        float m_fCameraX;
        float m_fFar;
        float m_fTurn; // about z
        unsigned int m_uiVisible;
    } akCases[] = {
        {"behind both", 0.0f, 100.0f, 0.0f, 2},         {"the same again", 0.0f, 100.0f, 0.0f, 2},
        {"moved between them", 10.0f, 100.0f, 0.0f, 1}, {"moved past both", 20.0f, 100.0f, 0.0f, 0},
        {"back behind both", 0.0f, 100.0f, 0.0f, 2},    {"a nearer far plane", 0.0f, 2.0f, 0.0f, 0},
        {"the far plane again", 0.0f, 100.0f, 0.0f, 2}, {"turned away", 0.0f, 100.0f, NI_PI, 0},
        {"turned back", 0.0f, 100.0f, 0.0f, 2},
    };
    for (const auto& kCase : akCases)
    {
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(kCase.m_fTurn);
        spCamera->SetRotate(kTurn);
        spCamera->SetTranslate(kCase.m_fCameraX, 0.0f, 0.0f);
        spCamera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, kCase.m_fFar));
        spCamera->Update(0.0f);
        kVisible.RemoveAll();
        kCuller.Process(spCamera, m_spRoot, nullptr);
        EXPECT_EQ(kVisible.GetCount(), kCase.m_uiVisible) << kCase.m_pcName;
    }
}

TEST_F(Scene, NodeWithoutExtentCullsNothingBelowIt)
{
    NiNode* pkEmpty = static_cast<NiNode*>(m_spRoot->GetAt(2));
    NiPointer<TestGeometry> spPoint = new TestGeometry(NiPoint3(0, 0, 0), 0.0f);
    pkEmpty->AttachChild(spPoint);
    m_spRoot->Update(0.0f);
    NiCameraPtr spCamera = LookDownX(0.0f);
    NiVisibleArray kVisible;
    NiCullingProcess kCuller(&kVisible);
    kCuller.Process(spCamera, m_spRoot, nullptr);
    EXPECT_EQ(kVisible.GetCount(), 2u);
}

// The lines a model's warm-up leaves waiting are asked for a few at each node of the update
// that runs meanwhile; a new warm-up first asks for what the last one left, and lines past the
// queue's room are asked for at once.
TEST(PrefetchQueue, NodeUpdatesTakeTheWaitingLinesAFewAtATime)
{
    std::vector<char> memory(64 * (NiPrefetchQueue::CAPACITY + 10));
    std::vector<const char*> lines;
    for (size_t i = 0; i < NiPrefetchQueue::CAPACITY + 10; ++i)
        lines.push_back(memory.data() + 64 * i);

    NiPrefetchQueue::Replace(lines.data(), 3 * NiPrefetchQueue::PER_NODE + 1);
    NiNodePtr spRoot = MakeNode("root");
    spRoot->AttachChild(MakeNode("child"));
    spRoot->Update(0.0f); // two nodes
    EXPECT_EQ(NiPrefetchQueue::Waiting(), NiPrefetchQueue::PER_NODE + 1);

    NiPrefetchQueue::Replace(lines.data(), lines.size());
    EXPECT_EQ(NiPrefetchQueue::Waiting(), NiPrefetchQueue::CAPACITY);
    NiPrefetchQueue::Flush();
    EXPECT_EQ(NiPrefetchQueue::Waiting(), 0u);
    spRoot->Update(0.0f);
    EXPECT_EQ(NiPrefetchQueue::Waiting(), 0u);
}

TEST(VisibleArray, GrowsByItsStepAndCuts)
{
    NiVisibleArray kArray(0, 2);
    NiPointer<TestGeometry> spA = new TestGeometry(NiPoint3(0, 0, 0), 1.0f);
    for (int i = 0; i < 3; i++)
        kArray.Add(*spA);
    EXPECT_EQ(kArray.GetCount(), 3u);
    EXPECT_EQ(kArray.GetAllocatedSize(), 4u);
    kArray.SetAllocatedSize(1);
    EXPECT_EQ(kArray.GetCount(), 1u);
}
} // namespace
