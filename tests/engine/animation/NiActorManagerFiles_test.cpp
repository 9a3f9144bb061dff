// Actor managers made from their files as the model cache makes them (the KFM file, the model,
// the animation file; created, then cloned and played): what an animation file may carry beside
// its sequence, and which of it the plain pointers of a sequence's channels may name.
#include "AnimationTestSupport.h"

#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// A KFM file (binary 2.2.0.0) of a model with one looping sequence (id 1): the object at the
// given index of the animation file.
std::string FilesKfmBytes(const char* pcModel, const char* pcAnimation, uint32_t uiIndex)
{
    animtest::KfmBytes k;
    k.Str(pcModel).Str("root");
    k.U32(1).U32(2).F32(0.25f).F32(0.25f);
    k.U32(1); // one sequence
    k.U32(1).Str(pcAnimation).U32(uiIndex);
    k.U32(0); // no transitions
    k.U32(0); // no text-key pairs
    k.U32(0); // no chain
    k.U32(0); // no groups
    return k.m_kBytes;
}

// The model: a root with a hip (with a material), a knee, a head and a ball ahead of the head.
NiNodePtr FilesModel()
{
    NiNodePtr spRoot = animtest::MakeSkeleton("root", {"hip", "knee", "head", "ball"});
    animtest::Bone(spRoot, "hip")->AttachProperty(new NiMaterialProperty);
    animtest::Bone(spRoot, "ball")->SetTranslate(NiPoint3(0, 10, 0));
    return spRoot;
}

class ActorManagerFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!NiAnimationLibrary::IsStarted())
        {
            NiMainLibraryStartup();
            NiAnimationLibraryStartup();
            NiStartUpEngine(nullptr);
            m_bStartedHere = true;
        }
    }
    void TearDown() override
    {
        if (m_bStartedHere)
            NiShutDownEngine();
    }

    // Created, cloned and both played for a second and a half, as the model cache and the
    // world do with a character; with the sequence or without it (its file refused), and with
    // the head turning its Y axis towards the model's ball where the sequence looks at it.
    static void CreateCloneAndPlay(const std::string& kKfm, bool bWithSequence, bool bLooks)
    {
        NiActorManagerPtr spMaster = NiActorManager::Create(kKfm.c_str());
        ASSERT_TRUE(spMaster);
        NiActorManagerPtr spClone = spMaster->Clone();
        ASSERT_TRUE(spClone);
        for (NiActorManager* pkActor : {static_cast<NiActorManager*>(spMaster), static_cast<NiActorManager*>(spClone)})
        {
            NiNode* pkRoot = NiDynamicCast(NiNode, pkActor->GetNIFRoot());
            ASSERT_NE(pkRoot, nullptr);
            NiAVObject* pkHead = animtest::Bone(pkRoot, "head");
            pkHead->SetRotate(NiMatrix3::IDENTITY);
            animtest::Bone(pkRoot, "ball")->SetTranslate(NiPoint3(10, 0, 0));
            EXPECT_EQ(pkActor->SetTargetAnimation(1), bWithSequence);
            for (int i = 0; i < 90; i++)
            {
                const float fTime = static_cast<float>(i) / 60.0f;
                pkActor->Update(fTime);
                pkRoot->Update(fTime);
            }
            if (!bLooks)
                continue;
            // The ball stands along the world's X axis, where the head's Y axis turns.
            const NiPoint3 kAxis = pkHead->GetWorldRotate() * NiPoint3(0, 1, 0);
            EXPECT_NEAR(kAxis.x, 1.0f, 1e-4f);
        }
    }

    TempDir m_kDir;
    bool m_bStartedHere = false;
};

// A sequence's channels and what their controllers and interpolators name.
struct Channels
{
    NiControllerSequencePtr spSequence = animtest::MakeSequence("walk", 0, 1, NiTimeController::LOOP, {}, {"hip"});

    void Controller(const char* pcTarget, NiInterpController* pkController, NiObjectNET* pkDriven)
    {
        NiTimeControllerPtr spKeep = pkController;
        pkController->SetTarget(pkDriven);
        ASSERT_TRUE(spSequence->AddInterpolatorsFromController(pcTarget, pkController));
    }
    void LookAt(const char* pcObject, NiAVObject* pkLookAt)
    {
        spSequence->AddInterpolator(new NiLookAtInterpolator(pkLookAt, NiLookAtInterpolator::Y, true),
                                    NiControllerSequence::IDTag(NiFixedString(pcObject), NiFixedString(),
                                                                NiFixedString("NiTransformController"), NiFixedString(),
                                                                NiFixedString()));
    }
};

NiInterpController* FilesVisibility()
{
    auto* pk = new NiVisController;
    pk->SetInterpolator(new NiBoolInterpolator(true));
    return pk;
}

NiInterpController* FilesAlpha()
{
    auto* pk = new NiAlphaController;
    pk->SetInterpolator(new NiFloatInterpolator(0.5f));
    return pk;
}

NiInterpController* FilesColour()
{
    auto* pk = new NiMaterialColorController;
    pk->SetInterpolator(new NiPoint3Interpolator(NiPoint3(1, 0, 0)));
    return pk;
}

