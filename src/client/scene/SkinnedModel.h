#pragma once
// The scene object of an animated actor described by a KFM file. The actor loads on the entity
// loader thread; once applied on the main thread the model answers its character's animation
// messages (target animation, restarts, blended sequences, text-key and end callbacks, times and
// frequencies), shakes on request and twists its skeleton toward the strafing direction.
#include "client/scene/RigidModel.h"
#include "engine/animation/NiActorManager.h"

#include <atomic>
#include <list>
#include <string>

class CSkinnedModel;

class CSkinnedModelCallback : public NiActorManager::CallbackObject
{
public:
    void AnimActivated(NiActorManager*, NiActorManager::SequenceID, float, float) override {}
    void AnimDeactivated(NiActorManager*, NiActorManager::SequenceID, float, float) override {}
    // Message 10 (sequence id, key text) to the model.
    void TextKeyEvent(NiActorManager* manager, NiActorManager::SequenceID id, const NiFixedString& key,
                      const NiTextKeyMatch* match, float current, float event) override;
    // Message 9 (sequence id, 0) to the model.
    void EndOfSequence(NiActorManager* manager, NiActorManager::SequenceID id, float current, float event) override;

    CSkinnedModel* m_pParent = nullptr;
};

class CSkinnedModelLoadNotifyTarget : public CEntityLoadNotifyTarget
{
public:
    CSkinnedModelLoadNotifyTarget() { m_loadType = LOAD_TYPE_MODEL; }
    void SetModel(CSkinnedModel* model) { m_pSkinnedModel = model; }
    void SetNames(const char* kfmName, const char* textureChangeName);
    void Load(void* context) override;
    void Notify(void* actorManager) override;

private:
    CSkinnedModel* m_pSkinnedModel = nullptr;
    std::string m_kfmName;
    std::string m_textureChangeName;
};

// The answer of message 171: the sequence's cycle type and end time.
struct SIntFloat
{
    int32_t intValue;
    float floatValue;
};

class CSkinnedModel : public CSceneObject
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();

    ~CSkinnedModel() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    void ApplyThreadLoad() override;
    void Update(float dt, float t) override;
    void Render(CRenderer* renderer) override;
    // The real-time shadow once the model is shown: off beyond 600 units from the camera;
    // throttled, drawn again every (distance / 60 + 2) calls.
    int32_t UpdateShadow(bool throttled) override;
    // The first (terrain) or second (model) receiver of the shadow, and its receiver value.
    int32_t SetShadowReceiver(NiNode* node, bool firstSlot, float value) override;
    int32_t UpdateBodyTwist(float dt, float t, bool left, bool right, bool back, bool forward, bool moving, bool mix,
                            bool walk, float yawOffset) override;
    void SetABVWire(NiNode* node) override;
    NiNode* GetModelRoot() override { return m_bActorManagerApplied ? static_cast<NiNode*>(m_spNifRoot) : nullptr; }
    void SetScale(float scale) override;
    void SetModelPos(const NiPoint3& position) override;
    bool CancelPendingLoads() override;
    bool IsLoaded() override { return m_bActorManagerApplied; }
    void CancelPendingLoadsAndWait() override;
    bool IsInvisible() override { return !m_bActorManagerApplied || m_fAlpha == 0.0f; }
    void ApplyScaleFactor(float factor) override;
    float GetBodyTwist() override { return m_bodyTwist; }

    bool Init(const NiTransform& start, const char* kfmName, const char* textureChangeName, int32_t shadowGridRadius,
              uint32_t shadowTextureSize, bool fixedLighting);
    // Loader thread, under the world's load semaphore.
    void SetLoadedActorManager(NiActorManager* actorManager);
    void ProcessThreadLoad();
    NiNode* GetNifRoot();
    void QueueMessage(int32_t id, intptr_t a1, intptr_t a2, float value, const char* text = nullptr);
    void ReplayQueuedMessages();
    void UpdateTwistAngle(float dt, bool left, bool right, bool back, bool forward);

    // The target is kept only when the actor takes the id.
    void SetAnimation(int32_t id, bool quiet);
    void RestartAnimation(int32_t id, bool quiet);
    void SetAnimationHoldEnd(int32_t id);
    void PlaySequence(int32_t id, int32_t syncId);
    void StopSequence(int32_t id, float easeOut);
    void SetSequenceFrequency(int32_t id, float frequency);
    void SetSequenceTime(int32_t id, float time);
    float GetAnimationPhase();

    NiActorManager* GetActorManager() const
    {
        return m_bActorManagerApplied ? static_cast<NiActorManager*>(m_spActorManager) : nullptr;
    }
    int32_t GetTargetAnimation() const { return m_eTargetAnimation; }
    NiNode* GetRootBone() const { return m_spRootBone; }
    bool IsAnimationLocked() const { return m_bAnimationLocked; }
    bool IsShaking() const { return m_shake.on; }
    int32_t GetLightId() const { return m_lightId; }
    size_t GetQueuedMessageCount() const { return m_queuedMessages.size(); }
    bool HasPendingLoad() const { return m_kfmLoadId != 0; }

