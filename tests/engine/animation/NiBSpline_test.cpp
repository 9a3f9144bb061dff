// B-spline animation: the cubic basis (end weights, symmetry, partition of unity), full and
// compact evaluation, a control-point count beyond the file, control-point runs that do not
// fit the data, a zero time span, the transform's posed channels, the caches and cloning.
#include "engine/animation/NiBSplineInterpolator.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiMemObject.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Gives the caller a basis of its own, so the weights and the compute count it holds belong to one
// test or one interpolator. The quantity is passed on unchecked, which lets
// RunsOutsideTheDataAreNotEvaluated hand over 3 or -4.
NiBSplineBasisDataPtr Basis(int iQuantity)
{
    NiBSplineBasisDataPtr sp = new NiBSplineBasisData;
    sp->SetQuantity(iQuantity);
    return sp;
}

// The sizes passed on count single values, not points: twelve floats are four 3-D points. The full
// and compact arrays are separate, so a compact test passes {} for the first.
NiBSplineDataPtr Data(const std::vector<float>& kFull, const std::vector<int16_t>& kCompact = {})
{
    NiBSplineDataPtr sp = new NiBSplineData;
    sp->SetControlPoints(kFull.data(), static_cast<unsigned int>(kFull.size()));
    sp->SetCompactControlPoints(kCompact.data(), static_cast<unsigned int>(kCompact.size()));
    return sp;
}

// The weights at u spread over all n control points.
std::vector<float> DenseWeights(int n, float fU)
{
    NiBSplineBasisDataPtr sp = Basis(n);
    // Starting at -1 exposes a Compute that writes nothing, since -1 is not -1 + 3.
    int iMin = -1, iMax = -1;
    sp->Compute(fU, iMin, iMax);
    EXPECT_EQ(iMax, iMin + 3);
    EXPECT_GE(iMin, 0);
    EXPECT_LE(iMax, n - 1);
    std::vector<float> k(n, 0.0f);
    // GetValue counts from the first control point of the interval, not from point 0. With n = 7
    // and u = 1, iMin is 3 and the four weights land in k[3] to k[6].
    for (int i = 0; i < 4; i++)
        k[iMin + i] = sp->GetValue(i);
    return k;
}

// One row gives the input and the expected first control point. The last one is not stored,
// because a cubic interval spans four points and so ends at m_iMin + 3.
struct BasisCase
{
    int m_iQuantity;
    float m_fU;
    int m_iMin;
    float m_afWeights[4];
};

// n control points make n - 3 intervals, so u = 1 must start at point n - 4: 3 for seven points, 5
// for nine. With four points there is one interval and the weights are those of a cubic Bezier
// curve, where u = 0.5 gives 1/8, 3/8, 3/8, 1/8.
const BasisCase g_akBasisCases[] = {
    {4, 0.5f, 0, {0.125f, 0.375f, 0.375f, 0.125f}},
    {4, 0.0f, 0, {1, 0, 0, 0}},
    {4, 1.0f, 0, {0, 0, 0, 1}},
    {7, 0.0f, 0, {1, 0, 0, 0}},
    {7, 1.0f, 3, {0, 0, 0, 1}},
    {9, 1.0f, 5, {0, 0, 0, 1}},
    // Past the end selects the last interval; far before the start, the first.
    {6, 1.5f, 2, {0, 0, 0, 1}},
};

TEST(BSplineBasis, WeightsAtTheEndsAndMiddle)
{
    for (const BasisCase& k : g_akBasisCases)
    {
        SCOPED_TRACE(testing::Message() << "n " << k.m_iQuantity << " u " << k.m_fU);
        NiBSplineBasisDataPtr sp = Basis(k.m_iQuantity);
        int iMin = -1, iMax = -1;
        sp->Compute(k.m_fU, iMin, iMax);
        EXPECT_EQ(iMin, k.m_iMin);
        EXPECT_EQ(iMax, k.m_iMin + 3);
        if (k.m_fU > 1.0f)
            continue; // extrapolated weights: only the interval is fixed
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(sp->GetValue(i), k.m_afWeights[i], 1e-6f) << i;
    }
}

