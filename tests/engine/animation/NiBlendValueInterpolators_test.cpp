// Blend interpolators of each value type: empty, single and blended inputs, inputs that fail
// or have no time, sign alignment of rotations and channel-wise transform blending.
#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/animation/NiTransformInterpolator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace
{
using BlendKey = NiAnimationKey;

template <class T>
T* BlendKeys(BlendKey::KeyContent eContent, std::initializer_list<T> k)
{
    T* pk = static_cast<T*>(BlendKey::NewKeys(eContent, BlendKey::INTERP_LINEAR, static_cast<unsigned int>(k.size())));
    unsigned int i = 0;
    for (const T& kKey : k)
        pk[i++] = kKey;
    BlendKey::FillDerivedValues(eContent, BlendKey::INTERP_LINEAR, pk, static_cast<unsigned int>(k.size()));
    return pk;
}

NiQuaternion BlendAboutZ(float fAngle)
{
    return NiQuaternion(std::cos(fAngle / 2), 0, 0, std::sin(fAngle / 2));
}

// A walk of a bone: x from 0 to 2 over a second, turning about z by 0, 0.5, 1.5 radians.
NiTransformInterpolator* BlendBone(float fX0, float fX1, float fTurn)
{
    NiTransformDataPtr spData = new NiTransformData;
    spData->SetPosKeys(
        BlendKeys<BlendKey::KeyPos>(BlendKey::KEY_POSITION, {{0, NiPoint3(fX0, 0, 0)}, {1, NiPoint3(fX1, 0, 0)}}), 2,
        BlendKey::INTERP_LINEAR);
    spData->SetRotKeys(BlendKeys<BlendKey::KeyRot>(
                           BlendKey::KEY_ROTATION,
                           {{0, BlendAboutZ(0)}, {0.5f, BlendAboutZ(0.5f * fTurn)}, {1, BlendAboutZ(1.5f * fTurn)}}),
                       3, BlendKey::INTERP_LINEAR);
    return new NiTransformInterpolator(spData);
}

// Linear rotation keys are read as the key registry's linear interpolation reads them, bit for
// bit, whatever the order of the times (forward, on keys, back to an earlier segment).
TEST(BlendValues, LinearRotationKeysAsTheRegistryInterpolatesThem)
{
    BlendKey::KeyRot* pkKeys = BlendKeys<BlendKey::KeyRot>(
        BlendKey::KEY_ROTATION, {{0, BlendAboutZ(0.1f)}, {0.4f, BlendAboutZ(1.3f)}, {1, BlendAboutZ(-0.7f)}});
    const uint8_t ucStride = BlendKey::KeySize(BlendKey::KEY_ROTATION, BlendKey::INTERP_LINEAR);
    unsigned int uiLast = 0;
    for (const float fTime : {0.0f, 0.1f, 0.3999f, 0.4f, 0.7f, 1.0f, 0.2f, 0.9f, 0.05f})
    {
        const NiQuaternion kDirect =
            BlendKey::EvaluateKeys<NiQuaternion>(fTime, pkKeys, BlendKey::INTERP_LINEAR, 3, uiLast, ucStride);
        const NiQuaternion kRow =
            BlendKey::EvaluateKeysClamped<NiQuaternion>(fTime, pkKeys, BlendKey::INTERP_LINEAR, 3, ucStride);
        EXPECT_EQ(kDirect.GetW(), kRow.GetW()) << fTime;
        EXPECT_EQ(kDirect.GetX(), kRow.GetX()) << fTime;
        EXPECT_EQ(kDirect.GetY(), kRow.GetY()) << fTime;
        EXPECT_EQ(kDirect.GetZ(), kRow.GetZ()) << fTime;
    }
    // Past the last key the last key's value; one key alone is the value at every time.
    uiLast = 0;
    NiQuaternion kPast =
        BlendKey::EvaluateKeys<NiQuaternion>(3.0f, pkKeys, BlendKey::INTERP_LINEAR, 3, uiLast, ucStride);
    EXPECT_EQ(kPast.GetZ(), BlendAboutZ(-0.7f).GetZ());
    EXPECT_EQ(uiLast, 2u);
    NiQuaternion kOne =
        BlendKey::EvaluateKeys<NiQuaternion>(0.3f, pkKeys, BlendKey::INTERP_LINEAR, 1, uiLast, ucStride);
    EXPECT_EQ(kOne.GetZ(), BlendAboutZ(0.1f).GetZ());
    BlendKey::DeleteKeys(BlendKey::KEY_ROTATION, BlendKey::INTERP_LINEAR, pkKeys);
}

// A manager's blend of a bone as its sequences set weights and times at each update: one
// sequence alone, a second coming in at weights that change, weights set again to what they
// hold while the times move, and the first sequence going out.
TEST(BlendValues, AManagedBlendFollowsItsSequencesWeightsAndTimes)
{
    NiBlendTransformInterpolatorPtr spBlend = new NiBlendTransformInterpolator(true);
    NiTransformInterpolatorPtr spWalk = BlendBone(0, 2, 1);
    NiTransformInterpolatorPtr spRun = BlendBone(10, 14, -1);
    const uint8_t ucWalk = spBlend->AddInterpInfo(spWalk, 1.0f);
    uint8_t ucRun = NiBlendInterpolator::INVALID_INDEX;
    struct Step
    {
        float m_fWalkWeight; // below 0: the walk goes out
        float m_fRunWeight;  // below 0: no run (yet)
        float m_fTime;
        float m_fX;
    };
    const Step akSteps[] = {
        {1.0f, -1, 0.25f, 0.5f},                            // walk alone
        {1.0f, 0.0f, 0.5f, 1.0f},                           // run in at no weight
        {0.25f, 0.75f, 0.5f, 0.25f * 1.0f + 0.75f * 12.0f}, // run mostly
        {0.5f, 0.5f, 0.5f, 0.5f * 1.0f + 0.5f * 12.0f},     // half each
        {0.5f, 0.5f, 0.75f, 0.5f * 1.5f + 0.5f * 13.0f},    // the same weights, time moves
        {-1, 1.0f, 0.25f, 11.0f},                           // walk out
    };
    for (const Step& kStep : akSteps)
    {
        if (kStep.m_fRunWeight >= 0.0f && ucRun == NiBlendInterpolator::INVALID_INDEX)
            ucRun = spBlend->AddInterpInfo(spRun, kStep.m_fRunWeight);
        if (kStep.m_fWalkWeight < 0.0f && spBlend->GetInterpolator(ucWalk))
            spBlend->RemoveInterpInfo(ucWalk);
        if (spBlend->GetInterpolator(ucWalk))
        {
            spBlend->SetWeight(kStep.m_fWalkWeight, ucWalk);
            spBlend->SetEaseSpinner(1.0f, ucWalk);
            spBlend->SetTime(kStep.m_fTime, ucWalk);
        }
        if (ucRun != NiBlendInterpolator::INVALID_INDEX)
        {
            spBlend->SetWeight(kStep.m_fRunWeight, ucRun);
            spBlend->SetEaseSpinner(1.0f, ucRun);
            spBlend->SetTime(kStep.m_fTime, ucRun);
        }
        NiQuatTransform kValue;
        ASSERT_TRUE(spBlend->Update(kStep.m_fTime, nullptr, kValue)) << kStep.m_fTime;
        EXPECT_NEAR(kValue.GetTranslate().x, kStep.m_fX, 1e-5f) << kStep.m_fWalkWeight << " " << kStep.m_fTime;
        // The rotation: each input's own at its time, summed by weight along the shorter way.
        NiQuatTransform kWalk, kRun;
        // (A single input is taken whole; the slerp's quick normalising leaves some 1e-4.)
        const bool bSingle = spBlend->GetInterpCount() == 1;
        const bool bWalk = spBlend->GetInterpolator(ucWalk) != nullptr;
        const float fWalk = bWalk ? (bSingle ? 1.0f : spBlend->GetNormalizedWeight(ucWalk)) : 0.0f;
        const float fRun =
            ucRun != NiBlendInterpolator::INVALID_INDEX ? (bSingle ? 1.0f : spBlend->GetNormalizedWeight(ucRun)) : 0.0f;
        spWalk->Update(kStep.m_fTime, nullptr, kWalk);
        spRun->Update(kStep.m_fTime, nullptr, kRun);
        NiQuaternion kRunQ = kRun.GetRotate();
        if (NiQuaternion::Dot(kWalk.GetRotate(), kRunQ) < 0.0f)
            kRunQ = -kRunQ;
        NiQuaternion kSum = kWalk.GetRotate() * fWalk + kRunQ * fRun;
        kSum.Normalize();
        EXPECT_NEAR(std::fabs(NiQuaternion::Dot(kValue.GetRotate(), kSum)), 1.0f, 2e-4f) << kStep.m_fTime;
    }
}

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
