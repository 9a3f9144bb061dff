// Extra-data controllers: the extra data found by name on the target (again when the target
// changes), values written only into extra data of the right class, array elements outside the
// array skipped, identifiers, pose and blend interpolators.
#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiExtraDataController.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiNode.h"

#include <gtest/gtest.h>

namespace
{
void ExtraRun(NiExtraDataController* pkController, NiObjectNET* pkTarget, NiInterpolator* pkInterp)
{
    pkController->SetInterpolator(pkInterp);
    pkController->SetTarget(pkTarget);
    pkController->ResetTimeExtrema();
    pkController->Update(1.0f);
}

NiNodePtr ExtraNode()
{
    NiNodePtr sp = new NiNode;
    const float af[6] = {0, 1, 2, 3, 4, 5};
    sp->AddExtraData(NiFixedString("Glow"), new NiFloatsExtraData(6, af));
    sp->AddExtraData(NiFixedString("Fade"), new NiFloatExtraData(0.5f));
    sp->AddExtraData(NiFixedString("Tint"), new NiColorExtraData(0.1f, 0.2f, 0.3f, 0.4f));
    return sp;
}

const float* ExtraFloats(NiNode* pkNode)
{
    return static_cast<NiFloatsExtraData*>(pkNode->GetExtraData(NiFixedString("Glow")))->GetValue();
}

TEST(ExtraDataControllers, FloatsPoint3SkipsElementsOutsideTheArray)
{
    struct Case
    {
        int32_t m_iIndex;
        float m_afExpected[6];
    };
    const Case akCases[] = {
        {0, {7, 8, 9, 3, 4, 5}}, {4, {0, 1, 2, 3, 7, 8}},  {5, {0, 1, 2, 3, 4, 7}},
        {6, {0, 1, 2, 3, 4, 5}}, {-1, {8, 9, 2, 3, 4, 5}}, {-5, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& k : akCases)
    {
        NiNodePtr spNode = ExtraNode();
        NiFloatsExtraDataPoint3ControllerPtr sp =
            new NiFloatsExtraDataPoint3Controller(NiFixedString("Glow"), k.m_iIndex);
        ExtraRun(sp, spNode, new NiPoint3Interpolator(NiPoint3(7, 8, 9)));
        const float* pf = ExtraFloats(spNode);
        for (unsigned int i = 0; i < 6; i++)
            EXPECT_FLOAT_EQ(pf[i], k.m_afExpected[i]) << "index " << k.m_iIndex << " element " << i;
    }
}

TEST(ExtraDataControllers, WritesOnlyExtraDataOfItsClass)
{
    NiNodePtr spNode = ExtraNode();
    // A float controller on the colour: the interpolator runs, nothing is written.
    NiFloatInterpolatorPtr spInterp = new NiFloatInterpolator(3.0f);
    NiFloatExtraDataControllerPtr spWrong = new NiFloatExtraDataController(NiFixedString("Tint"));
    ExtraRun(spWrong, spNode, spInterp);
    EXPECT_EQ(spInterp->GetLastTime(), 0.0f);
    NiColorExtraData* pkTint = static_cast<NiColorExtraData*>(spNode->GetExtraData(NiFixedString("Tint")));
    EXPECT_FLOAT_EQ(pkTint->GetRed(), 0.1f);

    // A name the target lacks: the interpolator runs, nothing is written.
    NiFloatInterpolatorPtr spMissing = new NiFloatInterpolator(3.0f);
    NiFloatExtraDataControllerPtr spNone = new NiFloatExtraDataController(NiFixedString("Nowhere"));
    ExtraRun(spNone, spNode, spMissing);
    EXPECT_EQ(spMissing->GetLastTime(), 0.0f);
    EXPECT_EQ(spNone->GetExtraData(), nullptr);
    EXPECT_FALSE(spNone->InterpTargetIsCorrectType(spNode));

    NiFloatExtraDataControllerPtr spFade = new NiFloatExtraDataController(NiFixedString("Fade"));
    EXPECT_TRUE(spFade->InterpTargetIsCorrectType(spNode));
    ExtraRun(spFade, spNode, new NiFloatInterpolator(0.25f));
    EXPECT_FLOAT_EQ(static_cast<NiFloatExtraData*>(spNode->GetExtraData(NiFixedString("Fade")))->GetValue(), 0.25f);

    NiColorExtraDataControllerPtr spColor = new NiColorExtraDataController(NiFixedString("Tint"));
    ExtraRun(spColor, spNode, new NiColorInterpolator(NiColorA(1, 0.5f, 0.25f, 0.125f)));
    EXPECT_FLOAT_EQ(pkTint->GetGreen(), 0.5f);
    EXPECT_FLOAT_EQ(pkTint->GetAlpha(), 0.125f);

    NiFloatsExtraDataControllerPtr spFloats = new NiFloatsExtraDataController(NiFixedString("Glow"), 2);
    ExtraRun(spFloats, spNode, new NiFloatInterpolator(-1.0f));
    EXPECT_FLOAT_EQ(ExtraFloats(spNode)[2], -1.0f);
    NiFloatsExtraDataControllerPtr spOutside = new NiFloatsExtraDataController(NiFixedString("Glow"), 6);
    ExtraRun(spOutside, spNode, new NiFloatInterpolator(-2.0f));
    for (unsigned int i = 0; i < 6; i++)
        EXPECT_NE(ExtraFloats(spNode)[i], -2.0f) << i;
}

TEST(ExtraDataControllers, NewTargetsAreSearchedAgain)
{
    NiNodePtr spFirst = ExtraNode();
    NiNodePtr spSecond = ExtraNode();
    NiFloatExtraDataControllerPtr sp = new NiFloatExtraDataController(NiFixedString("Fade"));
    sp->SetTarget(spFirst);
    EXPECT_EQ(sp->GetExtraData(), spFirst->GetExtraData(NiFixedString("Fade")));
    sp->SetTarget(spSecond);
    EXPECT_EQ(sp->GetExtraData(), spSecond->GetExtraData(NiFixedString("Fade")));
    NiNodePtr spBare = new NiNode;
    sp->SetTarget(spBare);
    EXPECT_EQ(sp->GetExtraData(), nullptr);
    sp->SetTarget(nullptr);
    EXPECT_EQ(sp->GetExtraData(), nullptr);
}

TEST(ExtraDataControllers, IdentifiersPosesAndBlends)
{
    NiNodePtr spNode = ExtraNode();
    NiFloatsExtraDataControllerPtr spFloats = new NiFloatsExtraDataController(NiFixedString("Glow"), 2);
    NiFloatsExtraDataPoint3ControllerPtr spPoint = new NiFloatsExtraDataPoint3Controller(NiFixedString("Glow"), 4);
    NiColorExtraDataControllerPtr spColor = new NiColorExtraDataController(NiFixedString("Tint"));
    EXPECT_STREQ(spFloats->GetCtlrID(), "Glow[2]");
    EXPECT_STREQ(spPoint->GetCtlrID(), "Glow[4]");
    EXPECT_STREQ(spColor->GetCtlrID(), "Tint");
    spFloats->SetFloatsExtraDataIndex(3);
    EXPECT_STREQ(spFloats->GetCtlrID(), "Glow[3]");

    spFloats->SetTarget(spNode);
    spPoint->SetTarget(spNode);
    spColor->SetTarget(spNode);
    float f = 0;
    NiInterpolatorPtr spPose = spFloats->CreatePoseInterpolator(0);
    ASSERT_TRUE(spPose->Update(0, nullptr, f));
    EXPECT_FLOAT_EQ(f, 3.0f);
    NiPoint3 kPoint;
    NiInterpolatorPtr spPointPose = spPoint->CreatePoseInterpolator(0);
    ASSERT_TRUE(spPointPose->Update(0, nullptr, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(4, 5, 0)); // the third element lies outside the array
    NiColorA kColor;
    NiInterpolatorPtr spColorPose = spColor->CreatePoseInterpolator(0);
    ASSERT_TRUE(spColorPose->Update(0, nullptr, kColor));
    EXPECT_FLOAT_EQ(kColor.b, 0.3f);

    NiBlendInterpolatorPtr spFloatBlend = spFloats->CreateBlendInterpolator();
    NiBlendInterpolatorPtr spPointBlend = spPoint->CreateBlendInterpolator();
    NiBlendInterpolatorPtr spColorBlend = spColor->CreateBlendInterpolator();
    EXPECT_NE(NiDynamicCast(NiBlendFloatInterpolator, static_cast<NiBlendInterpolator*>(spFloatBlend)), nullptr);
    EXPECT_NE(NiDynamicCast(NiBlendPoint3Interpolator, static_cast<NiBlendInterpolator*>(spPointBlend)), nullptr);
    EXPECT_NE(NiDynamicCast(NiBlendColorInterpolator, static_cast<NiBlendInterpolator*>(spColorBlend)), nullptr);
    NiFloatInterpolatorPtr spFloatInterp = new NiFloatInterpolator(1.0f);
    EXPECT_TRUE(spFloats->InterpolatorIsCorrectType(spFloatInterp, 0));
    EXPECT_FALSE(spPoint->InterpolatorIsCorrectType(spFloatInterp, 0));
    EXPECT_FALSE(spColor->InterpolatorIsCorrectType(spFloatInterp, 0));
}
} // namespace