// An animation file with a second scene beside its sequence and objects held by nothing: the
// actor manager keeps the sequence alone past the stream, which lets the strays go at the end of
// the load and the second scene when the stream goes, after binding. A channel's controller on a
// property held by nothing is refused (binding moved it off the freed property); one on an
// object or a property of the second scene binds, or stays where it is, without a fault after
// it. An object looked at in the second scene is kept by name and found in the model.
TEST_F(ActorManagerFiles, WhatAnAnimationFileCarriesBesideItsSequence)
{
    struct Case
    {
        const char* m_pcName;
        void (*m_pfnChannel)(Channels& kChannels, NiNode* pkOther, NiProperty* pkStrayMaterial,
                             NiProperty* pkStrayAlpha);
        const char* m_pcRefusal;
        bool m_bLooks;
    };
    const Case akCases[] = {
        {"a controller of the other scene, moved onto the model",
         [](Channels& k, NiNode* pkOther, NiProperty*, NiProperty*) {
             k.Controller("knee", FilesVisibility(), animtest::Bone(pkOther, "knee"));
         },
         nullptr, false},
        {"a controller of the other scene, left where it is",
         [](Channels& k, NiNode* pkOther, NiProperty*, NiProperty*) {
             k.Controller("hidden", FilesVisibility(), animtest::Bone(pkOther, "hidden"));
         },
         nullptr, false},
        {"a controller of a property of the other scene, moved onto the model",
         [](Channels& k, NiNode* pkOther, NiProperty*, NiProperty*) {
             k.Controller("hip\nPROP\nNiMaterialProperty", FilesColour(),
                          animtest::Bone(pkOther, "knee")->GetProperty(NiProperty::MATERIAL));
         },
         nullptr, false},
        {"a controller of a property of the other scene, left where it is",
         [](Channels& k, NiNode* pkOther, NiProperty*, NiProperty*) {
             k.Controller("hip\nPROP\nNiAlphaProperty", FilesAlpha(),
                          animtest::Bone(pkOther, "hidden")->GetProperty(NiProperty::ALPHA));
         },
         nullptr, false},
        {"a controller of a property held by nothing, moved onto the model",
         [](Channels& k, NiNode*, NiProperty* pkStrayMaterial, NiProperty*) {
             k.Controller("hip\nPROP\nNiMaterialProperty", FilesColour(), pkStrayMaterial);
         },
         "a sequence channel's controller drives a property outside every scene.", false},
        {"a controller of a property held by nothing, left where it is",
         [](Channels& k, NiNode*, NiProperty*, NiProperty* pkStrayAlpha) {
             k.Controller("hip\nPROP\nNiAlphaProperty", FilesAlpha(), pkStrayAlpha);
         },
         "a sequence channel's controller drives a property outside every scene.", false},
        {"an object looked at in the other scene",
         [](Channels& k, NiNode* pkOther, NiProperty*, NiProperty*) {
             k.LookAt("head", animtest::Bone(pkOther, "ball"));
         },
         nullptr, false},
    };
    m_kDir.Write("body.nif", SavedStreamBytes({FilesModel()}));
    m_kDir.Write("body.kfm", FilesKfmBytes("body.nif", "walk.kf", 0));
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiNodePtr spOther = animtest::MakeSkeleton("other", {"knee", "hidden", "ball"});
        animtest::Bone(spOther, "knee")->AttachProperty(new NiMaterialProperty);
        animtest::Bone(spOther, "hidden")->AttachProperty(new NiAlphaProperty);
        NiPropertyPtr spStrayMaterial = new NiMaterialProperty;
        NiPropertyPtr spStrayAlpha = new NiAlphaProperty;
        Channels kChannels;
        k.m_pfnChannel(kChannels, spOther, spStrayMaterial, spStrayAlpha);
        const std::string kBytes =
            SavedStreamBytesWithStrays({kChannels.spSequence, spOther}, {spStrayMaterial, spStrayAlpha});
        ASSERT_FALSE(kBytes.empty());
        kChannels.spSequence = nullptr;
        {
            NiStream kLoad;
            EXPECT_EQ(LoadStreamBytes(kLoad, kBytes), !k.m_pcRefusal);
            if (k.m_pcRefusal)
            {
                EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find(k.m_pcRefusal), std::string::npos)
                    << kLoad.GetLastErrorMessage();
            }
        }
        m_kDir.Write("walk.kf", kBytes);
        CreateCloneAndPlay(animtest::GamePath(m_kDir.File("body.kfm")), !k.m_pcRefusal, k.m_bLooks);
    }
}

// A model file carrying its sequence as a further top-level object: the actor manager reads the
// file twice, once for the model and once for the sequence, and keeps the first read's root. The
// channels bind to that root, and the head turns towards its ball (not towards the second read's).
TEST_F(ActorManagerFiles, AModelFileCarryingItsSequenceAnimatesItsOwnRoot)
{
    NiNodePtr spModel = FilesModel();
    Channels kChannels;
    kChannels.Controller("knee", FilesVisibility(), animtest::Bone(spModel, "knee"));
    kChannels.Controller("hip\nPROP\nNiMaterialProperty", FilesColour(),
                         animtest::Bone(spModel, "hip")->GetProperty(NiProperty::MATERIAL));
    kChannels.LookAt("head", animtest::Bone(spModel, "ball"));
    m_kDir.Write("body.nif", SavedStreamBytes({spModel, kChannels.spSequence}));
    kChannels.spSequence = nullptr;
    m_kDir.Write("body.kfm", FilesKfmBytes("body.nif", "body.nif", 1));
    CreateCloneAndPlay(animtest::GamePath(m_kDir.File("body.kfm")), true, true);
}
} // namespace
