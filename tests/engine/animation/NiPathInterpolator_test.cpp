// The path interpolator: segment search by key time and by arc length, the arc-length table,
// follow, flip, axis and bank rotations, paths without length, and its stream form.
#include "engine/animation/NiPathInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>

using K = NiAnimationKey;

namespace
{
// Each key is written as time, then position, and keys are given in order of time. The array comes
// from NewKeys and goes to the data object, so it is not freed here.
NiPosDataPtr LinearPath(std::initializer_list<K::KeyPos> kKeys)
{
    unsigned int uiCount = static_cast<unsigned int>(kKeys.size());
    K::KeyPos* pk = static_cast<K::KeyPos*>(K::NewKeys(K::KEY_POSITION, K::INTERP_LINEAR, uiCount));
    unsigned int i = 0;
    for (const K::KeyPos& k : kKeys)
        pk[i++] = k;
    NiPosDataPtr sp = new NiPosData;
    sp->SetKeys(pk, uiCount, K::INTERP_LINEAR);
    return sp;
}

// From (0,0,0) to (10,0,0) as x = 10 u^2: it starts at rest and speeds up.
NiPosDataPtr SlowStartPath()
{
    // The tangents are the slopes of 10 u² at the two ends: 20u gives 0 at u = 0 and 20 at u = 1.
    // With those, the cubic between the keys reduces to exactly 10 u², which is 2.5 at u = 0.5.
    K::KeyPosBezier* pk = static_cast<K::KeyPosBezier*>(K::NewKeys(K::KEY_POSITION, K::INTERP_BEZIER, 2));
    pk[0].m_fTime = 0.0f;
    pk[0].m_kValue = NiPoint3(0, 0, 0);
    pk[0].m_kInTan = pk[0].m_kOutTan = NiPoint3(0, 0, 0);
    pk[1].m_fTime = 1.0f;
    pk[1].m_kValue = NiPoint3(10, 0, 0);
    pk[1].m_kInTan = pk[1].m_kOutTan = NiPoint3(20, 0, 0);
    // This has to follow the assignments above, because the derived values are worked out from the
    // key values and tangents.
    K::FillDerivedValues(K::KEY_POSITION, K::INTERP_BEZIER, pk, 2);
    NiPosDataPtr sp = new NiPosData;
    sp->SetKeys(pk, 2, K::INTERP_BEZIER);
    return sp;
}

// The keys map time to a fraction of the path, from 0 at its start to 1 at its end. A list with
// one key holds that fraction at all times, which lets a test pick a point on the path directly.
NiFloatDataPtr Percentages(std::initializer_list<K::KeyFloat> kKeys)
{
    unsigned int uiCount = static_cast<unsigned int>(kKeys.size());
    K::KeyFloat* pk = static_cast<K::KeyFloat*>(K::NewKeys(K::KEY_FLOAT, K::INTERP_LINEAR, uiCount));
    unsigned int i = 0;
    for (const K::KeyFloat& k : kKeys)
        pk[i++] = k;
    NiFloatDataPtr sp = new NiFloatData;
    sp->SetKeys(pk, uiCount, K::INTERP_LINEAR);
    return sp;
}

// Rotations are compared as matrices because a quaternion and its negative stand for the same
// rotation but differ in every nonzero component.
NiMatrix3 RotationOf(const NiQuatTransform& k)
{
    NiMatrix3 kRot;
    k.GetRotate().ToRotation(kRot);
    return kRot;
}

void ExpectMatrixNear(const NiMatrix3& kA, const NiMatrix3& kB, const char* pcWhat)
{
    for (unsigned int r = 0; r < 3; r++)
        for (unsigned int c = 0; c < 3; c++)
            EXPECT_NEAR(kA.GetEntry(r, c), kB.GetEntry(r, c), 1e-4f) << pcWhat << " (" << r << "," << c << ")";
}

// The fraction runs from 0 at time 0 to 1 at time 2, so an update at time 1 lands halfway, at x =
// 5.
NiPathInterpolatorPtr XPath(uint16_t usFlags)
{
    NiPathInterpolatorPtr sp =
        new NiPathInterpolator(LinearPath({{0, {0, 0, 0}}, {1, {10, 0, 0}}}), Percentages({{0, 0}, {2, 1}}));
    // The dirty flag goes in together with the caller's flags, so that the refresh on the next
    // line has lengths to compute. The cast is needed because | on two uint16_t values yields int.
    sp->SetFlags(static_cast<uint16_t>(usFlags | NiPathCurve::ARC_LENGTHS_DIRTY));
    sp->RefreshArcLengths();
    return sp;
}

TEST(PathInterpolator, ArcLengthTable)
{
    struct Case
    {
        const char* m_pcName;
        NiPosDataPtr m_spPath;
        std::vector<float> m_kExpected;
    };
    // The table has one running total per key, starting at 0. In the first case the pieces measure
    // 5 (3, 4, 0) and 12 (straight up in z), which gives 0, 5 and 17. Coinciding keys give zeros,
    // and a single key gives just the leading 0.
    const Case akCases[] = {
        {"three linear segments", LinearPath({{0, {0, 0, 0}}, {0.5f, {3, 4, 0}}, {1, {3, 4, 12}}}), {0, 5, 17}},
        {"Bezier x = 10 u^2", SlowStartPath(), {0, 10}},
        {"every key at one point", LinearPath({{0, {2, 2, 2}}, {0.5f, {2, 2, 2}}, {1, {2, 2, 2}}}), {0, 0, 0}},
        {"one key", LinearPath({{0, {1, 2, 3}}}), {0}},
    };
    for (const Case& k : akCases)
    {
        NiPathInterpolatorPtr sp = new NiPathInterpolator(k.m_spPath, Percentages({{0, 0}, {1, 1}}));
        sp->SetFlags(NiPathCurve::ARC_LENGTHS_DIRTY | NiPathCurve::OPEN_CURVE | NiPathCurve::CONSTANT_SPEED);
        sp->RefreshArcLengths();
        // The refresh clears the dirty flag once the table is built.
        EXPECT_EQ(sp->GetFlags() & NiPathCurve::ARC_LENGTHS_DIRTY, 0) << k.m_pcName;
        ASSERT_NE(sp->GetArcLengths(), nullptr) << k.m_pcName;
        for (size_t i = 0; i < k.m_kExpected.size(); i++)
            EXPECT_NEAR(sp->GetArcLengths()[i], k.m_kExpected[i], 1e-4f) << k.m_pcName << " entry " << i;
        // The total length equals the last entry of the table.
        EXPECT_NEAR(sp->GetTotalPathLength(), k.m_kExpected.back(), 1e-4f) << k.m_pcName;
    }
}

TEST(PathInterpolator, PositionAlongThePath)
{
    struct Case
    {
        const char* m_pcName;
        NiPosDataPtr m_spPath;
        float m_fPercent;
        bool m_bConstantSpeed;
        NiPoint3 m_kExpected;
    };
    // The two modes split at uneven paths. By key time, 0.9 is midway between keys 0.8 and 1, so y
    // = 5. At constant speed, 0.9 of the length 18 is 16.2; the first piece uses 8 and leaves 8.2
    // for the second. Outside 0 to 1, key time stops at the ends while constant speed wraps round,
    // but exactly 1 stays at the end and does not wrap to the start.
    const Case akCases[] = {
        {"linear, by key time", LinearPath({{0, {0, 0, 0}}, {1, {10, 0, 0}}}), 0.5f, false, {5, 0, 0}},
        {"linear, constant speed", LinearPath({{0, {0, 0, 0}}, {1, {10, 0, 0}}}), 0.5f, true, {5, 0, 0}},
        {"slow start, by key time", SlowStartPath(), 0.5f, false, {2.5f, 0, 0}},
        {"slow start, constant speed", SlowStartPath(), 0.5f, true, {5, 0, 0}},
        {"uneven key times", LinearPath({{0, {0, 0, 0}}, {0.8f, {8, 0, 0}}, {1, {8, 10, 0}}}), 0.9f, false, {8, 5, 0}},
        {"uneven lengths, constant speed",
         LinearPath({{0, {0, 0, 0}}, {0.8f, {8, 0, 0}}, {1, {8, 10, 0}}}),
         0.9f,
         true,
         {8, 8.2f, 0}},
        {"past the end, by key time", LinearPath({{0, {0, 0, 0}}, {1, {10, 0, 0}}}), 1.5f, false, {10, 0, 0}},
        {"before the start, by key time", LinearPath({{0, {0, 0, 0}}, {1, {10, 0, 0}}}), -0.5f, false, {0, 0, 0}},
        {"1.25 wraps to 0.25", LinearPath({{0, {0, 0, 0}}, {1, {10, 0, 0}}}), 1.25f, true, {2.5f, 0, 0}},
        {"-0.25 wraps to 0.75", LinearPath({{0, {0, 0, 0}}, {1, {10, 0, 0}}}), -0.25f, true, {7.5f, 0, 0}},
        {"exactly 1, constant speed", LinearPath({{0, {0, 0, 0}}, {1, {10, 0, 0}}}), 1.0f, true, {10, 0, 0}},
        {"one key", LinearPath({{0, {1, 2, 3}}}), 0.5f, true, {1, 2, 3}},
    };
    for (const Case& k : akCases)
    {
        // A single percentage key pins the fraction, so the time given to Update below does not
        // influence the point.
        NiPathInterpolatorPtr sp = new NiPathInterpolator(k.m_spPath, Percentages({{0, k.m_fPercent}}));
        uint16_t usFlags = NiPathCurve::ARC_LENGTHS_DIRTY | NiPathCurve::OPEN_CURVE;
        if (k.m_bConstantSpeed)
            usFlags |= NiPathCurve::CONSTANT_SPEED;
        sp->SetFlags(usFlags);
        // Constant speed looks positions up by length, so the table must exist before the first
        // update.
        sp->RefreshArcLengths();
        NiQuatTransform kValue;
        ASSERT_TRUE(sp->Update(1.0f, nullptr, kValue)) << k.m_pcName;
        EXPECT_NEAR(kValue.GetTranslate().x, k.m_kExpected.x, 1e-3f) << k.m_pcName;
        EXPECT_NEAR(kValue.GetTranslate().y, k.m_kExpected.y, 1e-3f) << k.m_pcName;
        EXPECT_NEAR(kValue.GetTranslate().z, k.m_kExpected.z, 1e-3f) << k.m_pcName;
        // No rotation without follow, and never a scale.
        EXPECT_FALSE(kValue.IsRotateValid()) << k.m_pcName;
        EXPECT_FALSE(kValue.IsScaleValid()) << k.m_pcName;
    }
}

// Paths whose length is 0, or whose speed is 0, have no parameter to divide for: the object
// stays at the path's point, with finite values.
TEST(PathInterpolator, PathsWithoutLengthGiveFiniteValues)
{
    // Step keys hold a value and then jump. The two positions differ, but there is no movement
    // between them from which a speed or a direction could be taken.
    K::KeyPos* pkStep = static_cast<K::KeyPos*>(K::NewKeys(K::KEY_POSITION, K::INTERP_STEP, 2));
    pkStep[0] = {0, {1, 1, 1}};
    pkStep[1] = {1, {5, 1, 1}};
    NiPosDataPtr spStep = new NiPosData;
    spStep->SetKeys(pkStep, 2, K::INTERP_STEP);
    struct Case
    {
        const char* m_pcName;
        NiPosDataPtr m_spPath;
    };
    const Case akCases[] = {
        {"keys at one point", LinearPath({{0, {2, 2, 2}}, {0.5f, {2, 2, 2}}, {1, {2, 2, 2}}})},
        {"step keys (no speed anywhere)", spStep},
    };
    for (const Case& k : akCases)
    {
        // Both frames are tried, since they build the rotation in different ways. The explicit
        // uint16_t casts give the braced list one element type.
        for (uint16_t usFrame : {uint16_t(0), uint16_t(NiPathCurve::CURVE_FRAME)})
        {
            NiPathInterpolatorPtr sp = new NiPathInterpolator(k.m_spPath, Percentages({{0, 0}, {1, 1}}));
            // Constant speed, follow and bank are all on, so that the length, the direction and
            // the curvature are each needed on a path that cannot supply them.
            sp->SetFlags(NiPathCurve::ARC_LENGTHS_DIRTY | NiPathCurve::OPEN_CURVE | NiPathCurve::CONSTANT_SPEED |
                         NiPathCurve::FOLLOW | NiPathCurve::BANK | usFrame);
            sp->SetMaxBankAngle(0.5f);
            sp->RefreshArcLengths();
            for (float fTime : {0.25f, 0.5f, 0.9f})
            {
                NiQuatTransform kValue;
                ASSERT_TRUE(sp->Update(fTime, nullptr, kValue)) << k.m_pcName;
                const NiPoint3& kT = kValue.GetTranslate();
                // An infinity or a NaN from a division by zero would spread into the translation
                // or the rotation, so each component is tested on its own.
                EXPECT_TRUE(std::isfinite(kT.x) && std::isfinite(kT.y) && std::isfinite(kT.z))
                    << k.m_pcName << " at " << fTime;
                const NiQuaternion& kQ = kValue.GetRotate();
                EXPECT_TRUE(std::isfinite(kQ.GetW()) && std::isfinite(kQ.GetX()) && std::isfinite(kQ.GetY()) &&
                            std::isfinite(kQ.GetZ()))
                    << k.m_pcName << " at " << fTime;
            }
        }
    }
}

TEST(PathInterpolator, FollowRotation)
{
    const float fBank = 0.5f;
    NiMatrix3 kIdentity;
    kIdentity.MakeIdentity();
    NiMatrix3 kBanked;
    // The expected bank is the direction -1 times the limit 0.5, a turn of -0.5 about X, which is
    // the direction of the path.
    kBanked.MakeRotation(-fBank, NiPoint3(1, 0, 0));
    struct Case
    {
        const char* m_pcName;
        uint16_t m_usFlags;
        uint16_t m_usAxis;
        NiMatrix3 m_kExpected;
    };
    // The matrices are written row by row, and a column shows where a local axis points. For axis
    // Y the middle column is (1, 0, 0), the path direction. Flip negates the first two columns and
    // leaves Z alone, so the result is still a rotation and not a mirror image.
    const Case akCases[] = {
        {"world frame, axis X", 0, 0, kIdentity},
        {"curve frame, axis X", NiPathCurve::CURVE_FRAME, 0, NiMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1)},
        {"flip: the first two axes turn round", NiPathCurve::FLIP, 0, NiMatrix3(-1, 0, 0, 0, -1, 0, 0, 0, 1)},
        // Local Y points along the path (+X).
        {"axis Y", 0, 1, NiMatrix3(0, 1, 0, -1, 0, 0, 0, 0, 1)},
        // Local Z points along the path (+X).
        {"axis Z", 0, 2, NiMatrix3(0, 0, 1, 0, 1, 0, -1, 0, 0)},
        // A straight path has no curvature: the whole bank angle, with the bank direction.
        {"bank on a straight path", NiPathCurve::BANK, 0, kBanked},
    };
    for (const Case& k : akCases)
    {
        NiPathInterpolatorPtr sp = XPath(NiPathCurve::OPEN_CURVE | NiPathCurve::FOLLOW | k.m_usFlags);
        sp->SetFollowAxis(k.m_usAxis);
        // The bank direction and limit are set for every case. Cases without the BANK flag
        // therefore also show that these settings do nothing by themselves.
        sp->SetBankDir(-1);
        sp->SetMaxBankAngle(fBank);
        NiQuatTransform kValue;
        ASSERT_TRUE(sp->Update(1.0f, nullptr, kValue)) << k.m_pcName;
        EXPECT_NEAR(kValue.GetTranslate().x, 5.0f, 1e-5f) << k.m_pcName;
        ExpectMatrixNear(RotationOf(kValue), k.m_kExpected, k.m_pcName);
    }
}

