// The sample characters' animation sets: every source of data/animations is written by
// datagen and loads as an actor manager (its model, every sequence, its transitions), a
// missing set falls back to "error.kfm" as the model cache does, and malformed sources are
// refused with the line named. Among them, the KF files carry every registered key content and
// type and every kind of interpolator and controller channel, and read back as written.
#include "datagen/SampleAnimations.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBSplineInterpolator.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiTriShape.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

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

    // The male body with its skinned shape "Body".
    struct SkinnedBody
    {
        NiActorManagerPtr m_spActor;
        NiNode* m_pkScene = nullptr;
        NiTriShape* m_pkBody = nullptr;
        NiSkinInstance* m_pkSkin = nullptr;
    };
    static bool LoadSkinnedBody(SkinnedBody& k)
    {
        k.m_spActor = Load("pc/pm.kfm");
        k.m_pkScene = k.m_spActor ? NiDynamicCast(NiNode, k.m_spActor->GetNIFRoot()) : nullptr;
        k.m_pkBody =
            k.m_pkScene ? NiDynamicCast(NiTriShape, k.m_pkScene->GetObjectByName(NiFixedString("Body"))) : nullptr;
        k.m_pkSkin = k.m_pkBody ? k.m_pkBody->GetSkinInstance() : nullptr;
        return k.m_pkSkin != nullptr;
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

// The highest point of a body standing in its first pose: its bones' world positions.
float SampleBodyTop(NiAVObject* pkObject)
{
    float fTop = pkObject->GetWorldTranslate().z;
    if (NiNode* pkNode = NiDynamicCast(NiNode, pkObject))
        for (unsigned int ui = 0; ui < pkNode->GetArrayCount(); ui++)
            if (NiAVObject* pkChild = pkNode->GetAt(ui))
                fTop = std::max(fTop, SampleBodyTop(pkChild));
    return fTop;
}

// The sample models table gives each monster and villager the size of its sample body: the
// name plate stands at the table's height, a little above the head; the automatic effects sit
// within the body; the radius is a fraction of the height; the shadow (the table's blocks of one
// unit, round shadows) is about as wide as the body is tall. A table left at another scale than
// the bodies puts plates and effects at the knees, or far above, and shadows of a dot.
TEST_F(SampleAnimations, TheModelsTableFitsTheSampleBodies)
{
    ASSERT_EQ(ms_iWritten, 9) << *ms_pkError;
    TiXmlDocument kDoc;
    ASSERT_TRUE(kDoc.LoadFile(KESTRAVA_SOURCE_DIR "/data/xmls/ModelsInfo.xml"));
    int iDefaultBlock = 0, iSphereWeight = 0;
    ASSERT_TRUE(kDoc.RootElement()->Attribute("shadowBlock", &iDefaultBlock));
    ASSERT_TRUE(kDoc.RootElement()->Attribute("sphereShadowWeight", &iSphereWeight));
    int iModels = 0;
    for (TiXmlElement* pkModel = kDoc.RootElement()->FirstChildElement("Model"); pkModel;
         pkModel = pkModel->NextSiblingElement("Model"))
    {
        const char* pcKfm = pkModel->Attribute("fileName");
        ASSERT_TRUE(pcKfm);
        SCOPED_TRACE(pcKfm);
        NiActorManagerPtr sp = Load(pcKfm);
        ASSERT_TRUE(sp);
        sp->GetNIFRoot()->Update(0.0f);
        const float fTop = SampleBodyTop(sp->GetNIFRoot());
        double dHeight = 0.0, dRadius = 0.0;
        ASSERT_TRUE(pkModel->Attribute("height", &dHeight));
        ASSERT_TRUE(pkModel->Attribute("actorRadius", &dRadius));
        float afEffect[3] = {0.0f, 0.0f, 0.0f};
        ASSERT_EQ(
            std::sscanf(pkModel->Attribute("autoEffectPos"), "%f %f %f", &afEffect[0], &afEffect[1], &afEffect[2]), 3);
        EXPECT_GE(dHeight, fTop);
        EXPECT_LE(dHeight, 1.5 * fTop);
        EXPECT_GT(afEffect[2], 0.25f * fTop);
        EXPECT_LT(afEffect[2], fTop);
        EXPECT_GT(dRadius, 0.1 * fTop);
        EXPECT_LT(dRadius, 0.5 * fTop);
        int iBlock = iDefaultBlock;
        pkModel->Attribute("shadowBlock", &iBlock);
        const float fShadow = static_cast<float>(iBlock * iSphereWeight);
        EXPECT_GT(fShadow, 0.3f * fTop);
        EXPECT_LT(fShadow, 1.5f * fTop);
        iModels++;
    }
    EXPECT_GT(iModels, 0);
}

TEST_F(SampleAnimations, TheMaleCharacterWalksRunsAndSits)
{
    NiActorManagerPtr sp = Load("pc/pm.kfm");
    ASSERT_TRUE(sp);
    NiKFMTool* pkTool = sp->GetKFMTool();
    ASSERT_NE(pkTool->FindSequenceGroup(1), nullptr);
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

// The sample body's skin over a walk: at fixed times each bone's rotation is the keyed swing
// (angle 0.12 + 0.05 i at mid-cycle, linear in between), and each skinned vertex sits 0.1 along
// its bone's x axis.
TEST_F(SampleAnimations, TheSkinnedBodyFollowsTheWalkAtFixedTimes)
{
    SkinnedBody kBody;
    ASSERT_TRUE(LoadSkinnedBody(kBody));
    NiActorManager* sp = kBody.m_spActor;
    NiNode* pkScene = kBody.m_pkScene;
    NiTriShape* pkBody = kBody.m_pkBody;
    NiSkinInstance* pkSkin = kBody.m_pkSkin;
    const unsigned int uiVerts = pkBody->GetModelData()->GetVertexCount();
    ASSERT_EQ(uiVerts, 6u) << "the root and the five bones";
    const char* apcBones[] = {"Pelvis", "Spine", "Head", "LThigh", "RThigh"};
    ASSERT_TRUE(sp->SetTargetAnimation(2)); // walk: 1 s, swings peak at 0.5 s
    sp->Update(0.0f);
    pkScene->Update(0.0f);
    for (float fTime : {0.25f, 0.5f, 0.75f})
    {
        SCOPED_TRACE(testing::Message() << "t = " << fTime);
        sp->Update(fTime);
        pkScene->Update(fTime);
        const float fCycle = std::fmod(fTime, 1.0f);
        const float fShare = fCycle <= 0.5f ? fCycle / 0.5f : (1.0f - fCycle) / 0.5f;
        std::vector<NiPoint3> kSkinned(uiVerts);
        pkSkin->Deform(pkBody->GetModelData()->GetVertices(), nullptr, uiVerts, kSkinned.data(), nullptr, nullptr,
                       nullptr, sizeof(NiPoint3));
        NiAVObject* pkRoot = pkScene->GetObjectByName(NiFixedString("Bip01"));
        ASSERT_NE(pkRoot, nullptr);
        for (unsigned int i = 1; i <= 5; i++)
        {
            SCOPED_TRACE(apcBones[i - 1]);
            NiAVObject* pkBone = pkScene->GetObjectByName(NiFixedString(apcBones[i - 1]));
            ASSERT_NE(pkBone, nullptr);
            // Walk is sequence id 2: amplitude 0.1 + 0.05 i + 0.01 x (2 mod 7).
            const float fAngle = (0.12f + 0.05f * static_cast<float>(i)) * fShare;
            NiMatrix3 kExpected;
            NiQuaternion(std::cos(fAngle * 0.5f), 0.0f, 0.0f, std::sin(fAngle * 0.5f)).ToRotation(kExpected);
            // The engine's fast rotation interpolation is within a few 1e-4 of the exact turn.
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++)
                    EXPECT_NEAR(pkBone->GetRotate().GetEntry(r, c), kExpected.GetEntry(r, c), 5e-4f);
            EXPECT_EQ(pkBone->GetTranslate(),
                      NiPoint3(0.0f, 0.0f, 0.3f * datagen::SAMPLE_ACTOR_SCALE * static_cast<float>(i - 1)));
            // In the root's space the vertex is the bone's place plus its turned x offset.
            const NiPoint3 kLocal =
                NiPoint3(0.0f, 0.0f, 0.3f * datagen::SAMPLE_ACTOR_SCALE * static_cast<float>(i - 1)) +
                kExpected * NiPoint3(0.1f, 0.0f, 0.0f);
            const NiPoint3 kWorld = pkRoot->GetWorldTransform() * kLocal;
            EXPECT_NEAR((kSkinned[i] - kWorld).Length(), 0.0f, 1e-4f);
            // The same vertex through the engine's own bone transform, exactly.
            const NiPoint3 kThroughBone = pkBone->GetWorldTransform() * NiPoint3(0.1f, 0.0f, 0.0f);
            EXPECT_NEAR((kSkinned[i] - kThroughBone).Length(), 0.0f, 1e-5f);
        }
    }
}

// The same skin through the run's 0.3 s cross-fade into the stand: the fade starts at the
// update that takes the new target, the stand starts at its first frame, and each bone turns
// by the weighted sum of the two sequences' quaternions (weights 1 - s and s, s the share of
// the fade gone). Both swings are about z, so the blend is a turn about z by the angle of
// that sum.
TEST_F(SampleAnimations, TheSkinnedBodyBlendsRunIntoStandAtFixedTimes)
{
    SkinnedBody kBody;
    ASSERT_TRUE(LoadSkinnedBody(kBody));
    NiActorManager* sp = kBody.m_spActor;
    NiNode* pkScene = kBody.m_pkScene;
    NiTriShape* pkBody = kBody.m_pkBody;
    NiSkinInstance* pkSkin = kBody.m_pkSkin;
    const unsigned int uiVerts = pkBody->GetModelData()->GetVertexCount();
    const char* apcBones[] = {"Pelvis", "Spine", "Head", "LThigh", "RThigh"};

    // Run (id 3: 0.6 s, peak at 0.3 s) from 0 to 0.9 s, then the stand (id 1: 2 s).
    ASSERT_TRUE(sp->SetTargetAnimation(3));
    float fTime = 0.0f;
    for (; fTime < 0.9f - 1e-4f; fTime += 0.05f)
    {
        sp->Update(fTime);
        pkScene->Update(fTime);
    }
    const float fFadeStart = 0.9f;
    ASSERT_TRUE(sp->SetTargetAnimation(1));
    sp->Update(fFadeStart);
    pkScene->Update(fFadeStart);

    auto Triangle = [](float fAt, float fLength) {
        const float fCycle = std::fmod(fAt, fLength);
        const float fHalf = fLength * 0.5f;
        return fCycle <= fHalf ? fCycle / fHalf : (fLength - fCycle) / fHalf;
    };
    for (float fShare : {0.25f, 0.5f, 0.75f})
    {
        const float fAt = fFadeStart + 0.3f * fShare;
        SCOPED_TRACE(testing::Message() << "t = " << fAt);
        sp->Update(fAt);
        pkScene->Update(fAt);
        EXPECT_EQ(sp->GetCurAnimation(), 3u) << "the fade is under way";
        std::vector<NiPoint3> kSkinned(uiVerts);
        pkSkin->Deform(pkBody->GetModelData()->GetVertices(), nullptr, uiVerts, kSkinned.data(), nullptr, nullptr,
                       nullptr, sizeof(NiPoint3));
        for (unsigned int i = 1; i <= 5; i++)
        {
            SCOPED_TRACE(apcBones[i - 1]);
            NiAVObject* pkBone = pkScene->GetObjectByName(NiFixedString(apcBones[i - 1]));
            ASSERT_NE(pkBone, nullptr);
            const float fRun = (0.13f + 0.05f * static_cast<float>(i)) * Triangle(fAt, 0.6f);
            const float fStand = (0.11f + 0.05f * static_cast<float>(i)) * Triangle(fAt - fFadeStart, 2.0f);
            const float fC = (1.0f - fShare) * std::cos(fRun * 0.5f) + fShare * std::cos(fStand * 0.5f);
            const float fS = (1.0f - fShare) * std::sin(fRun * 0.5f) + fShare * std::sin(fStand * 0.5f);
            const float fAngle = 2.0f * std::atan2(fS, fC);
            NiMatrix3 kExpected;
            NiQuaternion(std::cos(fAngle * 0.5f), 0.0f, 0.0f, std::sin(fAngle * 0.5f)).ToRotation(kExpected);
            // A quarter of the way between two keys the engine's fast rotation interpolation
            // stands furthest from the exact turn (about 6e-4 for these swings).
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++)
                    EXPECT_NEAR(pkBone->GetRotate().GetEntry(r, c), kExpected.GetEntry(r, c), 1e-3f);
            const NiPoint3 kThroughBone = pkBone->GetWorldTransform() * NiPoint3(0.1f, 0.0f, 0.0f);
            EXPECT_NEAR((kSkinned[i] - kThroughBone).Length(), 0.0f, 1e-5f);
        }
    }
    // After the fade the stand plays alone.
    sp->Update(fFadeStart + 0.35f);
    EXPECT_EQ(sp->GetCurAnimation(), 1u);
}

