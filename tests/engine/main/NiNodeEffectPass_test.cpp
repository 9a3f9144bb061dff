// The effect pass a root runs only when its tree changed: every change of a child or of an
// effect list anywhere below the root makes the next pass run and hand the geometry the lights
// as a full pass would; and a light attached to many nodes from either side keeps both lists
// in step.
#include "NifTestSupport.h"

#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
NiTriShape* MakeQuadShape()
{
    return new NiTriShape(4, NewArray<NiPoint3>({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), nullptr, nullptr,
                          nullptr, 0, 0, 2, NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
}

unsigned int LightsOn(const NiGeometry* pkGeometry)
{
    const NiDynamicEffectState* pkState = pkGeometry->GetEffectState();
    return pkState ? pkState->GetLightList().GetSize() : 0u;
}

// root -> inner -> shape, and a second shape under the root.
struct SEffectTree
{
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spInner = new NiNode;
    NiTriShapePtr spShape = MakeQuadShape();
    NiTriShapePtr spSide = MakeQuadShape();
    NiPointer<TestDynamicEffect> spLightA = new TestDynamicEffect;
    NiPointer<TestDynamicEffect> spLightB = new TestDynamicEffect;

    SEffectTree()
    {
        spRoot->AttachChild(spInner);
        spInner->AttachChild(spShape);
        spRoot->AttachChild(spSide);
        spRoot->AttachEffect(spLightA);
    }
};
} // namespace

TEST(NodeEffectPass, AStillTreeIsPassedOnceAndAgainAfterEveryChange)
{
    struct SCase
    {
        const char* m_pcChange;
        std::function<void(SEffectTree&)> m_fnChange;
        unsigned int m_uiShapeLights; // on spShape after the pass
    };
    const std::vector<SCase> akCases = {
        {"a second light on the root", [](SEffectTree& k) { k.spRoot->AttachEffect(k.spLightB); }, 2},
        {"a second light on an inner node", [](SEffectTree& k) { k.spInner->AttachEffect(k.spLightB); }, 2},
        {"an inner node asked for by the light", [](SEffectTree& k) { k.spLightB->AttachAffectedNode(k.spInner); }, 2},
        {"the root's light detached", [](SEffectTree& k) { k.spRoot->DetachEffect(k.spLightA); }, 0},
        {"the root's light detaching the root", [](SEffectTree& k) { k.spLightA->DetachAffectedNode(k.spRoot); }, 0},
        {"every effect of the root detached", [](SEffectTree& k) { k.spRoot->DetachAllEffects(); }, 0},
        {"the inner node set apart from the light", [](SEffectTree& k) { k.spLightA->AttachUnaffectedNode(k.spInner); },
         0},
        {"the shape moved under a node of its own light",
         [](SEffectTree& k) {
             NiNodePtr spLit = new NiNode;
             spLit->AttachEffect(k.spLightB);
             k.spRoot->AttachChild(spLit);
             spLit->AttachChild(k.spShape);
         },
         2},
    };
    for (const SCase& kCase : akCases)
    {
        SEffectTree k;
        EXPECT_TRUE(k.spRoot->UpdateEffectsWhenChanged()) << kCase.m_pcChange;
        EXPECT_EQ(LightsOn(k.spShape), 1u) << kCase.m_pcChange;
        EXPECT_FALSE(k.spRoot->UpdateEffectsWhenChanged()) << kCase.m_pcChange;
        // Attaching what is attached already changes nothing.
        k.spRoot->AttachEffect(k.spLightA);
        k.spLightA->AttachAffectedNode(k.spRoot);
        EXPECT_FALSE(k.spRoot->UpdateEffectsWhenChanged()) << kCase.m_pcChange;

        kCase.m_fnChange(k);
        EXPECT_TRUE(k.spRoot->UpdateEffectsWhenChanged()) << kCase.m_pcChange;
        EXPECT_EQ(LightsOn(k.spShape), kCase.m_uiShapeLights) << kCase.m_pcChange;
        EXPECT_FALSE(k.spRoot->UpdateEffectsWhenChanged()) << kCase.m_pcChange;
    }
}

TEST(NodeEffectPass, AShapeAddedOrReplacedBelowTheRootGetsTheLights)
{
    SEffectTree k;
    ASSERT_TRUE(k.spRoot->UpdateEffectsWhenChanged());
    NiTriShapePtr spNew = MakeQuadShape();
    k.spInner->AttachChild(spNew);
    EXPECT_TRUE(k.spRoot->UpdateEffectsWhenChanged());
    EXPECT_EQ(LightsOn(spNew), 1u);

    NiTriShapePtr spThird = MakeQuadShape();
    k.spInner->SetAt(0, spThird);
    EXPECT_TRUE(k.spRoot->UpdateEffectsWhenChanged());
    EXPECT_EQ(LightsOn(spThird), 1u);

    k.spInner->DetachChild(spNew);
    EXPECT_TRUE(k.spRoot->UpdateEffectsWhenChanged());
    k.spRoot->DetachChildAt(1);
    EXPECT_TRUE(k.spRoot->UpdateEffectsWhenChanged());
    EXPECT_FALSE(k.spRoot->UpdateEffectsWhenChanged());
}

TEST(NodeEffectPass, ANodeWithAParentIsAlwaysPassed)
{
    // Its lights come from above as well, which its own count does not follow.
    SEffectTree k;
    EXPECT_TRUE(k.spInner->UpdateEffectsWhenChanged());
    EXPECT_TRUE(k.spInner->UpdateEffectsWhenChanged());
    EXPECT_EQ(LightsOn(k.spShape), 1u);
}

TEST(NodeEffectPass, APassMadeBelowAParentDoesNotStandOnceTheNodeIsARootAgain)
{
    // The inner node passed below the root took the root's light; taken off the tree, its own
    // pass hands out none.
    SEffectTree k;
    ASSERT_TRUE(k.spInner->UpdateEffectsWhenChanged());
    ASSERT_EQ(LightsOn(k.spShape), 1u);
    NiNodePtr spTaken = k.spInner;
    k.spRoot->DetachChild(spTaken);
    EXPECT_TRUE(spTaken->UpdateEffectsWhenChanged());
    EXPECT_EQ(LightsOn(k.spShape), 0u);
    EXPECT_FALSE(spTaken->UpdateEffectsWhenChanged());
}

TEST(NodeEffectPass, ALightOfManyNodesKeepsBothListsInStepFromEitherSide)
{
    NiPointer<TestDynamicEffect> spLight = new TestDynamicEffect;
    std::vector<NiNodePtr> aspNodes;
    for (int i = 0; i < 40; i++)
    {
        aspNodes.push_back(new NiNode);
        if (i % 2)
            spLight->AttachAffectedNode(aspNodes.back());
        else
            aspNodes.back()->AttachEffect(spLight);
    }
    // Asked again from either side: no second entry.
    spLight->AttachAffectedNode(aspNodes[0]);
    aspNodes[1]->AttachEffect(spLight);
    ASSERT_EQ(spLight->GetAffectedNodeList().GetSize(), 40u);
    for (const NiNodePtr& spNode : aspNodes)
        ASSERT_EQ(spNode->GetEffectList().GetSize(), 1u);

    // Leaving in the order they came, in the reverse order and from the node's side.
    for (int i = 0; i < 10; i++)
        spLight->DetachAffectedNode(aspNodes[static_cast<size_t>(i)]);
    for (int i = 39; i >= 30; i--)
        spLight->DetachAffectedNode(aspNodes[static_cast<size_t>(i)]);
    for (int i = 10; i < 20; i++)
        aspNodes[static_cast<size_t>(i)]->DetachEffect(spLight);
    spLight->DetachAffectedNode(aspNodes[0]); // gone already: nothing
    EXPECT_EQ(spLight->GetAffectedNodeList().GetSize(), 10u);
    for (int i = 0; i < 40; i++)
    {
        const bool bStays = i >= 20 && i < 30;
        EXPECT_EQ(aspNodes[static_cast<size_t>(i)]->GetEffectList().GetSize(), bStays ? 1u : 0u) << i;
        EXPECT_EQ(spLight->GetAffectedNodeList().FindPos(aspNodes[static_cast<size_t>(i)]) != nullptr, bStays) << i;
    }

    // A node that left comes back and leaves again, from each side in turn: both lists follow
    // every time, and the others stay.
    NiNode* pkAgain = aspNodes[5];
    for (int iRound = 0; iRound < 4; iRound++)
    {
        const unsigned int uiRevision = pkAgain->GetTreeRevision();
        if (iRound % 2)
            pkAgain->AttachEffect(spLight);
        else
            spLight->AttachAffectedNode(pkAgain);
        EXPECT_EQ(spLight->GetAffectedNodeList().GetSize(), 11u) << iRound;
        EXPECT_EQ(pkAgain->GetEffectList().GetSize(), 1u) << iRound;
        if (iRound < 2)
            spLight->DetachAffectedNode(pkAgain);
        else
            pkAgain->DetachEffect(spLight);
        EXPECT_EQ(spLight->GetAffectedNodeList().GetSize(), 10u) << iRound;
        EXPECT_EQ(spLight->GetAffectedNodeList().FindPos(pkAgain), nullptr) << iRound;
        EXPECT_EQ(pkAgain->GetEffectList().GetSize(), 0u) << iRound;
        EXPECT_NE(pkAgain->GetTreeRevision(), uiRevision) << iRound;
    }
    for (int i = 20; i < 30; i++)
        EXPECT_EQ(aspNodes[static_cast<size_t>(i)]->GetEffectList().GetSize(), 1u) << i;
}
