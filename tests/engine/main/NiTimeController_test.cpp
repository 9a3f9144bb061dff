// The timing model of time controllers, their chain on an object and
// their equality.
#include "NifTestSupport.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>

namespace
{
// Checks how a time controller turns application time into scaled time, how controllers are
// chained to a target, and when an update reaches them. The first test reads its cases from a
// table of this type and calls ComputeScaledTime directly. The later ones give controllers to
// nodes and properties and read m_kTimes, the list of times at which a test controller really
// updated. An update that gives the same scaled time as the one before is not recorded, so tests
// that count updates need a key range wide enough to keep the times apart.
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
    // Loop wraps by the span: 23 gives 3 and -3 gives 7. Reverse folds over twice the span: 13
    // gives 10 - 3 = 7, and 25 is first cut to 5. Its fold takes the scaled time without
    // subtracting the low key, so with 2 to 12 a time of 2 gives 2 + 2 = 4, not 2. An empty span
    // gives the low key instead of dividing by zero. In an unset range, where low lies above high,
    // the high key wins.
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
        // The controller lives on the stack. This extra reference keeps a smart pointer that comes
        // and goes during the calls from dropping the count to zero and deleting it.
        kController.IncRefCount();
        kController.SetCycleType(kCase.m_eCycle);
        kController.SetBeginKeyTime(kCase.m_fLo);
        kController.SetEndKeyTime(kCase.m_fHi);
        kController.SetPlayBackwards(kCase.m_bBackwards);
        kController.Start(0.0f);
        EXPECT_EQ(kController.ComputeScaledTime(kCase.m_fScaled), kCase.m_fExpected) << kCase.m_pcName;
    }
}

TEST(TimeController, TypeFieldsLeaveTheOtherFlags)
{
    TestTimeController kController;
    kController.IncRefCount();
    kController.SetFlags(0xFFFF);
    kController.SetCycleType(NiTimeController::LOOP);
    // The cycle type takes bits 1 and 2. Loop is stored as 0, so exactly these two bits are
    // cleared from 0xFFFF.
    EXPECT_EQ(kController.GetFlags(), 0xFFF9u);
    kController.SetCycleType(NiTimeController::CLAMP);
    // Clamp is stored as 2, which sets bit 2 and leaves bit 1 clear: 0xFFF9 + 4 = 0xFFFD.
    EXPECT_EQ(kController.GetFlags(), 0xFFFDu);
    EXPECT_EQ(kController.GetCycleType(), NiTimeController::CLAMP);
    kController.SetAnimType(NiTimeController::APP_TIME);
    // The animation type is bit 0, and APP_TIME clears it without touching the cycle type.
    EXPECT_EQ(kController.GetFlags(), 0xFFFCu);
    EXPECT_EQ(kController.GetAnimType(), NiTimeController::APP_TIME);
    EXPECT_EQ(kController.GetCycleType(), NiTimeController::CLAMP);
}

TEST(TimeController, AppInitCountsFromTheFirstUpdate)
{
    NiPointer<TestTimeController> spController = new TestTimeController;
    spController->SetBeginKeyTime(0.0f);
    spController->SetEndKeyTime(10.0f);
    spController->SetAnimType(NiTimeController::APP_INIT);
    spController->Start(-FLT_MAX);
    // The first computed time becomes the zero point: 5 gives 0, and then 7 gives 7 - 5 = 2.
    EXPECT_EQ(spController->ComputeScaledTime(5.0f), 0.0f);
    EXPECT_EQ(spController->ComputeScaledTime(7.0f), 2.0f);

    spController->SetAnimType(NiTimeController::APP_TIME);
    spController->Start(0.0f);
    // With APP_TIME the same time 5 is used as it stands, with no starting point taken off.
    EXPECT_EQ(spController->ComputeScaledTime(5.0f), 5.0f);
}

TEST(TimeController, UpdateSkipsRepeatedAndInactiveTimes)
{
    NiPointer<TestTimeController> spController = new TestTimeController;
    spController->SetBeginKeyTime(0.0f);
    spController->SetEndKeyTime(10.0f);
    spController->Update(1.0f);
    // The same time again gives the same scaled time, so the controller does not run.
    spController->Update(1.0f);
    spController->Update(20.0f);
    spController->Update(30.0f); // clamped to the same scaled time
    spController->Stop();
    spController->Update(2.0f);
    // Only the updates at 1 and 20 remain: 20 was clamped to 10, 30 gives 10 again, and the update
    // at 2 came after Stop.
    ASSERT_EQ(spController->m_kTimes.size(), 2u);
    // The list keeps the time passed to Update, not the clamped value 10.
    EXPECT_EQ(spController->m_kTimes[1], 20.0f);
}

