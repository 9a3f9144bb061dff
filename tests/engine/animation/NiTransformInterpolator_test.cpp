// The transform interpolator: channels with keys evaluated, the others kept from the pose,
// collapsing per channel, the time range over channels, and the stream form.
#include "engine/animation/NiTransformInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>

using K = NiAnimationKey;

namespace
{
// Checks the transform interpolator on small hand-made key sets whose results can be worked out on
// paper. NewKeys turns a list into an engine key array, the Set...Keys calls hand that array to a
// NiTransformData, and an interpolator built on the data is then updated, collapsed or copied. The
// tests keep their own pointer to the data, which lets them see what the interpolator changes in
// it. AboutZ supplies the rotations, both as keys and as expected values.
template <class T>
T* NewKeys(K::KeyContent eContent, K::KeyType eType, std::initializer_list<T> k)
{
    T* pk = static_cast<T*>(K::NewKeys(eContent, eType, static_cast<unsigned int>(k.size())));
    unsigned int i = 0;
    // Indexing steps by sizeof(T), so with more than one key T must have the size of the key form
    // that eType selects. A single key sits at index 0 whatever the stride.
    for (const T& kKey : k)
        pk[i++] = kKey;
    // Runs after the copy, as it works on the finished keys.
    K::FillDerivedValues(eContent, eType, pk, static_cast<unsigned int>(k.size()));
    return pk;
}

NiQuaternion AboutZ(float fAngle)
{
    // A quaternion holds the half angle, w first: AboutZ(1) has z = sin(0.5), about 0.479.
    return NiQuaternion(std::cos(fAngle / 2), 0, 0, std::sin(fAngle / 2));
}

TEST(TransformInterpolator, UnkeyedChannelsKeepThePose)
{
    NiTransformDataPtr spData = new NiTransformData;
    // Rotation alone gets keys, so translation and scale have to come from the pose set below.
    spData->SetRotKeys(NewKeys<K::KeyRot>(K::KEY_ROTATION, K::INTERP_LINEAR, {{0, AboutZ(0)}, {1, AboutZ(1)}}), 2,
                       K::INTERP_LINEAR);
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
    NiQuatTransform kPose(NiPoint3(1, 2, 3), NiQuaternion(1, 0, 0, 0), 1.0f);
    spInterp->SetPoseValue(kPose);
    for (float fTime : {0.0f, 0.5f, 1.0f})
    {
        NiQuatTransform kValue;
        ASSERT_TRUE(spInterp->Update(fTime, nullptr, kValue));
        EXPECT_EQ(kValue.GetTranslate(), NiPoint3(1, 2, 3));
        EXPECT_EQ(kValue.GetScale(), 1.0f);
        // At 0.5 the expected z is sin(0.25), about 0.247.
        EXPECT_NEAR(kValue.GetRotate().GetZ(), AboutZ(fTime).GetZ(), 1e-3f) << fTime;
    }
    EXPECT_TRUE(spInterp->GetChannelPosed(NiTransformInterpolator::POSITION));
    EXPECT_FALSE(spInterp->GetChannelPosed(NiTransformInterpolator::ROTATION));
    // An index past the three channels answers false.
    EXPECT_FALSE(spInterp->GetChannelPosed(7));
    EXPECT_EQ(spInterp->GetKeyContent(2), K::KEY_FLOAT);
    // Channel 2 is the scale, a float. Index 3 lies past the end and gets the count value as its
    // "no content" answer.
    EXPECT_EQ(spInterp->GetKeyContent(3), K::KEY_CONTENT_COUNT);

    NiTransformInterpolatorPtr spEmpty = new NiTransformInterpolator;
    // Starts out valid, so the check below shows that the failed update overwrites the result with
    // the invalid transform.
    NiQuatTransform kValue(NiPoint3(5, 5, 5), NiQuaternion(1, 0, 0, 0), 2.0f);
    EXPECT_FALSE(spEmpty->Update(0.0f, nullptr, kValue));
    EXPECT_TRUE(kValue.IsTransformInvalid());
}

TEST(TransformInterpolator, CollapsePerChannel)
{
    NiTransformDataPtr spData = new NiTransformData;
    spData->SetPosKeys(NewKeys<K::KeyPos>(K::KEY_POSITION, K::INTERP_LINEAR, {{0, NiPoint3(4, 5, 6)}}), 1,
                       K::INTERP_LINEAR);
    // Three keys with the same value are as constant as the single position key above, so both
    // channels move into the pose.
    spData->SetScaleKeys(NewKeys<K::KeyFloat>(K::KEY_FLOAT, K::INTERP_LINEAR, {{0, 2}, {1, 2}, {2, 2}}), 3,
                         K::INTERP_LINEAR);
    spData->SetRotKeys(NewKeys<K::KeyRot>(K::KEY_ROTATION, K::INTERP_LINEAR, {{0, AboutZ(0)}, {1, AboutZ(1)}}), 2,
                       K::INTERP_LINEAR);
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
    spInterp->Collapse();
    // The data has to stay, because the two rotation keys differ and are still needed.
    ASSERT_NE(spInterp->GetData(), nullptr);
    // Read through the test's own pointer: Collapse removes the keys from the shared data object
    // itself, not from a copy.
    EXPECT_EQ(spData->GetNumPosKeys(), 0u);
    EXPECT_EQ(spData->GetNumScaleKeys(), 0u);
    EXPECT_EQ(spData->GetNumRotKeys(), 2u);
    EXPECT_EQ(spInterp->GetPoseValue().GetTranslate(), NiPoint3(4, 5, 6));
    EXPECT_EQ(spInterp->GetPoseValue().GetScale(), 2.0f);

    NiTransformDataPtr spAll = new NiTransformData;
    spAll->SetPosKeys(NewKeys<K::KeyPos>(K::KEY_POSITION, K::INTERP_LINEAR, {{0, NiPoint3(1, 0, 0)}}), 1,
                      K::INTERP_LINEAR);
    spAll->SetRotKeys(NewKeys<K::KeyRot>(K::KEY_ROTATION, K::INTERP_STEP, {{0, AboutZ(1)}, {1, AboutZ(1)}}), 2,
                      K::INTERP_STEP);
    spAll->SetScaleKeys(NewKeys<K::KeyFloat>(K::KEY_FLOAT, K::INTERP_BEZIER, {{0, 3}}), 1, K::INTERP_BEZIER);
    NiTransformInterpolatorPtr spConst = new NiTransformInterpolator(spAll);
    spConst->Collapse();
    // With the last keyed channel folded into the pose, the interpolator lets go of its data.
    EXPECT_EQ(spConst->GetData(), nullptr);
    for (unsigned short us = 0; us < 3; us++)
        EXPECT_TRUE(spConst->GetChannelPosed(us)) << us;

    // A single Euler key does not collapse.
    NiTransformDataPtr spEuler = new NiTransformData;
    auto* pkEuler = static_cast<K::KeyRotEuler*>(K::NewKeys(K::KEY_ROTATION, K::INTERP_EULER, 1));
    // The first axis gets two keys at times 0 and 4, the other two axes none.
    pkEuler->SetAxes(2, K::INTERP_LINEAR, NewKeys<K::KeyFloat>(K::KEY_FLOAT, K::INTERP_LINEAR, {{0, 0}, {4, 1}}), 0, 0,
                     nullptr, 0, 0, nullptr);
    spEuler->SetRotKeys(pkEuler, 1, K::INTERP_EULER);
    NiTransformInterpolatorPtr spE = new NiTransformInterpolator(spEuler);
    spE->Collapse();
    EXPECT_EQ(spEuler->GetNumRotKeys(), 1u);
    float fBegin, fEnd;
    spE->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    // The end comes from the axis keys inside the one Euler key.
    EXPECT_EQ(fEnd, 4.0f);
}

TEST(TransformInterpolator, TimeRangeSequenceAndStream)
{
    NiTransformDataPtr spData = new NiTransformData;
    spData->SetPosKeys(
        NewKeys<K::KeyPos>(K::KEY_POSITION, K::INTERP_LINEAR, {{0, NiPoint3(0, 0, 0)}, {2, NiPoint3(2, 0, 0)}}), 2,
        K::INTERP_LINEAR);
    spData->SetScaleKeys(NewKeys<K::KeyFloat>(K::KEY_FLOAT, K::INTERP_LINEAR, {{1, 1}, {3, 2}}), 2, K::INTERP_LINEAR);
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
    float fBegin, fEnd;
    spInterp->GetActiveTimeRange(fBegin, fEnd);
    // The range spans both channels: position runs from 0 to 2 and scale from 1 to 3, which gives
    // 0 to 3.
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 3.0f);

