#pragma once
// The scene object of a player character: an actor loaded from the KFM file of its tribe and
// gender, dressed with 17 skin parts (head, hair, eyes, ears, worn equipment, weapon and guard),
// each from its own NIF files. Every file loads on the entity loader threads; the main thread
// applies the results at the start of its updates, a part three updates after its load arrived
// and at most one deferred look request per update.
#include "client/scene/Morpher.h"
#include "client/scene/RigidModel.h"
#include "client/scene/SkinnedModel.h"
#include "client/tables/PcShape.h"
#include "engine/animation/NiActorManager.h"
#include "engine/main/NiExtraData.h"

#include <array>
#include <atomic>
#include <deque>
#include <list>
#include <string>
#include <vector>

class CPartSkinnedModel;

class CPartSkinnedModelCallback : public NiActorManager::CallbackObject
{
public:
    void AnimActivated(NiActorManager*, NiActorManager::SequenceID, float, float) override {}
    void AnimDeactivated(NiActorManager*, NiActorManager::SequenceID, float, float) override {}
    // Message 10 (sequence id, key text) to the model.
    void TextKeyEvent(NiActorManager* manager, NiActorManager::SequenceID id, const NiFixedString& key,
                      const NiTextKeyMatch* match, float current, float event) override;
    // Message 9 (sequence id, 0) to the model.
    void EndOfSequence(NiActorManager* manager, NiActorManager::SequenceID id, float current, float event) override;

    CPartSkinnedModel* m_pParent = nullptr;
};

class CPartKfmLoadNotifyTarget : public CEntityLoadNotifyTarget
{
public:
    CPartKfmLoadNotifyTarget() { m_loadType = LOAD_TYPE_MODEL; }
    void Set(CPartSkinnedModel* model, const char* kfmName, const char* textureChangeName);
    void Load(void* context) override;
    void Notify(void* actorManager) override;

private:
    CPartSkinnedModel* m_pPartSkinnedModel = nullptr;
    std::string m_kfmName;
    std::string m_textureChangeName;
};

// The files of one skin part, loaded in request order; the list handed back keeps a null entry
// for a file that did not load, so the entries stay in the order the apply operation reads them.
class CPartNifLoadNotifyTarget : public CEntityLoadNotifyTarget
{
public:
    CPartNifLoadNotifyTarget() { m_loadType = LOAD_TYPE_PART_MODEL; }
    void Set(CPartSkinnedModel* model, int32_t skinPart);
    void AddRequest(const char* nifName, const char* textureChangeName, bool flag);
    size_t GetRequestCount() const { return m_nifNames.size(); }
    void Load(void* context) override;
    void Notify(void* models) override;

private:
    CPartSkinnedModel* m_pPartSkinnedModel = nullptr;
    int32_t m_skinPart = 0;
    std::vector<std::string> m_nifNames;
    std::vector<std::string> m_textureChangeNames;
    std::vector<bool> m_flags;
};