// What the KF files of the sample sets carry, over all their sequences.
struct KfChannels
{
    std::set<unsigned int> m_kRows;         // key (content, type) rows; a channel without keys is "none"
    std::set<std::string> m_kInterpolators; // class names, look-at parts included
    std::set<std::string> m_kControllers;   // "property/controller" or "controller"
    std::set<std::string> m_kLookAtNames;
    int m_iFloatKeysOff = 0; // float keys whose channel does not give their value at their time
};

void KfAddRow(KfChannels& k, NiAnimationKey::KeyContent eContent, const NiKeyChannel& kChannel)
{
    k.m_kRows.insert(
        NiAnimationKey::Row(eContent, kChannel.m_uiNumKeys ? kChannel.m_eType : NiAnimationKey::INTERP_NONE));
}

template <class DATA>
void KfAddRow(KfChannels& k, NiAnimationKey::KeyContent eContent, const DATA& kData)
{
    k.m_kRows.insert(NiAnimationKey::Row(eContent, kData.GetNumKeys() ? kData.GetType() : NiAnimationKey::INTERP_NONE));
}

void KfCheckFloatKeys(KfChannels& k, NiFloatInterpolator* pkInterp, const NiFloatData& kData)
{
    const uint8_t ucSize = NiAnimationKey::KeySize(NiAnimationKey::KEY_FLOAT, kData.GetType());
    for (unsigned int ui = 0; ui < kData.GetNumKeys(); ui++)
    {
        const auto* pkKey =
            static_cast<const NiAnimationKey::KeyFloat*>(NiAnimationKey::KeyAt(kData.GetKeys(), ui, ucSize));
        float fValue = -1.0f;
        if (!pkInterp->Update(pkKey->m_fTime, nullptr, fValue) || std::fabs(fValue - pkKey->m_fValue) > 1e-5f)
            k.m_iFloatKeysOff++;
    }
}