    // Called before the sequence copy is taken, with the same bounds.
    spInterp->GuaranteeTimeRange(1.0f, 2.0f);
    NiInterpolatorPtr spSequence = spInterp->GetSequenceInterpolator(1.0f, 2.0f);
    // Borrowed pointer; spSequence keeps the object alive while it is used.
    NiTransformInterpolator* pkSequence =
        NiDynamicCast(NiTransformInterpolator, static_cast<NiInterpolator*>(spSequence));
    ASSERT_NE(pkSequence, nullptr);
    NiQuatTransform kValue;
    // The copy's time starts at 0, so 0.5 here is 1.5 in the source: x is 1.5, and the scale is 1
    // + 0.5 / 2 = 1.25.
    ASSERT_TRUE(pkSequence->Update(0.5f, nullptr, kValue));
    EXPECT_FLOAT_EQ(kValue.GetTranslate().x, 1.5f);
    EXPECT_FLOAT_EQ(kValue.GetScale(), 1.25f);

    NiObjectPtr spCopy = spInterp->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(spInterp->IsEqual(spCopy));
    // Has a pose but no data, so it cannot equal the keyed one.
    NiTransformInterpolatorPtr spOther =
        new NiTransformInterpolator(NiQuatTransform(NiPoint3(0, 0, 0), NiQuaternion(1, 0, 0, 0), 1));
    EXPECT_FALSE(spInterp->IsEqual(spOther));
}
} // namespace
