// Actor managers created from their KFM files and cloned on two loader threads under one lock,
// as the model cache does, while the main thread plays another one: the fixed strings, the
// object stream, the timeline-node pool and the "start"/"end" keys are shared by all of them.
// Also built into a ThreadSanitizer executable (tests/engine/animation/ThreadSanitizer.cmake).
#include "AnimationTestSupport.h"

#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A KFM file (binary 2.2.0.0) of a model with two looping sequences and a blend each way.
std::string LoaderKfmBytes(const char* pcModel = "body.nif", const char* pcRoot = "root",
                           const char* pcWalk = "walk.kf", const char* pcRun = "run.kf")
{
    // The file has no field names, only this order, so one value added or left out shifts the
    // meaning of everything after it.
    animtest::KfmBytes k;
    k.Str(pcModel).Str(pcRoot);
    k.U32(1).U32(2).F32(0.25f).F32(0.25f);
    k.U32(2);
    for (uint32_t uiID : {1u, 2u})
    {
        // The closing 0 is the index of the object within the KF file, where the sequence is the
        // only one saved.
        k.U32(uiID).Str(uiID == 1 ? pcWalk : pcRun).U32(0);
        k.U32(1);        // one transition
        // 3 - uiID turns 1 into 2 and 2 into 1.
        k.U32(3 - uiID); // to the other
        k.U32(0);        // blend
        k.F32(0.1f);     // duration
        k.U32(0);        // no text-key pairs
        k.U32(0);        // no chain
    }
    k.U32(0); // no groups
    return k.m_kBytes;
}

// Callers pass temporary smart pointers, which live until the whole call expression ends, so the
// object outlasts the save.
bool LoaderSave(NiObject* pkObject, const std::string& kPath)
{
    NiStream kStream;
    kStream.InsertObject(pkObject);
    return kStream.Save(kPath.c_str());
}

class ActorLoaderThreads : public testing::Test
{
protected:
    void SetUp() override
    {
        // The engine may already be running from another test. It is started only if it is not,
        // and the flag makes TearDown shut down only what was started here.
        if (!NiAnimationLibrary::IsStarted())
        {
            NiMainLibraryStartup();
            NiAnimationLibraryStartup();
            NiStartUpEngine(nullptr);
            m_bStartedHere = true;
        }
        using K = animtest::TextKeyDef;
        // The names must agree with each other: root and the file names with the defaults of
        // LoaderKfmBytes, and hip and knee between the skeleton and the sequences that drive them.
        ASSERT_TRUE(LoaderSave(animtest::MakeSkeleton("root", {"hip", "knee"}), m_kDir.File("body.nif")));
        ASSERT_TRUE(LoaderSave(animtest::MakeSequence("walk", 0, 1, NiTimeController::LOOP,
                                                      {K{0, "start"}, {0.5f, "foot"}, {1, "end"}}, {"hip", "knee"}, 1),
                               m_kDir.File("walk.kf")));
        ASSERT_TRUE(
            LoaderSave(animtest::MakeSequence("run", 0, 0.5f, NiTimeController::LOOP,
                                              {K{0, "start"}, {0.25f, "foot"}, {0.5f, "end"}}, {"hip", "knee"}, 2),
                       m_kDir.File("run.kf")));
        m_kDir.Write("body.kfm", LoaderKfmBytes());
        m_kKfm = animtest::GamePath(m_kDir.File("body.kfm"));
    }
    void TearDown() override
    {
        // The tests hold their actor managers in local smart pointers, which are released before
        // this shutdown.
        if (m_bStartedHere)
            NiShutDownEngine();
    }

    // Plays an actor manager for a while with callbacks for any sequence, so that timeline
    // nodes are taken from the pool and given back.
    static unsigned int Play(NiActorManager* pkActor, int iFrames)
    {
        // Each call of Play has its own counter on its stack, so a plain integer is enough
        // although several threads play at once.
        struct Counter : NiActorManager::CallbackObject
        {
            void AnimActivated(NiActorManager*, uint32_t, float, float) override { m_uiEvents++; }
            void AnimDeactivated(NiActorManager*, uint32_t, float, float) override { m_uiEvents++; }
            void TextKeyEvent(NiActorManager*, uint32_t, const NiFixedString&, const NiTextKeyMatch*, float,
                              float) override
            {
                m_uiEvents++;
            }
            void EndOfSequence(NiActorManager*, uint32_t, float, float) override { m_uiEvents++; }
            unsigned int m_uiEvents = 0;
        } kCounter;
        pkActor->SetCallbackObject(&kCounter);
        pkActor->RegisterCallback(NiActorManager::ANIM_ACTIVATED, NiActorManager::ANY_SEQUENCE_ID);
        pkActor->RegisterCallback(NiActorManager::END_OF_SEQUENCE, NiActorManager::ANY_SEQUENCE_ID);
        // Both sequences carry a "foot" key halfway through, at 0.5 of 1 second and at 0.25 of
        // 0.5, so either one can raise this event.
        pkActor->RegisterCallback(NiActorManager::TEXT_KEY_EVENT, NiActorManager::ANY_SEQUENCE_ID,
                                  new NiTextKeyMatch(NiFixedString("foot")));
        for (int i = 0; i < iFrames; i++)
        {
            float fTime = static_cast<float>(i) / 60.0f;
            // Frames 0, 40 and 80 ask for sequences 1, 2 and 1. The 90 frames of a loader thus
            // switch twice after the start, and the 60 frames of the main thread once.
            if (i % 40 == 0)
                pkActor->SetTargetAnimation(static_cast<uint32_t>(1 + (i / 40) % 2));
            pkActor->Update(fTime);
            pkActor->GetNIFRoot()->Update(fTime);
        }
        // The counter dies with this call while the actor may live on, as the main thread's does
        // from one Play to the next, so the actor must not keep its address.
        pkActor->SetCallbackObject(nullptr);
        return kCounter.m_uiEvents;
    }

