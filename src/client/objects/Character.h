#pragma once
// The common body of every creature of the game scene (non-player characters, other players,
// the local player, the body on the select screen): it builds its scene object from a rigid, a
// skinned or a part-skinned model, draws a blob shadow and a selection mark under its feet,
// carries a ridden vehicle that seats it on the vehicle's "attach" node, keeps its relations to
// other objects two-sided, times its motions and effects and plays its sounds. The state
// machines live in the derived classes.
#include "client/util/KeptNodeAllocator.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/sound/SoundHelper.h"
#include "client/sound/SoundObject.h"
#include "client/tables/SoundInfo.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>

class CNumber;
class CSelectionDecal;
class CShadowDecal;
class CSkinnedModel;
class NiTextKeyExtraData;
struct SEffectKeys;
struct SPcShape;

// What the rigid and skinned set-ups take: the model files, the start place and facing, the
// scale, whether the model casts a shadow, and three values the model's Init takes unchanged.
struct SSceneObjectInitParam
{
    const char* modelName = "";
    const char* secondName = "";
    const NiPoint3* position = nullptr;
    const NiPoint3* direction = nullptr; // x and y used
    float scale = 1.0f;
    uint8_t castShadow = 0;
    int32_t shadowGridRadius = 0;
    int32_t shadowTextureSize = 0;
    uint8_t fixedLighting = 0;
};

// One running motion: an attack motion (flag 1) or another motion (0), its length and the time
// it has run, in seconds.
struct SMotionTimer
{
    uint8_t endNotify = 0;
    float duration = 0.0f;
    float elapsed = 0.0f;
};
// Motions start and end all the time (every attack, every idle clip): the list keeps its nodes.
using MotionTimerList = std::list<SMotionTimer, KeptNodeAllocator<SMotionTimer>>;

// An effect started once its delay has run; also the record of message 136.
struct SDelayedEffect
{
    float delay = 0.0f;
    float elapsed = 0.0f;
    int32_t effectId = 0;
    int32_t value = 0;
    float ratio = 1.0f;
};
static_assert(sizeof(SDelayedEffect) == 20, "message 136 carries 20 bytes");

// The second argument of message 142: the value handed to the effects and whether the event's
// animation is played.
struct SEventEffectPlay
{
    int32_t value = 0;
    uint8_t playAnimation = 0;
};

// The effects, names, numbers and chasers a character keeps: entries come and go with every
// footstep and hit, so their nodes are kept for the next.
using RelatedObjectSet = std::set<CGameBaseObject*, std::less<CGameBaseObject*>, KeptNodeAllocator<CGameBaseObject*>>;

class CCharacter : public CGameObject, public ISoundManaged
{
public:
    ENTITY_DECLARE_RTTI;

    CCharacter();
    ~CCharacter() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    bool UpdateBasic(float dt, float t) override;
    bool Update(float dt, float t) override;
    int32_t Render(CRenderer* renderer) override;
    int32_t UpdateShadow(bool throttled) override;
    bool IsReadyToDelete() override;
    void OnRemove() override;
    void SetSelected(bool selected) override;
    bool HasMixAnimation() override { return m_mixAniIndex != -1; }

    virtual float GetBodyTwist() { return 0.0f; }
    virtual void UpdateVehicle(float dt, float t);
    // Combat sounds of the derived classes; nothing here.
    virtual void PlayGuardSound() {}
    virtual void PlayDamageVoice() {}
    virtual void PlaySkillSound(int32_t skillId);
    virtual void PlayAttackVoice() {}
    virtual void PlaySkillStateSound(int32_t skillId, int32_t state);
    virtual SoundHandle PlayMoveSound(int32_t moveType, bool first);
    virtual SoundHandle PlayJumpSound(int32_t moveType);
    // The tracking mode the effect's sound used.
    virtual int32_t PlayEffectSound(int32_t effectId);