class CPartSkinnedModel : public CSceneObject
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();

    enum
    {
        PART_HEAD,
        PART_HAIR,
        PART_EYE,
        PART_EAR,
        PART_HELMET,
        PART_BAND,
        PART_EYE_EQUIP,
        PART_MOUTH_EQUIP,
        PART_EAR_EQUIP,
        PART_UPPER,
        PART_UNDER,
        PART_FOOT,
        PART_HAND,
        PART_BELT,
        PART_SHOULDER,
        PART_WEAPON,
        PART_WEAPON_GUARD,
        PART_SIZE
    };
    static constexpr int32_t PART_MODEL_SIZE = 26;
    static constexpr int32_t PART_APPLY_DELAY = 3;

    struct SThreadLoadedPartModels
    {
        std::deque<NiAVObjectPtr> loadedModels;
    };
    struct SPendingPartRequest
    {
        int32_t skinPart;
        SPcShape shape;
    };

    CPartSkinnedModel();
    ~CPartSkinnedModel() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    void ApplyThreadLoad() override;
    void Update(float dt, float t) override;
    void Render(CRenderer* renderer) override;
    int32_t UpdateShadow(bool throttled) override;
    int32_t SetShadowReceiver(NiNode* node, bool firstSlot, float value) override;
    int32_t Reserved(float, float, float, bool, int32_t) override { return 0; }
    int32_t UpdateBodyTwist(float dt, float t, bool left, bool right, bool back, bool forward, bool moving, bool mix,
                            bool walk, float yawOffset) override;
    void SetABVWire(NiNode* node) override;
    NiNode* GetModelRoot() override { return m_spNifRoot; }
    void SetScale(float scale) override;
    void SetModelPos(const NiPoint3& position) override;
    bool CancelPendingLoads() override;
    bool IsLoaded() override { return m_bActorManagerApplied && !m_bAnyPartPending; }
    void CancelPendingLoadsAndWait() override;
    bool IsInvisible() override { return !m_bActorManagerApplied || !m_bPartsReady || m_fAlpha == 0.0f; }
    void ApplyScaleFactor(float factor) override;
    float GetBodyTwist() override { return m_bodyTwist; }

    bool Init(const NiTransform& start, const SPcShape& shape, int32_t shadowGridRadius, uint32_t shadowTextureSize,
              bool fixedLighting);
    void SetShape(const SPcShape& shape, bool force);
    // The look as given, or the default look when its tribe-gender is none of the bodies (the
    // server's value: one line on the debug output, no dialog).
    static SPcShape CheckedShape(const SPcShape& shape);
    void ProcessThreadLoad();
    // Loader thread, under the world's load semaphore.
    void OnActorManagerLoaded(NiActorManager* actorManager);
    void OnPartModelsLoaded(const std::vector<NiAVObjectPtr>& models, int32_t skinPart);
    void ApplySkinPart(int32_t skinPart);
    void SetSkinPart(const SPcShape& shape, int32_t skinPart);
    void SetPart(const SPcShape& shape, int32_t skinPart, bool force);
    void QueueMessage(int32_t id, intptr_t a1, intptr_t a2, float value, const char* text = nullptr);
    void ReplayQueuedMessages();
    NiNode* GetNifRoot();

    static void CreateExtraData();
    static void DestroyExtraData();
    static NiExtraData* GetPartSkinnedExtraData() { return ms_spPartSkinnedExtraData; }
    static NiExtraData* GetWeaponGuardExtraData() { return ms_spWeaponGuardExtraData; }
    static void TagPartGeometry(NiAVObject* mesh);
    static void TagWeaponGeometry(NiAVObject* mesh);

    // ---- equipment parts
    void SetHead(const SPcShape& shape, bool force);
    void SetHair(const SPcShape& shape, bool force);
    void SetEyes(const SPcShape& shape, bool force);
    void SetEars(const SPcShape& shape, bool force);
    void SetHelmet(const SPcShape& shape, bool force);
    void SetBand(const SPcShape& shape, bool force);
    void SetEyeEquip(const SPcShape& shape, bool force);
    void SetMouthEquip(const SPcShape& shape, bool force);
    void SetEarEquip(const SPcShape& shape, bool force);
    void SetUpper(const SPcShape& shape, bool force);
    void SetUnder(const SPcShape& shape, bool force);
    void SetFoot(const SPcShape& shape, bool force);
    void SetHand(const SPcShape& shape, bool force);
    void SetBelt(const SPcShape& shape, bool force);
    void SetShoulder(const SPcShape& shape, bool force);
    void SetWeapon(const SPcShape& shape, bool force, bool dual);
    void SetWeaponGuard(const SPcShape& shape, bool force);
    void ApplyHead();
    void ApplyHair();
    void ApplyEyes();
    void ApplyEars();
    void ApplyHelmet();
    void ApplyBand();
    void ApplyEyeEquip();
    void ApplyMouthEquip();
    void ApplyEarEquip();
    void ApplyUpper();
    void ApplyUnder();
    void ApplyFoot();
    void ApplyHand();
    void ApplyBelt();
    void ApplyShoulder();
    void ApplyWeapon();
    void ApplyWeaponGuard();

    void RefreshHeadgear();
    void ApplyHideType(NiAVObject* mesh, int32_t hideType);
    void ApplyColourLetter(NiAVObject* mesh, int32_t kind, bool force);
    void ApplyColours(const SPcShape& shape, int32_t kind);
    void SetWeaponOnBody(bool onBody);
    void RemoveWeapon();
    void RemoveWeaponGuard();
    NiAVObject* AttachSkinnedPart(NiAVObject* loadedModel, NiNode* skeletonRoot, const char* meshName);

    // ---- update, animation and faces
    void ProcessMorph(float dt);
    void UpdateTwistAngles(bool left, bool right, bool back, bool forward, bool mix, bool walk, float yaw,
                           float targets[4]);
    float GetHeadTurnTarget(bool left, bool right, bool back, bool forward, bool walk) const;
    void SetAnimation(int32_t id);
    void RestartAnimation(int32_t id);
    void SetAnimationHoldEnd(int32_t id);
    void PlaySequence(int32_t id, int32_t syncId);
    void SetSequenceTime(int32_t id, float time);
    float GetAnimationPhase();
    void PlaySequenceGroup(int32_t groupId);
    void StopSequenceGroup(int32_t groupId);
    void SetFaceIdle(bool idle);
    void SetFacialExpression(int32_t expression);
    static void* MorphEndHook(void* owner);

    // ---- state seen by the game and the tests
    const SPcShape& GetShape() const { return m_shape; }
    // The model id the part currently shows (the shape's slot of the part's model type).
    static int32_t GetPartModelId(const SPcShape& shape, int32_t skinPart);
    // The raw pointer on both sides: a counted one on one side would count the manager up and down
    // (two locked instructions) at every call.
    NiActorManager* GetActorManager() const
    {
        return m_bActorManagerApplied ? static_cast<NiActorManager*>(m_spActorManager) : nullptr;
    }
    bool IsActorManagerApplied() const { return m_bActorManagerApplied; }
    bool ArePartsReady() const { return m_bPartsReady; }
    bool IsPartPending(int32_t skinPart) const;
    bool IsAnyPartPending() const { return m_bAnyPartPending; }
    size_t GetPendingRequestCount() const { return m_pendingPartRequests.size(); }
    size_t GetQueuedMessageCount() const { return m_queuedMessages.size(); }
    NiAVObject* GetPartModel(int32_t index) const;
    int32_t GetTargetAnimation() const { return m_eTargetAnimation; }
    CMorpher& GetMorpher() { return m_morpher; }
    NiAVObject* GetHead() const { return m_spHead; }
    NiAVObject* GetHair() const { return m_spHair; }
    NiAVObject* GetHelmet() const { return m_spHelmet; }
    NiAVObject* GetBand() const { return m_spBand; }
    NiAVObject* GetUpper() const { return m_spUpper; }
    NiAVObject* GetUnder() const { return m_spUnder; }
    NiAVObject* GetHand() const { return m_spHand; }
    NiAVObject* GetFoot() const { return m_spFoot; }
    NiAVObject* GetEye(int32_t i) const { return m_spEye[i & 1]; }
    NiAVObject* GetEar(int32_t i) const { return m_spEar[i & 1]; }
    NiAVObject* GetWeaponRight() const { return m_spWeaponRight; }
    NiAVObject* GetWeaponRightOnBody() const { return m_spWeaponRightOnBody; }
    NiAVObject* GetWeaponGuard() const { return m_spWeaponGuard; }
    NiAVObject* GetWeaponGuardOnBody() const { return m_spWeaponGuardOnBody; }
    int32_t GetHideType(int32_t skinPart) const;
    NiNode* GetBone(int32_t index) const; // spine1, spine, head, root
    NiAVObject* GetFootBone(bool left) const { return left ? m_spLeftFoot : m_spRightFoot; }
    float GetTwistAngle(int32_t index) const; // body, head twist, head turn, spine
    bool IsAnimationLocked() const { return m_bAnimationLocked; }
    bool IsWeaponOnBody() const { return m_bWeaponOnBody; }