// A world-frame path straight up has no side to the world's up axis: still a rotation.
TEST(PathInterpolator, WorldFrameAlongZIsARotation)
{
    NiPathInterpolatorPtr sp =
        new NiPathInterpolator(LinearPath({{0, {0, 0, 0}}, {1, {0, 0, 10}}}), Percentages({{0, 0}, {2, 1}}));
    // The position is found by key time here, so the test does not refresh an arc-length table
    // first.
    sp->SetFlags(NiPathCurve::OPEN_CURVE | NiPathCurve::FOLLOW);
    NiQuatTransform kValue;
    ASSERT_TRUE(sp->Update(1.0f, nullptr, kValue));
    NiMatrix3 kRot = RotationOf(kValue);
    EXPECT_NEAR(kRot.GetCol(0).z, 1.0f, 1e-5f); // local X along the path
    // The transpose times the matrix is the identity exactly when the columns are unit length and
    // at right angles. A collapsed side axis would break this even though the first column is
    // right.
    NiMatrix3 kProduct = kRot.TransposeTimes(kRot);
    NiMatrix3 kIdentity;
    kIdentity.MakeIdentity();
    ExpectMatrixNear(kProduct, kIdentity, "orthonormal");
}

// With smoothing, the curve-frame normal is blended across a key, so the rotation does not
// jump there.
TEST(PathInterpolator, SmoothingBlendsAcrossKeys)
{
    // Up to the middle key the path bends in the xy plane, and after it in the xz plane. At the
    // key itself the tangent is +X on both sides, but the normal goes from -Y to +Z, a quarter
    // turn that would be a visible jump without blending.
    K::KeyPosBezier* pk = static_cast<K::KeyPosBezier*>(K::NewKeys(K::KEY_POSITION, K::INTERP_BEZIER, 3));
    // Assigning {} zeroes every field first, including the time, which is why the first key does
    // not set its time.
    pk[0] = {};
    pk[0].m_kValue = NiPoint3(0, 0, 0);
    pk[0].m_kInTan = pk[0].m_kOutTan = NiPoint3(10, 10, 0);
    pk[1] = {};
    pk[1].m_fTime = 0.5f;
    pk[1].m_kValue = NiPoint3(10, 10, 0);
    pk[1].m_kInTan = pk[1].m_kOutTan = NiPoint3(10, 0, 0);
    pk[2] = {};
    pk[2].m_fTime = 1.0f;
    pk[2].m_kValue = NiPoint3(20, 10, 10);
    pk[2].m_kInTan = pk[2].m_kOutTan = NiPoint3(0, 0, 10);
    K::FillDerivedValues(K::KEY_POSITION, K::INTERP_BEZIER, pk, 3);
    NiPosDataPtr spPath = new NiPosData;
    spPath->SetKeys(pk, 3, K::INTERP_BEZIER);

    NiMatrix3 akAtKey[2];
    // These two fractions lie just either side of the key at 0.5.
    const float afPercent[2] = {0.4999f, 0.5001f};
    for (unsigned int i = 0; i < 2; i++)
    {
        // Each side gets a fresh interpolator, so nothing remembered from the first update can
        // make the second one look alike.
        NiPathInterpolatorPtr sp = new NiPathInterpolator(spPath, Percentages({{0, afPercent[i]}}));
        sp->SetFlags(NiPathCurve::OPEN_CURVE | NiPathCurve::FOLLOW | NiPathCurve::CURVE_FRAME);
        sp->SetSmoothing(0.2f);
        NiQuatTransform kValue;
        ASSERT_TRUE(sp->Update(0.0f, nullptr, kValue));
        akAtKey[i] = RotationOf(kValue);
    }
    // An unblended quarter turn would change some entries by about 1, far above the tolerance of
    // 0.02.
    for (unsigned int r = 0; r < 3; r++)
        for (unsigned int c = 0; c < 3; c++)
            EXPECT_NEAR(akAtKey[0].GetEntry(r, c), akAtKey[1].GetEntry(r, c), 2e-2f) << r << "," << c;
}

