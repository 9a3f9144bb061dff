// Key editing and curve analysis: insertion keeps the curve, range copies and guaranteed range
// keys, curvature sampling and the moving frame of a position curve.
#include "engine/animation/NiAnimationKey.h"
#include "engine/animation/NiQuatTransform.h"

#include <gtest/gtest.h>

#include <cmath>

using K = NiAnimationKey;

namespace
{
// Builds an owned key array for any content. T must be the record type that belongs to eContent
// and eType, because the untyped memory is written through T*; a different record size would put
// the keys at the wrong offsets. The caller frees the result with K::DeleteKeys.
template <class T>
void* Keys(std::initializer_list<T> k, K::KeyContent eContent, K::KeyType eType)
{
    T* pk = static_cast<T*>(K::NewKeys(eContent, eType, static_cast<unsigned int>(k.size())));
    unsigned int i = 0;
    for (const T& kKey : k)
        pk[i++] = kKey;
    // This has to follow the copy loop, since it works on the finished array. The position Bezier
    // keys below leave their last two members empty for it.
    K::FillDerivedValues(eContent, eType, pk, static_cast<unsigned int>(k.size()));
    return pk;
}

TEST(KeyEditing, InsertKeepsTheCurve)
{
    struct Case
    {
        // The Bezier case gives each key different in and out tangents, so a split that mixed them
        // up would change the curve.
        K::KeyType m_eType;
        void* m_pkKeys;
    } akCases[] = {
        {K::INTERP_LINEAR, Keys<K::KeyFloat>({{0, 0}, {1, 10}, {2, 0}}, K::KEY_FLOAT, K::INTERP_LINEAR)},
        {K::INTERP_BEZIER,
         Keys<K::KeyFloatBezier>({{{0, 0}, 3, 8}, {{1, 10}, -2, 4}, {{2, 0}, 1, 1}}, K::KEY_FLOAT, K::INTERP_BEZIER)},
    };
    for (Case& k : akCases)
    {
        uint8_t ucStride = K::KeySize(K::KEY_FLOAT, k.m_eType);
        // Samples at 0, 0.1 and so on up to 2.0, taken before the edit and compared by index after
        // it.
        std::vector<float> kBefore;
        for (int i = 0; i <= 20; i++)
            kBefore.push_back(K::EvaluateKeysClamped<float>(i * 0.1f, k.m_pkKeys, k.m_eType, 3, ucStride));
        unsigned int uiCount = 3;
        // A key already stands at 1.0, so the result is false and the count stays 3.
        EXPECT_FALSE(K::InsertKey(K::KEY_FLOAT, k.m_eType, 1.0f, k.m_pkKeys, uiCount));
        EXPECT_EQ(uiCount, 3u);
        // 0.35 falls inside the first segment, so the new key gets index 1. For Bezier keys a
        // point on the curve is not enough: the tangents around it must be recomputed, or the
        // samples from 0 to 1 would move.
        ASSERT_TRUE(K::InsertKey(K::KEY_FLOAT, k.m_eType, 0.35f, k.m_pkKeys, uiCount));
        ASSERT_EQ(uiCount, 4u);
        EXPECT_FLOAT_EQ(K::KeyTime(k.m_pkKeys, 1, ucStride), 0.35f);
        for (int i = 0; i <= 20; i++)
            EXPECT_NEAR(K::EvaluateKeysClamped<float>(i * 0.1f, k.m_pkKeys, k.m_eType, 4, ucStride), kBefore[i], 1e-4f)
                << "type " << k.m_eType << " t=" << i * 0.1f;
        // InsertKey takes the pointer by reference and may replace the array, so the one freed is
        // whatever the case holds now.
        K::DeleteKeys(K::KEY_FLOAT, k.m_eType, k.m_pkKeys);
    }

    // Before the first key: the first key's value and no split.
    void* pk = Keys<K::KeyFloatBezier>({{{1, 4}, 3, 8}, {{2, 0}, 1, 1}}, K::KEY_FLOAT, K::INTERP_BEZIER);
    unsigned int uiCount = 2;
    ASSERT_TRUE(K::InsertKey(K::KEY_FLOAT, K::INTERP_BEZIER, 0.0f, pk, uiCount));
    // The cast comes after the insertion because pk may refer to a different array by then. The
    // old first key has moved to index 1 and keeps its out tangent of 8.
    K::KeyFloatBezier* pkB = static_cast<K::KeyFloatBezier*>(pk);
    EXPECT_EQ(pkB[0].m_fValue, 4.0f);
    EXPECT_EQ(pkB[0].m_fInTan, 0.0f);
    EXPECT_EQ(pkB[0].m_fOutTan, 0.0f);
    EXPECT_EQ(pkB[1].m_fOutTan, 8.0f);
    K::DeleteKeys(K::KEY_FLOAT, K::INTERP_BEZIER, pk);

    // Position Bezier keys split per component.
    void* pkPos = Keys<K::KeyPosBezier>({{{0, NiPoint3(0, 0, 0)}, NiPoint3(0, 0, 0), NiPoint3(3, 1, 0), {}, {}},
                                         {{1, NiPoint3(1, 2, 3)}, NiPoint3(1, -1, 0), NiPoint3(0, 0, 0), {}, {}}},
                                        K::KEY_POSITION, K::INTERP_BEZIER);
    // The stride of 64 is a four-byte time plus five points of 12 bytes: the value, two tangents
    // and the two derived members. The time 0.8 lies behind the split at 0.5, where a wrong out
    // tangent on the new key would show.
    NiPoint3 kBefore = K::EvaluateKeysClamped<NiPoint3>(0.8f, pkPos, K::INTERP_BEZIER, 2, 64);
    uiCount = 2;
    ASSERT_TRUE(K::InsertKey(K::KEY_POSITION, K::INTERP_BEZIER, 0.5f, pkPos, uiCount));
    NiPoint3 kAfter = K::EvaluateKeysClamped<NiPoint3>(0.8f, pkPos, K::INTERP_BEZIER, 3, 64);
    EXPECT_NEAR(kAfter.x, kBefore.x, 1e-4f);
    EXPECT_NEAR(kAfter.y, kBefore.y, 1e-4f);
    EXPECT_NEAR(kAfter.z, kBefore.z, 1e-4f);
    K::DeleteKeys(K::KEY_POSITION, K::INTERP_BEZIER, pkPos);
}

TEST(KeyEditing, RangesAndGuaranteedKeys)
{
    void* pk = Keys<K::KeyFloat>({{0, 0}, {1, 1}, {1.5f, 2}, {2, 3}, {3, 4}}, K::KEY_FLOAT, K::INTERP_LINEAR);
    void* pkRange = nullptr;
    unsigned int uiRange = 0;
    K::CopyKeysInRange(K::KEY_FLOAT, K::INTERP_LINEAR, pk, 5, 1.0f, 2.0f, pkRange, uiRange);
    ASSERT_EQ(uiRange, 3u);
    EXPECT_FLOAT_EQ(K::KeyTime(pkRange, 0, 8), 0.0f);
    EXPECT_FLOAT_EQ(K::KeyTime(pkRange, 1, 8), 0.5f);
    EXPECT_FLOAT_EQ(K::KeyTime(pkRange, 2, 8), 1.0f);
    K::DeleteKeys(K::KEY_FLOAT, K::INTERP_LINEAR, pkRange);
    // The last key stands at 3, so nothing falls in this range. Both outputs are overwritten, and
    // pkRange no longer points at the array freed just above.
    K::CopyKeysInRange(K::KEY_FLOAT, K::INTERP_LINEAR, pk, 5, 5.0f, 6.0f, pkRange, uiRange);
    EXPECT_EQ(pkRange, nullptr);
    EXPECT_EQ(uiRange, 0u);
    K::DeleteKeys(K::KEY_FLOAT, K::INTERP_LINEAR, pk);

    void* pkOne = Keys<K::KeyFloat>({{0, 7}}, K::KEY_FLOAT, K::INTERP_LINEAR);
    unsigned int uiCount = 1;
    // The range starts on the only key, and the count stays 1 although there is no key at 2. The
    // next range starts off that key and gets one at each end, both with the constant value 7.
    K::GuaranteeKeysAtRange(K::KEY_FLOAT, K::INTERP_LINEAR, pkOne, uiCount, 0.0f, 2.0f);
    EXPECT_EQ(uiCount, 1u);
    K::GuaranteeKeysAtRange(K::KEY_FLOAT, K::INTERP_LINEAR, pkOne, uiCount, 1.0f, 2.0f);
    ASSERT_EQ(uiCount, 3u);
    EXPECT_FLOAT_EQ(K::KeyTime(pkOne, 1, 8), 1.0f);
    EXPECT_FLOAT_EQ(K::KeyTime(pkOne, 2, 8), 2.0f);
    EXPECT_FLOAT_EQ(static_cast<K::KeyFloat*>(pkOne)[2].m_fValue, 7.0f);
    K::DeleteKeys(K::KEY_FLOAT, K::INTERP_LINEAR, pkOne);

    // Euler: per axis, into one Euler key; an empty array gets its zeroed key on insertion.
    void* pkEuler = nullptr;
    unsigned int uiEuler = 0;
    // False together with a count of 1: the Euler key now exists, but none of its axes has a curve
    // to insert into. The result therefore does not tell whether the array changed.
    EXPECT_FALSE(K::InsertKey(K::KEY_ROTATION, K::INTERP_EULER, 1.0f, pkEuler, uiEuler));
    ASSERT_EQ(uiEuler, 1u);
    K::KeyRotEuler* pkE = static_cast<K::KeyRotEuler*>(pkEuler);
    // Only the axis with index 1 gets keys, at 0 and 2. The array passes to the Euler key and is
    // not freed separately here.
    pkE->SetAxes(0, 0, nullptr, 2, K::INTERP_LINEAR,
                 Keys<K::KeyFloat>({{0, 0}, {2, 1}}, K::KEY_FLOAT, K::INTERP_LINEAR), 0, 0, nullptr);
    // The new key goes into the axis, between 0 and 2, so that axis grows to three keys while pkE
    // stays usable.
    EXPECT_TRUE(K::InsertKey(K::KEY_ROTATION, K::INTERP_EULER, 1.0f, pkEuler, uiEuler));
    EXPECT_EQ(pkE->m_auiNumKeys[1], 3u);
    // uiRange counts Euler keys, not axis keys. Of the axis keys at 0, 1 and 2 the last two are in
    // range; the empty axis stays empty.
    K::CopyKeysInRange(K::KEY_ROTATION, K::INTERP_EULER, pkEuler, 1, 1.0f, 2.0f, pkRange, uiRange);
    ASSERT_EQ(uiRange, 1u);
    EXPECT_EQ(static_cast<K::KeyRotEuler*>(pkRange)->m_auiNumKeys[1], 2u);
    EXPECT_EQ(static_cast<K::KeyRotEuler*>(pkRange)->m_auiNumKeys[0], 0u);
    K::DeleteKeys(K::KEY_ROTATION, K::INTERP_EULER, pkRange);
    K::DeleteKeys(K::KEY_ROTATION, K::INTERP_EULER, pkEuler);
}

TEST(KeyEditing, CurvatureAndFrame)
{
    K::KeyPos akLine[] = {{0, NiPoint3(0, 0, 0)}, {1, NiPoint3(1, 0, 0)}};
    EXPECT_EQ(K::MaxCurvature(K::INTERP_LINEAR, akLine, 2), 0.0f);
    void* pkCurve = Keys<K::KeyPosBezier>({{{0, NiPoint3(0, 0, 0)}, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), {}, {}},
                                           {{1, NiPoint3(1, 1, 0)}, NiPoint3(0, 1, 0), NiPoint3(0, 0, 0), {}, {}}},
                                          K::KEY_POSITION, K::INTERP_BEZIER);
    // One key makes no segment, so there is nothing to sample even though the key has a tangent.
    EXPECT_EQ(K::MaxCurvature(K::INTERP_BEZIER, pkCurve, 1), 0.0f);
    // The curve leaves along x and arrives along y, so it must bend somewhere.
    EXPECT_GT(K::MaxCurvature(K::INTERP_BEZIER, pkCurve, 2), 0.0f);
    K::DeleteKeys(K::KEY_POSITION, K::INTERP_BEZIER, pkCurve);

