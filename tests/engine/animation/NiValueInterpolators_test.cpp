// Key-based value interpolators: constant and data-driven values, the invalid answers,
// one evaluation per time, collapsing, sequence copies and the stream form.
#include "engine/animation/NiValueInterpolators.h"

#include <gtest/gtest.h>

#include <cfloat>

using K = NiAnimationKey;

namespace
{
// Checks the single-value interpolators, mostly with floats, from a constant or from keys.
// FloatData lays out a key array by the stride of its key type and gives it to a new NiFloatData,
// which the tests pass straight to an interpolator. Update returns whether there is a value and
// writes it through its last argument, so the tests preset that variable to see what a failed call
// does to it.
NiFloatData* FloatData(std::initializer_list<K::KeyFloat> k, K::KeyType eType)
{
    uint8_t ucStride = K::KeySize(K::KEY_FLOAT, eType);
    void* pk = K::NewKeys(K::KEY_FLOAT, eType, static_cast<unsigned int>(k.size()));
    unsigned int i = 0;
    for (const K::KeyFloat& kKey : k)
    {
        // Steps by the stride of the key type, since a Bezier key is larger than the KeyFloat it
        // is filled from.
        K::KeyFloat* pkKey = static_cast<K::KeyFloat*>(K::KeyAt(pk, i++, ucStride));
        // The assignment below writes just the KeyFloat part, so the rest of a larger key would
        // otherwise stay unset.
        memset(static_cast<void*>(pkKey), 0, ucStride);
        *pkKey = kKey;
    }
    K::FillDerivedValues(K::KEY_FLOAT, eType, pk, static_cast<unsigned int>(k.size()));
    NiFloatData* pkData = new NiFloatData;
    pkData->SetKeys(pk, static_cast<unsigned int>(k.size()), eType);
    return pkData;
}

TEST(ValueInterpolators, ConstantsAndInvalidValues)
{
    NiFloatInterpolatorPtr spConst = new NiFloatInterpolator(3.5f);
    float f = 0;
    EXPECT_TRUE(spConst->Update(10.0f, nullptr, f));
    EXPECT_EQ(f, 3.5f);
    EXPECT_TRUE(spConst->GetChannelPosed(0));
    EXPECT_TRUE(spConst->IsFloatValueSupported());
    EXPECT_FALSE(spConst->IsBoolValueSupported());

    NiFloatInterpolatorPtr spEmpty = new NiFloatInterpolator;
    f = 9;
    EXPECT_FALSE(spEmpty->Update(1.0f, nullptr, f));
    // A failed float update leaves the caller's variable alone, while the bool one below changes
    // true to false.
    EXPECT_EQ(f, 9.0f);
    NiBoolInterpolatorPtr spBool = new NiBoolInterpolator;
    bool b = true;
    EXPECT_FALSE(spBool->Update(1.0f, nullptr, b));
    EXPECT_FALSE(b);

    // Only the all-invalid point is invalid.
    NiPoint3Interpolator kPoint(NiPoint3(-FLT_MAX, 0, 0));
    // The object lives on the stack. A count of its own keeps a passing smart pointer from
    // bringing the count to zero and deleting it.
    kPoint.IncRefCount();
    NiPoint3 kValue;
    EXPECT_TRUE(kPoint.Update(0.0f, nullptr, kValue));
    EXPECT_EQ(kValue.y, 0.0f);
    // A float has the one channel 0, so index 1 gets the "no content" answer.
    EXPECT_EQ(spEmpty->GetKeyContent(1), K::KEY_CONTENT_COUNT);
}

TEST(ValueInterpolators, KeysEvaluateOncePerTime)
{
    NiFloatInterpolatorPtr spInterp = new NiFloatInterpolator(FloatData({{0, 0}, {2, 10}}, K::INTERP_LINEAR));
    float f = 0;
    ASSERT_TRUE(spInterp->Update(1.0f, nullptr, f));
    EXPECT_FLOAT_EQ(f, 5.0f);
    // Changing the keys in place does not show at the same time: the stored value answers.
    static_cast<K::KeyFloat*>(spInterp->GetData()->GetKeys())[1].m_fValue = 20.0f;
    ASSERT_TRUE(spInterp->Update(1.0f, nullptr, f));
    EXPECT_FLOAT_EQ(f, 5.0f);
    ASSERT_TRUE(spInterp->Update(1.5f, nullptr, f));
    // A new time evaluates the keys again and sees the changed one: 20 * 1.5 / 2 = 15.
    EXPECT_FLOAT_EQ(f, 15.0f);
    EXPECT_FALSE(spInterp->GetChannelPosed(0));
    float fBegin, fEnd;
    spInterp->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 2.0f);
}