TEST(PathInterpolator, UpdateRules)
{
    NiPathInterpolatorPtr sp = XPath(NiPathCurve::OPEN_CURVE);
    NiQuatTransform kValue;
    ASSERT_TRUE(sp->Update(1.0f, nullptr, kValue));
    // The same time again gives the stored pose.
    NiQuatTransform kAgain(NiPoint3(9, 9, 9), NiQuaternion(1, 0, 0, 0), 3.0f);
    // The output starts out with quite different values, so equality proves that the stored pose
    // was really written and not merely left alone.
    ASSERT_TRUE(sp->Update(1.0f, nullptr, kAgain));
    EXPECT_EQ(kAgain, kValue);

    // Without percentage keys, or without a path, there is no value and the caller's is kept.
    NiPathInterpolatorPtr spNoPct = new NiPathInterpolator(LinearPath({{0, {0, 0, 0}}, {1, {1, 0, 0}}}), nullptr);
    NiPathInterpolatorPtr spNoPath = new NiPathInterpolator(nullptr, Percentages({{0, 0}, {1, 1}}));
    // The list holds raw pointers, and the two smart pointers above keep the objects alive for the
    // loop.
    for (NiPathInterpolator* pk :
         {static_cast<NiPathInterpolator*>(spNoPct), static_cast<NiPathInterpolator*>(spNoPath)})
    {
        NiQuatTransform kKept(NiPoint3(7, 7, 7), NiQuaternion(1, 0, 0, 0), 1.0f);
        EXPECT_FALSE(pk->Update(0.5f, nullptr, kKept));
        EXPECT_EQ(kKept.GetTranslate(), NiPoint3(7, 7, 7));
    }
    // Updated again at its (never set) last time, it reports no value.
    NiPathInterpolatorPtr spFresh = new NiPathInterpolator(nullptr, nullptr);
    NiQuatTransform kNone(NiPoint3(7, 7, 7), NiQuaternion(1, 0, 0, 0), 1.0f);
    EXPECT_FALSE(spFresh->Update(spFresh->GetLastTime(), nullptr, kNone));
    // Unlike the failing updates above, which keep the caller's value, this one overwrites it with
    // the stored pose, which is still invalid in all channels.
    EXPECT_TRUE(kNone.IsTransformInvalid());
}

