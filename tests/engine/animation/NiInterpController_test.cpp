// Interpolator controllers: the skip test and the update pattern (inactive, same time, forced,
// manager-controlled), failed values leaving the target alone, time extrema and pose and blend
// interpolators of the typed bases.
#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiNode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
// A float interpolator that records the times it is asked at.
class CountingInterpolator : public NiFloatInterpolator
{
public:
    explicit CountingInterpolator(bool bGivesValue) : m_bGivesValue(bGivesValue) {}
    bool Update(float fTime, NiObjectNET*, float& fValue) override
    {
        // The time is recorded before the success check, so calls that end in failure are counted
        // too.
        m_kTimes.push_back(fTime);
        if (!m_bGivesValue)
            return false;
        // fValue is written only on success, for example 20 at time 2; on failure the caller's
        // variable keeps what it held.
        fValue = fTime * 10.0f;
        return true;
    }
    std::vector<float> m_kTimes;
    bool m_bGivesValue;
};

// A float controller whose target value lives in the controller.
class TestFloatController : public NiFloatInterpController
{
public:
    void Update(float fTime) override
    {
        float fScaled = 0.0f;
        // A false result ends the update before the interpolator is asked. The next step uses
        // m_spInterpolator without a check, so UpdateTime has to return false for a controller
        // with no interpolator, as spNone relies on below.
        if (!UpdateTime(fTime, fScaled))
            return;
        float fValue = 0.0f;
        // The sample goes into a local first, so a failed call cannot put the 0 it started with
        // into the target.
        if (m_spInterpolator->Update(fScaled, m_pkTarget, fValue))
            m_fTargetValue = fValue;
    }
    bool InterpTargetIsCorrectType(NiObjectNET*) const override { return true; }
    void GetTargetFloatValue(float& fValue) override { fValue = m_fTargetValue; }
    NiObject* CreateClone(NiCloningProcess& kCloning) override
    {
        TestFloatController* pk = new TestFloatController;
        // The base copy knows nothing of m_fTargetValue, so a clone starts again at 1.5.
        CopyMembers(pk, kCloning);
        return pk;
    }

    float m_fTargetValue = 1.5f;
};

TEST(InterpController, UpdatePattern)
{
    NiPointer<TestFloatController> spCtlr = new TestFloatController;
    // The raw pointer stays usable for the whole test because the controller holds a reference
    // after SetInterpolator.
    CountingInterpolator* pkInterp = new CountingInterpolator(true);
    spCtlr->SetInterpolator(pkInterp);
    spCtlr->SetComputeScaledTime(false);

    // Being inactive wins over a forced update: no time reaches the interpolator.
    spCtlr->SetActive(false);
    spCtlr->SetForceUpdate(true);
    spCtlr->Update(1.0f);
    EXPECT_TRUE(pkInterp->m_kTimes.empty());

    spCtlr->SetActive(true);
    spCtlr->Update(1.0f);
    EXPECT_EQ(pkInterp->m_kTimes.size(), 1u); // force update consumed
    EXPECT_FALSE(spCtlr->GetForceUpdate());

    // Both updates at 2.0 get through, so a repeated time is not skipped under manager control:
    // one earlier entry plus two makes three. The interpolator is handed -FLT_MAX in place of 2.0.
    spCtlr->SetManagerControlled(true);
    spCtlr->Update(2.0f);
    spCtlr->Update(2.0f);
    ASSERT_EQ(pkInterp->m_kTimes.size(), 3u);
    EXPECT_EQ(pkInterp->m_kTimes[2], -FLT_MAX);

    // A manager-controlled controller keeps its key times.
    spCtlr->SetBeginKeyTime(0.5f);
    spCtlr->ResetTimeExtrema();
    EXPECT_EQ(spCtlr->GetBeginKeyTime(), 0.5f);
}

TEST(InterpController, FailedValuesLeaveTheTarget)
{
    NiPointer<TestFloatController> spCtlr = new TestFloatController;
    spCtlr->SetInterpolator(new CountingInterpolator(false));
    // Under manager control the update is not skipped, so the unchanged 1.5 comes from the
    // interpolator's false result.
    spCtlr->SetManagerControlled(true);
    spCtlr->Update(3.0f);
    EXPECT_EQ(spCtlr->m_fTargetValue, 1.5f);

    NiPointer<TestFloatController> spNone = new TestFloatController;
    spNone->SetManagerControlled(true);
    spNone->Update(3.0f); // no interpolator: nothing happens
    EXPECT_EQ(spNone->m_fTargetValue, 1.5f);
}

TEST(InterpController, PoseBlendAndTimes)
{
    NiPointer<TestFloatController> spCtlr = new TestFloatController;
    // The pose interpolator takes the target's value at this moment, 1.5, which the base gets
    // through GetTargetFloatValue.
    NiInterpolatorPtr spPose = spCtlr->CreatePoseInterpolator(0);
    float f = 0;
    ASSERT_TRUE(spPose->Update(0.0f, nullptr, f));
    EXPECT_EQ(f, 1.5f);
    spCtlr->m_fTargetValue = 4.0f;
    // Synchronizing writes the new target value into the existing pose interpolator, which then
    // gives 4.0 instead of 1.5.
    spCtlr->SynchronizePoseInterpolator(spPose);
    ASSERT_TRUE(spPose->Update(1.0f, nullptr, f));
    EXPECT_EQ(f, 4.0f);

    NiPointer<NiBlendInterpolator> spBlend = spCtlr->CreateBlendInterpolator(0, true, false, 0.1f, 3);
    EXPECT_TRUE(NiIsKindOf(NiBlendFloatInterpolator, spBlend));
    EXPECT_TRUE(spBlend->GetManagerControlled());
    EXPECT_EQ(spBlend->GetArraySize(), 3u);
    EXPECT_TRUE(spCtlr->InterpolatorIsCorrectType(spPose, 0));
    NiPointer<NiBoolInterpolator> spBool = new NiBoolInterpolator(true);
    EXPECT_FALSE(spCtlr->InterpolatorIsCorrectType(spBool, 0));

    auto* pk = static_cast<NiAnimationKey::KeyFloat*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_LINEAR, 2));
    pk[0] = {0.5f, 0};
    pk[1] = {2.5f, 1};
    NiFloatDataPtr spData = new NiFloatData;
    spData->SetKeys(pk, 2, NiAnimationKey::INTERP_LINEAR);
    spCtlr->SetInterpolator(new NiFloatInterpolator(spData));
    // This controller is not manager-controlled, so its key times are taken from the interpolator:
    // the first key at 0.5 and the last at 2.5.
    spCtlr->ResetTimeExtrema();
    EXPECT_EQ(spCtlr->GetBeginKeyTime(), 0.5f);
    EXPECT_EQ(spCtlr->GetEndKeyTime(), 2.5f);

    NiObjectPtr spClone = spCtlr->Clone();
    TestFloatController* pkClone = static_cast<TestFloatController*>(static_cast<NiObject*>(spClone));
    ASSERT_NE(pkClone->GetInterpolator(), nullptr);
    // The clone must have an interpolator of its own with equal content; sharing the pointer would
    // pass IsEqual but fail here.
    EXPECT_NE(pkClone->GetInterpolator(), spCtlr->GetInterpolator());
    EXPECT_TRUE(pkClone->GetInterpolator()->IsEqual(spCtlr->GetInterpolator()));
}
} // namespace