private:
    NiNode* FindRootBone() const;
    NiControllerSequence* FindSequence(int32_t id) const;
    // Messages 170 and 171 for an id the actor lacks: the game object's model and NPC types.
    void ReportMissingAnimation(int32_t id, const char* format);
    intptr_t HandleAppliedMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2, bool& handled);
    // The cases of OnMessage: a message (or a group handled alike) each. Before the actor is
    // applied most are queued and replayed once it is.
    void OnAnimationMessage(int32_t id, intptr_t a1, intptr_t a2);
    void OnStopSequence(intptr_t a1, intptr_t a2);
    void OnEndCallback(intptr_t a1, intptr_t a2);
    void OnTextKeyCallback(intptr_t a1, intptr_t a2);
    void OnFrequency(intptr_t a1, intptr_t a2);
    void OnSequenceTime(intptr_t a1, intptr_t a2);
    intptr_t TargetAnimationReply();
    void OnPlayEventEffectKey(intptr_t a1, intptr_t a2);
    void OnScaleMessage(int32_t id, intptr_t a1, intptr_t a2);
    intptr_t TextKeyTimeReply(STextKeyTimeQuery* query);
    intptr_t TextKeysReply(int32_t animation);
    intptr_t SequenceReply(int32_t animation);
    intptr_t AnimationDurationReply(int32_t animation, float* out);
    intptr_t AnimationCycleReply(int32_t animation, SIntFloat* out);
    void SetLightId(int32_t lightId);
    void SetShake(bool strong);
    void LockAnimation(CEntity* sender, intptr_t animation);
    intptr_t AnimationTimeReply(float* out);

    NiActorManagerPtr m_spActorManager;
    // The loader thread's hand-over, taken into m_spActorManager after m_bApplyActorManager is seen.
    NiActorManagerPtr m_spLoadedActorManager;
    NiNodePtr m_spNifRoot;
    NiNodePtr m_spABVWire;
    NiNodePtr m_spRootBone;
    float m_lastAnimationTime = 0.0f;
    CSkinnedModelCallback m_callback;
    int32_t m_eTargetAnimation = -1;
    // The id of the load request in flight, 0 when none (the request itself belongs to the
    // world and may be gone).
    std::atomic<uint64_t> m_kfmLoadId{0};
    std::atomic<bool> m_bApplyActorManager{false};
    bool m_bActorManagerApplied = false;
    std::list<SQueuedModelMessage> m_queuedMessages;
    float m_modelScale = 1.0f;
    int32_t m_lightId = -1;
    SModelShake m_shake;
    bool m_bAnimationLocked = false;
    float m_bodyTwist = 0.0f;
    float m_bodyTwistTarget = 0.0f;
    float m_twistSpeed = 1.0f;
};
