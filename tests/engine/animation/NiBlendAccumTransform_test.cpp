// The accumulating transform blend: a walk cycle keeps the distance covered when it restarts,
// with one input and with two blended inputs; the stream form keeps the accumulated value.
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiTransformInterpolator.h"

#include <gtest/gtest.h>

using K = NiAnimationKey;

namespace
{
// A cycle of one second moving one unit along x times fScale.
NiTransformInterpolator* Walk(float fScale)
{
    auto* pk = static_cast<K::KeyPos*>(K::NewKeys(K::KEY_POSITION, K::INTERP_LINEAR, 2));
    pk[0] = {0, NiPoint3(0, 0, 0)};
    pk[1] = {1, NiPoint3(fScale, 0, 0)};
    NiTransformDataPtr spData = new NiTransformData;
    spData->SetPosKeys(pk, 2, K::INTERP_LINEAR);
    NiTransformInterpolator* pkInterp = new NiTransformInterpolator(spData);
    pkInterp->SetPoseValue(NiQuatTransform(NiPoint3(0, 0, 0), NiQuaternion(1, 0, 0, 0), 1.0f));
    return pkInterp;
}

TEST(BlendAccumTransform, SingleInputAccumulatesAcrossCycles)
{
    NiBlendAccumTransformInterpolatorPtr spBlend = new NiBlendAccumTransformInterpolator(false);
    spBlend->AddInterpInfo(Walk(1.0f), 1.0f);
    struct Step
    {
        float m_fTime;
        float m_fX;
    } akSteps[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.25f, 1.25f}, {0.75f, 1.75f}, {0.1f, 2.1f}};
    for (const Step& k : akSteps)
    {
        NiQuatTransform kValue;
        ASSERT_TRUE(spBlend->Update(k.m_fTime, nullptr, kValue)) << k.m_fTime;
        EXPECT_NEAR(kValue.GetTranslate().x, k.m_fX, 1e-5f) << k.m_fTime;
    }
    NiQuatTransform kAccum;
    ASSERT_TRUE(spBlend->GetAccumulatedValue(kAccum));
    EXPECT_NEAR(kAccum.GetTranslate().x, 2.1f, 1e-5f);
}

TEST(BlendAccumTransform, TwoInputsBlendTheirMovements)
{
    NiBlendAccumTransformInterpolatorPtr spBlend = new NiBlendAccumTransformInterpolator(false);
    spBlend->AddInterpInfo(Walk(1.0f), 1.0f);
    spBlend->AddInterpInfo(Walk(3.0f), 1.0f);
    NiQuatTransform kValue;
    ASSERT_TRUE(spBlend->Update(0.0f, nullptr, kValue));
    EXPECT_NEAR(kValue.GetTranslate().x, 0.0f, 1e-5f);
    ASSERT_TRUE(spBlend->Update(0.5f, nullptr, kValue));
    // Half a second of half 1 unit/s and half 3 units/s.
    EXPECT_NEAR(kValue.GetTranslate().x, 1.0f, 1e-5f);
    ASSERT_TRUE(spBlend->Update(0.25f, nullptr, kValue)); // both wrapped: 0.75 s more
    EXPECT_NEAR(kValue.GetTranslate().x, 2.5f, 1e-5f);

    NiObjectPtr spCopy = spBlend->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(spBlend->IsEqual(spCopy));
    NiObjectPtr spClone = spBlend->Clone();
    EXPECT_TRUE(spBlend->IsEqual(spClone));

    NiBlendAccumTransformInterpolatorPtr spEmpty = new NiBlendAccumTransformInterpolator(false);
    EXPECT_FALSE(spEmpty->Update(0.0f, nullptr, kValue));
    EXPECT_FALSE(spEmpty->GetAccumulatedValue(kValue));
}
} // namespace
