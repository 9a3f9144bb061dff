#include "NiMathsTestUtil.h"

#include "engine/main/NiCompactFloats.h"
#include "engine/main/NiMath.h"
#include "engine/main/NiMovingSpheres.h"
#include "engine/main/NiObjectGroup.h"
#include "engine/main/NiPointTransforms.h"

#include <gtest/gtest.h>

#include <vector>

TEST(NiPointTransforms, RoutinesMapPointsAsTheTransformDoes)
{
    NiTransform kT;
    kT.m_Rotate.MakeZRotation(NI_HALF_PI);
    kT.m_Translate = NiPoint3(1, 2, 3);
    kT.m_fScale = 2.0f;
    const NiPoint3 akIn[5] = {NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1), NiPoint3(1, 1, 1),
                              NiPoint3(-3, 0.5f, 2)};
    // Hand-computed for the first three: R takes x to -y and y to x.
    const NiPoint3 akExpected[3] = {NiPoint3(1, 0, 3), NiPoint3(3, 2, 3), NiPoint3(1, 2, 5)};

    const NiTransformPointsFunction apfnTransforms[] = {&NiTransformPointsLoop, &NiTransformPointsUnrolled};
    for (NiTransformPointsFunction pfn : apfnTransforms)
    {
        NiPoint3 akOut[5];
        pfn(5, akIn, akOut, kT);
        for (int i = 0; i < 3; i++)
            EXPECT_TRUE(PointNear(akOut[i], akExpected[i])) << i;
        for (int i = 0; i < 5; i++)
            EXPECT_TRUE(PointNear(akOut[i], kT * akIn[i])) << i;
    }

    // The loop form is exactly t + s * (R * p); the unrolled form scales the rotation first.
    NiTransform kOdd;
    kOdd.m_Rotate.MakeRotation(0.37f, NiPoint3(0.48f, 0.6f, 0.64f));
    kOdd.m_Translate = NiPoint3(0.1f, -7.3f, 1e3f);
    kOdd.m_fScale = 1.37f;
    NiPoint3 kLoop, kUnrolled;
    NiTransformPointsLoop(1, &akIn[4], &kLoop, kOdd);
    NiTransformPointsUnrolled(1, &akIn[4], &kUnrolled, kOdd);
    EXPECT_EQ(kLoop, kOdd * akIn[4]);
    EXPECT_EQ(kUnrolled, kOdd.m_Translate + (kOdd.m_Rotate * kOdd.m_fScale) * akIn[4]);

    const NiRotatePointsFunction apfnRotates[] = {&NiRotatePointsLoop, &NiRotatePointsUnrolled};
    for (NiRotatePointsFunction pfn : apfnRotates)
    {
        NiPoint3 akOut[5];
        pfn(5, akIn, akOut, kOdd.m_Rotate);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(akOut[i], kOdd.m_Rotate * akIn[i]) << i;
    }

    // A count of 0 writes nothing.
    NiPoint3 kUntouched(9, 9, 9);
    NiTransformPoints(0, akIn, &kUntouched, kT);
    EXPECT_EQ(kUntouched, NiPoint3(9, 9, 9));
}

TEST(NiPointTransforms, SelectionFollowsTheProcessor)
{
    NiSelectTransformRoutines();
#if defined(__x86_64__)
    // Every x86-64 processor has SSE.
    EXPECT_GE(NiGetProcessorClass(), NI_PROCESSOR_SSE);
#endif
    if (NiGetProcessorClass() != NI_PROCESSOR_UNKNOWN)
    {
        EXPECT_EQ(NiGetTransformPointsFunction(), &NiTransformPointsUnrolled);
        EXPECT_EQ(NiGetRotatePointsFunction(), &NiRotatePointsUnrolled);
    }
    else
    {
        EXPECT_EQ(NiGetTransformPointsFunction(), &NiTransformPointsLoop);
    }
    NiProcessorClass eFirst = NiGetProcessorClass();
    NiSelectTransformRoutines();
    EXPECT_EQ(NiGetProcessorClass(), eFirst);

    NiTransform kT;
    kT.m_Translate = NiPoint3(1, 1, 1);
    const NiPoint3 kIn(1, 2, 3);
    NiPoint3 kOut;
    NiTransformPoints(1, &kIn, &kOut, kT);
    EXPECT_EQ(kOut, NiPoint3(2, 3, 4));
    NiRotatePoints(1, &kIn, &kOut, NiMatrix3::IDENTITY);
    EXPECT_EQ(kOut, kIn);
}

