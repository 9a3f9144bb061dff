// The controller manager: sequence slots and names, transitions it starts, binding a skeleton
// through the object palette and playing it through the scene's controller update, saving
// with emptied slots and cloning with the model.
#include "AnimationTestSupport.h"

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/main/NiStream.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using animtest::Bone;
using animtest::MakeSequence;
using animtest::MakeSkeleton;

struct ManagedModel
{
    ManagedModel()
    {
        m_spRoot = MakeSkeleton("root", {"hip", "knee"});
        m_spManager = new NiControllerManager(m_spRoot, false);
    }
    NiControllerSequencePtr Add(const char* pcName, float fTag, bool bExpect = true)
    {
        NiControllerSequencePtr sp = MakeSequence(pcName, 0, 2, NiTimeController::LOOP, {{0, "start"}, {2, "end"}},
                                                  {"hip", "knee", "missing"}, fTag);
        EXPECT_EQ(m_spManager->AddSequence(sp), bExpect) << pcName;
        return sp;
    }
    NiNodePtr m_spRoot;
    NiControllerManagerPtr m_spManager;
};

TEST(ControllerManager, SlotsNamesAndOwners)
{
    ManagedModel k;
    NiControllerSequencePtr spA = k.Add("a", 1);
    NiControllerSequencePtr spB = k.Add("b", 2);
    NiControllerSequencePtr spC = k.Add("c", 3);
    EXPECT_EQ(spA->GetOwner(), k.m_spManager);
    EXPECT_EQ(k.m_spManager->GetSequenceByName("b"), spB);
    EXPECT_EQ(k.m_spManager->GetSequenceByName("z"), nullptr);

    // Held by another manager: refused, both unchanged.
    ManagedModel kOther;
    EXPECT_FALSE(kOther.m_spManager->AddSequence(spA));
    EXPECT_EQ(kOther.m_spManager->GetSequenceCount(), 0u);
    EXPECT_EQ(spA->GetOwner(), k.m_spManager);

    // Removing the first leaves its slot empty; the others keep theirs.
    NiControllerSequencePtr spRemoved = k.m_spManager->RemoveSequence(spA);
    EXPECT_EQ(spRemoved, spA);
    EXPECT_EQ(spA->GetOwner(), nullptr);
    EXPECT_EQ(k.m_spManager->GetSequenceAt(0), nullptr);
    EXPECT_EQ(k.m_spManager->GetSequenceAt(1), spB);
    EXPECT_EQ(k.m_spManager->GetSequenceAt(2), spC);
    EXPECT_EQ(k.m_spManager->GetSequenceByName("a"), nullptr);
    EXPECT_EQ(k.m_spManager->GetSequenceByName("c"), spC);
    EXPECT_EQ(k.m_spManager->RemoveSequence(spA), nullptr);
    NiControllerSequencePtr spD = k.Add("d", 4);
    EXPECT_EQ(k.m_spManager->GetSequenceAt(0), spD);

    // A removed sequence goes to another manager.
    EXPECT_TRUE(kOther.m_spManager->AddSequence(spA));
    EXPECT_EQ(spA->GetOwner(), kOther.m_spManager);
}

TEST(ControllerManager, BindingPutsOneTransformControllerBehindTheManager)
{
    ManagedModel k;
    NiControllerSequencePtr sp = k.Add("walk", 5);
    EXPECT_EQ(k.m_spRoot->GetControllers(), k.m_spManager);
    auto* pkMulti = NiDynamicCast(NiMultiTargetTransformController, k.m_spManager->GetNext());
    ASSERT_NE(pkMulti, nullptr);
    EXPECT_TRUE(pkMulti->GetManagerControlled());
    EXPECT_EQ(pkMulti->GetInterpolatorCount(), 3u);
    EXPECT_EQ(pkMulti->GetInterpolatorTarget(0), Bone(k.m_spRoot, "hip"));
    EXPECT_EQ(pkMulti->GetInterpolatorTarget(1), Bone(k.m_spRoot, "knee"));
    EXPECT_EQ(pkMulti->GetInterpolatorTarget(2), nullptr); // "missing" is not in the model
    // The accumulation root defaults to the manager's target.
    EXPECT_STREQ(sp->GetAccumRootName(), "root");

    // A second sequence over the same bones shares the controller and its slots.
    NiControllerSequencePtr spRun = k.Add("run", 9);
    EXPECT_EQ(k.m_spManager->GetNext(), pkMulti);
    for (unsigned int ui = 0; ui < 3; ui++)
    {
        const NiControllerSequence::InterpArrayItem* pkWalk = sp->GetItem(ui);
        const NiControllerSequence::InterpArrayItem* pkRun = spRun->GetItem(ui);
        EXPECT_EQ(pkWalk->m_pkBlendInterp, pkRun->m_pkBlendInterp) << ui;
    }
}

