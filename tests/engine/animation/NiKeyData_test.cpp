// Key data objects and the interpolator base: ownership through SetKeys and ReplaceKeys, the
// old bool form, sequence copies, guaranteed range keys and the base's answers.
#include "../main/NifTestSupport.h"

#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiKeyData.h"

#include <gtest/gtest.h>

using K = NiAnimationKey;

namespace
{
// Copies the list into an array from K::NewKeys and hands it out as a bare pointer. The caller
// must pass it on to an owner through SetKeys or free it with K::DeleteKeys, using the content and
// type it was made with. The elements are written as KeyFloat records whatever eType says, so the
// callers pass only the linear and step types.
void* FloatKeys(std::initializer_list<K::KeyFloat> k, K::KeyType eType = K::INTERP_LINEAR)
{
    auto* pk = static_cast<K::KeyFloat*>(K::NewKeys(K::KEY_FLOAT, eType, static_cast<unsigned int>(k.size())));
    unsigned int i = 0;
    for (const K::KeyFloat& kKey : k)
        pk[i++] = kKey;
    return pk;
}

TEST(KeyData, Ownership)
{
    NiFloatDataPtr spData = new NiFloatData;
    spData->SetKeys(FloatKeys({{0, 1}, {1, 2}}), 2, K::INTERP_LINEAR);
    EXPECT_EQ(spData->GetNumKeys(), 2u);
    // A linear float key is a time and a value, two floats of four bytes; the literal stride of 8
    // elsewhere in these tests rests on this.
    EXPECT_EQ(spData->GetKeySize(), 8u);
    spData->SetKeys(nullptr, 0, K::INTERP_LINEAR); // releases the array
    EXPECT_EQ(spData->GetNumKeys(), 0u);
    EXPECT_EQ(spData->GetKeys(), nullptr);

    // The pointer is kept because nothing else refers to the array once ReplaceKeys has dropped
    // it; the DeleteKeys below is then its one release.
    void* pkKept = FloatKeys({{0, 1}});
    spData->ReplaceKeys(pkKept, 1, K::INTERP_LINEAR);
    spData->ReplaceKeys(nullptr, 0, K::INTERP_LINEAR); // empties without releasing
    EXPECT_EQ(spData->GetKeys(), nullptr);
    K::DeleteKeys(K::KEY_FLOAT, K::INTERP_LINEAR, pkKept);

    // The refused array stays with the caller. It is freed below as linear, the type it was
    // allocated with, not as the type none that SetKeys was given.
    void* pkNone = FloatKeys({{0, 1}});
    spData->SetKeys(pkNone, 1, K::INTERP_NONE); // type none leaves the data empty
    EXPECT_EQ(spData->GetNumKeys(), 0u);
    K::DeleteKeys(K::KEY_FLOAT, K::INTERP_LINEAR, pkNone);

    NiFloatDataPtr spA = new NiFloatData;
    NiFloatDataPtr spB = new NiFloatData;
    spA->SetKeys(FloatKeys({{0, 1}, {1, 2}}), 2, K::INTERP_LINEAR);
    // Times and values match those of spA, so the key type alone has to make the comparison fail.
    spB->SetKeys(FloatKeys({{0, 1}, {1, 2}}, K::INTERP_STEP), 2, K::INTERP_STEP);
    EXPECT_FALSE(spA->IsEqual(spB));
    NiObjectPtr spClone = spA->Clone();
    EXPECT_TRUE(spA->IsEqual(spClone));
    // Equal content at another address: with one array shared by two owners, each would release
    // it.
    EXPECT_NE(static_cast<NiFloatData*>(static_cast<NiObject*>(spClone))->GetKeys(), spA->GetKeys());
}

TEST(KeyData, SequenceDataAndRanges)
{
    NiFloatDataPtr spData = new NiFloatData;
    // The range 1 to 2 includes both its ends, so the keys at 1, 1.5 and 2 go into the sequence.
    // Times are made relative to the start of the range: 1.5 becomes 0.5.
    spData->SetKeys(FloatKeys({{0, 0}, {1, 1}, {1.5f, 2}, {2, 3}, {3, 4}}), 5, K::INTERP_LINEAR);
    NiFloatDataPtr spSequence = spData->GetSequenceData(1.0f, 2.0f);
    ASSERT_TRUE(spSequence);
    ASSERT_EQ(spSequence->GetNumKeys(), 3u);
    EXPECT_FLOAT_EQ(K::KeyTime(spSequence->GetKeys(), 1, 8), 0.5f);
    EXPECT_EQ(spData->GetNumKeys(), 5u);

    NiRotDataPtr spRot = new NiRotData;
    // The keys stand at 0 and 4 with none at 1 or 2, so both range ends have to be inserted: 2 + 2
    // = 4 keys.
    auto* pk = static_cast<K::KeyRot*>(K::NewKeys(K::KEY_ROTATION, K::INTERP_LINEAR, 2));
    pk[0] = {0, NiQuaternion(1, 0, 0, 0)};
    pk[1] = {4, NiQuaternion(0, 1, 0, 0)};
    spRot->SetKeys(pk, 2, K::INTERP_LINEAR);
    spRot->GuaranteeKeysAtRange(1.0f, 2.0f);
    ASSERT_EQ(spRot->GetNumKeys(), 4u);
    // The array is asked for again because pk was allocated for two keys and cannot be the array
    // that now holds four.
    const K::KeyRot* pkKeys = static_cast<const K::KeyRot*>(spRot->GetKeys());
    // The key inserted at 1 lies (1 - 0) / (4 - 0) = 0.25 of the way along the segment.
    NiQuaternion kExpected = NiQuaternion::Slerp(0.25f, NiQuaternion(1, 0, 0, 0), NiQuaternion(0, 1, 0, 0));
    EXPECT_FLOAT_EQ(pkKeys[1].m_fTime, 1.0f);
    EXPECT_NEAR(pkKeys[1].m_kQuat.GetW(), kExpected.GetW(), 1e-5f);
    EXPECT_FLOAT_EQ(pkKeys[2].m_fTime, 2.0f);
}

TEST(KeyData, OldBoolDataHasNoType)
{
    // A 10.1.0.103 file with one NiBoolData of two keys and no type field.
    NifBytes kRecord;
    kRecord.U32(0); // group id of files up to 10.1.0.113
    // The count comes first, then a time and a one-byte value for each key: true at 0, false at 1.
    // The missing type is why the load has to settle on the step type itself.
    kRecord.U32(2).F32(0).U8(1).F32(1).U8(0);
    NifBytes k;
    k.Header(NI_STREAM_VERSION(10, 1, 0, 103), 1);
    k.U16(1).Str("NiBoolData").U16(0);
    k.U32(0); // groups
    // The explicit length matters: a string made from the pointer alone would end at the record's
    // first zero byte.
    k.Raw(std::string(kRecord.Data(), static_cast<size_t>(kRecord.Size())));
    k.U32(1).U32(0);
    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(k.Data(), k.Size())) << kLoad.GetLastErrorMessage();
    NiBoolData* pkData = NiDynamicCast(NiBoolData, kLoad.GetObjectAt(0));
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetNumKeys(), 2u);
    EXPECT_EQ(pkData->GetType(), K::INTERP_STEP);
    EXPECT_TRUE(static_cast<K::KeyBool*>(pkData->GetKeys())[0].m_bValue);

    // Saved again, the type is written and read back.
    NiObjectPtr spCopy = pkData->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(pkData->IsEqual(spCopy));
}

