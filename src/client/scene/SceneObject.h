#pragma once
// The visible body of a game object: one engine model under a root node of its own, turned
// toward a heading, scaled, faded, lit and fogged, moved along the server's paths by its
// motion calculator. CSceneBaseObject is the abstract root of the family; CSceneObject holds
// what every model shares; the model classes add the model and its background load.
#include "client/objects/Entity.h"
#include "client/objects/PosCalc.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/scene/SceneObjectCollision.h"
#include "client/util/PrefetchLines.h"
#include "client/world/WorldLighting.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTransform.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCollisionManager;
class CGameObject;
class CRenderer;
class ShadowGeometry;
class NiActorManager;
class NiControllerSequence;

// The record of message 137: a sequence id, a text-key name, and the time found.
struct STextKeyTimeQuery
{
    int32_t sequenceId;
    const char* keyName;
    float time;
};

class CSceneBaseObject : public CEntity
{
public:
    ENTITY_DECLARE_RTTI;
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    // Applies a finished background load (the skinned models).
    virtual void ApplyThreadLoad() {}
    virtual void Update(float, float) {}
    virtual void Render(CRenderer*) {}
    // The operations below report that the class does not implement them.
    virtual int32_t UpdateShadow(bool throttled);
    virtual int32_t SetShadowReceiver(NiNode* node, bool firstSlot, float value);
    virtual int32_t Reserved(float a, float b, float c, bool d, int32_t e);
    virtual int32_t UpdateBodyTwist(float dt, float t, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7,
                                    float value);
    virtual int32_t SetCastShadow(bool on);
};

// The shake of an animated model: on (strong or weak), the time into the period and the side.
struct SModelShake
{
    bool on = false;
    bool strong = false;
    float timer = 0.0f;
    int32_t phase = 0;
};

// A piece of memory a model's update reads: its address and its size (the 64-byte lines warmed
// are all those the bytes touch, from the line the address lies in).
struct SModelPrefetchRange
{
    const char* address;
    uint32_t bytes;
    // Whether the drawing (the cull and the submit) reads it too, or only the update.
    bool drawn;
};

// Which pass a model's warm-up is for: the update reads the whole tree, its controllers and
// interpolators included; the drawing reads the objects, child slots, skins and data only.
enum class EModelWarmUp : uint8_t
{
    Update,
    Drawing,
};

// What differs between the animated models' frames: the labels of the timers and the shake.
struct SActorFrame
{
    const char* actorUpdateLabel;
    const char* rootUpdateLabel;
    const char* rootUpdateSelectedLabel;
    float shakePeriod;
    float weakShake;
    float strongShake;
};