TEST(BSplineBasis, FarBeforeTheStartStaysOnTheFirstControlPoints)
{
    // Eight points make five intervals, so scaling u = -3 without a lower limit would give a
    // negative first index.
    NiBSplineBasisDataPtr sp = Basis(8);
    int iMin = -1, iMax = -1;
    sp->Compute(-3.0f, iMin, iMax);
    EXPECT_EQ(iMin, 0);
    EXPECT_EQ(iMax, 3);
}

TEST(BSplineBasis, WeightsSumToOneAndMirrorAtEveryQuantity)
{
    // Four points are the smallest quantity a cubic allows, with a single interval; the larger
    // ones add inner knots, where the weights near the ends differ from those in the middle.
    for (int n : {4, 5, 6, 7, 9, 12})
        for (float fU : {0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.77f, 0.9f})
        {
            SCOPED_TRACE(testing::Message() << "n " << n << " u " << fU);
            std::vector<float> k = DenseWeights(n, fU);
            // Reversing the control points and the time must give the same curve, so the weight of
            // point i at u equals that of point n - 1 - i at 1 - u. Comparing dense arrays keeps
            // this valid when the two times fall in different intervals.
            std::vector<float> kMirror = DenseWeights(n, 1.0f - fU);
            float fSum = 0.0f;
            for (int i = 0; i < n; i++)
            {
                EXPECT_GE(k[i], -1e-6f);
                EXPECT_NEAR(k[i], kMirror[n - 1 - i], 1e-5f) << i;
                fSum += k[i];
            }
            EXPECT_NEAR(fSum, 1.0f, 1e-5f);
        }
}

TEST(BSplineBasis, RepeatedTimeComputesOnce)
{
    NiBSplineDataPtr spData = Data({0, 1, 2, 3, 4});
    // Kept in a variable of its own so that the compute count can be read after the interpolator
    // has used the basis.
    NiBSplineBasisDataPtr spBasis = Basis(5);
    NiBSplineFloatInterpolatorPtr sp = new NiBSplineFloatInterpolator(spData, 0, spBasis);
    sp->SetTimeRange(0, 1);
    float f = 0;
    ASSERT_TRUE(sp->Update(0.4f, nullptr, f));
    ASSERT_TRUE(sp->Update(0.4f, nullptr, f));
    // The second update at 0.4 must reuse the weights. The new time 0.6 below then raises the
    // count to 2, which shows that the reuse depends on the time.
    EXPECT_EQ(spBasis->GetComputeCount(), 1u);
    ASSERT_TRUE(sp->Update(0.6f, nullptr, f));
    EXPECT_EQ(spBasis->GetComputeCount(), 2u);
}

TEST(BSplineInterpolator, EquallySpacedPointsMoveLinearly)
{
    // With x at 0, 1, 2 and 3 the cubic becomes the straight line x = 3u. The time range 2 to 4
    // makes u = (time - 2) / 2, hence the factor 1.5: time 2.5 gives u = 0.25 and x = 0.75.
    NiBSplineDataPtr spData = Data({0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0});
    NiBSplinePoint3InterpolatorPtr sp = new NiBSplinePoint3Interpolator(spData, 0, Basis(4));
    sp->SetTimeRange(2, 4);
    for (float fTime : {2.0f, 2.5f, 3.0f, 4.0f})
    {
        NiPoint3 k;
        ASSERT_TRUE(sp->Update(fTime, nullptr, k));
        EXPECT_NEAR(k.x, (fTime - 2.0f) * 1.5f, 1e-5f) << fTime;
        EXPECT_EQ(k.y, 0.0f);
    }
}

struct CompactCase
{
    int16_t m_sValue;
    float m_fExpected;
};