TEST(ControllerManager, PlaysAndBlendsThroughTheSceneUpdate)
{
    ManagedModel k;
    NiControllerSequencePtr spWalk = k.Add("walk", 1);
    NiControllerSequencePtr spRun = k.Add("run", 3);
    NiAVObject* pkHip = Bone(k.m_spRoot, "hip");

    ASSERT_TRUE(spWalk->Activate(0, true, 1, 0, nullptr, false));
    k.m_spRoot->Update(10.0f);
    k.m_spRoot->Update(10.5f);
    EXPECT_NEAR(pkHip->GetTranslate().x, 0.5f, 1e-5f);
    EXPECT_NEAR(pkHip->GetTranslate().y, 1.0f, 1e-5f);

    // Cross-fade of one second: half way the tags mix evenly.
    EXPECT_FALSE(k.m_spManager->CrossFade(spRun, spWalk, 1.0f)); // the source must be active
    ASSERT_TRUE(k.m_spManager->CrossFade(spWalk, spRun, 1.0f, 0, true));
    k.m_spRoot->Update(11.0f);
    k.m_spRoot->Update(11.5f);
    EXPECT_NEAR(pkHip->GetTranslate().y, 2.0f, 1e-4f);
    k.m_spRoot->Update(12.5f);
    EXPECT_EQ(spWalk->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spRun->GetState(), NiControllerSequence::ANIMATING);
    k.m_spRoot->Update(12.6f);
    EXPECT_NEAR(pkHip->GetTranslate().y, 3.0f, 1e-5f);

    // A stopped manager leaves its sequences where they are.
    k.m_spManager->SetActive(false);
    float fBefore = spRun->GetCurrentTime();
    k.m_spRoot->Update(13.0f);
    EXPECT_EQ(spRun->GetCurrentTime(), fBefore);

    // A blend starts the destination at its text key.
    k.m_spManager->SetActive(true);
    ASSERT_TRUE(k.m_spManager->BlendFromSequence(spRun, spWalk, 0.2f, "end"));
    k.m_spRoot->Update(14.0f);
    EXPECT_FLOAT_EQ(spWalk->GetCurrentTime(), 2.0f);
    k.m_spManager->DeactivateAll();
    EXPECT_EQ(spWalk->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spRun->GetState(), NiControllerSequence::INACTIVE);
}