    // ---- set-up
    bool InitSceneObjectWithRigidModel(SSceneObjectInitParam param);
    bool InitSceneObjectWithKfm(SSceneObjectInitParam param);
    bool InitSceneObjectWithPartSkinnedModel(const SPcShape& shape, const NiPoint3& position, const NiPoint3& direction,
                                             int32_t shadowGridRadius, int32_t shadowTextureSize,
                                             int32_t fixedLighting);
    // Keeps the size as the mark size and, unless noShadow, makes the blob shadow.
    bool SetShadow(bool noShadow, float size, int32_t count, float depth, int32_t extra);
    void SetHeight(float height) { m_height = height; }
    float GetHeight() const { return m_height; }
    void SetSize(float size) { m_size = size; }
    float GetSize() const { return m_size; }
    void SetEffectOffset(const NiPoint3& offset) { m_effectOffset = offset; }
    const NiPoint3& GetEffectOffset() const { return m_effectOffset; }
    const NiPoint3& GetEffectTargetPos() const { return m_effectTargetPos; }
    void SetEffectTargetPos(const NiPoint3& position) { m_effectTargetPos = position; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    void SetFamilyNameIndex(int32_t index) { m_familyNameIndex = index; }
    int32_t GetFamilyNameIndex() const { return m_familyNameIndex; }
    float GetMarkSize() const { return m_markSize; }
    float GetAniRatio() const { return m_aniRatio; }

    // ---- vehicle
    void RideVehicle(int32_t vehicleId);
    void GetOffVehicle();
    bool HasVehicle() const { return m_pVehicle != nullptr; }
    int32_t GetVehicleId() const { return m_vehicleId; }
    CSkinnedModel* GetVehicle() const { return m_pVehicle; }

    // Message 53: the floating number of a hit-number record (the styles of the word kinds are
    // set in the record when there is no target); null when the display kind shows none or the
    // tables have no entry.
    CNumber* ShowNumber(CEntity* target, SHitNumberRecord& record);
    static constexpr int32_t NO_NUMBER = -2;
    // The number kind of a display kind: -1 digits, 0-2 the word glyphs, NO_NUMBER for none.
    static int32_t GetNumberKind(int32_t displayKind);

    // The object this character acts on: the old one is told (message 141), the new one too
    // (144), so that either side can go first.
    void SetAttachedTo(CGameBaseObject* object);
    CGameBaseObject* GetAttachedTo() const { return m_pAttachedTo; }
    // Sets the model upright (ground normal straight up) for one transform rebuild.
    void ResetGroundTilt();

    CShadowDecal* GetShadow() const { return m_pShadow; }
    CSelectionDecal* GetSelectionMark() const { return m_pSelectionMark; }

    // ---- relations kept two-sided (messages of the attackers, targets and links)
    // Every related object is told to forget this character; every set is emptied.
    void ReleaseLinks();
    const std::set<CGameObject*>& GetAttackers() const { return m_attackers; }
    // Every pending hit of a target, in the order they were scheduled.
    const std::multimap<CGameObject*, SPcHitRecord>& GetTargetMap() const { return m_targetMap; }
    const std::set<CGameObject*>& GetLinkedObjects() const { return m_linkedObjects; }
    CGameObject* GetLinkTarget() const { return m_pLinkTarget; }
    CGameObject* GetSelectionMaster() const { return m_pSelectionMaster; }
    const RelatedObjectSet& GetAttachedObjects() const { return m_attachedObjects; }
    const RelatedObjectSet& GetEffectChasers() const { return m_effectChaserMap; }
    const RelatedObjectSet& GetNumbers() const { return m_numberMap; }
    const RelatedObjectSet& GetEffects() const { return m_effectMap; }
    const RelatedObjectSet& GetNames() const { return m_nameMap; }
    bool GetCombatFlag() const { return m_bCombatFlag != 0; }

    // ---- motion timers, text keys and delayed effects
    void StartAttackMotion(float durationSecond, float aniRatio);
    void StartMotionTimer(float durationSecond, float aniRatio);
    void StartMixAnimationTimer(float durationSecond, float aniRatio);
    bool IsOnAttackMotion() const { return !m_attackMotions.empty(); }
    void StopMixAnimation();
    void StopAllMixAnimations();
    void SetMixAnimation(int32_t aniId);
    // The third value is not read.
    void StartSwitchTimers(bool both, float first, float unused, float second, float secondAlone);
    void PlayAnimationEffectKeys(int32_t aniId, float ratio, int32_t value);
    void PlayEffectKeysFromMap(int32_t aniId, const SEffectKeys& keys, float ratio, int32_t value);
    // The skill-effect keys of the current skill and stage; null after a debug line (once for
    // each numbered site: the skill comes from the server).
    const SEffectKeys* GetSkillKeys(const char* site);
    // The time of the animation's text key "end", 0 when the body does not know it.
    float GetTextKeyEndTime(int32_t aniId);
    // The duration of an animation of the body, 0 when the body does not know it.
    float GetAnimationDuration(int32_t aniId);
    void PlayHitSoundKeys(int32_t aniId, float ratio);
    // Message 142: the event's animation and its effect and sound keys, or with no animation
    // every effect of the map (message 88).
    void PlayEventEffect(const SEffectKeys& keys, const SEventEffectPlay* play);
    void UpdateTimers(float dt);
    void UpdatePendingHits(float dt);
    const MotionTimerList& GetAttackMotions() const { return m_attackMotions; }
    const MotionTimerList& GetMotionEnds() const { return m_motionEnds; }
    const MotionTimerList& GetMixAnimationTimers() const { return m_mixAnimations; }
    const std::list<SDelayedEffect>& GetDelayedEffects() const { return m_delayedEffects; }
    float GetSwitchTimer(int32_t index) const { return index == 0 ? m_switchTimerA : m_switchTimerB; }

    // ---- sounds
    void OnSoundMessage(ISoundOBject* sound, int32_t message) override;
    SoundHandle PlaySound(const char* name, SoundParam param, ISoundManaged* owner);
    // Mode 0 untracked, 1 keeps a sound already tracked under the key, 2 replaces it; another
    // mode plays nothing (the handle is empty then).
    SoundHandle PlayManagedSound(const char* name, const SoundParam& param, int32_t key, int32_t mode);
    SoundHandle FindTrackedSound(int32_t key) const;
    void StopTrackedSound(int32_t key);
    void StopAllSounds();
    void PlayDefenceSound(int32_t weaponId, int32_t action);
    void PlayHitMaterialSound(int32_t material, int32_t weaponForm);
    void PlaySwingSound(int32_t weaponType, int32_t attackIndex);
    void PlayTextKeySound(int32_t soundId, float delay);
    void PlayVehicleSound(int32_t vehicleId, bool mounting);
    size_t GetTrackedSoundCount() const { return m_trackedSounds.size(); }

    // The interface sounds of mounting and dismounting vehicle 0-3; 0 for any other vehicle.
    static int32_t GetVehicleSoundId(int32_t vehicleId, bool mounting);
    // The effect id a text key names ("eff_1201"), the sound id ("h1_77"); -1 for other keys.
    static int32_t ParseEffectKey(const char* key);
    static int32_t ParseHitSoundKey(const char* key);

private:
    // ---- message handlers, one for each message OnMessage consumes
    void OnRemoveAttacker(CEntity* sender);
    void OnRemoveTarget(CEntity* sender);
    void OnAddAttacker(CEntity* sender);
    // The sender is the target; hitRecord points at the SPcHitRecord to land.
    void OnAddTarget(CEntity* sender, intptr_t hitRecord);
    void OnSelected(CEntity* sender, bool selected);
    void OnSelectionReleased();
    // The sender taken out of (put into) one of the sets of attached numbers, effects, names
    // and chasers; RememberRelated returns the sender as a game object, null when it is none.
    void ForgetRelated(RelatedObjectSet& related, CEntity* sender);
    CGameBaseObject* RememberRelated(RelatedObjectSet& related, CEntity* sender);
    void OnEffectAttached(CEntity* sender);
    void StopEffectLoops(int32_t loop, bool stop);
    void ExpireNames(bool force);
    void OnPlayEffect(int32_t effectId, int32_t attachment);
    void OnPlayEffectAtPosition(intptr_t placement);
    intptr_t OnPlayEventEffect(CEntity* sender, intptr_t a1, intptr_t a2);
    void OnAttachObject(CEntity* sender);
    void OnUnlink(CEntity* sender);
    void LinkTo(CEntity* target);
    void OnLink(CEntity* sender);
    void AddDelayedEffect(intptr_t delayedEffect);
    void OnSetAniRatio(intptr_t ratio);
    void OnSetAlpha(intptr_t alphaValue);
    void DeleteTalkBalloon();
    void PlayCallSound(int32_t callId);
    void PlayUISound(int32_t soundId);
    void OnPlayAnimationEffects(int32_t aniId);
    intptr_t OnFallOrStand2(CEntity* sender, intptr_t a1, intptr_t a2);
    void OnShadowAlpha(intptr_t alpha);
    intptr_t PlayModelEffect();
    void OnShowHitNumber(CEntity* target, intptr_t hitNumber);

protected:
    // The effect a touch-down plays (PlayModelEffect), -1 for none.
    int32_t GetStepEffectId();
    // The scene object's model type (message 110 to this character), 0 without an answer.
    int32_t GetModelType();
    void CreateShadow(float size, int32_t count, float depth, int32_t extra);
    // After a change of the combat mode, not while riding: the weapons go to the hands or the
    // back at once in a skill's cast or launch (stateId: the derived class's current state),
    // otherwise with their animation.
    void PlaceWeaponsForCombatMode(int32_t stateId);
    // A stop record of the place and facing now, at the server's time (stop type 0).
    SStopRecord StopRecordHere();
    void ApplyWorldFog(CSceneObject* sceneObject);
    // The text keys of an animation of the scene object, null without them.
    NiTextKeyExtraData* GetTextKeys(int32_t aniId);
    void UpdateSwitchTimers(float dt);
    // One list of timers: elapsed time added, the finished removed; true when the last entry of
    // a list left it (flag: that entry's end-notify flag).
    static bool AdvanceTimers(MotionTimerList& timers, float dt, uint8_t* flag);

    CShadowDecal* m_pShadow = nullptr;
    CSelectionDecal* m_pSelectionMark = nullptr;
    CSkinnedModel* m_pVehicle = nullptr;
    CGameObject* m_pSelectionMaster = nullptr;
    CGameObject* m_pLinkTarget = nullptr;
    std::map<int32_t, SoundHandle> m_trackedSounds;
    float m_markSize = 1.0f;
    std::set<CGameObject*> m_linkedObjects;
    std::set<CGameObject*> m_attackers;
    std::multimap<CGameObject*, SPcHitRecord> m_targetMap;
    int32_t m_mixAniIndex = -1;
    std::set<int32_t> m_mixAniSet;
    RelatedObjectSet m_numberMap;
    RelatedObjectSet m_effectMap;
    RelatedObjectSet m_nameMap;
    MotionTimerList m_attackMotions;
    MotionTimerList m_motionEnds;
    MotionTimerList m_mixAnimations;
    std::list<SDelayedEffect> m_delayedEffects;
    RelatedObjectSet m_effectChaserMap;
    CGameBaseObject* m_pAttachedTo = nullptr;
    RelatedObjectSet m_attachedObjects;
    float m_switchTimerA = 0.0f;
    float m_switchTimerB = 0.0f;
    std::string m_name;
    int32_t m_familyNameIndex = 0;
    float m_height = 0.0f;
    float m_size = 1.0f;
    NiPoint3 m_effectOffset = NiPoint3(0, 0, 0);
    NiPoint3 m_effectTargetPos = NiPoint3(0, 0, 0);
    // The skill stage (0 casting, 1 after the cast, 2 launched directly, -1 finished), the idle
    // timer, the skill-stage timer and end time and the current skill of the derived classes.
    int32_t m_skillstate = -1;
    float m_idleTimer = 0.0f;
    float m_skillStageTimer = 0.0f;
    float m_skillStageDuration = 0.0f;
    int32_t m_curSkillId = -1;
    float m_aniRatio = 1.0f;
    void* m_pChatBalloon = nullptr;
    void* m_pTalkBalloon = nullptr;
    uint8_t m_bCombatFlag = 0;
    uint8_t m_bNoSwitchTimers = 0;
    int32_t m_vehicleId = -1;
};