    NiPoint3 kT, kN, kB;
    float fCurvature = 1;
    K::ComputeCurveFrame(0.5f, &akLine[0], &akLine[1], K::INTERP_LINEAR, kT, kN, kB, fCurvature);
    EXPECT_EQ(kT, NiPoint3(1, 0, 0));
    EXPECT_EQ(fCurvature, 0.0f);
    // A straight line does not say which way it bends, so the function has to choose a normal. The
    // third vector follows as the cross product of the first two: (1, 0, 0) x (0, -1, 0) = (0, 0,
    // -1).
    EXPECT_EQ(kN, NiPoint3(0, -1, 0));
    EXPECT_EQ(kB, NiPoint3(0, 0, -1));

    // A segment that does not move: no division by zero.
    K::KeyPos akStill[] = {{0, NiPoint3(2, 2, 2)}, {1, NiPoint3(2, 2, 2)}};
    K::ComputeCurveFrame(0.5f, &akStill[0], &akStill[1], K::INTERP_LINEAR, kT, kN, kB, fCurvature);
    EXPECT_TRUE(std::isfinite(kT.x) && std::isfinite(kN.y) && std::isfinite(fCurvature));
}

TEST(QuatTransform, Channels)
{
    NiQuatTransform kInvalid;
    EXPECT_FALSE(kInvalid.IsTranslateValid());
    EXPECT_FALSE(kInvalid.IsRotateValid());
    EXPECT_FALSE(kInvalid.IsScaleValid());
    EXPECT_TRUE(kInvalid.IsTransformInvalid());

    NiQuatTransform kA(NiPoint3(0, 0, 0), NiQuaternion(1, 0, 0, 0), 2.0f);
    NiQuatTransform kB(NiPoint3(1, 0, 0), NiQuaternion(1, 0, 0, 0), 3.0f);
    NiQuatTransform kAB = kA * kB;
    EXPECT_EQ(kAB.GetScale(), 6.0f);
    // The translation of kB is multiplied by the combined scale, 2 * 3 = 6, not by the 2 of kA
    // alone, which would give (2, 0, 0).
    EXPECT_EQ(kAB.GetTranslate(), NiPoint3(6, 0, 0));

    NiQuatTransform kNoScale = kA;
    kNoScale.SetScaleValid(false);
    // One side without a scale leaves the product without one, and the translation is then not
    // scaled at all, although kB has a scale of 3.
    NiQuatTransform kUnscaled = kNoScale * kB;
    EXPECT_FALSE(kUnscaled.IsScaleValid());
    EXPECT_EQ(kUnscaled.GetTranslate(), NiPoint3(1, 0, 0));

    NiQuatTransform kOnlyT;
    kOnlyT.SetTranslate(NiPoint3(1, 2, 3));
    // The missing rotation and scale act as neutral in the calculation and stay invalid in the
    // result, so inverting does not invent channels.
    NiQuatTransform kInv = kOnlyT.Invert();
    EXPECT_EQ(kInv.GetTranslate(), NiPoint3(-1, -2, -3));
    EXPECT_FALSE(kInv.IsRotateValid());
    EXPECT_FALSE(kInv.IsScaleValid());
    NiQuatTransform kInvC = kOnlyT.InvertComponents();
    EXPECT_EQ(kInvC.GetTranslate(), NiPoint3(-1, -2, -3));
    EXPECT_FALSE(kInvC.IsRotateValid());

    // A zero rotation composes to the identity instead of dividing by zero.
    NiQuatTransform kZero(NiPoint3(0, 0, 0), NiQuaternion(0, 0, 0, 0), 1.0f);
    EXPECT_EQ(kZero.ComposeComponents(kZero).GetRotate(), NiQuaternion(1, 0, 0, 0));
}
} // namespace