// The manager updates the sequences that play, and those alone, as they start and stop between
// its updates, as slots are emptied and taken again, and as a transition ends inside an
// update: the hip follows the one sequence playing at each step (its tag), the others' times
// stand still.
TEST(ControllerManager, TheSequencesThatPlayAreUpdatedAsTheyStartAndStop)
{
    ManagedModel k;
    std::vector<NiControllerSequencePtr> aspSequences;
    const char* apcNames[] = {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"};
    for (unsigned int ui = 0; ui < 8; ui++)
        aspSequences.push_back(k.Add(apcNames[ui], static_cast<float>(ui + 1)));
    NiAVObject* pkHip = Bone(k.m_spRoot, "hip");
    enum Change
    {
        START,     // the step's sequence starts (the one before stops)
        REMOVE,    // its slot is emptied, then taken by a sequence added again
        FADE_INTO, // a cross-fade of no length into it, ended by the next update
    };
    const struct
    {
        unsigned int m_uiIndex;
        Change m_eChange;
    } akSteps[] = {{0, START}, {6, START}, {2, START}, {2, REMOVE}, {7, START}, {1, FADE_INTO}, {5, START}};
    NiControllerSequence* pkPlaying = nullptr;
    float fTime = 1.0f;
    for (const auto& kStep : akSteps)
    {
        NiControllerSequence* pkNext = aspSequences[kStep.m_uiIndex];
        switch (kStep.m_eChange)
        {
        case START:
            if (pkPlaying)
            {
                ASSERT_TRUE(pkPlaying->Deactivate(0.0f, false));
            }
            ASSERT_TRUE(pkNext->Activate(0, true, 1, 0, nullptr, false));
            break;
        case REMOVE: {
            // The slot emptied and taken again by a new sequence of another tag, which starts.
            ASSERT_TRUE(pkPlaying->Deactivate(0.0f, false));
            ASSERT_EQ(k.m_spManager->RemoveSequence(pkPlaying), pkPlaying);
            aspSequences[kStep.m_uiIndex] = k.Add("again", 12.0f);
            pkNext = aspSequences[kStep.m_uiIndex];
            ASSERT_TRUE(pkNext->Activate(0, true, 1, 0, nullptr, false));
            break;
        }
        case FADE_INTO:
            ASSERT_TRUE(k.m_spManager->CrossFade(pkPlaying, pkNext, 0.01f, 0, true));
            k.m_spRoot->Update(fTime);
            fTime += 0.25f;
            break;
        }
        pkPlaying = pkNext;
        for (int i = 0; i < 3; i++, fTime += 0.25f)
        {
            std::vector<float> kBefore;
            for (const NiControllerSequencePtr& spSequence : aspSequences)
                kBefore.push_back(spSequence->GetLastScaledTime());
            k.m_spRoot->Update(fTime);
            EXPECT_NEAR(pkHip->GetTranslate().y,
                        pkPlaying == aspSequences[kStep.m_uiIndex] && kStep.m_eChange == REMOVE
                            ? 12.0f
                            : static_cast<float>(kStep.m_uiIndex + 1),
                        1e-4f)
                << kStep.m_uiIndex << " " << i;
            for (size_t ui = 0; ui < aspSequences.size(); ui++)
            {
                const bool bPlays = aspSequences[ui] == pkPlaying;
                EXPECT_EQ(aspSequences[ui]->GetState() != NiControllerSequence::INACTIVE, bPlays) << kStep.m_uiIndex;
                EXPECT_EQ(aspSequences[ui]->GetLastScaledTime() != kBefore[ui], bPlays) << kStep.m_uiIndex << " " << ui;
            }
        }
    }
}

TEST(ControllerManager, EmptiedSlotsAreLeftOutWhenSaved)
{
    ManagedModel k;
    k.Add("a", 1);
    NiControllerSequencePtr spB = k.Add("b", 2);
    k.Add("c", 3);
    k.m_spManager->RemoveSequence(spB);

    NiStream kLoad;
    ASSERT_TRUE(SaveAndLoadInto(kLoad, {k.m_spRoot})) << kLoad.GetLastErrorMessage();
    auto* pkRoot = NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    auto* pkManager = NiDynamicCast(NiControllerManager, pkRoot->GetControllers());
    ASSERT_NE(pkManager, nullptr);
    EXPECT_EQ(pkManager->GetSequenceCount(), 2u);
    // (Bound sequences order their channels by the addresses of their blend interpolators, so
    // the channels of a bound original and its loaded copy need not line up for IsEqual.)
    EXPECT_NE(pkManager->GetSequenceByName("a"), nullptr);
    EXPECT_EQ(pkManager->GetSequenceByName("b"), nullptr);
    NiControllerSequence* pkC = pkManager->GetSequenceByName("c");
    ASSERT_NE(pkC, nullptr);
    EXPECT_EQ(pkC->GetOwner(), pkManager);

    // The loaded model plays.
    ASSERT_TRUE(pkC->Activate(0, true, 1, 0, nullptr, false));
    pkRoot->Update(1.0f);
    pkRoot->Update(1.25f);
    EXPECT_NEAR(Bone(pkRoot, "knee")->GetTranslate().x, 0.25f, 1e-5f);
    EXPECT_NEAR(Bone(pkRoot, "knee")->GetTranslate().y, 3.0f, 1e-5f);
}

TEST(ControllerManager, ACloneDrivesItsOwnBones)
{
    ManagedModel k;
    k.Add("walk", 1);
    NiCloningProcess kCloning;
    kCloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
    NiNodePtr spClone = static_cast<NiNode*>(k.m_spRoot->Clone(kCloning));
    auto* pkManager = NiDynamicCast(NiControllerManager, spClone->GetControllers());
    ASSERT_NE(pkManager, nullptr);
    ASSERT_NE(pkManager, k.m_spManager);
    NiControllerSequence* pkWalk = pkManager->GetSequenceByName("walk");
    ASSERT_NE(pkWalk, nullptr);
    EXPECT_EQ(pkWalk->GetOwner(), pkManager);
    auto* pkPalette = NiDynamicCast(NiDefaultAVObjectPalette, pkManager->GetObjectPalette());
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_EQ(pkPalette->GetScene(), spClone);

    ASSERT_TRUE(pkWalk->Activate(0, true, 1, 0, nullptr, false));
    spClone->Update(0.0f);
    spClone->Update(0.75f);
    EXPECT_NEAR(Bone(spClone, "hip")->GetTranslate().x, 0.75f, 1e-5f);
    EXPECT_EQ(Bone(k.m_spRoot, "hip")->GetTranslate().x, 0.0f);
}

// An object palette names objects by plain pointers: a file whose manager's palette names an
// object outside the manager's scene, as an entry or as the scene it searches (held by nothing,
// or another top-level object, which a caller keeping the first one lets go with the stream), is
// refused, since binding a sequence would reach the freed object.
TEST(ControllerManager, APaletteNamingAnObjectOutsideTheSceneIsRefused)
{
    struct Case
    {
        const char* m_pcName;
        void (*m_pfnName)(NiDefaultAVObjectPalette* pkPalette, NiNode* pkOutside);
    };
    const Case akCases[] = {
        {"an entry", [](NiDefaultAVObjectPalette* pk, NiNode* pkOutside) { pk->SetAVObject("hip", pkOutside); }},
        {"the scene searched", [](NiDefaultAVObjectPalette* pk, NiNode* pkOutside) { pk->SetScene(pkOutside); }},
    };
    for (const Case& kCase : akCases)
        for (const bool bTopLevel : {false, true})
        {
            SCOPED_TRACE(std::string(kCase.m_pcName) +
                         (bTopLevel ? ", another top-level object" : ", held by nothing"));
            ManagedModel k;
            NiNodePtr spOutside = MakeSkeleton("outside", {"hip"});
            auto* pkPalette = NiDynamicCast(NiDefaultAVObjectPalette, k.m_spManager->GetObjectPalette());
            ASSERT_NE(pkPalette, nullptr);
            kCase.m_pfnName(pkPalette, spOutside);
            const std::string kBytes = bTopLevel ? SavedStreamBytes({k.m_spRoot, spOutside})
                                                 : SavedStreamBytesWithStrays({k.m_spRoot}, {spOutside});
            ASSERT_FALSE(kBytes.empty());
            NiNodePtr spLoaded =
                LoadKeepingTheFirst(kBytes, "a controller manager's object palette names an object outside its scene");
            if (!spLoaded)
                continue;
            auto* pkManager = NiDynamicCast(NiControllerManager, spLoaded->GetControllers());
            ASSERT_NE(pkManager, nullptr);
            pkManager->AddSequence(MakeSequence("walk", 0, 2, NiTimeController::LOOP, {}, {"hip"}));
        }
}

TEST(ControllerManager, PaletteMissWithoutSceneCachesNothing)
{
    NiDefaultAVObjectPalettePtr sp = new NiDefaultAVObjectPalette(nullptr);
    EXPECT_EQ(sp->GetAVObject("hip"), nullptr);
    EXPECT_EQ(sp->GetCount(), 0u);
}
} // namespace