class CSceneObject : public CSceneBaseObject
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();

    CSceneObject();
    ~CSceneObject() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    void Update(float dt, float t) override;
    void Render(CRenderer* renderer) override;
    int32_t UpdateShadow(bool throttled) override;
    int32_t SetShadowReceiver(NiNode* node, bool firstSlot, float value) override;
    int32_t Reserved(float a, float b, float c, bool d, int32_t e) override;
    int32_t UpdateBodyTwist(float dt, float t, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7,
                            float value) override;
    int32_t SetCastShadow(bool on) override;
    virtual void SetABVWire(NiNode*) {}
    virtual NiNode* GetABVRoot() { return m_spABVRoot; }
    virtual NiNode* GetModelRoot();
    virtual void SetScale(float scale);
    virtual void SetModelPos(const NiPoint3& position);
    // The fourth argument is not read.
    virtual void SetFog(bool on, const NiColor& color, float depth, float unused);
    // True when no background load is left; asking cancels what has not started.
    virtual bool CancelPendingLoads() { return true; }
    virtual bool IsLoaded() { return true; }
    virtual void CancelPendingLoadsAndWait() {}
    virtual bool IsInvisible() { return false; }
    virtual void ApplyScaleFactor(float factor);
    virtual float GetBodyTwist() { return 0.0f; }

    // Builds the root, the light, the fog, the "sceneObject" tag, the first motion.
    void InitSceneObject(const NiTransform& start, int32_t shadowGridRadius, uint32_t shadowTextureSize,
                         bool fixedLighting);
    void SetGameObject(CGameObject* gameObject) { m_pGameObject = gameObject; }
    CGameObject* GetGameObject() const { return m_pGameObject; }
    CDynamicModelRootNode* GetDynamicModelRootNode() const;
    // Asks the memory of the model's tree into the caches ahead of its update: the objects, their
    // child slots, controllers and interpolators, skins and geometry data (the update's time is
    // mostly that of reaching each of them for the first time in a frame). The addresses are kept
    // while the tree keeps its shape (NiNode::GetChildRevision): controllers or interpolators
    // changed meanwhile only make the warm-up miss them; nothing is read of what they hold. The
    // ranges' lines are kept as one list, each line once, in the order of memory; the drawing's
    // warm-up asks for the lines of the ranges it reads, a second such list.
    void PrefetchModelTree(EModelWarmUp use = EModelWarmUp::Update);
    const std::vector<SModelPrefetchRange>& GetModelPrefetchRanges() const { return m_prefetchRanges; }
    const std::vector<const char*>& GetModelPrefetchLines(EModelWarmUp use = EModelWarmUp::Update) const
    {
        return use == EModelWarmUp::Drawing ? m_drawPrefetchLines : m_prefetchLines;
    }
    ShadowGeometry* GetShadowGeometry() const { return m_pkShadowGeometry.get(); }

    void SetPosition(const NiPoint3& position);
    const NiPoint3& GetPosition() const;
    void SetHeading(float heading);
    // The target heading as SetHeading sets it, and the current heading the same (no turn).
    void SetCurrentAndTargetHeading(float heading)
    {
        SetHeading(heading);
        m_fHeading = m_fTargetHeading;
    }
    float GetHeading() const { return m_fHeading; }
    float GetTargetHeading() const { return m_fTargetHeading; }
    NiPoint3 GetTargetDirection() const;
    void SetTurnSpeed(float radiansPerSecond) { m_fTurnSpeed = radiansPerSecond; }
    void ApplyHeading();
    void TurnToHeading(float dt);
    void UpdateTilt(float dt);
    void SetUpVector(const NiPoint3& up);
    void SetTargetUpVector(const NiPoint3& up) { m_kTargetUp = up; }
    const NiPoint3* GetTargetUpVector() const { return &m_kTargetUp; }
    const NiPoint3& GetUpVector() const { return m_kUp; }
    bool IsAlignToGround() const { return m_bAlignToGround; }
    void SetAlignToGround(bool on) { m_bAlignToGround = on; }

    float GetScale() const { return m_fScale; }
    void SetTargetScale(float scale) { m_fTargetScale = scale; }
    float GetTargetScale() const { return m_fTargetScale; }
    void UpdateScale(float dt);

    void SetAlpha(bool custom, float alpha);
    void SetTargetAlpha(float alpha) { m_fTargetAlpha = alpha; }
    float GetAlpha() const { return m_fAlpha; }
    float GetTargetAlpha() const { return m_fTargetAlpha; }
    bool IsAlphaLocked() const { return m_bAlphaLocked; }
    bool IsCustomAlpha() const { return m_bCustomAlpha; }
    void UpdateAlpha(float dt);
    void SetTransparent(bool on);
    bool IsTransparent() const { return m_bTransparent; }

    bool IsLightTint() const { return m_bLightTint; }
    const NiColor& GetLightTint() const { return m_kLightTint; }
    bool IsHighlight() const { return m_bHighlight; }
    bool IsFixedLighting() const { return m_bFixedLighting; }
    NiDirectionalLight* GetLight() const { return m_spLight; }
    // The lighting refresh's first touches asked for ahead of it, for a caller with work to do
    // before the refresh: the model light (its kind, colours, rotation and lists) and the first
    // entry of the root's effect list (walked to let go of the lamps). Nothing read from the light
    // itself: that load would wait here for the line just asked for.
    [[gnu::always_inline]] void WarmUpLighting() const
    {
        if (!m_spDynamicModelRootNode)
            return;
        PrefetchLines(m_spLight, sizeof(NiDirectionalLight));
        PrefetchLines(m_spDynamicModelRootNode->GetEffectList().GetHeadPos(), sizeof(NiTListItem<NiDynamicEffect*>));
    }
    // The light set last written onto this model's geometry.
    SLightSetMark& GetLightSetMark() { return m_lightSetMark; }
    NiFogProperty* GetFogProperty() const { return m_spFogProperty; }
    bool IsTransformDirty() const { return m_bTransformDirty; }
    void ClearTransformDirty() { m_bTransformDirty = false; }

    void UpdateRootPropertiesAndEffects();
    void UpdateWorldData();
    float GetBoundRadius() const;

    // Selective-update flags, an update at time 0 with controllers and the node's bound.
    static void PrepareModelNode(NiNode* node);
    // A clone of the model from the model cache, its texture change applied.
    static NiAVObjectPtr LoadModelFromCache(const char* modelName, const char* textureChangeName, bool flag);
    static NiActorManager* LoadActorManagerFromCache(const char* kfmName, const char* textureChangeName);
    // The time of the sequence's text key "end"; 0 (reported) without it.
    static float GetSequenceEndTime(NiControllerSequence* sequence);
    // The animated models' answers about one of their sequences (null: none by that id, or the
    // actor not applied yet): the time of the query's text key into the query (1, or 0 without
    // the sequence or the key name); the sequence's text keys (0 without); the time into the
    // sequence, finite and under 9 seconds, else 0.
    static intptr_t AnswerTextKeyTime(NiControllerSequence* sequence, STextKeyTimeQuery* query);
    static intptr_t AnswerTextKeys(NiControllerSequence* sequence);
    // The animation the applied actor plays (checked against the one last set), or before it
    // is applied (applied null) the one last set.
    static intptr_t AnswerTargetAnimation(NiActorManager* applied, int32_t targetAnimation);
    static float GetSequencePhase(NiControllerSequence* sequence);
    // The animated models' sequence steps on their actor (`lastAnimationTime`: the time of its
    // last update). Hold end: the sequence becomes the target (`target` set when the actor takes
    // it) and is held at its end. Play: once at full weight, in step with `syncId` (0: none), from
    // the actor's current time. Time: the sequence set to `time`; nothing without the actor.
    static void HoldSequenceEnd(NiActorManager* actor, int32_t id, int32_t& target);
    static void PlayActorSequence(NiActorManager* actor, int32_t id, int32_t syncId, float lastAnimationTime);
    static void SetActorSequenceTime(NiActorManager* actor, int32_t id, float time, float lastAnimationTime);
    // Message 225 to the game object: 1 when no node of the model carries collision data.
    void NotifyCollisionPresence(NiAVObject* model);

    // The scene object whose root carries the node's "sceneObject" tag, or null. The tag holds a
    // 32-bit number the object registered, never an address.
    static CSceneObject* FindSceneObject(const NiAVObject* node);
    // The movement message ids the scene object takes (HandleMoveMessage).
    static bool IsMoveMessage(int32_t id);

    // ---- movement along the server's paths
    bool IsCorrectionPending() const { return m_bCorrectionPending; }
    const NiPoint3& GetPositionCorrection() const { return m_kPositionCorrection; }
    float GetMoveHeadingOffset() const { return m_fMoveHeadingOffset; }
    int32_t GetLastMoveTime() const { return m_iLastMoveTime; }
    const CPosCalc& GetPosCalc() const { return m_posCalc; }
    void ApplyPositionCorrection(NiPoint3& position, int32_t elapsed);
    void MoveByPosCalc();
    void MoveOnGround(float stepTolerance);
    bool MoveVertical(float dt, float verticalSpeed, float snapTolerance, float probeTolerance, int32_t mode);
    void MoveWithVerticalSpeed(float dt, float verticalSpeed);
    void SnapToGround(NiPoint3& position, float probeTolerance, CCollisionManager* manager);
    bool ApplyVerticalMove(int32_t mode, const NiPoint3& previous, NiPoint3& position, CCollisionManager* manager,
                           float snapTolerance, float probeTolerance);
    void SnapToGroundLimited(NiPoint3& position, float probeTolerance);
    NiPoint3 PlaceOnPredictedGround();
    NiPoint3 GetCurrentVelocity() const;
    float GetCurrentSpeed() const;

    // The step-height limit of the ground moves and the characters.
    static constexpr float STEP_HEIGHT_LIMIT = 12.0f;

    // ---- collision volumes and the collision move (SceneObjectCollision.cpp)
    // The volume root with its two upright capsules; once per object.
    void CreateABVRoot();
    // The two capsules on the node; the wire display of the volume when show is set, else null.
    NiNode* BuildCollisionVolumes(NiNode* node, bool show, const char* name);
    // The full-height capsule (jumps, knocked flying) or the raised one (the ground states).
    void ChangeCollisionData(bool fullHeight);
    SCollisionContacts& GetContacts() { return m_contacts; }
    void ClearContacts() { m_contacts.Clear(); }
    NiCollisionData* GetCollisionA() const { return m_spCollisionA; }
    NiCollisionData* GetCollisionB() const { return m_spCollisionB; }
    // Advances by velocity x dt against terrain and collision geometry; true when the mode changed,
    // a rise stopped or the bottom of the water was reached.
    bool MoveWithCollision(const NiPoint3& velocity, float dt, float nearLimit, float probe, int32_t& mode,
                           bool& stopped, bool& blocked);
    // Walls, other contacts, their summed normal and the smallest wall slide of the contacts.
    void ResolveContacts(const NiPoint3& velocity, int32_t mode, int32_t& walls, int32_t& others, NiPoint3& normal,
                         NiPoint3& slide) const;
    bool ApplyGroundState(bool touching, int32_t& mode, const NiPoint3& from, NiPoint3 to, float step, bool steep,
                          CCollisionManager* manager);
    // The sign (+1, 0, -1) of the horizontal dot product.
    static float HorizontalSign(const NiPoint3& a, const NiPoint3& b);
    // The steepest walkable slope, 48 degrees.
    static constexpr float MAX_WALKABLE_SLOPE = 3.14159265f * 48.0f / 180.0f;

