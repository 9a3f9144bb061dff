// The blend interpolator base: normalised weights for one, two and three or more inputs with
// priorities, ease spinners, a threshold and the highest-weight mode; slots growing and the
// single input after a removal; the stream form of a manager-controlled and a free blend.
#include "engine/animation/NiBlendInterpolator.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiStream.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

namespace
{
// A concrete blend over float inputs, for the base's rules.
class TestBlend : public NiBlendInterpolator
{
    NiDeclareRTTI;

public:
    TestBlend() = default;
    TestBlend(bool bManager, float fThreshold, uint8_t ucSize) : NiBlendInterpolator(bManager, fThreshold, ucSize) {}
    static NiObject* CreateObject() { return new TestBlend; }
    bool InterpolatorIsCorrectType(NiInterpolator* pk) const override { return pk && pk->IsFloatValueSupported(); }
    // CopyMembers brings over the base's state. TestBlend has no fields of its own; one added here
    // would have to be copied by hand.
    NiObject* CreateClone(NiCloningProcess& kCloning) override
    {
        TestBlend* pk = new TestBlend;
        CopyMembers(pk, kCloning);
        return pk;
    }
};
NiImplementRTTI(TestBlend, NiBlendInterpolator);

// The new object goes straight to a blend, whose slot then holds the reference to it. The weight
// tests never read the value f.
NiInterpolator* Input(float f)
{
    return new NiFloatInterpolator(f);
}

// Expected weights stand in the order in which the inputs are added, not by priority.
struct WeightCase
{
    const char* m_pcName;
    struct In
    {
        float m_fWeight;
        int8_t m_cPriority;
        float m_fEase;
    };
    std::vector<In> m_kInputs;
    float m_fThreshold;
    bool m_bHighestOnly;
    std::vector<float> m_kExpected;
};

TEST(BlendInterpolator, NormalizedWeights)
{
    // Weights 1 and 3 normalise to 0.25 and 0.75. A threshold of 0.3 drops the 0.25 and the other
    // becomes 1; with 0.2, 0.3 and 0.5 it drops the 0.2, and the rest are divided by 0.8 to 0.375
    // and 0.625, so a weight equal to the threshold stays. A fully eased-in higher priority leaves
    // nothing for the lower, even against a weight of 5. Weights that are all zero stay zero
    // instead of being divided by their sum.
    const WeightCase akCases[] = {
        {"one input", {{0.3f, 0, 1}}, 0, false, {1}},
        {"equal priorities", {{1, 0, 1}, {3, 0, 1}}, 0, false, {0.25f, 0.75f}},
        {"high priority easing in", {{1, 10, 0.5f}, {1, 0, 1}}, 0, false, {1.0f / 3, 2.0f / 3}},
        {"high priority eased in", {{1, 10, 1}, {1, 0, 1}}, 0, false, {1, 0}},
        {"low priority first", {{1, 0, 1}, {1, 10, 0.5f}}, 0, false, {2.0f / 3, 1.0f / 3}},
        {"both zero", {{0, 0, 1}, {0, 0, 1}}, 0, false, {0, 0}},
        {"two, highest only", {{1, 0, 1}, {3, 0, 1}}, 0, true, {0, 1}},
        {"two, threshold", {{1, 0, 1}, {3, 0, 1}}, 0.3f, false, {0, 1}},
        {"three, lower priority out", {{1, 5, 1}, {3, 5, 1}, {5, 0, 1}}, 0, false, {0.25f, 0.75f, 0}},
        {"three, threshold", {{0.2f, 0, 1}, {0.3f, 0, 1}, {0.5f, 0, 1}}, 0.3f, false, {0, 0.375f, 0.625f}},
        {"three, highest only", {{0.2f, 0, 1}, {0.5f, 0, 1}, {0.3f, 0, 1}}, 0, true, {0, 1, 0}},
    };
    for (const WeightCase& k : akCases)
    {
        // The blend starts with two slots, so the cases with three inputs also pass through a
        // growing array.
        NiPointer<TestBlend> spBlend = new TestBlend(false, k.m_fThreshold, 2);
        spBlend->SetOnlyUseHighestWeight(k.m_bHighestOnly);
        std::vector<uint8_t> kSlots;
        for (const auto& kIn : k.m_kInputs)
            kSlots.push_back(spBlend->AddInterpInfo(Input(1), kIn.m_fWeight, kIn.m_cPriority, kIn.m_fEase));
        // GetNormalizedWeight reads what this call stored, so it has to come after the last input
        // is added.
        spBlend->ComputeNormalizedWeights();
        for (size_t i = 0; i < kSlots.size(); i++)
            EXPECT_NEAR(spBlend->GetNormalizedWeight(kSlots[i]), k.m_kExpected[i], 1e-6f) << k.m_pcName << " " << i;
    }
}

TEST(BlendInterpolator, SlotsAndSingleInput)
{
    NiPointer<TestBlend> spBlend = new TestBlend(false, 0, 2);
    // Priorities 3, 7 and 0 are added out of order, so the highest and next highest must be found
    // by value and not by slot.
    uint8_t a = spBlend->AddInterpInfo(Input(1), 1, 3);
    EXPECT_EQ(spBlend->GetSingleIdx(), a);
    uint8_t b = spBlend->AddInterpInfo(Input(2), 1, 7);
    EXPECT_EQ(spBlend->GetSingleIdx(), NiBlendInterpolator::INVALID_INDEX);
    EXPECT_EQ(spBlend->GetHighPriority(), 7);
    EXPECT_EQ(spBlend->GetNextHighPriority(), 3);
    uint8_t c = spBlend->AddInterpInfo(Input(3), 1, 0);
    EXPECT_EQ(c, 2);
    // The third input did not fit in two slots, and the array grew by a step of two rather than to
    // the exact count.
    EXPECT_EQ(spBlend->GetArraySize(), 4u);
    EXPECT_EQ(spBlend->AddInterpInfo(nullptr, 1, 0), NiBlendInterpolator::INVALID_INDEX);

    // Set before the removals, to show that taking out the other inputs leaves this slot's time
    // alone.
    spBlend->SetTime(0.75f, a);
    spBlend->RemoveInterpInfo(c);
    spBlend->RemoveInterpInfo(b);
    EXPECT_EQ(spBlend->GetInterpCount(), 1u);
    EXPECT_EQ(spBlend->GetSingleIdx(), a);
    EXPECT_EQ(spBlend->GetSingleInterpolator(), spBlend->GetInterpolator(a));
    EXPECT_EQ(spBlend->GetTime(a), 0.75f);
    EXPECT_EQ(spBlend->GetHighPriority(), 3);
    // With one input left there is no second priority, and the value falls back to
    // LOWEST_PRIORITY.
    EXPECT_EQ(spBlend->GetNextHighPriority(), NiBlendInterpolator::LOWEST_PRIORITY);
    EXPECT_EQ(spBlend->GetHighestWeightedIndex(), a);
    spBlend->RemoveInterpInfo(a);
    EXPECT_EQ(spBlend->GetSingleInterpolator(), nullptr);
    // The slot is already empty, so a second removal returns null.
    EXPECT_EQ(spBlend->RemoveInterpInfo(a), nullptr);

    // The growth step is static and shared by all blends, so it is saved here and put back at the
    // end; left at 0 it would stop later blends from growing.
    uint8_t ucGrowBy = NiBlendInterpolator::GetArrayGrowBy();
    NiBlendInterpolator::SetArrayGrowBy(0);
    NiPointer<TestBlend> spFixed = new TestBlend(false, 0, 0);
    // No slots and no growth leave nowhere to put the input, and the add reports INVALID_INDEX.
    EXPECT_EQ(spFixed->AddInterpInfo(Input(1), 1, 0), NiBlendInterpolator::INVALID_INDEX);
    NiBlendInterpolator::SetArrayGrowBy(ucGrowBy);
}

// Loading creates objects through the loader registered under their class name, so TestBlend must
// be registered before the stream test runs. Unregistering leaves the shared loader table as it
// was for other suites.
class BlendStreams : public testing::Test
{
protected:
    static void SetUpTestSuite() { NiStream::RegisterLoader("TestBlend", TestBlend::CreateObject); }
    static void TearDownTestSuite() { NiStream::UnregisterLoader("TestBlend"); }
};

TEST_F(BlendStreams, FreeAndManagerControlled)
{
    NiPointer<TestBlend> spFree = new TestBlend(false, 0.1f, 2);
    spFree->AddInterpInfo(Input(1), 0.5f, 2, 1);
    spFree->AddInterpInfo(Input(2), 0.5f, 1, 0.5f);
    spFree->ComputeNormalizedWeights();
    NiObjectPtr spCopy = spFree->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(spFree->IsEqual(spCopy));

    NiPointer<TestBlend> spSingle = new TestBlend(false, 0, 2);
    spSingle->AddInterpInfo(Input(4), 1, 0);
    NiObjectPtr spSingleCopy = spSingle->CreateDeepCopy();
    ASSERT_TRUE(spSingleCopy);
    TestBlend* pkSingle = static_cast<TestBlend*>(static_cast<NiObject*>(spSingleCopy));
    // The single-input pointer must lead to the copy's own slot 0. The same is checked for the
    // clone below, whose input must also be a new object and not the source's.
    EXPECT_EQ(pkSingle->GetSingleInterpolator(), pkSingle->GetInterpolator(0));
    NiObjectPtr spClone = spSingle->Clone();
    TestBlend* pkClone = static_cast<TestBlend*>(static_cast<NiObject*>(spClone));
    EXPECT_EQ(pkClone->GetSingleInterpolator(), pkClone->GetInterpolator(0));
    EXPECT_NE(pkClone->GetInterpolator(0), spSingle->GetInterpolator(0));

    // A manager-controlled blend keeps its array size and flag through the stream but not its
    // inputs: one input goes in, and three empty slots come back.
    NiPointer<TestBlend> spManaged = new TestBlend(true, 0, 3);
    spManaged->AddInterpInfo(Input(1), 1, 0);
    // The stream holds the loaded objects, so it has to outlive the plain pointer pkLoaded.
    NiStream kLoad;
    ASSERT_TRUE(SaveAndLoadInto(kLoad, {spManaged})) << kLoad.GetLastErrorMessage();
    TestBlend* pkLoaded = NiDynamicCast(TestBlend, kLoad.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetArraySize(), 3u);
    EXPECT_EQ(pkLoaded->GetInterpCount(), 0u);
    EXPECT_TRUE(pkLoaded->GetManagerControlled());
}
} // namespace
