#pragma once
// The interface through which the game world drives everything in the game scene, and the
// game object with a body: it owns one scene object, forwards most operations to it, and
// holds back server messages stamped with a server time until the local estimate of the
// server clock reaches the stamp (at most 20 s).
#include "client/objects/Entity.h"
#include "client/util/KeptQueue.h"
#include "engine/main/NiPoint3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CDynamicModelRootNode;
class CRenderer;
class CSceneObject;
class NiNode;
class NiPick;

class CGameBaseObject : public CEntity
{
public:
    ENTITY_DECLARE_RTTI;
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override = 0;
    virtual bool UpdateBasic(float, float) { return false; }
    // True when the object is finished; the world then removes it.
    virtual bool Update(float, float) { return false; }
    virtual int32_t Render(CRenderer*) { return 0; }
    virtual void DetachFromNode(NiNode*) {}
    virtual void ReservedA() {}
    virtual void SetPickRoot(NiPick*) {}
    // The squared distance from the origin, negative behind the plane through it normal to the
    // direction.
    virtual float GetSignedDistance(const NiPoint3&, const NiPoint3&) { return 0.0f; }
    virtual float GetBoundRadius() { return 0.0f; }
    virtual void UpdateWorldData() {}
    virtual int32_t UpdateShadow(bool) { return 0; }
    virtual int32_t Reserved(float, float, float, bool, int32_t) { return 0; }
    virtual int32_t UpdateBodyTwist(float, float, bool, bool, bool, bool, bool, bool, bool, float) { return 0; }
    virtual const NiPoint3& GetPosition() = 0;
    virtual void SetPosition(const NiPoint3& position) = 0;
    virtual bool IsReadyToDelete() { return true; }
    virtual void OnRemove() {}
    virtual bool IsInvisible() { return false; }
};

// One held-back message: delivered as `id` once the server clock reaches `timeStamp`, or 20 s
// after `queuedAt` (local ticks), with a pointer to its own copy of the record.
struct SDelayedMessage
{
    // Room for the largest record a held-back message carries (a move's).
    static constexpr size_t MAX_RECORD_BYTES = 56;
    int32_t id = 0;
    uint32_t timeStamp = 0;
    uint32_t queuedAt = 0;
    alignas(8) std::array<uint8_t, MAX_RECORD_BYTES> data{};
};

class CGameObject : public CGameBaseObject
{
public:
    ENTITY_DECLARE_RTTI;

    CGameObject() = default;
    ~CGameObject() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    bool UpdateBasic(float dt, float t) override;
    bool Update(float dt, float t) override;
    int32_t Render(CRenderer* renderer) override;
    void DetachFromNode(NiNode* parent) override;
    void SetPickRoot(NiPick* picker) override;
    float GetSignedDistance(const NiPoint3& origin, const NiPoint3& direction) override;
    float GetBoundRadius() override;
    void UpdateWorldData() override;
    int32_t UpdateShadow(bool throttled) override;
    int32_t Reserved(float a, float b, float c, bool d, int32_t e) override;
    int32_t UpdateBodyTwist(float dt, float t, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7,
                            float value) override;
    const NiPoint3& GetPosition() override;
    void SetPosition(const NiPoint3& position) override;
    bool IsReadyToDelete() override;
    bool IsInvisible() override;
    virtual void SetSelected(bool) {}
    virtual void ReservedB(int32_t) {}
    // The model's world x axis crossed with the up axis.
    virtual NiPoint3 GetRightVector();
    virtual bool HasMixAnimation() { return false; }
    // The scene object's target heading changed; its turn finished.
    virtual void ReservedC() {}
    virtual void ReservedD() {}

    void SetSceneObject(CSceneObject* sceneObject);
    CSceneObject* GetSceneObject() const { return m_pSceneObject; }
    CDynamicModelRootNode* GetDynamicModelRootNode() const;
    void DeleteSceneObject();
    void ClearDelayedMessages() { m_delayedMessages.clear(); }
    size_t GetDelayedMessageCount() const { return m_delayedMessages.size(); }
    float GetHeading() const;
    NiPoint3 GetDirection() const;
    NiPoint3 GetCurrentDirection() const;
    float GetModelHeading() const;

    // Messages held back longer than this are delivered whatever their stamp.
    static constexpr uint32_t MAX_MESSAGE_DELAY = 20000;

protected:
    // Delivers the due front entries of the queue, in arrival order.
    void ProcessDelayedMessages();

    CSceneObject* m_pSceneObject = nullptr;
    // Kept room: every character is sent a move four times a second.
    static constexpr size_t DELAYED_MESSAGE_ROOM = 8;
    KeptQueue<SDelayedMessage> m_delayedMessages;
};