void KfAddInterpolator(KfChannels& k, NiInterpolator* pkInterp)
{
    if (!pkInterp)
        return;
    k.m_kInterpolators.insert(pkInterp->GetRTTI()->GetName());
    using K = NiAnimationKey;
    if (auto* pkFloat = NiDynamicCast(NiFloatInterpolator, pkInterp); pkFloat && pkFloat->GetData())
    {
        KfAddRow(k, K::KEY_FLOAT, *pkFloat->GetData());
        KfCheckFloatKeys(k, pkFloat, *pkFloat->GetData());
    }
    if (auto* pkPoint = NiDynamicCast(NiPoint3Interpolator, pkInterp); pkPoint && pkPoint->GetData())
        KfAddRow(k, K::KEY_POSITION, *pkPoint->GetData());
    if (auto* pkColor = NiDynamicCast(NiColorInterpolator, pkInterp); pkColor && pkColor->GetData())
        KfAddRow(k, K::KEY_COLOR, *pkColor->GetData());
    if (auto* pkBool = NiDynamicCast(NiBoolInterpolator, pkInterp); pkBool && pkBool->GetData())
        KfAddRow(k, K::KEY_BOOL, *pkBool->GetData());
    if (auto* pkTransform = NiDynamicCast(NiTransformInterpolator, pkInterp); pkTransform && pkTransform->GetData())
    {
        KfAddRow(k, K::KEY_ROTATION, pkTransform->GetData()->GetRotChannel());
        KfAddRow(k, K::KEY_POSITION, pkTransform->GetData()->GetPosChannel());
        KfAddRow(k, K::KEY_FLOAT, pkTransform->GetData()->GetScaleChannel());
    }
    if (auto* pkPath = NiDynamicCast(NiPathInterpolator, pkInterp))
    {
        if (pkPath->GetPathData())
            KfAddRow(k, K::KEY_POSITION, *pkPath->GetPathData());
        if (pkPath->GetPctData())
            KfAddRow(k, K::KEY_FLOAT, *pkPath->GetPctData());
    }
    if (auto* pkLookAt = NiDynamicCast(NiLookAtInterpolator, pkInterp))
    {
        if (pkLookAt->GetLookAtName().Exists())
            k.m_kLookAtNames.insert(static_cast<const char*>(pkLookAt->GetLookAtName()));
        KfAddInterpolator(k, pkLookAt->GetTranslateInterpolator());
        KfAddInterpolator(k, pkLookAt->GetRollInterpolator());
        KfAddInterpolator(k, pkLookAt->GetScaleInterpolator());
    }
}