TEST(KeyData, TypesWithoutKeyRecordsFailTheLoad)
{
    // Builds a file with one float key whose type field is the given number. This version lists
    // the size of the record ahead of it, so the record is built first and measured.
    auto File = [](uint32_t uiType) {
        NifBytes kRecord;
        kRecord.U32(1).U32(uiType).F32(0).F32(1);
        NifBytes k;
        k.Header(NI_STREAM_VERSION(20, 3, 0, 9), 1);
        k.U16(1).Str("NiFloatData").U16(0);
        k.U32(static_cast<uint32_t>(kRecord.Size()));
        k.U32(0).U32(0).U32(0);
        k.Raw(std::string(kRecord.Data(), static_cast<size_t>(kRecord.Size())));
        k.U32(1).U32(0);
        return k;
    };
    // Type 1 is the control: it shows that the handmade file is otherwise well formed, so the
    // other failures come from the type field alone.
    for (uint32_t uiType : {1u, 4u, 6u, 0xFFFFFFFFu})
    {
        NifBytes k = File(uiType);
        NiStream kLoad;
        EXPECT_EQ(kLoad.Load(k.Data(), k.Size()), uiType == 1u) << uiType;
    }
}

// A key-based interpolator over one float channel, for the base's rules.
class TestKeyInterpolator : public NiKeyBasedInterpolator
{
public:
    // The overrides answer for a single channel and report no keys while m_spData is null, the
    // state in which the test begins.
    unsigned short GetKeyChannelCount() const override { return 1; }
    unsigned int GetKeyCount(unsigned short) const override { return m_spData ? m_spData->GetNumKeys() : 0; }
    K::KeyType GetKeyType(unsigned short) const override { return m_spData ? m_spData->GetType() : K::INTERP_NONE; }
    K::KeyContent GetKeyContent(unsigned short us) const override
    {
        return us == 0 ? K::KEY_FLOAT : K::KEY_CONTENT_COUNT;
    }
    void* GetKeyArray(unsigned short) const override { return m_spData ? m_spData->GetKeys() : nullptr; }
    uint8_t GetKeyStride(unsigned short) const override { return m_spData ? m_spData->GetKeySize() : 0; }
    bool GetChannelPosed(unsigned short) const override { return false; }
    NiObject* CreateClone(NiCloningProcess& kCloning) override
    {
        TestKeyInterpolator* pk = new TestKeyInterpolator;
        CopyMembers(pk, kCloning);
        // The clone shares the key data instead of copying it, so editing the keys through one
        // changes the other.
        pk->m_spData = m_spData;
        return pk;
    }

