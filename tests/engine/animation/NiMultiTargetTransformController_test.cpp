// The multi-target transform controller: slots, the update of each driven object from its
// blend interpolator (selective-update flag, partial values, negative scale) and cloning.
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/main/NiNode.h"

#include <gtest/gtest.h>

namespace
{
NiNodePtr MultiTargetNode(const char* pcName)
{
    NiNodePtr sp = new NiNode;
    sp->SetName(NiFixedString(pcName));
    sp->SetSelectiveUpdate(true);
    return sp;
}

NiQuatTransform PartialValue(bool bTranslate, bool bRotate, bool bScale, float fScale)
{
    NiQuatTransform k;
    if (bTranslate)
        k.SetTranslate(NiPoint3(1, 2, 3));
    if (bRotate)
        k.SetRotate(NiQuaternion(0.0f, 0.0f, 0.0f, 1.0f)); // half a turn about z
    if (bScale)
        k.SetScale(fScale);
    return k;
}

TEST(MultiTargetTransformController, SlotsAndNames)
{
    NiNodePtr spA = MultiTargetNode("a");
    NiNodePtr spB = MultiTargetNode("b");
    NiMultiTargetTransformControllerPtr sp = new NiMultiTargetTransformController(2);
    EXPECT_EQ(sp->GetInterpolatorIndex("a"), NiMultiTargetTransformController::INVALID_INDEX);
    EXPECT_EQ(sp->AddInterpolatorTarget(spA), 0u);
    EXPECT_TRUE(spA->GetForceTransforms());
    EXPECT_EQ(sp->AddInterpolatorTarget(spB), 1u);

    NiNodePtr spC = MultiTargetNode("c");
    EXPECT_EQ(sp->AddInterpolatorTarget(spC), NiMultiTargetTransformController::INVALID_INDEX);
    EXPECT_FALSE(spC->GetForceTransforms());
    EXPECT_EQ(sp->GetInterpolatorTarget(1), static_cast<NiAVObject*>(spB));

    EXPECT_EQ(sp->GetInterpolatorIndex("b"), 1u);
    EXPECT_EQ(sp->GetInterpolatorIndex(nullptr), NiMultiTargetTransformController::INVALID_INDEX);
    EXPECT_EQ(sp->GetInterpolatorIndex("z"), NiMultiTargetTransformController::INVALID_INDEX);
    EXPECT_STREQ(sp->GetInterpolatorID(0), "a");
    // The blend interpolator of a slot is the embedded one, whichever way it is asked for.
    EXPECT_EQ(sp->GetInterpolator(1), sp->CreateBlendInterpolator(1, true, false, 0, 2));
    EXPECT_NE(sp->GetInterpolator(0), sp->GetInterpolator(1));
    EXPECT_EQ(sp->GetInterpolator(2), nullptr);

    spA->SetTranslate(4, 5, 6);
    NiTransformInterpolatorPtr spPose = NiDynamicCast(NiTransformInterpolator, sp->CreatePoseInterpolator(0));
    ASSERT_TRUE(spPose);
    EXPECT_EQ(spPose->GetPoseValue().GetTranslate(), NiPoint3(4, 5, 6));
    EXPECT_EQ(spPose->GetPoseValue().GetScale(), 1.0f);
}

struct UpdateCase
{
    const char* m_pcName;
    bool m_bSelective;
    bool m_bTranslate, m_bRotate, m_bScale;
    float m_fScale;
    NiPoint3 m_kExpectTranslate;
    bool m_bExpectTurned;
    float m_fExpectScale;
};

TEST(MultiTargetTransformController, UpdateWritesTheValidChannels)
{
    const UpdateCase akCases[] = {
        {"every channel", true, true, true, true, 2.0f, NiPoint3(1, 2, 3), true, 2.0f},
        {"rotation alone", true, false, true, false, 0.0f, NiPoint3(7, 7, 7), true, 0.5f},
        {"negative scale is stored as its size", true, false, false, true, -3.0f, NiPoint3(7, 7, 7), false, 3.0f},
        {"no selective-update flag", false, true, true, true, 2.0f, NiPoint3(7, 7, 7), false, 0.5f},
    };
    for (const UpdateCase& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiNodePtr spBone = MultiTargetNode("bone");
        spBone->SetSelectiveUpdate(k.m_bSelective);
        spBone->SetTranslate(7, 7, 7);
        spBone->SetScale(0.5f);
        NiMultiTargetTransformControllerPtr sp = new NiMultiTargetTransformController(1);
        ASSERT_EQ(sp->AddInterpolatorTarget(spBone), 0u);
        NiBlendInterpolator* pkBlend = sp->CreateBlendInterpolator(0);
        ASSERT_NE(
            pkBlend->AddInterpInfo(
                new NiTransformInterpolator(PartialValue(k.m_bTranslate, k.m_bRotate, k.m_bScale, k.m_fScale)), 1),
            NiBlendInterpolator::INVALID_INDEX);

        sp->Update(0.5f);
        EXPECT_EQ(spBone->GetTranslate(), k.m_kExpectTranslate);
        EXPECT_EQ(spBone->GetScale(), k.m_fExpectScale);
        // Half a turn about z sends x to -x.
        NiPoint3 kX = spBone->GetRotate() * NiPoint3(1, 0, 0);
        EXPECT_NEAR(kX.x, k.m_bExpectTurned ? -1.0f : 1.0f, 1e-5f);
    }
}

TEST(MultiTargetTransformController, CloneMapsTheClonedTargetsOnly)
{
    NiNodePtr spRoot = MultiTargetNode("root");
    NiNodePtr spBone = MultiTargetNode("bone");
    spRoot->AttachChild(spBone);
    NiNodePtr spOutside = MultiTargetNode("outside");
    NiMultiTargetTransformControllerPtr sp = new NiMultiTargetTransformController(3);
    sp->AddInterpolatorTarget(spBone);
    sp->AddInterpolatorTarget(spOutside);
    sp->SetTarget(spRoot);

    NiCloningProcess kCloning;
    NiNodePtr spClone = static_cast<NiNode*>(spRoot->Clone(kCloning));
    auto* pkCloned = NiDynamicCast(NiMultiTargetTransformController, spClone->GetControllers());
    ASSERT_NE(pkCloned, nullptr);
    EXPECT_EQ(pkCloned->GetInterpolatorCount(), 3u);
    EXPECT_EQ(pkCloned->GetInterpolatorTarget(0), spClone->GetAt(0));
    EXPECT_EQ(pkCloned->GetInterpolatorTarget(1), nullptr);
    EXPECT_EQ(pkCloned->GetInterpolatorTarget(2), nullptr);
    // Each slot has a blend interpolator of its own, recorded as the clone of the source's.
    ASSERT_NE(pkCloned->GetInterpolator(0), nullptr);
    EXPECT_NE(pkCloned->GetInterpolator(0), sp->GetInterpolator(0));
    NiObject* pkMapped = nullptr;
    ASSERT_TRUE(kCloning.m_pkCloneMap->GetAt(sp->GetInterpolator(0), pkMapped));
    EXPECT_EQ(pkMapped, pkCloned->GetInterpolator(0));
}
} // namespace