    TempDir m_kDir;
    std::string m_kKfm;
    bool m_bStartedHere = false;
};

TEST_F(ActorLoaderThreads, CreateAndCloneOnLoaderThreadsWhileTheMainThreadPlays)
{
    // Created before the loader threads start, so this needs no lock.
    NiActorManagerPtr spMain = NiActorManager::Create(m_kKfm.c_str());
    ASSERT_TRUE(spMain);

    std::mutex kCacheLock; // the model cache's lock
    std::atomic<unsigned int> uiMade{0};
    std::atomic<unsigned int> uiEvents{0};
    std::atomic<unsigned int> uiDone{0};
    auto Loader = [&] {
        for (int i = 0; i < 6; i++)
        {
            NiActorManagerPtr spActor;
            NiActorManagerPtr spClone;
            {
                // The lock covers only creating and cloning. Playing happens outside it, as does
                // releasing both managers at the end of the round, so those steps really overlap
                // with the other threads.
                std::lock_guard<std::mutex> kGuard(kCacheLock);
                spActor = NiActorManager::Create(m_kKfm.c_str());
                if (spActor)
                    spClone = spActor->Clone();
            }
            // A failure is not reported here. It shows after the join as a uiMade below 12.
            if (!spActor || !spClone)
                continue;
            uiEvents += Play(spClone, 90);
            uiMade++;
        }
        // Counted even if every round failed, since the main thread plays on until this reaches 2.
        uiDone++;
    };
    // Nothing between here and the joins may return early: destroying a thread that was not joined
    // ends the program, and the threads use this function's locals by reference.
    std::thread kFirst(Loader);
    std::thread kSecond(Loader);
    // The main thread plays on until both loaders are done.
    unsigned int uiMainEvents = 0;
    // The body runs before the test, so the main thread plays at least once even if both loaders
    // are already done.
    do
        uiMainEvents += Play(spMain, 60);
    while (uiDone.load() < 2);
    kFirst.join();
    kSecond.join();
    // Two loaders with six rounds each.
    EXPECT_EQ(uiMade.load(), 12u);
    EXPECT_GT(uiEvents.load(), 0u);
    EXPECT_GT(uiMainEvents, 0u);
    EXPECT_STREQ(NiActorManager::GetEndTextKey(), "end");
}
TEST_F(ActorLoaderThreads, ASetThatCannotLoadGivesNoActorAndAMissingKFFileOnlyItsSequence)
{
    struct Case
    {
        const char* m_pcName;
        std::string m_kBytes;
        bool m_bMade;
        bool m_bWalk, m_bRun;
    };
    // Each KFM file after the first differs from the complete one in a single argument, except the
    // last, which is no KFM file at all. In the fourth case walk.kf exists and can be read, but
    // what it holds is a sequence and not a scene, so there is no actor.
    const Case akCases[] = {
        {"complete", LoaderKfmBytes(), true, true, true},
        {"no such model", LoaderKfmBytes("none.nif"), false, false, false},
        {"no such model root", LoaderKfmBytes("body.nif", "pelvis"), false, false, false},
        {"the model is a sequence", LoaderKfmBytes("walk.kf"), false, false, false},
        {"one KF file missing", LoaderKfmBytes("body.nif", "root", "none.kf"), true, false, true},
        {"not a KFM file", std::string("not an animation set"), false, false, false},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        // Written beside the model and KF files, because the names inside are relative to the
        // folder of the KFM file.
        m_kDir.Write("case.kfm", k.m_kBytes);
        NiActorManagerPtr sp = NiActorManager::Create(animtest::GamePath(m_kDir.File("case.kfm")).c_str());
        ASSERT_EQ(sp != nullptr, k.m_bMade);
        if (!sp)
            continue;
        EXPECT_EQ(sp->GetSequence(1) != nullptr, k.m_bWalk);
        EXPECT_EQ(sp->GetSequence(2) != nullptr, k.m_bRun);
        // Asking for the sequence whose file is missing returns false, and the actor itself
        // remains usable.
        EXPECT_EQ(sp->SetTargetAnimation(1), k.m_bWalk);
    }
    EXPECT_FALSE(NiActorManager::Create(animtest::GamePath(m_kDir.File("missing.kfm")).c_str()));
}
} // namespace