TEST(BSplineInterpolator, CompactValuesDecodeAroundTheOffset)
{
    // A compact value s decodes to offset + half range * s / 32767. With offset 10 and half range
    // 2, 32767 gives 12, -32767 gives 8, and 16384 gives just over 11.
    const CompactCase akCases[] = {{32767, 12.0f}, {-32767, 8.0f}, {0, 10.0f}, {16384, 10.0f + 2.0f * 16384 / 32767}};
    for (const CompactCase& k : akCases)
    {
        SCOPED_TRACE(k.m_sValue);
        // Four equal control points: the spline is that value at every time.
        NiBSplineDataPtr spData = Data({}, {7, k.m_sValue, k.m_sValue, k.m_sValue, k.m_sValue});
        // Handle 1 skips the leading 7. A run read from 0 would blend that 7 in as its first point
        // and miss the expected value.
        NiBSplineCompFloatInterpolatorPtr sp = new NiBSplineCompFloatInterpolator(spData, 1, Basis(4));
        sp->SetTimeRange(0, 1);
        sp->SetCompactRange(10.0f, 2.0f);
        float f = 0;
        ASSERT_TRUE(sp->Update(0.3f, nullptr, f));
        EXPECT_NEAR(f, k.m_fExpected, 1e-5f);
    }
}

TEST(BSplineInterpolator, CompactColourUsesItsOwnRun)
{
    // Four zeros stand before the colour's sixteen values, so the handle 4 below is an offset in
    // values, not in colours. Read from 0, the first point would decode to 0.5 and lift red to 0.5
    // * 0.125 = 0.0625 at mid-time.
    std::vector<int16_t> k(4 + 16, 0);
    for (int i = 0; i < 16; i++)
        k[4 + i] = (i % 4 == 3) ? 32767 : -32767;
    NiBSplineCompColorInterpolatorPtr sp = new NiBSplineCompColorInterpolator(Data({}, k), 4, Basis(4));
    sp->SetTimeRange(0, 1);
    // Offset and half range of 0.5 map -32767 to 0 and 32767 to 1, the usual span of a colour
    // channel.
    sp->SetCompactRange(0.5f, 0.5f);
    NiColorA kColor;
    ASSERT_TRUE(sp->Update(0.5f, nullptr, kColor));
    EXPECT_NEAR(kColor.r, 0.0f, 1e-6f);
    EXPECT_NEAR(kColor.a, 1.0f, 1e-6f);
}

struct BadRunCase
{
    const char* m_pcName;
    unsigned int m_uiHandle;
    int m_iQuantity;
    bool m_bWithBasis;
};

// A run of control points that does not lie inside the data leaves the value as it was.
TEST(BSplineInterpolator, RunsOutsideTheDataAreNotEvaluated)
{
    // The handles and quantities are judged against the five floats below: handle 3 with four
    // points would need values 3 to 6, and six points need six values. Three points would fit, but
    // a cubic needs four.
    const BadRunCase akCases[] = {
        {"handle past the end", 3, 4, true},
        {"quantity past the end", 0, 6, true},
        {"handle near the u32 end", 0xFFFFFFF0u, 4, true},
        {"quantity below four", 0, 3, true},
        {"negative quantity", 0, -4, true},
        {"no basis", 0, 4, false},
        {"no control points", NiBSplineInterpolator::INVALID_HANDLE, 4, true},
    };
    for (const BadRunCase& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiBSplineDataPtr spData = Data({1, 2, 3, 4, 5});
        NiBSplineFloatInterpolatorPtr sp =
            new NiBSplineFloatInterpolator(spData, k.m_uiHandle, k.m_bWithBasis ? Basis(k.m_iQuantity) : nullptr);
        sp->SetTimeRange(0, 1);
        // The pose value is what Update falls back to, and it still returns true. It differs from
        // the initial 0 of f and from the control points, so the source of the result is clear.
        sp->SetPoseValue(-2.0f);
        float f = 0;
        EXPECT_TRUE(sp->Update(0.5f, nullptr, f));
        EXPECT_EQ(f, -2.0f);

        // The same cases with three values to a point. Three points take nine of the eleven values
        // and would fit, so that case again rests on the minimum of four points.
        NiBSplineCompPoint3InterpolatorPtr spCompact =
            new NiBSplineCompPoint3Interpolator(Data({}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), k.m_uiHandle,
                                                k.m_bWithBasis ? Basis(k.m_iQuantity) : nullptr);
        spCompact->SetTimeRange(0, 1);
        spCompact->SetCompactRange(0, 1);
        spCompact->SetPoseValue(NiPoint3(1, 2, 3));
        NiPoint3 kPoint;
        EXPECT_TRUE(spCompact->Update(0.5f, nullptr, kPoint));
        EXPECT_EQ(kPoint, NiPoint3(1, 2, 3));
    }
}