void KfAddSequence(KfChannels& k, const NiControllerSequence& kSequence)
{
    for (unsigned int ui = 0; ui < kSequence.GetArraySize(); ui++)
    {
        const NiControllerSequence::InterpArrayItem* pkItem = kSequence.GetItem(ui);
        const NiControllerSequence::IDTag* pkTag = kSequence.GetIDTag(ui);
        if (!pkItem || !pkTag || !pkItem->m_spInterpolator)
            continue;
        KfAddInterpolator(k, pkItem->m_spInterpolator);
        std::string kCtlr = pkTag->m_kCtlrType.Exists() ? static_cast<const char*>(pkTag->m_kCtlrType) : "";
        if (pkTag->m_kPropertyType.Exists())
            kCtlr = std::string(static_cast<const char*>(pkTag->m_kPropertyType)) + "/" + kCtlr;
        k.m_kControllers.insert(kCtlr);
    }
}

TEST_F(SampleAnimations, TheKfFilesCarryEveryKindOfChannel)
{
    ASSERT_EQ(ms_iWritten, 9) << *ms_pkError;
    KfChannels k;
    int iFiles = 0;
    for (const auto& kEntry : std::filesystem::recursive_directory_iterator(ms_pkDir->Path()))
    {
        if (kEntry.path().extension() != ".kf")
            continue;
        SCOPED_TRACE(kEntry.path().string());
        std::ifstream kIn(kEntry.path(), std::ios::binary);
        std::stringstream kBytes;
        kBytes << kIn.rdbuf();
        const std::string kData = kBytes.str();
        NiStream kStream;
        ASSERT_TRUE(kStream.Load(kData.data(), static_cast<int>(kData.size())));
        iFiles++;
        for (unsigned int ui = 0; ui < kStream.GetObjectCount(); ui++)
            if (auto* pkSequence = NiDynamicCast(NiControllerSequence, kStream.GetObjectAt(ui)))
                KfAddSequence(k, *pkSequence);
    }
    ASSERT_GT(iFiles, 0);

    for (uint32_t uiContent = 0; uiContent < NiAnimationKey::KEY_CONTENT_COUNT; uiContent++)
        for (uint32_t uiType = 0; uiType < NiAnimationKey::INTERP_TYPE_COUNT; uiType++)
            if (NiAnimationKey::IsRegistered(uiContent, uiType))
            {
                EXPECT_TRUE(k.m_kRows.count(NiAnimationKey::Row(uiContent, uiType)))
                    << "content " << uiContent << ", type " << uiType;
            }
    EXPECT_EQ(k.m_iFloatKeysOff, 0);

    for (const char* pcClass :
         {"NiFloatInterpolator", "NiPoint3Interpolator", "NiColorInterpolator", "NiBoolInterpolator",
          "NiBoolTimelineInterpolator", "NiTransformInterpolator", "NiPathInterpolator", "NiLookAtInterpolator",
          "NiBSplineFloatInterpolator", "NiBSplinePoint3Interpolator", "NiBSplineColorInterpolator",
          "NiBSplineTransformInterpolator", "NiBSplineCompFloatInterpolator", "NiBSplineCompPoint3Interpolator",
          "NiBSplineCompColorInterpolator", "NiBSplineCompTransformInterpolator"})
        EXPECT_TRUE(k.m_kInterpolators.count(pcClass)) << pcClass;

    for (const char* pcCtlr :
         {"NiTransformController", "NiPathController", "NiGeomMorpherController",
          "NiMaterialProperty/NiAlphaController", "NiMaterialProperty/NiMaterialColorController",
          "NiTexturingProperty/NiTextureTransformController", "NiTexturingProperty/NiFlipController", "NiVisController",
          "NiLightColorController", "NiLightDimmerController", "NiFloatExtraDataController",
          "NiFloatsExtraDataController", "NiFloatsExtraDataPoint3Controller", "NiColorExtraDataController"})
        EXPECT_TRUE(k.m_kControllers.count(pcCtlr)) << pcCtlr;

    // The look-at channel names the bone it looks at.
    EXPECT_EQ(k.m_kLookAtNames, std::set<std::string>{"Bip01"});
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

TEST(SampleAnimationSources, BonesHangUnderTheirParentsAtTheirPlaces)
{
    datagen::AnimSource kSource;
    std::string kError;
    ASSERT_TRUE(datagen::ParseAnimSource("model a.nif Bip01 Loose\n"
                                         "bone \"Bip01 Spine\" Bip01 0 0 0.5\n"
                                         "bone \"Bip01 Head\" \"Bip01 Spine\" 0 0.1 0.25\n"
                                         "sequence 1 s s.kf 1.0 loop\n",
                                         kSource, kError))
        << kError;
    EXPECT_EQ(kSource.bones, (std::vector<std::string>{"Loose", "Bip01 Spine", "Bip01 Head"}));
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    {
        NiNodePtr spModel = datagen::MakeAnimModel(kSource);
        NiAVObject* pkHead = spModel->GetObjectByName(NiFixedString("Bip01 Head"));
        ASSERT_TRUE(pkHead);
        ASSERT_TRUE(pkHead->GetParent());
        EXPECT_STREQ(pkHead->GetParent()->GetName(), "Bip01 Spine");
        EXPECT_EQ(pkHead->GetTranslate(), NiPoint3(0.0f, 0.1f, 0.25f));
        NiAVObject* pkLoose = spModel->GetObjectByName(NiFixedString("Loose"));
        ASSERT_TRUE(pkLoose);
        EXPECT_STREQ(pkLoose->GetParent()->GetName(), "Bip01");
    }
    NiShutDownEngine();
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
        {"model a.nif Bip01\nsequence 1 s s.kf 1.0 loop\nchannels 1 keys lookat\n", nullptr},
        {"model a.nif Bip01\nsequence 1 s s.kf 1.0 loop\nchannels 1 sparkle\n", "line 3"},
        {"model a.nif Bip01\nchannels 1 keys\nsequence 1 s s.kf 1.0 loop\n", "line 2"},
        {"model a.nif Bip01\nsequence 1 s s.kf 1.0 loop\nchannels 1\n", "line 3"},
        {"# nothing\n", "no model"},
        // bones placed under their parents; names in quotes keep their blanks
        {"model a.nif Bip01\nbone \"Bip01 Spine\" Bip01 0 0 1\nsequence 1 s s.kf 1.0 loop\n", nullptr},
        {"model a.nif Bip01\nbone \"Bip01 Spine Bip01 0 0 1\n", "line 2"},
        {"model a.nif Bip01\nbone Spine Pelvis 0 0 1\nsequence 1 s s.kf 1.0 loop\n", "line 2"},
        {"model a.nif Bip01\nbone Spine Bip01 0 0\nsequence 1 s s.kf 1.0 loop\n", "line 2"},
        {"model a.nif Bip01\nbone Spine Bip01 0 up 1\nsequence 1 s s.kf 1.0 loop\n", "line 2"},
        {"model a.nif Bip01\nbone Spine Bip01 0 0 1\nbone Spine Bip01 0 0 2\n", "line 3"},
        {"model a.nif Bip01\nbone Bip01 Bip01 0 0 1\n", "line 2"},
        {"bone Spine Bip01 0 0 1\nmodel a.nif Bip01\n", "line 1"},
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
