// The timing model of time controllers, their chain on an object and
// their equality.
#include "NifTestSupport.h"

#include "engine/main/NiNode.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
struct ScaledCase
{
    const char* m_pcName;
    NiTimeController::CycleType m_eCycle;
    float m_fLo;
    float m_fHi;
    bool m_bBackwards;
    float m_fScaled;
    float m_fExpected;
};

TEST(TimeController, ScaledTimeByCycleType)
{
    const ScaledCase akCases[] = {
        {"clamp inside", NiTimeController::CLAMP, 0, 10, false, 5, 5},
        {"clamp above", NiTimeController::CLAMP, 0, 10, false, 12, 10},
        {"loop 23", NiTimeController::LOOP, 0, 10, false, 23, 3},
        {"loop -3", NiTimeController::LOOP, 0, 10, false, -3, 7},
        {"reverse 13", NiTimeController::REVERSE, 0, 10, false, 13, 7},
        {"reverse 20", NiTimeController::REVERSE, 0, 10, false, 20, 0},
        {"reverse 25", NiTimeController::REVERSE, 0, 10, false, 25, 5},
        {"reverse uses S itself", NiTimeController::REVERSE, 2, 12, false, 2, 4},
        {"loop empty span", NiTimeController::LOOP, 4, 4, false, 9, 4},
        {"reverse empty span", NiTimeController::REVERSE, 4, 4, false, 9, 4},
        {"backwards", NiTimeController::CLAMP, 0, 10, true, 3, 7},
        {"forwards again", NiTimeController::CLAMP, 0, 10, false, 3, 3},
        {"unset key range", NiTimeController::CLAMP, FLT_MAX, -FLT_MAX, false, 3, -FLT_MAX},
    };
    for (const ScaledCase& kCase : akCases)
    {
        TestTimeController kController;
        kController.IncRefCount();
        kController.SetCycleType(kCase.m_eCycle);
        kController.SetBeginKeyTime(kCase.m_fLo);
        kController.SetEndKeyTime(kCase.m_fHi);
        kController.SetPlayBackwards(kCase.m_bBackwards);
        kController.Start(0.0f);
        EXPECT_EQ(kController.ComputeScaledTime(kCase.m_fScaled), kCase.m_fExpected) << kCase.m_pcName;
    }
}

TEST(TimeController, AppInitCountsFromTheFirstUpdate)
{
    NiPointer<TestTimeController> spController = new TestTimeController;
    spController->SetBeginKeyTime(0.0f);
    spController->SetEndKeyTime(10.0f);
    spController->SetAnimType(NiTimeController::APP_INIT);
    spController->Start(-FLT_MAX);
    EXPECT_EQ(spController->ComputeScaledTime(5.0f), 0.0f);
    EXPECT_EQ(spController->ComputeScaledTime(7.0f), 2.0f);

    spController->SetAnimType(NiTimeController::APP_TIME);
    spController->Start(0.0f);
    EXPECT_EQ(spController->ComputeScaledTime(5.0f), 5.0f);
}

TEST(TimeController, UpdateSkipsRepeatedAndInactiveTimes)
{
    NiPointer<TestTimeController> spController = new TestTimeController;
    spController->SetBeginKeyTime(0.0f);
    spController->SetEndKeyTime(10.0f);
    spController->Update(1.0f);
    spController->Update(1.0f);
    spController->Update(20.0f);
    spController->Update(30.0f); // clamped to the same scaled time
    spController->Stop();
    spController->Update(2.0f);
    ASSERT_EQ(spController->m_kTimes.size(), 2u);
    EXPECT_EQ(spController->m_kTimes[1], 20.0f);
}

TEST(TimeController, TargetChain)
{
    NiNodePtr spNode = new NiNode;
    NiPointer<TestTimeController> spA = new TestTimeController;
    NiPointer<TestTimeController> spB = new TestTimeController;
    spA->SetTarget(spNode);
    spB->SetTarget(spNode);
    EXPECT_EQ(spNode->GetControllers(), spB);
    EXPECT_EQ(spB->GetNext(), spA);
    EXPECT_EQ(spNode->GetControllers()->GetChainLength(), 2u);
    spA->SetTarget(spNode);
    EXPECT_EQ(spNode->GetControllers()->GetChainLength(), 2u);
    spB->SetTarget(nullptr);
    EXPECT_EQ(spNode->GetControllers(), spA);
    EXPECT_EQ(spB->GetTarget(), nullptr);
    EXPECT_EQ(spB->GetNext(), nullptr);
    EXPECT_EQ(spNode->GetController(&TestTimeController::ms_RTTI), spA);
}

TEST(TimeController, EqualityIgnoresTimingState)
{
    NiNodePtr spNode = new NiNode;
    NiPointer<TestTimeController> spA = new TestTimeController;
    NiPointer<TestTimeController> spB = new TestTimeController;
    spA->SetStartTime(3.0f);
    EXPECT_TRUE(spA->IsEqual(spB));
    spA->SetTarget(spNode);
    EXPECT_FALSE(spA->IsEqual(spB));
}

TEST(TimeController, StartTreeReachesEveryController)
{
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spChild = new NiNode;
    spRoot->AttachChild(spChild);
    NiPointer<TestTimeController> spA = new TestTimeController;
    NiPointer<TestTimeController> spB = new TestTimeController;
    spA->SetTarget(spRoot);
    spB->SetTarget(spChild);
    spA->Stop();
    spB->Stop();
    NiTimeController::StartTree(spRoot);
    EXPECT_TRUE(spA->GetActive());
    EXPECT_TRUE(spB->GetActive());
}
} // namespace
