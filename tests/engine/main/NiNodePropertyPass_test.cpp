// The property pass a root runs only when its tree or a property list in it changed: every such
// change below the root makes the next pass run and hand the geometry the properties a full pass
// would; a pass left out keeps the states as they are and still flags the materials; lights coming
// and going leave it out. The count of the tree's shape moves with its children alone.
#include "NifTestSupport.h"
#include "support/PlainTestMaterial.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
NiTriShape* PropertyPassQuad()
{
    return new NiTriShape(4, NewArray<NiPoint3>({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), nullptr, nullptr,
                          nullptr, 0, 0, 2, NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
}

// root (material) -> inner -> shape (alpha), and a second shape under the root.
struct SPropertyTree
{
    // Made first, so that it outlives the nodes it may be attached to.
    NiPointer<TestDynamicEffect> spLight = new TestDynamicEffect;
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spInner = new NiNode;
    NiTriShapePtr spShape = PropertyPassQuad();
    NiTriShapePtr spSide = PropertyPassQuad();
    NiMaterialPropertyPtr spMaterial = new NiMaterialProperty;
    NiMaterialPropertyPtr spOtherMaterial = new NiMaterialProperty;
    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;

    SPropertyTree()
    {
        spRoot->AttachChild(spInner);
        spInner->AttachChild(spShape);
        spRoot->AttachChild(spSide);
        spRoot->AttachProperty(spMaterial);
        spShape->AttachProperty(spAlpha);
        spShape->AddAndActivateMaterial(new PlainTestMaterial(NiFixedString("PropertyPass")));
    }
};

NiProperty* PropertyOn(const NiGeometry* pkGeometry, int iType)
{
    const NiPropertyState* pkState = pkGeometry->GetPropertyState();
    return pkState ? pkState->GetProperty(iType) : nullptr;
}
} // namespace

TEST(NodePropertyPass, AStillTreeIsPassedOnceAndAgainAfterEveryChange)
{
    struct SCase
    {
        const char* m_pcChange;
        std::function<void(SPropertyTree&)> m_fnChange;
        bool m_bShapeMaterialIsOther; // spShape's material after the pass: spOtherMaterial, else spMaterial
        bool m_bShapeAlpha;           // spShape still has its alpha property
    };
    const std::vector<SCase> akCases = {
        {"another material on the root",
         [](SPropertyTree& k) {
             k.spRoot->RemoveProperty(NiProperty::MATERIAL);
             k.spRoot->AttachProperty(k.spOtherMaterial);
         },
         true, true},
        {"a material on the inner node", [](SPropertyTree& k) { k.spInner->AttachProperty(k.spOtherMaterial); }, true,
         true},
        {"a material on the shape itself", [](SPropertyTree& k) { k.spShape->AttachProperty(k.spOtherMaterial); }, true,
         true},
        {"the shape's alpha removed", [](SPropertyTree& k) { k.spShape->RemoveProperty(NiProperty::ALPHA); }, false,
         false},
        {"the shape's alpha detached by pointer", [](SPropertyTree& k) { k.spShape->DetachProperty(k.spAlpha); }, false,
         false},
        {"every property of the shape detached", [](SPropertyTree& k) { k.spShape->DetachAllProperties(); }, false,
         false},
        {"the inner node's list changed through its handle",
         [](SPropertyTree& k) { k.spInner->GetPropertyList().AddHead(NiPropertyPtr(k.spOtherMaterial)); }, true, true},
        {"the shape moved under a node of another material",
         [](SPropertyTree& k) {
             NiNodePtr spOther = new NiNode;
             spOther->AttachProperty(k.spOtherMaterial);
             k.spRoot->AttachChild(spOther);
             spOther->AttachChild(k.spShape);
         },
         true, true},
        {"a state given to the shape from outside",
         [](SPropertyTree& k) {
             NiPropertyStatePtr spState = new NiPropertyState;
             spState->SetProperty(k.spOtherMaterial);
             k.spShape->SetPropertyState(spState);
         },
         false, true},
    };
    for (const SCase& kCase : akCases)
    {
        SPropertyTree k;
        EXPECT_TRUE(k.spRoot->UpdatePropertiesWhenChanged()) << kCase.m_pcChange;
        EXPECT_EQ(PropertyOn(k.spShape, NiProperty::MATERIAL), k.spMaterial) << kCase.m_pcChange;
        EXPECT_EQ(PropertyOn(k.spShape, NiProperty::ALPHA), k.spAlpha) << kCase.m_pcChange;
        // Left out: the states stay the very ones, and the materials are flagged all the same.
        const NiPropertyState* pkKept = k.spShape->GetPropertyState();
        k.spShape->SetMaterialNeedsUpdate(false);
        EXPECT_FALSE(k.spRoot->UpdatePropertiesWhenChanged()) << kCase.m_pcChange;
        EXPECT_EQ(k.spShape->GetPropertyState(), pkKept) << kCase.m_pcChange;
        EXPECT_EQ(k.spShape->GetMaterialInstance(0)->GetState(), NiMaterialSlot::NEEDS_UPDATE) << kCase.m_pcChange;
        // A property's values changed in place change no state.
        k.spMaterial->SetAlpha(0.5f);
        EXPECT_FALSE(k.spRoot->UpdatePropertiesWhenChanged()) << kCase.m_pcChange;

        kCase.m_fnChange(k);
        EXPECT_TRUE(k.spRoot->UpdatePropertiesWhenChanged()) << kCase.m_pcChange;
        EXPECT_EQ(PropertyOn(k.spShape, NiProperty::MATERIAL),
                  kCase.m_bShapeMaterialIsOther ? k.spOtherMaterial : k.spMaterial)
            << kCase.m_pcChange;
        EXPECT_EQ(PropertyOn(k.spShape, NiProperty::ALPHA) == k.spAlpha, kCase.m_bShapeAlpha) << kCase.m_pcChange;
        EXPECT_EQ(PropertyOn(k.spSide, NiProperty::MATERIAL), k.spRoot->GetProperty(NiProperty::MATERIAL))
            << kCase.m_pcChange;
        EXPECT_FALSE(k.spRoot->UpdatePropertiesWhenChanged()) << kCase.m_pcChange;
    }
}

TEST(NodePropertyPass, LightsComingAndGoingLeaveThePassOut)
{
    // The lights decide no property state: a model lit anew (an effect's model handed out again
    // and given the default lights) keeps its states, and a child change still makes the pass run.
    struct SCase
    {
        const char* m_pcChange;
        std::function<void(SPropertyTree&)> m_fnChange;
    };
    const std::vector<SCase> akCases = {
        {"a light on the root", [](SPropertyTree& k) { k.spRoot->AttachEffect(k.spLight); }},
        {"a light asking for the inner node", [](SPropertyTree& k) { k.spLight->AttachAffectedNode(k.spInner); }},
        {"a light on and off again",
         [](SPropertyTree& k) {
             k.spLight->AttachAffectedNode(k.spRoot);
             k.spLight->DetachAffectedNode(k.spRoot);
         }},
        {"the inner node set apart from a light",
         [](SPropertyTree& k) {
             k.spRoot->AttachEffect(k.spLight);
             k.spLight->AttachUnaffectedNode(k.spInner);
         }},
    };
    for (const SCase& kCase : akCases)
    {
        SPropertyTree k;
        ASSERT_TRUE(k.spRoot->UpdatePropertiesWhenChanged()) << kCase.m_pcChange;
        const NiPropertyState* pkKept = k.spShape->GetPropertyState();
        const unsigned int uiTree = k.spRoot->GetTreeRevision();
        kCase.m_fnChange(k);
        ASSERT_NE(k.spRoot->GetTreeRevision(), uiTree) << kCase.m_pcChange;
        k.spShape->SetMaterialNeedsUpdate(false);
        EXPECT_FALSE(k.spRoot->UpdatePropertiesWhenChanged()) << kCase.m_pcChange;
        EXPECT_EQ(k.spShape->GetPropertyState(), pkKept) << kCase.m_pcChange;
        EXPECT_EQ(k.spShape->GetMaterialInstance(0)->GetState(), NiMaterialSlot::NEEDS_UPDATE) << kCase.m_pcChange;

        NiTriShapePtr spNew = PropertyPassQuad();
        k.spInner->AttachChild(spNew);
        EXPECT_TRUE(k.spRoot->UpdatePropertiesWhenChanged()) << kCase.m_pcChange;
        EXPECT_EQ(PropertyOn(spNew, NiProperty::MATERIAL), k.spMaterial) << kCase.m_pcChange;
    }
}

TEST(NodePropertyPass, AShapeAddedBelowTheRootGetsTheProperties)
{
    SPropertyTree k;
    ASSERT_TRUE(k.spRoot->UpdatePropertiesWhenChanged());
    NiTriShapePtr spNew = PropertyPassQuad();
    k.spInner->AttachChild(spNew);
    EXPECT_TRUE(k.spRoot->UpdatePropertiesWhenChanged());
    EXPECT_EQ(PropertyOn(spNew, NiProperty::MATERIAL), k.spMaterial);

    k.spInner->DetachChild(spNew);
    EXPECT_TRUE(k.spRoot->UpdatePropertiesWhenChanged());
    EXPECT_FALSE(k.spRoot->UpdatePropertiesWhenChanged());
}

TEST(NodeRevisions, TheChildCountFollowsTheShapeOfTheTreeOnly)
{
    struct SCase
    {
        const char* m_pcChange;
        std::function<void(SPropertyTree&)> m_fnChange;
        bool m_bMoves;
    };
    const std::vector<SCase> akCases = {
        {"a child attached deep below", [](SPropertyTree& k) { k.spInner->AttachChild(PropertyPassQuad()); }, true},
        {"a child detached", [](SPropertyTree& k) { k.spInner->DetachChild(k.spShape); }, true},
        {"a slot filled anew", [](SPropertyTree& k) { k.spInner->SetAt(0, PropertyPassQuad()); }, true},
        {"a child detached by its slot", [](SPropertyTree& k) { k.spRoot->DetachChildAt(1); }, true},
        {"a light attached", [](SPropertyTree& k) { k.spInner->AttachEffect(k.spLight); }, false},
        {"a property attached", [](SPropertyTree& k) { k.spShape->AttachProperty(k.spOtherMaterial); }, false},
    };
    for (const SCase& kCase : akCases)
    {
        SPropertyTree k;
        const unsigned int uiBefore = k.spRoot->GetChildRevision();
        const unsigned int uiTreeBefore = k.spRoot->GetTreeRevision();
        kCase.m_fnChange(k);
        EXPECT_EQ(k.spRoot->GetChildRevision() != uiBefore, kCase.m_bMoves) << kCase.m_pcChange;
        // Every change of the shape is a change of the tree as well.
        if (kCase.m_bMoves)
        {
            EXPECT_NE(k.spRoot->GetTreeRevision(), uiTreeBefore) << kCase.m_pcChange;
        }
    }
}

TEST(NodePropertyPass, APassMadeBelowAParentDoesNotStandOnceTheNodeIsARootAgain)
{
    // The inner node passed below the root took the root's material; taken off the tree, its
    // own pass hands out the default one instead.
    SPropertyTree k;
    ASSERT_TRUE(k.spInner->UpdatePropertiesWhenChanged());
    ASSERT_EQ(PropertyOn(k.spShape, NiProperty::MATERIAL), k.spMaterial);
    NiNodePtr spTaken = k.spInner;
    k.spRoot->DetachChild(spTaken);
    ASSERT_EQ(spTaken->GetParent(), nullptr);
    EXPECT_TRUE(spTaken->UpdatePropertiesWhenChanged());
    EXPECT_NE(PropertyOn(k.spShape, NiProperty::MATERIAL), k.spMaterial);
    EXPECT_FALSE(spTaken->UpdatePropertiesWhenChanged());
}

TEST(NodePropertyPass, ANodeWithAParentIsAlwaysPassed)
{
    // Its properties come from above as well, which its own counts do not follow.
    SPropertyTree k;
    EXPECT_TRUE(k.spInner->UpdatePropertiesWhenChanged());
    EXPECT_TRUE(k.spInner->UpdatePropertiesWhenChanged());
    EXPECT_EQ(PropertyOn(k.spShape, NiProperty::MATERIAL), k.spMaterial);
}