TEST(PathInterpolator, TimeRangeAndChannels)
{
    // The percentage keys run from 0.5 to 3 while the path's own keys run from 0 to 1, so the test
    // can tell which of them sets the active range.
    NiPathInterpolatorPtr sp =
        new NiPathInterpolator(LinearPath({{0, {0, 0, 0}}, {1, {10, 0, 0}}}), Percentages({{0.5f, 0}, {3, 1}}));
    float fBegin = 0, fEnd = 0;
    sp->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_FLOAT_EQ(fBegin, 0.5f);
    EXPECT_FLOAT_EQ(fEnd, 3.0f);
    NiPathInterpolatorPtr spNoPct = new NiPathInterpolator(LinearPath({{0, {0, 0, 0}}, {1, {1, 0, 0}}}), nullptr);
    // The variables still hold 0.5 and 3 from the call before, so the zeros show that both are
    // written even when there are no percentage keys.
    spNoPct->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);

    // Channel 0 is the path and channel 1 the percentages. An index past them answers
    // KEY_CONTENT_COUNT, meaning no content.
    EXPECT_EQ(sp->GetKeyChannelCount(), 2);
    EXPECT_EQ(sp->GetKeyContent(0), K::KEY_POSITION);
    EXPECT_EQ(sp->GetKeyContent(1), K::KEY_FLOAT);
    EXPECT_EQ(sp->GetKeyContent(2), K::KEY_CONTENT_COUNT);
    EXPECT_EQ(sp->GetKeyCount(0), 2u);
    // The key index comes first and the channel second: this is key 1 of the path.
    const K::KeyPos* pkSecond = static_cast<const K::KeyPos*>(sp->GetKeyAt(1, 0));
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(pkSecond->m_kValue, NiPoint3(10, 0, 0));
    // The percentage channel still counts as a channel when it has no data; it reports 0 keys and
    // a null array.
    EXPECT_EQ(spNoPct->GetKeyCount(1), 0u);
    EXPECT_EQ(spNoPct->GetKeyArray(1), nullptr);

    // A sequence copy cuts the percentage keys and keeps the whole path.
    sp->GuaranteeTimeRange(1.0f, 2.0f);
    NiInterpolatorPtr spSeq = sp->GetSequenceInterpolator(1.0f, 2.0f);
    NiPathInterpolator* pkSeq = NiDynamicCast(NiPathInterpolator, static_cast<NiInterpolator*>(spSeq));
    ASSERT_NE(pkSeq, nullptr);
    EXPECT_EQ(pkSeq->GetKeyCount(0), 2u);
    // The copy's times are shifted to start at 0: the cut from 1 to 2 becomes 0 to 1.
    pkSeq->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_FLOAT_EQ(fBegin, 0.0f);
    EXPECT_FLOAT_EQ(fEnd, 1.0f);
}