TEST(ValueInterpolators, Collapse)
{
    NiFloatInterpolatorPtr spLinear = new NiFloatInterpolator(FloatData({{0, 2}, {1, 2}, {2, 2}}, K::INTERP_LINEAR));
    spLinear->Collapse();
    // Equal linear keys are constant, so the value moves to the pose and the data is dropped.
    EXPECT_EQ(spLinear->GetData(), nullptr);
    EXPECT_EQ(spLinear->GetPoseValue(), 2.0f);

    NiFloatInterpolatorPtr spBez = new NiFloatInterpolator(FloatData({{0, 2}, {1, 2}, {2, 2}}, K::INTERP_BEZIER));
    spBez->Collapse();
    // Equal values are not enough for several Bezier keys, so these stay.
    EXPECT_NE(spBez->GetData(), nullptr);

    NiFloatInterpolatorPtr spNoKeys = new NiFloatInterpolator(new NiFloatData);
    spNoKeys->Collapse();
    float f = 1;
    // Data without keys holds no value, and collapsing does not invent one.
    EXPECT_FALSE(spNoKeys->Update(0.5f, nullptr, f));

    NiFloatInterpolatorPtr spOne = new NiFloatInterpolator(FloatData({{3, 7}}, K::INTERP_BEZIER));
    spOne->Collapse();
    // A single key collapses even when it is Bezier, and its time of 3 no longer matters.
    EXPECT_EQ(spOne->GetData(), nullptr);
    EXPECT_EQ(spOne->GetPoseValue(), 7.0f);
}

TEST(ValueInterpolators, SequenceInterpolatorAndStream)
{
    NiFloatInterpolatorPtr spInterp = new NiFloatInterpolator(FloatData({{0, 0}, {4, 8}}, K::INTERP_LINEAR));
    spInterp->GuaranteeTimeRange(1.0f, 2.0f);
    // The range adds keys at 1 and 2 between those at 0 and 4.
    ASSERT_EQ(spInterp->GetData()->GetNumKeys(), 4u);
    NiInterpolatorPtr spSequence = spInterp->GetSequenceInterpolator(1.0f, 2.0f);
    NiFloatInterpolator* pkSequence = NiDynamicCast(NiFloatInterpolator, static_cast<NiInterpolator*>(spSequence));
    ASSERT_NE(pkSequence, nullptr);
    // Just the two keys at the bounds go into the copy, in a data object of its own, with times
    // shifted to 0 and 1.
    ASSERT_EQ(pkSequence->GetData()->GetNumKeys(), 2u);
    EXPECT_NE(pkSequence->GetData(), spInterp->GetData());
    // The 8 is the stride of a linear float key: a time and a value.
    EXPECT_FLOAT_EQ(K::KeyTime(pkSequence->GetData()->GetKeys(), 1, 8), 1.0f);
    float f = 0;
    ASSERT_TRUE(pkSequence->Update(0.5f, nullptr, f));
    // Time 0.5 in the copy is 1.5 in the source, where the slope of 2 gives 3.
    EXPECT_FLOAT_EQ(f, 3.0f);

    NiObjectPtr spCopy = spInterp->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(spInterp->IsEqual(spCopy));
    NiObjectPtr spClone = spInterp->Clone();
    // A plain clone shares the key data with its source.
    EXPECT_EQ(static_cast<NiFloatInterpolator*>(static_cast<NiObject*>(spClone))->GetData(), spInterp->GetData());

    NiColorInterpolatorPtr spColor = new NiColorInterpolator(NiColorA(1, 0.5f, 0, 1));
    NiFloatInterpolatorPtr spFloat = new NiFloatInterpolator(1.0f);
    // Interpolators of different classes are unequal whatever they hold.
    EXPECT_FALSE(spColor->IsEqual(spFloat));
}
} // namespace