protected:
    // The world's lighting of this object (highlight adds the global light offset, the tint its
    // colour; fixed lighting binds the object's light as a character light).
    void UpdateWorldLighting(int32_t kind, int32_t lightIndex);
    // Lets go the lamps (point lights of the light triggers) that reached the model where it
    // stood, before its lighting is chosen again for a new place; the model's own light and a
    // light an effect shares with it stay.
    void LetGoPointLights();
    // One frame of a shaking model: every period the side swaps, and the root is updated moved
    // along the camera's right axis by the amplitude, then put back.
    static void UpdateShakenRoot(NiNode* root, float t, float dt, float period, float amplitude, float& timer,
                                 int32_t& phase);
    // A loaded model's lighting chosen again (as `kind`, with light `lightIndex`) when it has moved
    // since the last choice, a refresh was asked for or `refreshTime` seconds have passed.
    void RefreshModelLighting(float dt, float refreshTime, int32_t kind, int32_t lightIndex);
    // An applied actor's frame: its animation to t (kept in lastAnimationTime), then the root:
    // shaken while the shake is on, else updated.
    void UpdateActorFrame(NiActorManager* actor, float t, float dt, const SActorFrame& frame, float& lastAnimationTime,
                          SModelShake& shake);
    // The root's world bound held to at least `minRadius`.
    void KeepMinimumBound(float minRadius);
    // A loaded model handed to the renderer: its root forced to 0.3 alpha while transparent, with
    // its own alpha while that is custom, else `plain` drawn as it is (null: nothing); then the
    // bound wire (when there is one) and the shadow's decals.
    void RenderModelRoot(CRenderer* renderer, NiAVObject* plain, NiNode* abvWire);
    // The real-time shadow (when cast) follows the root.
    void UpdateModelShadow(bool throttled);
    // The shadow's first (terrain) or second (model) receiver and its receiver value.
    void SetModelShadowReceiver(NiNode* node, bool firstSlot, float value);
    // Movement messages 13-16, 129, 131, 154 and 168; false for other ids.
    bool HandleMoveMessage(int32_t id, intptr_t record);
    // The tint the object's lighting takes (rgb: red, green, blue bytes; null keeps the colour).
    void SetLightTint(bool on, const uint8_t* rgb);
    // The selection highlight; the lighting is chosen again.
    void SetHighlight(bool on);
    // The common head of the move steps: position at the current server time with the correction
    // blended in; the heading follows the path.
    NiPoint3 MoveStepHead(bool sinceLastMessage);
    void SendToGameObject(int32_t id, intptr_t a1, intptr_t a2);
    // The collision manager of the game world, null without a world.
    static CCollisionManager* GetWorldCollisionManager();

    CDynamicModelRootNodePtr m_spDynamicModelRootNode;
    NiNodePtr m_spABVRoot;
    NiDirectionalLightPtr m_spLight;
    CGameObject* m_pGameObject = nullptr;
    float m_fHeading = 0.0f;
    float m_fTargetHeading = 0.0f;
    float m_fTurnSpeed = 14.0f;
    float m_fScale = 1.0f;
    float m_fTargetScale = 1.0f;
    NiPoint3 m_kUp = NiPoint3(0, 0, 1);
    NiPoint3 m_kTargetUp = NiPoint3(0, 0, 1);
    CPosCalc m_posCalc;
    float m_fMoveHeadingOffset = 0.0f;
    NiCollisionDataPtr m_spCollisionA;
    NiCollisionDataPtr m_spCollisionB;
    SCollisionContacts m_contacts;
    NiFogPropertyPtr m_spFogProperty;
    uint32_t m_uiShadowFrame = 0;
    // The real-time shadow of a cast-shadow object; null otherwise or when its texture could not
    // be made.
    std::unique_ptr<ShadowGeometry> m_pkShadowGeometry;
    float m_fAlpha = 1.0f;
    float m_fTargetAlpha = 1.0f;
    int32_t m_iLightCode = 0;
    SLightSetMark m_lightSetMark;
    NiColor m_kLightTint = NiColor(0, 0, 0);
    NiPoint3 m_kPositionCorrection = NiPoint3(0, 0, 0);
    int32_t m_iLastMoveTime = 0;
    bool m_bCastShadow = false;
    bool m_bCorrectionPending = false;
    bool m_bTransformDirty = true;
    bool m_bAlignToGround = false;
    bool m_bAlphaLocked = true;
    bool m_bCustomAlpha = false;
    bool m_bLightTint = false;
    bool m_bFixedLighting = false;
    bool m_bHighlight = false;
    bool m_bRefreshLighting = false;
    bool m_bTransparent = false;
    bool m_bLightingFlag = false;
    // Where and how long ago a loaded model's lighting was last chosen.
    float m_lightTimer = 0.0f;
    NiPoint3 m_lastLightPosition = NiPoint3(0, 0, 100000000.0f);

private:
    int32_t m_iSceneObjectTag = 0;
    // PrefetchModelTree's addresses, and the root and child revision they were collected from.
    std::vector<SModelPrefetchRange> m_prefetchRanges;
    std::vector<const char*> m_prefetchLines;
    std::vector<const char*> m_drawPrefetchLines;
    const NiNode* m_pPrefetchRoot = nullptr;
    unsigned int m_prefetchChildRevision = 0;
};

// The current server time in milliseconds (the game state's estimate; the tick without it).
int32_t GetSceneServerTime();