TEST(PathInterpolator, EqualityCloneAndStream)
{
    NiPathInterpolatorPtr sp = XPath(NiPathCurve::OPEN_CURVE | NiPathCurve::CONSTANT_SPEED | NiPathCurve::FOLLOW);
    sp->SetBankDir(-1);
    sp->SetMaxBankAngle(0.25f);
    sp->SetSmoothing(0.1f);
    sp->SetFollowAxis(2);
    // Built with the same settings as the first except for FLIP, so the flag alone decides the
    // comparison. Clearing it below makes the two equal.
    NiPathInterpolatorPtr spFlipped =
        XPath(NiPathCurve::OPEN_CURVE | NiPathCurve::CONSTANT_SPEED | NiPathCurve::FOLLOW | NiPathCurve::FLIP);
    spFlipped->SetBankDir(-1);
    spFlipped->SetMaxBankAngle(0.25f);
    spFlipped->SetSmoothing(0.1f);
    spFlipped->SetFollowAxis(2);
    EXPECT_FALSE(sp->IsEqual(spFlipped));
    spFlipped->SetFlag(NiPathCurve::FLIP, false);
    EXPECT_TRUE(sp->IsEqual(spFlipped));

    // The clone has data of its own with the same keys and the same arc lengths.
    NiObjectPtr spClone = sp->Clone();
    NiPathInterpolator* pkClone = NiDynamicCast(NiPathInterpolator, static_cast<NiObject*>(spClone));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(sp->IsEqual(pkClone));
    // Equality goes by content, so the pointers are compared separately to show that clone and
    // source do not share their data objects.
    EXPECT_NE(pkClone->GetPathData(), sp->GetPathData());
    EXPECT_NE(pkClone->GetPctData(), sp->GetPctData());
    ASSERT_NE(pkClone->GetArcLengths(), nullptr);
    EXPECT_FLOAT_EQ(pkClone->GetTotalPathLength(), 10.0f);

    // Loaded back, the arc lengths are computed again at link time.
    NiObjectPtr spCopy = sp->CreateDeepCopy();
    NiPathInterpolator* pkCopy = NiDynamicCast(NiPathInterpolator, static_cast<NiObject*>(spCopy));
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_TRUE(sp->IsEqual(pkCopy));
    // The length matches the straight path from x = 0 to x = 10, so the table is ready without a
    // refresh call by the test.
    EXPECT_FLOAT_EQ(pkCopy->GetTotalPathLength(), 10.0f);
    EXPECT_EQ(pkCopy->GetFollowAxis(), 2);
    // The bank direction is signed, and its minus sign has to survive saving and loading.
    EXPECT_EQ(pkCopy->GetBankDir(), -1);
}
} // namespace