TEST(BSplineInterpolator, ZeroTimeSpanGivesTheFirstControlPoint)
{
    NiBSplineFloatInterpolatorPtr sp = new NiBSplineFloatInterpolator(Data({5, 6, 7, 8}), 0, Basis(4));
    // Begin and end coincide, so mapping a time to u by dividing by the span would divide by zero.
    // The result must be the first point, 5, before, at and after that time.
    sp->SetTimeRange(1, 1);
    for (float fTime : {0.0f, 1.0f, 3.0f})
    {
        float f = 0;
        ASSERT_TRUE(sp->Update(fTime, nullptr, f));
        EXPECT_EQ(f, 5.0f) << fTime;
    }
}

TEST(BSplineInterpolator, TransformWithoutControlPointsUsesItsPose)
{
    // 0xFFFF lies far past the four values, so none of the three channels has a run to read.
    NiBSplineTransformInterpolatorPtr sp =
        new NiBSplineTransformInterpolator(Data({1, 2, 3, 4}), 0xFFFF, 0xFFFF, 0xFFFF, Basis(4));
    sp->SetTimeRange(0, 1);
    NiQuatTransform kValue;
    EXPECT_FALSE(sp->Update(0.5f, nullptr, kValue));
    // A failed update must not record its time; otherwise the update at 0.5 in the loop below
    // could be taken for a repeat.
    EXPECT_NE(sp->GetLastTime(), 0.5f);

    // Translation alone is set, so the pose supplies one channel and leaves rotation invalid. The
    // posed flags at the end follow the same split.
    NiQuatTransform kPose;
    kPose.SetTranslate(NiPoint3(1, 2, 3));
    sp->SetPoseValue(kPose);
    for (float fTime : {0.0f, 0.5f, 7.0f})
    {
        ASSERT_TRUE(sp->Update(fTime, nullptr, kValue));
        EXPECT_EQ(kValue.GetTranslate(), NiPoint3(1, 2, 3));
        EXPECT_FALSE(kValue.IsRotateValid());
    }
    EXPECT_TRUE(sp->GetChannelPosed(NiBSplineTransformInterpolator::POSITION));
    EXPECT_FALSE(sp->GetChannelPosed(NiBSplineTransformInterpolator::ROTATION));
}

TEST(BSplineInterpolator, TransformChannelsFromOneDataObject)
{
    // Translation run at 0 (4 x 3), rotation at 12 (4 x 4), scale at 28 (4 x 1).
    std::vector<float> k = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; i++)
        k.insert(k.end(), {0.0f, 0.0f, 0.0f, 0.0f}); // a zero quaternion
    k.insert(k.end(), {2, 2, 2, 2});
    // Index 9 is point 3 times three components, plus 0 for x. At u = 1 the weights are 0, 0, 0,
    // 1, so x must come out as 3.
    k[9] = 3; // last translation point: x = 3
    NiBSplineTransformInterpolatorPtr sp = new NiBSplineTransformInterpolator(Data(k), 0, 12, 28, Basis(4));
    sp->SetTimeRange(0, 1);
    NiQuatTransform kValue;
    ASSERT_TRUE(sp->Update(1.0f, nullptr, kValue));
    EXPECT_NEAR(kValue.GetTranslate().x, 3.0f, 1e-6f);
    // A zero quaternion has no length to normalise by, and the result must be the identity,
    // written with w first.
    EXPECT_EQ(kValue.GetRotate(), NiQuaternion(1, 0, 0, 0));
    EXPECT_NEAR(kValue.GetScale(), 2.0f, 1e-6f);
    EXPECT_FALSE(sp->GetChannelPosed(NiBSplineTransformInterpolator::SCALE));
    EXPECT_EQ(sp->GetControlPointCount(NiBSplineTransformInterpolator::ROTATION), 4u);
    // The count is in points but this size is in bytes: 4 points * 4 floats * 4 bytes = 64.
    // Channel 3 below is one past the last channel and must report zero.
    EXPECT_EQ(sp->GetAllocatedSize(NiBSplineTransformInterpolator::ROTATION), 64u);
    EXPECT_EQ(sp->GetControlPointCount(3), 0u);
    EXPECT_EQ(sp->GetDimension(3), 0);
}

