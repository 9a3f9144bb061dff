#pragma once
// The scene object of a plain model without a skeleton. Its file loads on the entity loader
// thread; the main thread attaches it in the next update. Until then the object turns, scales
// and fades like any scene object but draws nothing, and messages that need the model wait in
// a queue and are replayed once it is attached.
#include "client/scene/SceneObject.h"
#include "client/streaming/EntityLoadNotifyTarget.h"

#include <atomic>
#include <list>
#include <string>

class CRigidModel;

// A message held back until the model is attached; `value` copies the float a1 pointed at for
// the messages that pass one by address (99, 101, 104).
struct SQueuedModelMessage
{
    int32_t id = 0;
    intptr_t a1 = 0;
    intptr_t a2 = 0;
    float value = 0.0f;
    // A copy of the text a2 pointed at (message 8's key name): the sender's text may be gone.
    std::string text;
};

// Where a queued message's value (or text) goes when it is replayed: by address in the first or
// the second argument, or not at all (the arguments as they were queued).
enum class EQueuedValueSlot
{
    NONE,
    FIRST,
    SECOND,
    TEXT_IN_SECOND
};

// Sends the messages a model queued before it was applied to its OnMessage, in their order, the
// queue emptied first (a replayed message may queue again).
void ReplayModelMessages(CEntity* model, std::list<SQueuedModelMessage>& queue, EQueuedValueSlot (*slotOf)(int32_t id));

class CRigidModelLoadNotifyTarget : public CEntityLoadNotifyTarget
{
public:
    CRigidModelLoadNotifyTarget() { m_loadType = LOAD_TYPE_MODEL; }
    void SetModel(CRigidModel* model) { m_pRigidModel = model; }
    void SetNames(const char* modelName, const char* textureChangeName);
    void Load(void* context) override;
    void Notify(void* node) override;

private:
    CRigidModel* m_pRigidModel = nullptr;
    std::string m_modelName;
    std::string m_textureChangeName;
};

class CRigidModel : public CSceneObject
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();

    ~CRigidModel() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    void Update(float dt, float t) override;
    void Render(CRenderer* renderer) override;
    int32_t UpdateShadow(bool) override { return 0; }
    int32_t SetShadowReceiver(NiNode* node, bool firstSlot, float value) override;
    void SetABVWire(NiNode* node) override;
    NiNode* GetModelRoot() override;
    void SetScale(float scale) override;
    void SetModelPos(const NiPoint3& position) override;
    bool CancelPendingLoads() override;
    bool IsLoaded() override { return m_bApplied; }
    void CancelPendingLoadsAndWait() override;
    bool IsInvisible() override { return !m_bApplied || m_fAlpha == 0.0f; }
    void ApplyScaleFactor(float factor) override;

    // Files the model's load with the game world; the start scale is remembered, not applied.
    bool Init(const NiTransform& start, const char* modelName, const char* textureChangeName, int32_t shadowGridRadius,
              uint32_t shadowTextureSize, bool fixedLighting);
    // Loader thread, under the world's load semaphore. A null model (no file) applies as empty.
    void SetLoadedModel(NiAVObject* model);
    void ApplyLoadedModel();
    void ReplayQueuedMessages();
    void QueueMessage(int32_t id, intptr_t a1, intptr_t a2, float value);

    NiAVObject* GetModel() const { return m_spModel; }
    bool IsAnimated() const { return m_bAnimated; }
    float GetModelScale() const { return m_modelScale; }
    size_t GetQueuedMessageCount() const { return m_queuedMessages.size(); }
    bool HasPendingLoad() const { return m_modelLoadId != 0; }

    // The root's bound never shrinks below this radius.
    static constexpr float MIN_BOUND_RADIUS = 6.0f;
    // Lighting is chosen again at least this often (seconds).
    static constexpr float LIGHT_REFRESH_TIME = 3.0f;

private:
    NiAVObjectPtr m_spModel;
    // The loader thread's hand-over: written before m_bApplyModel is set (release), taken over
    // into m_spModel by the main thread after it sees the flag (acquire).
    NiAVObjectPtr m_spLoadedModel;
    std::atomic<bool> m_bApplyModel{false};
    bool m_bApplied = false;
    bool m_bAnimated = false;
    std::list<SQueuedModelMessage> m_queuedMessages;
    float m_modelScale = 1.0f;
    // Written by the loader thread under the world's load semaphore when it reports back.
    // The id of the load request in flight, 0 when none (the request itself belongs to the
    // world and may be gone).
    std::atomic<uint64_t> m_modelLoadId{0};
    bool m_bForceUpdate = false;
};
