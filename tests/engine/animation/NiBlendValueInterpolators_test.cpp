// Blend interpolators of each value type: empty, single and blended inputs, inputs that fail
// or have no time, sign alignment of rotations and channel-wise transform blending.
#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/animation/NiTransformInterpolator.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
TEST(BlendValues, EmptyAndSingle)
{
    NiBlendFloatInterpolatorPtr spEmpty = new NiBlendFloatInterpolator(false);
    float f = 9;
    EXPECT_FALSE(spEmpty->Update(1.5f, nullptr, f));
    EXPECT_EQ(f, 9.0f);
    EXPECT_EQ(spEmpty->GetLastTime(), 1.5f);

    // Under a manager, a single input without a time leaves the float alone but makes the
    // transform invalid.
    NiBlendFloatInterpolatorPtr spFloat = new NiBlendFloatInterpolator(true);
    spFloat->AddInterpInfo(new NiFloatInterpolator(2.0f), 1.0f);
    EXPECT_FALSE(spFloat->Update(0.0f, nullptr, f));
    EXPECT_EQ(f, 9.0f);
    spFloat->SetTime(0.5f, 0);
    EXPECT_TRUE(spFloat->Update(0.0f, nullptr, f));
    EXPECT_EQ(f, 2.0f);

    NiBlendTransformInterpolatorPtr spTransform = new NiBlendTransformInterpolator(true);
    spTransform->AddInterpInfo(
        new NiTransformInterpolator(NiQuatTransform(NiPoint3(1, 0, 0), NiQuaternion(1, 0, 0, 0), 1)), 1.0f);
    NiQuatTransform kValue(NiPoint3(5, 5, 5), NiQuaternion(1, 0, 0, 0), 3);
    EXPECT_FALSE(spTransform->Update(0.0f, nullptr, kValue));
    EXPECT_TRUE(kValue.IsTransformInvalid());
}

TEST(BlendValues, WeightedSums)
{
    NiBlendFloatInterpolatorPtr spFloat = new NiBlendFloatInterpolator(false);
    spFloat->AddInterpInfo(new NiFloatInterpolator(4.0f), 1.0f);
    uint8_t ucSecond = spFloat->AddInterpInfo(new NiFloatInterpolator(8.0f), 3.0f);
    float f = 0;
    ASSERT_TRUE(spFloat->Update(0.0f, nullptr, f));
    EXPECT_FLOAT_EQ(f, 7.0f);
    // The second input gives no value: the result renormalises over the first.
    spFloat->RemoveInterpInfo(ucSecond);
    spFloat->AddInterpInfo(new NiFloatInterpolator, 3.0f);
    ASSERT_TRUE(spFloat->Update(1.0f, nullptr, f));
    EXPECT_FLOAT_EQ(f, 4.0f);

    struct BoolCase
    {
        float m_fTrue, m_fFalse;
        bool m_bExpected;
    } akBool[] = {{0.5f, 0.5f, true}, {0.4f, 0.6f, false}};
    for (const BoolCase& k : akBool)
    {
        NiBlendBoolInterpolatorPtr spBool = new NiBlendBoolInterpolator(false);
        spBool->AddInterpInfo(new NiBoolInterpolator(true), k.m_fTrue);
        spBool->AddInterpInfo(new NiBoolInterpolator(false), k.m_fFalse);
        bool b = !k.m_bExpected;
        ASSERT_TRUE(spBool->Update(0.0f, nullptr, b));
        EXPECT_EQ(b, k.m_bExpected) << k.m_fTrue;
    }

    NiBlendColorInterpolatorPtr spColor = new NiBlendColorInterpolator(false);
    spColor->AddInterpInfo(new NiColorInterpolator(NiColorA(1, 0, 0, 1)), 1.0f);
    spColor->AddInterpInfo(new NiColorInterpolator(NiColorA(0, 0, 1, 0)), 1.0f);
    NiColorA kColor;
    ASSERT_TRUE(spColor->Update(0.0f, nullptr, kColor));
    EXPECT_EQ(kColor, NiColorA(0.5f, 0, 0.5f, 0.5f));
}

TEST(BlendValues, RotationsAndTransforms)
{
    NiQuaternion q(0.8f, 0, 0.6f, 0);
    NiBlendQuaternionInterpolatorPtr spRot = new NiBlendQuaternionInterpolator(false);
    spRot->AddInterpInfo(new NiQuaternionInterpolator(q), 1.0f);
    spRot->AddInterpInfo(new NiQuaternionInterpolator(-q), 1.0f);
    NiQuaternion kQ;
    ASSERT_TRUE(spRot->Update(0.0f, nullptr, kQ));
    EXPECT_NEAR(kQ.GetW(), 0.8f, 1e-5f);
    EXPECT_NEAR(kQ.GetY(), 0.6f, 1e-5f);

    NiQuatTransform kA(NiPoint3(2, 0, 0), NiQuaternion(1, 0, 0, 0), 2.0f);
    NiQuatTransform kB;
    kB.SetTranslate(NiPoint3(4, 0, 0));
    NiBlendTransformInterpolatorPtr spT = new NiBlendTransformInterpolator(false);
    spT->AddInterpInfo(new NiTransformInterpolator(kA), 1.0f);
    spT->AddInterpInfo(new NiTransformInterpolator(kB), 1.0f);
    NiQuatTransform kValue;
    ASSERT_TRUE(spT->Update(0.0f, nullptr, kValue));
    EXPECT_EQ(kValue.GetScale(), 2.0f); // the input without scale drops out of the scale
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(3, 0, 0));
    EXPECT_TRUE(kValue.IsRotateValid());

    NiQuatTransform kOnlyT;
    kOnlyT.SetTranslate(NiPoint3(1, 1, 1));
    NiBlendTransformInterpolatorPtr spNoRot = new NiBlendTransformInterpolator(false);
    spNoRot->AddInterpInfo(new NiTransformInterpolator(kOnlyT), 1.0f);
    spNoRot->AddInterpInfo(new NiTransformInterpolator(kOnlyT), 1.0f);
    ASSERT_TRUE(spNoRot->Update(0.0f, nullptr, kValue));
    EXPECT_FALSE(kValue.IsRotateValid());
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(1, 1, 1));
    EXPECT_TRUE(spT->InterpolatorIsCorrectType(new NiTransformInterpolator));
    NiFloatInterpolatorPtr spWrong = new NiFloatInterpolator;
    EXPECT_FALSE(spT->InterpolatorIsCorrectType(spWrong));
}
} // namespace