TEST(BSplineInterpolator, ActiveTimeRange)
{
    NiBSplineFloatInterpolatorPtr sp = new NiBSplineFloatInterpolator;
    float fBegin = -1, fEnd = -1;
    sp->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);
    sp->SetTimeRange(0, 2);
    sp->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 2.0f);
}

TEST(BSplineInterpolator, CloneSharesTheDataAndClonesTheBasis)
{
    NiBSplineDataPtr spData = Data({}, {0, 0, 0, 0});
    NiBSplineCompTransformInterpolatorPtr sp =
        new NiBSplineCompTransformInterpolator(spData, 0xFFFF, 0xFFFF, 0, Basis(4));
    sp->SetTimeRange(0, 1);
    // The range is set for the scale channel alone. The compact zeros decode to its offset, so the
    // 1.5 read from the clone at the end shows that the range was copied too.
    sp->SetCompactRange(NiBSplineTransformInterpolator::SCALE, 1.5f, 0.5f);
    NiBSplineCompTransformInterpolatorPtr spClone = NiDynamicCast(NiBSplineCompTransformInterpolator, sp->Clone());
    ASSERT_TRUE(spClone);
    EXPECT_EQ(spClone->GetData(), static_cast<NiBSplineData*>(spData));
    ASSERT_TRUE(spClone->GetBasisData());
    // The basis holds the weights of its last Compute. Sharing it would let two interpolators at
    // different times overwrite each other's weights, while the control points are merely read and
    // can be shared.
    EXPECT_NE(spClone->GetBasisData(), sp->GetBasisData());
    EXPECT_TRUE(spClone->IsEqual(sp));
    NiQuatTransform kValue;
    ASSERT_TRUE(spClone->Update(0.5f, nullptr, kValue));
    EXPECT_NEAR(kValue.GetScale(), 1.5f, 1e-6f);
}
// The saved control-point count is raised past the bytes of the file: the load fails.
TEST(BSplineData, CountBeyondTheFileIsCorrupt)
{
    const float afPoints[] = {1.25f, 2.5f, 3.75f, 5.0f};
    NiBSplineDataPtr sp = new NiBSplineData;
    sp->SetControlPoints(afPoints, 4);
    std::string kBytes = SavedStreamBytes({sp});
    ASSERT_FALSE(kBytes.empty());

    // The count is looked for together with the first float behind it, because the bytes of a lone
    // 4 may well occur elsewhere in the stream.
    const uint32_t uiCount = 4;
    char acPattern[8];
    std::memcpy(acPattern, &uiCount, 4);
    std::memcpy(acPattern + 4, &afPoints[0], 4);
    auto it = std::search(kBytes.begin(), kBytes.end(), acPattern, acPattern + 8);
    ASSERT_NE(it, kBytes.end());
    {
        // The unchanged bytes must load first, so that the failure below can be put down to the
        // changed count.
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size()))) << kLoad.GetLastErrorMessage();
    }
    // This many floats take 0x40000000 * 4 = 2^32 bytes, which wraps to 0 in 32 bits, so a size
    // check done in 32-bit arithmetic would let it through.
    const uint32_t uiHuge = 0x40000000u;
    std::memcpy(&*it, &uiHuge, 4);
    NiStream kLoad;
    EXPECT_FALSE(kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size())));
    EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find("Corrupt NIF file"), std::string::npos);
}

} // namespace
