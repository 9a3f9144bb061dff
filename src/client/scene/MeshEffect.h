#pragma once
// A short-lived game object that shows one record of the effect table: a model from the
// effect-model cache placed and moved as the record's motion says (on a master, at a position,
// toward a target position or following a target), lit by two default lights and removed by
// the world once it reports itself finished.
#include "client/objects/EffectObject.h"
#include "client/scene/Decal.h"
#include "client/scene/EffectKind.h"
#include "client/util/KeptObjectMemory.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiNode.h"

#include <cstdint>
#include <memory>
#include <string>

class CCharacter;
class CGameObject;
struct SEffectInfo;

class CMeshEffect : public CEffectObject
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();
    static void Register();
    static void Unregister();

    // The record shown for an effect id the table does not hold.
    static constexpr int32_t FALLBACK_EFFECT_ID = 7;

    ~CMeshEffect() override;

    // A footstep's dust, a hit's spark: an effect is made in the memory of one deleted before
    // (deleted on the unload thread, made on the main thread).
    static void* operator new(size_t size) { return KeptObjectMemory<CMeshEffect>::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept
    {
        KeptObjectMemory<CMeshEffect>::Deallocate(block, size);
    }

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    bool UpdateBasic(float dt, float t) override { return Update(dt, t); }
    bool Update(float dt, float t) override;
    int32_t Render(CRenderer* renderer) override;
    const NiPoint3& GetPosition() override;
    void SetPosition(const NiPoint3& position) override;
    void OnRemove() override;

    void InitOnMaster(CGameObject* master, int32_t effId, int32_t key, int32_t soundId, float frequency);
    void InitAtPosition(const NiPoint3& pos, const NiPoint3& direction, int32_t effId, int32_t key, float frequency);
    void InitAtPositionToTarget(const NiPoint3& pos, const NiPoint3& targetPos, int32_t effId, int32_t key,
                                float frequency);
    void InitWithTarget(const NiPoint3& pos, CGameObject* target, int32_t effId, int32_t key, float frequency);
    // Ends a looping effect of that key (and, forced, any effect of that key) at the next update.
    void StopLoop(int32_t key, bool force);
    // Lets go of the master, target, lights and model; from the world's removal (main thread)
    // the model is given back to the effect-model cache to be handed out again.
    void Release(bool giveModelBack = false);

    static void CreateDefaultLights();
    static void ReleaseDefaultLights();
    static NiDirectionalLight* GetDefaultLight(int index);
    // The node leaves the default lights it is listed by (a node of none is left as it is).
    static void DetachDefaultLights(NiNode* node);

    // Every time controller of the object (its properties, children and effects too) plays at
    // the frequency; the effect's life becomes the latest end key time found.
    void SetControllersFrequency(NiObjectNET* object, float frequency);
    // Adds e to the first colour animation of every material and d to the later ones (keys of
    // (0, 0, 0), or (0, 0, 0, 1), stay); Release takes the offsets back.
    static void ShiftMaterialColorKeys(NiAVObject* object, const NiPoint3& e, const NiPoint3& d);

    CGameObject* GetMaster() const { return m_pMaster; }
    CGameObject* GetBoundTarget() const { return m_pBoundTarget; }
    NiNode* GetModelRoot() const { return m_spModelRoot; }
    CEffectKind* GetEffectKind() const { return m_pEffectKind.get(); }
    CDecal* GetDecal() const { return m_pDecal.get(); }
    float GetEndTime() const { return m_endTime; }
    float GetTime() const { return m_time; }
    bool IsLooping() const { return m_bLoop; }
    bool IsAttached() const { return m_bAttached; }
    int32_t GetKey() const { return m_key; }
    int32_t GetEffectId() const { return m_effId; }
    int32_t GetSoundId() const { return m_soundId; }
    // The motion the effect was built with (0 when the attachment node was missing).
    int32_t GetBuiltMotion() const { return m_builtMotion; }
    const NiPoint3& GetTargetPos() const { return m_targetPos; }
    float GetMasterHeight() const { return m_masterHeight; }
    NiDynamicEffect* GetSharedLight() const { return m_spSharedLight; }

private:
    const SEffectInfo* CommonStart(int32_t effId, int32_t key, float frequency, bool reportMissing);
    void Build(const SEffectInfo& record, const NiPoint3& pos, const NiPoint3& offset, float heightOffset);
    void BuildMotion(const SEffectInfo& record, int32_t motion, const NiPoint3& pos, const NiPoint3& offset,
                     float heightOffset);
    NiNode* MasterRoot() const;
    float MasterAutoScale() const;

    CGameObject* m_pMaster = nullptr;
    CGameObject* m_pBoundTarget = nullptr;
    std::unique_ptr<CEffectKind> m_pEffectKind;
    std::unique_ptr<CDecal> m_pDecal;
    NiAVObjectPtr m_spSourceNode;
    NiNodePtr m_spModelRoot;
    // The cached model m_spModelRoot is a clone of (null when the root is no such clone): the
    // root goes back to it when the effect leaves the world.
    NiNodePtr m_spModelPrototype;
    NiDynamicEffectPtr m_spSharedLight;
    NiPoint3 m_colorOffsetE = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 m_colorOffsetD = NiPoint3(0.0f, 0.0f, 0.0f);
    bool m_bLoop = false;
    bool m_bScaleAuto = false;
    bool m_bAttached = false;
    bool m_bResetPhase = false;
    bool m_bTargetBound = false;
    bool m_bFreeRender = false;
    float m_time = 0.0f;
    float m_masterHeight = 0.0f;
    float m_endTime = 0.0f;
    int32_t m_key = 1;
    NiPoint3 m_targetPos = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 m_startPos = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 m_direction = NiPoint3(0.0f, 0.0f, 0.0f);
    std::string m_targetNodeName;
    int32_t m_effId = 0;
    int32_t m_soundId = -1;
    int32_t m_builtMotion = 0;
    NiPoint3 m_position = NiPoint3(0.0f, 0.0f, 0.0f);

    static NiDirectionalLightPtr ms_spDefaultLight1;
    static NiDirectionalLightPtr ms_spDefaultLight2;
};