    NiFloatDataPtr m_spData;
};

TEST(Interpolator, BaseAnswers)
{
    TestKeyInterpolator kInterp;
    // The object lives on the stack, so it holds a reference of its own: a passing smart pointer
    // cannot bring the count to zero and delete it.
    kInterp.IncRefCount();
    float f = 7.0f;
    bool b = true;
    NiQuatTransform kT;
    EXPECT_FALSE(kInterp.Update(0.0f, nullptr, f));
    EXPECT_FALSE(kInterp.Update(0.0f, nullptr, b));
    EXPECT_FALSE(kInterp.Update(0.0f, nullptr, kT));
    EXPECT_EQ(f, 7.0f);
    EXPECT_FALSE(kInterp.IsFloatValueSupported() || kInterp.IsBoolValueSupported() ||
                 kInterp.IsTransformValueSupported() || kInterp.IsColorValueSupported() ||
                 kInterp.IsPoint3ValueSupported() || kInterp.IsQuaternionValueSupported());
    // Both start at 1, so the zeros checked below show that the call wrote them.
    float fBegin = 1, fEnd = 1;
    kInterp.GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);

    kInterp.m_spData = new NiFloatData;
    kInterp.m_spData->SetKeys(FloatKeys({{0.5f, 0}, {2.5f, 1}}), 2, K::INTERP_LINEAR);
    kInterp.GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.5f);
    EXPECT_EQ(fEnd, 2.5f);
    EXPECT_EQ(kInterp.GetKeyAt(1, 0), K::KeyAt(kInterp.m_spData->GetKeys(), 1, 8));
    // Index 2 is one past the last of two keys and must give null, not an address behind the
    // array.
    EXPECT_EQ(kInterp.GetKeyAt(2, 0), nullptr);

    NiInterpolatorPtr spSequence = kInterp.GetSequenceInterpolator(0.0f, 1.0f);
    ASSERT_TRUE(spSequence);
    EXPECT_NE(spSequence, &kInterp);
    EXPECT_TRUE(kInterp.IsEqual(spSequence));
    EXPECT_FALSE(kInterp.IsEqual(nullptr));
    EXPECT_FALSE(kInterp.IsEqual(kInterp.m_spData));
    kInterp.m_spData = nullptr;
}
} // namespace