TEST(NiMovingSpheres, ContactTimesPointsAndNormals)
{
    struct Case
    {
        const char* pcName;
        float fTime;
        NiBound kA;
        NiPoint3 kVA;
        NiBound kB;
        NiPoint3 kVB;
        bool bTouch;
        bool bFound;
        float fContactTime;
        NiPoint3 kContact;
    };
    const NiPoint3 kStill(0, 0, 0);
    const Case kCases[] = {
        {"overlapping at rest", 1, NiBound(NiPoint3(0, 0, 0), 1), kStill, NiBound(NiPoint3(1.5f, 0, 0), 1), kStill,
         true, true, 0, NiPoint3(0.75f, 0, 0)},
        {"apart at rest", 1, NiBound(NiPoint3(0, 0, 0), 1), kStill, NiBound(NiPoint3(3, 0, 0), 1), kStill, false, false,
         0, kStill},
        {"overlapping while approaching", 1, NiBound(NiPoint3(0, 0, 0), 1), kStill, NiBound(NiPoint3(1, 0, 0), 1),
         NiPoint3(-1, 0, 0), true, true, 0, NiPoint3(0.5f, 0, 0)},
        {"approaching", 10, NiBound(NiPoint3(0, 0, 0), 1), kStill, NiBound(NiPoint3(10, 0, 0), 1), NiPoint3(-2, 0, 0),
         true, true, 4, NiPoint3(1, 0, 0)},
        {"both moving", 10, NiBound(NiPoint3(0, 0, 0), 1), NiPoint3(1, 0, 0), NiBound(NiPoint3(10, 0, 0), 1),
         NiPoint3(-1, 0, 0), true, true, 4, NiPoint3(5, 0, 0)},
        {"moving apart", 10, NiBound(NiPoint3(0, 0, 0), 1), kStill, NiBound(NiPoint3(3, 0, 0), 1), NiPoint3(1, 0, 0),
         false, false, 0, kStill},
        {"contact after the time", 2, NiBound(NiPoint3(0, 0, 0), 1), kStill, NiBound(NiPoint3(10, 0, 0), 1),
         NiPoint3(-2, 0, 0), false, false, 0, kStill},
        {"passing by", 10, NiBound(NiPoint3(0, 0, 0), 1), kStill, NiBound(NiPoint3(10, 3, 0), 1), NiPoint3(-2, 0, 0),
         false, false, 0, kStill},
        {"touching exactly at the end", 4, NiBound(NiPoint3(0, 0, 0), 1), kStill, NiBound(NiPoint3(10, 0, 0), 1),
         NiPoint3(-2, 0, 0), true, true, 4, NiPoint3(1, 0, 0)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pcName);
        EXPECT_EQ(NiTestMovingSpheres(c.fTime, c.kA, c.kVA, c.kB, c.kVB), c.bTouch);
        float fTime = -1;
        NiPoint3 kPoint, kNormal0, kNormal1;
        bool bFound =
            NiFindMovingSpheresIntersection(c.fTime, c.kA, c.kVA, c.kB, c.kVB, fTime, kPoint, true, kNormal0, kNormal1);
        EXPECT_EQ(bFound, c.bFound);
        if (!bFound)
            continue;
        EXPECT_NEAR(fTime, c.fContactTime, 1e-5f);
        EXPECT_TRUE(PointNear(kPoint, c.kContact));
        EXPECT_TRUE(PointNear(kNormal0, NiPoint3(1, 0, 0)));
        EXPECT_TRUE(PointNear(kNormal1, NiPoint3(-1, 0, 0)));
    }

    // Without normals the outputs stay as they were.
    float fTime;
    NiPoint3 kPoint, kNormal0(7, 7, 7), kNormal1(7, 7, 7);
    EXPECT_TRUE(NiFindMovingSpheresIntersection(1, NiBound(NiPoint3(0, 0, 0), 1), kStill, NiBound(NiPoint3(1, 0, 0), 1),
                                                kStill, fTime, kPoint, false, kNormal0, kNormal1));
    EXPECT_EQ(kNormal0, NiPoint3(7, 7, 7));
}

TEST(NiCompactFloats, DecodeAroundTheOffset)
{
    const int16_t asValues[6] = {32767, 0, -32767, 16384, 1, -32768};
    float afOut[6] = {};
    NiDecodeCompactFloats(asValues, 10.0f, 2.0f, afOut, 5);
    EXPECT_FLOAT_EQ(afOut[0], 12.0f);
    EXPECT_FLOAT_EQ(afOut[1], 10.0f);
    EXPECT_FLOAT_EQ(afOut[2], 8.0f);
    EXPECT_FLOAT_EQ(afOut[3], 10.0f + 2.0f * (16384.0f / 32767.0f));
    EXPECT_FLOAT_EQ(afOut[4], 10.0f + 2.0f / 32767.0f);
    EXPECT_EQ(afOut[5], 0.0f); // beyond the count
}

TEST(NiObjectGroup, BlockAndNextFreePosition)
{
    NiObjectGroup kEmpty(0);
    EXPECT_EQ(kEmpty.GetBlock(), nullptr);
    EXPECT_EQ(kEmpty.GetNextFree(), nullptr);
    EXPECT_EQ(kEmpty.GetUseCount(), 0u);

    NiObjectGroup* pkGroup = new NiObjectGroup(64);
    ASSERT_NE(pkGroup->GetBlock(), nullptr);
    EXPECT_EQ(pkGroup->GetNextFree(), pkGroup->GetBlock());
    EXPECT_EQ(pkGroup->GetFreeBytes(), 64u);
    pkGroup->SetNextFree(static_cast<char*>(pkGroup->GetBlock()) + 48);
    EXPECT_EQ(pkGroup->GetFreeBytes(), 16u);
    pkGroup->IncUseCount();
    EXPECT_EQ(pkGroup->GetUseCount(), 1u);
    pkGroup->ReleaseBlock();
    EXPECT_EQ(pkGroup->GetBlock(), nullptr);
    delete pkGroup;
}