TEST(TimeController, TargetChain)
{
    NiNodePtr spNode = new NiNode;
    NiPointer<TestTimeController> spA = new TestTimeController;
    NiPointer<TestTimeController> spB = new TestTimeController;
    spA->SetTarget(spNode);
    spB->SetTarget(spNode);
    // A controller is added at the head of its target's chain, so the later one comes first.
    EXPECT_EQ(spNode->GetControllers(), spB);
    EXPECT_EQ(spB->GetNext(), spA);
    EXPECT_EQ(spNode->GetControllers()->GetChainLength(), 2u);
    // Setting the same target again must not link the controller twice, which would lengthen the
    // chain or close it into a loop.
    spA->SetTarget(spNode);
    EXPECT_EQ(spNode->GetControllers()->GetChainLength(), 2u);
    spB->SetTarget(nullptr);
    EXPECT_EQ(spNode->GetControllers(), spA);
    EXPECT_EQ(spB->GetTarget(), nullptr);
    // The link to the next controller is cleared on removal, or spB would still lead into the
    // node's chain.
    EXPECT_EQ(spB->GetNext(), nullptr);
    EXPECT_EQ(spNode->GetController(&TestTimeController::ms_RTTI), spA);
}

TEST(TimeController, EqualityIgnoresTimingState)
{
    NiNodePtr spNode = new NiNode;
    NiPointer<TestTimeController> spA = new TestTimeController;
    NiPointer<TestTimeController> spB = new TestTimeController;
    // A different start time alone leaves two controllers equal, whereas one with a target and one
    // without differ.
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
    // Both are stopped first, so that being active afterwards can only come from StartTree.
    spA->Stop();
    spB->Stop();
    NiTimeController::StartTree(spRoot);
    EXPECT_TRUE(spA->GetActive());
    EXPECT_TRUE(spB->GetActive());
}
// The update pass runs the controllers of an object's properties. Whether any property has
// controllers is kept between updates; every way the answer can change must be seen: a
// controller given to or taken from a property already attached, a property with controllers
// attached, removed or put in through the list itself, and a clone whose properties' controllers
// are cloned with it.
TEST(TimeController, PropertyControllersRunAfterEveryChangeOfTheirObject)
{
    NiNodePtr spNode = new NiNode;
    NiMaterialPropertyPtr spMaterial = new NiMaterialProperty;
    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
    spNode->AttachProperty(spMaterial);
    NiPointer<TestTimeController> spOnMaterial = new TestTimeController;
    NiPointer<TestTimeController> spOnAlpha = new TestTimeController;
    for (TestTimeController* pk : {spOnMaterial.operator->(), spOnAlpha.operator->()})
    {
        // The range reaches past every time used below, up to 11. With a shorter one, later times
        // would clamp to the same scaled time and be skipped.
        pk->SetBeginKeyTime(0.0f);
        pk->SetEndKeyTime(100.0f);
    }
    // The alpha property gets its controller before it is attached, so the fourth step tests
    // attaching a property that already has one.
    spOnAlpha->SetTarget(spAlpha);
    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::vector<float> materialTimes; // the material controller's updates so far
        std::vector<float> alphaTimes;    // the alpha controller's updates so far
    };
    // The steps build on each other and must keep this order. Step n updates at time n, so a new
    // entry of 4 means the controller ran in the fourth step. The empty first step lets the node
    // settle on "no controllers" before anything changes.
    const Step steps[] = {
        {"no property controller", [] {}, {}, {}},
        {"a controller given to the attached material", [&] { spOnMaterial->SetTarget(spMaterial); }, {2}, {}},
        {"the controller taken away again", [&] { spOnMaterial->SetTarget(nullptr); }, {2}, {}},
        {"a property with a controller attached", [&] { spNode->AttachProperty(spAlpha); }, {2}, {4}},
        {"the property removed", [&] { spNode->RemoveProperty(NiProperty::ALPHA); }, {2}, {4}},
        {"the property put in through the list",
         [&] { spNode->GetPropertyList().AddHead(NiPropertyPtr(static_cast<NiAlphaProperty*>(spAlpha))); },
         {2},
         {4, 6}},
        {"every property detached", [&] { spNode->DetachAllProperties(); }, {2}, {4, 6}},
    };
    float fTime = 0.0f;
    for (const Step& step : steps)
    {
        step.change();
        fTime += 1.0f;
        spNode->Update(fTime, true);
        EXPECT_EQ(spOnMaterial->m_kTimes, step.materialTimes) << step.what;
        EXPECT_EQ(spOnAlpha->m_kTimes, step.alphaTimes) << step.what;
    }

    // A clone of an object whose property has a controller: the clone's own property gets a
    // clone of the controller, which its update runs.
    spNode->AttachProperty(spAlpha);
    // Updated before cloning, so the node's kept answer is already that its properties have
    // controllers.
    spNode->Update(10.0f, true);
    NiCloningProcess kCloning;
    kCloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
    NiNodePtr spClone = static_cast<NiNode*>(spNode->Clone(kCloning));
    ASSERT_TRUE(spClone);
    auto* pkCloneAlpha = static_cast<NiAlphaProperty*>(spClone->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkCloneAlpha, nullptr);
    auto* pkCloneController = static_cast<TestTimeController*>(pkCloneAlpha->GetControllers());
    ASSERT_NE(pkCloneController, nullptr);
    // Emptied so that the list can hold only what the clone's own update adds.
    pkCloneController->m_kTimes.clear();
    spClone->Update(11.0f, true);
    EXPECT_EQ(pkCloneController->m_kTimes, std::vector<float>{11.0f});
}

} // namespace
