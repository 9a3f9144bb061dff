// The sample characters' animation sets: every source of data/animations is written by
// datagen and loads as an actor manager (its model, every sequence, its transitions), a
// missing set falls back to "error.kfm" as the model cache does, and malformed sources are
// refused with the line named.
#include "datagen/SampleAnimations.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Paths inside the game use backslashes.
std::string GamePath(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

class SampleAnimations : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiAnimationLibraryStartup();
        NiStartUpEngine(nullptr);
        ms_pkDir = new TempDir;
        std::string error;
        ms_iWritten =
            datagen::WriteSampleAnimations(KESTRAVA_SOURCE_DIR "/data/animations", ms_pkDir->Path().string(), error);
        ms_pkError = new std::string(error);
    }
    static void TearDownTestSuite()
    {
        delete ms_pkDir;
        delete ms_pkError;
        NiShutDownEngine();
    }
    static NiActorManager* Load(const char* pcKfm)
    {
        return NiActorManager::Create(GamePath(ms_pkDir->File(pcKfm)).c_str());
    }

    static TempDir* ms_pkDir;
    static std::string* ms_pkError;
    static int ms_iWritten;
};
TempDir* SampleAnimations::ms_pkDir = nullptr;
std::string* SampleAnimations::ms_pkError = nullptr;
int SampleAnimations::ms_iWritten = 0;

TEST_F(SampleAnimations, EverySetLoadsWithAllItsSequences)
{
    ASSERT_EQ(ms_iWritten, 9) << *ms_pkError;
    for (const char* pcKfm : {"pc/pm.kfm", "pc/hf.kfm", "monster/m1.kfm", "monster/m2.kfm", "monster/m3.kfm",
                              "monster/m4.kfm", "mov_batoo01.kfm", "mov_batoo02.kfm", "error.kfm"})
    {
        SCOPED_TRACE(pcKfm);
        NiActorManagerPtr sp = Load(pcKfm);
        ASSERT_TRUE(sp);
        ASSERT_NE(sp->GetControllerManager(), nullptr);
        NiKFMTool* pkTool = sp->GetKFMTool();
        uint32_t* puiIDs = nullptr;
        unsigned int uiCount = 0;
        pkTool->GetSequenceIDs(puiIDs, uiCount);
        ASSERT_GT(uiCount, 0u);
        for (unsigned int ui = 0; ui < uiCount; ui++)
            EXPECT_NE(sp->GetSequence(puiIDs[ui]), nullptr) << puiIDs[ui];
        NiMemFree(puiIDs);
        // The model plays its first sequence, and its clone too.
        ASSERT_TRUE(sp->SetTargetAnimation(1));
        sp->Update(0.0f);
        sp->GetNIFRoot()->Update(0.0f);
        EXPECT_EQ(sp->GetCurAnimation(), 1u);
        NiActorManagerPtr spClone = sp->Clone();
        ASSERT_TRUE(spClone);
        EXPECT_NE(spClone->GetSequence(1), nullptr);
    }
}

TEST_F(SampleAnimations, TheMaleCharacterWalksRunsAndSits)
{
    NiActorManagerPtr sp = Load("pc/pm.kfm");
    ASSERT_TRUE(sp);
    NiKFMTool* pkTool = sp->GetKFMTool();
    ASSERT_NE(pkTool->GetSequenceGroup(1), nullptr);
    NiAVObject* pkRoot = sp->GetNIFRoot();
    NiAVObject* pkPelvis = pkRoot->GetObjectByName(NiFixedString("Pelvis"));
    ASSERT_NE(pkPelvis, nullptr);
    const uint32_t auiTargets[] = {1, 2, 3, 2, 1, 304};
    const NiKFMTool::Transition* pkChain = pkTool->GetTransition(1, 304);
    ASSERT_NE(pkChain, nullptr);
    EXPECT_EQ(pkChain->m_eType, static_cast<uint32_t>(NiKFMTool::TYPE_CHAIN));
    float fTime = 0.0f;
    float fLargestSwing = 0.0f;
    for (uint32_t uiTarget : auiTargets)
    {
        ASSERT_TRUE(sp->SetTargetAnimation(uiTarget));
        for (int i = 0; i < 180; i++, fTime += 1.0f / 60.0f)
        {
            sp->Update(fTime);
            pkRoot->Update(fTime);
            fLargestSwing = std::max(fLargestSwing, std::fabs(pkPelvis->GetRotate().GetEntry(0, 1)));
        }
        EXPECT_EQ(sp->GetCurAnimation(), uiTarget) << fTime;
    }
    // The bones swung away from their bind pose on the way.
    EXPECT_GT(fLargestSwing, 0.05f);
}

TEST_F(SampleAnimations, AMissingSetFallsBackToTheErrorSet)
{
    NiActorManagerPtr sp = Load("pc/none.kfm");
    EXPECT_FALSE(sp);
    if (!sp)
        sp = Load("error.kfm");
    ASSERT_TRUE(sp);
    EXPECT_NE(sp->GetSequence(1), nullptr);
}

TEST(SampleAnimationSources, MalformedLinesAreNamed)
{
    struct Case
    {
        const char* m_pcText;
        const char* m_pcError;
    } akCases[] = {
        {"model a.nif Bip01\nsequence 1 s s.kf 1.0 loop\n", nullptr},
        {"model a.nif Bip01\nsequence 1 s s.kf long loop\n", "line 2"},
        {"model a.nif Bip01\nsequence 1 s s.kf 1.0 bounce\n", "line 2"},
        {"model a.nif Bip01\nsequence 1 s s.kf 1.0 loop key\n", "line 2"},
        {"model a.nif Bip01\nsequence 1 s s.kf 1.0 loop\ntransition 1 1 spin 0.1\n", "line 3"},
        {"model a.nif Bip01\nsequence 1 s s.kf 1.0 loop\ntransition 1 1 morph 0.1 a>b\n", "line 3"},
        {"model a.nif Bip01\nsequence 1 s s.kf 1.0 loop\nchain 1 1 2\n", "line 3"},
        {"# nothing\n", "no model"},
    };
    for (const Case& k : akCases)
    {
        datagen::AnimSource kSource;
        std::string kError;
        bool bParsed = datagen::ParseAnimSource(k.m_pcText, kSource, kError);
        EXPECT_EQ(bParsed, k.m_pcError == nullptr) << k.m_pcText;
        if (k.m_pcError)
        {
            EXPECT_NE(kError.find(k.m_pcError), std::string::npos) << kError;
        }
    }
}
} // namespace
