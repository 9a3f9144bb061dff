#pragma once
// Drives an actor manager from an animation set read from untrusted bytes, over a fixed model
// (a root and two bones) with one small sequence for every id of the set: each id is asked for
// as the target in turn, layers and callbacks for any sequence are set up, and the clock runs,
// so that whatever transitions, chains and text-key pairs the file holds are walked. Shared by
// the KFM fuzzer and the replay of its corpus.
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/main/NiNode.h"

#include <vector>

namespace kfmfuzz
{
class NullCallbacks : public NiActorManager::CallbackObject
{
public:
    void AnimActivated(NiActorManager*, uint32_t, float, float) override {}
    void AnimDeactivated(NiActorManager*, uint32_t, float, float) override {}
    void TextKeyEvent(NiActorManager*, uint32_t, const NiFixedString&, const NiTextKeyMatch*, float, float) override {}
    void EndOfSequence(NiActorManager*, uint32_t, float, float) override {}
};

inline NiControllerSequence* DriveSequence(uint32_t uiID)
{
    NiControllerSequence* pkSequence = new NiControllerSequence(NiFixedString("s"), 0, 4);
    const float fLength = 0.5f + 0.25f * static_cast<float>(uiID % 4);
    pkSequence->SetBeginKeyTime(0.0f);
    pkSequence->SetEndKeyTime(fLength);
    pkSequence->SetCycleType(uiID % 2 ? NiTimeController::CLAMP : NiTimeController::LOOP);
    const NiTextKey akKeys[] = {
        {0.0f, "start"}, {0.0f, "morph:a"}, {fLength * 0.5f, "morph:b"}, {fLength * 0.5f, "hit"}, {fLength, "end"}};
    pkSequence->SetTextKeys(new NiTextKeyExtraData(akKeys, 5));
    for (const char* pcBone : {"root", "a", "b"})
        pkSequence->AddInterpolator(
            new NiTransformInterpolator(
                NiQuatTransform(NiPoint3(static_cast<float>(uiID % 7), 0, 0), NiQuaternion(1, 0, 0, 0), 1)),
            NiControllerSequence::IDTag(NiFixedString(pcBone), NiFixedString(), NiFixedString("NiTransformController"),
                                        NiFixedString(), NiFixedString()));
    return pkSequence;
}

inline void DriveActor(NiKFMTool* pkTool)
{
    uint32_t* puiIDs = nullptr;
    unsigned int uiCount = 0;
    pkTool->GetSequenceIDs(puiIDs, uiCount);
    std::vector<uint32_t> kIDs(puiIDs, puiIDs + uiCount);
    NiMemFree(puiIDs);
    if (kIDs.size() > 64)
        kIDs.resize(64);

    pkTool->SetModelRoot(NiFixedString("root"));
    NiActorManagerPtr spActor = NiActorManager::Create(pkTool, nullptr, false, false);
    NiNodePtr spScene = new NiNode;
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName(NiFixedString("root"));
    spScene->AttachChild(spRoot);
    for (const char* pcBone : {"a", "b"})
    {
        NiNodePtr spBone = new NiNode;
        spBone->SetName(NiFixedString(pcBone));
        spRoot->AttachChild(spBone);
    }
    if (!spActor || !spActor->ReplaceSceneRoot(spScene))
        return;
    for (uint32_t uiID : kIDs)
        spActor->AddSequence(uiID, DriveSequence(uiID));
    NullCallbacks kCallbacks;
    spActor->SetCallbackObject(&kCallbacks);
    spActor->RegisterCallback(NiActorManager::ANIM_ACTIVATED, NiActorManager::ANY_SEQUENCE_ID);
    spActor->RegisterCallback(NiActorManager::ANIM_DEACTIVATED, NiActorManager::ANY_SEQUENCE_ID);
    spActor->RegisterCallback(NiActorManager::END_OF_SEQUENCE, NiActorManager::ANY_SEQUENCE_ID);
    spActor->RegisterCallback(NiActorManager::TEXT_KEY_EVENT, NiActorManager::ANY_SEQUENCE_ID,
                              new NiTextKeyMatch(NiFixedString("hit")));
    float fTime = 0.0f;
    for (size_t ui = 0; ui < kIDs.size() * 2; ui++)
    {
        spActor->SetTargetAnimation(kIDs[ui % kIDs.size()]);
        if (ui % 3 == 2)
            spActor->ActivateSequence(kIDs[(ui + 1) % kIDs.size()], 2, true, 0.5f, 0.1f);
        for (int iFrame = 0; iFrame < 30; iFrame++, fTime += 1.0f / 30.0f)
        {
            spActor->Update(fTime);
            spScene->Update(fTime);
        }
    }
    NiActorManagerPtr spClone = spActor->Clone();
    if (spClone)
    {
        spClone->SetTargetAnimation(kIDs.empty() ? NiActorManager::INVALID_SEQUENCE_ID : kIDs[0]);
        spClone->Update(fTime);
    }
    spActor->Reset();
    spActor->SetCallbackObject(nullptr);
    if (spClone)
        spClone->SetCallbackObject(nullptr);
}
} // namespace kfmfuzz