private:
    // ---- message handlers, one for each message OnMessage consumes; the replies return what
    // the message answers
    // An animation message that comes before the actor manager is applied, kept for then (one
    // without the value or key it needs is dropped).
    void QueueUntilApplied(int32_t id, intptr_t a1, intptr_t a2);
    void OnDeactivateMixAnimation(int32_t sequenceId, const float* blendTime);
    void RegisterTextKey(int32_t sequenceId, const char* key);
    void ForwardToGameObject(int32_t id, intptr_t a1, intptr_t a2);
    void OnAnimationFrequency(int32_t sequenceId, const float* frequency);
    void OnAnimationOffset(int32_t sequenceId, const float* time);
    void OnSetShape(intptr_t shapeRecord);
    void OnSetShapePart(intptr_t shapeRecord, intptr_t part);
    intptr_t TargetAnimationReply();
    void OnFootMark(intptr_t leftFoot, intptr_t direction);
    void OnSequenceWeight(int32_t sequenceId, const float* weight);
    void OnPlayEventEffectKey(intptr_t a1, intptr_t a2);
    void OnSetScale(const float* scale);
    void OnSetTargetScale(const float* scale);
    void OnSetTargetAlpha(const float* alpha);
    // keep: the placement is also the one a restore returns to.
    void OnWeaponPlacement(bool onBody, bool keep);
    intptr_t OnScaleFactor(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2);
    intptr_t TextKeyTimeReply(STextKeyTimeQuery* query);
    intptr_t TextKeysReply(int32_t sequenceId);
    intptr_t AnimationDurationReply(int32_t aniId, float* out);
    intptr_t AnimationCycleReply(int32_t aniId, SIntFloat* out);
    void SetLightId(int32_t lightId);
    void SetShake(bool shake, bool strong);
    void LockAnimation(CEntity* sender, intptr_t aniId);
    void SetHelmetSwitch(bool show);
    void OnApplyColours(intptr_t shapeRecord, int32_t kind);
    void OnFacialMorph(int32_t expression);
    intptr_t AnimationTimeReply(float* out);

    struct SPartFiles
    {
        const char* nifName = "";
        const char* tciName = "";
        int32_t hideType = -1;
        int32_t lodId = -1;
    };
    // The shape table's entry of the part for the shape (model type of the part); the hide type
    // is written to hideTarget when given.
    static bool LookUpPart(const SPcShape& shape, int32_t skinPart, SPartFiles& files);
    bool BeginSet(const SPcShape& shape, int32_t skinPart, bool force);
    void RequestPart(int32_t skinPart, const std::vector<std::string>& nifNames, const char* tciName);
    // The set operation of a part with one NIF and, when named, its LOD.
    void SetEquipment(const SPcShape& shape, bool force, int32_t skinPart, int32_t* hideTarget, bool acceptsDummy);
    void RemovePartMeshes(int32_t skinPart);
    void DetachMesh(const char* meshName, int32_t times);
    const char* PartMeshName(int32_t skinPart, int32_t index) const;
    // The i-th loaded model of the part, or null (missing or a file that did not load).
    NiAVObject* LoadedModel(int32_t skinPart, size_t index) const;
    // The rigid equipment apply: mesh from the first model, LOD from the second.
    NiAVObject* ApplyEquipment(int32_t skinPart, int32_t entry, bool skinned, int32_t colourKind);
    void ApplyGarment(int32_t skinPart, int32_t entry, NiAVObjectPtr& member, int32_t partnerPart,
                      NiAVObjectPtr& partner, int32_t& ownHide, int32_t& partnerHide);
    NiAVObject* PlaceWeaponCopy(NiAVObject* loadedModel, const char* meshName, const char* rotateName,
                                const char* boneName, float zoom, const char* tciName);
    void UpdateShadowCaster();
    void ApplyTwist(float t);
    NiControllerSequence* FindSequence(int32_t id) const;
    int32_t& PartHideType(int32_t skinPart);

    NiActorManagerPtr m_spActorManager;
    NiActorManagerPtr m_spLoadedActorManager;
    NiNodePtr m_spNifRoot;
    NiNodePtr m_spABVWire;
    float m_lastAnimationTime = 0.0f;
    SPcShape m_shape;
    CPartSkinnedModelCallback m_callback;
    int32_t m_eTargetAnimation = -1;
    NiAVObjectPtr m_spHelmet, m_spBand, m_spHair, m_spHead, m_spHand, m_spFoot, m_spUpper, m_spUnder;
    NiAVObjectPtr m_spEar[2];
    NiAVObjectPtr m_spEye[2];
    int32_t m_helmetHideType = -1;
    int32_t m_bandHideType = -1;
    int32_t m_upperHideType = -1;
    int32_t m_underHideType = -1;
    int32_t m_handHideType = -1;
    int32_t m_footHideType = -1;
    int32_t m_unusedHideType = -1;
    NiAVObjectPtr m_spWeaponRight, m_spWeaponRightOnBody, m_spWeaponLeft, m_spWeaponLeftOnBody;
    NiAVObjectPtr m_spWeaponGuard, m_spWeaponGuardOnBody;
    bool m_bDualWeapon = false;
    bool m_bWeaponOnBody = true;
    bool m_bPartsReady = false;
    CMorpher m_morpher;
    NiNodePtr m_spSpineBone1, m_spSpineBone, m_spHeadBone, m_spRootBone;
    NiAVObjectPtr m_spRightFoot, m_spLeftFoot;
    NiAVObjectPtr m_spPartModels[PART_MODEL_SIZE];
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
    float m_headTwist = 0.0f, m_headTurn = 0.0f, m_spineTwist = 0.0f, m_bodyTwist = 0.0f, m_bodyTwistTarget = 0.0f;
    float m_twistSpeed = 1.0f;
    float m_twistScale = 1.5f;
    std::string m_guardHandParent, m_guardHandMesh, m_guardBodyParent, m_guardBodyMesh;
    // The ids of the part loads in flight, 0 when none.
    std::array<std::atomic<uint64_t>, PART_SIZE> m_partLoadIds{};
    std::array<bool, PART_SIZE> m_bPartLoadPending{};
    std::array<std::atomic<int32_t>, PART_SIZE> m_partApplyDelay{};
    bool m_bAnyPartPending = false;
    SThreadLoadedPartModels m_threadLoadedPartsModels[PART_SIZE];
    std::deque<SPendingPartRequest> m_pendingPartRequests;

    static NiExtraDataPtr ms_spWeaponGuardExtraData;
    static NiExtraDataPtr ms_spPartSkinnedExtraData;
};
