#pragma once
// The base of the game's visual effects: a game object that follows a target, keeping the
// target's list of chasing effects in step (messages 140 on attach, 138 on detach, 139 from a
// target that goes away). Beside it the effect-model cache: effect models are read from their
// NIF files once, kept as prototypes under their lower-case path and handed out as clones; a
// prototype unused for 30 s whose clones are all gone goes to the world's release list. Three
// effects are loaded at start-up and kept until shut-down.
#include "client/objects/GameObject.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CEffectObject : public CGameBaseObject
{
public:
    ENTITY_DECLARE_RTTI;

    CEffectObject() = default;
    ~CEffectObject() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    bool UpdateBasic(float dt, float t) override;
    // An effect object stays until its subclass says otherwise.
    bool Update(float dt, float t) override;
    int32_t Render(CRenderer* renderer) override = 0;
    const NiPoint3& GetPosition() override = 0;
    void SetPosition(const NiPoint3& position) override = 0;
    void OnRemove() override;

    // The old target (if any) forgets this effect, the new one adds it. The target must not be
    // null.
    void SetTarget(CGameBaseObject* target);
    void DetachTarget();
    CGameBaseObject* GetTarget() const { return m_pTarget; }

    // Empties the effect-model cache (the world's end, the login world's end, shut-down).
    // Clones handed out stay valid: they hold their own references.
    static void ClearModelCache();
    static size_t GetCachedModelCount();

protected:
    CGameBaseObject* m_pTarget = nullptr;
};

// A clone of the effect model of that path (any letter case), read from its file on the first
// request; null when neither the file nor the error model can be read. The prototype it was made
// from goes to prototype when asked for. A clone given back with ReturnEffectModel is handed out
// again, set back as a fresh clone would be (ResetEffectModelClone). A reusable model whose clones
// have come back and that finds no spare makes half as many more as it has out, as spares for a
// crowd's effects that swing above their last peak.
NiNodePtr GetEffectModel(const char* modelPath, NiNodePtr* prototype = nullptr);
// The miss path of GetEffectModel: reads the file of the lower-case path (the error model
// "error.nif" of the models folder in its place when it cannot be read or holds no node first),
// keeps the prototype under that path and returns a clone; null when nothing could be read.
NiNodePtr LoadEffectModel(const char* lowerCasePath, NiNodePtr* prototype = nullptr);
// An effect that ends gives its model back (main thread): a clone nothing else holds, out of any
// tree, of a prototype still kept and made only of kinds that can be set back
// (IsEffectModelReusable) waits beside it, at most EFFECT_MODEL_SPARE_LIMIT of them; any other is
// left to the caller. A clone kept is taken out of the caller's pointer.
void ReturnEffectModel(NiNode* prototype, NiNodePtr& clone);
size_t GetSpareEffectModelCount();
// A crowd's effects of that model made ahead, when it arrives: spares are made until those out and
// those waiting come to total (within EFFECT_MODEL_SPARE_LIMIT; a model that cannot be set back
// makes none). Answers the model's life in seconds at frequency 1 (the latest end key time of its
// controllers), 0 when it cannot be read.
float ReserveEffectModel(const char* modelPath, size_t total);
// Whether the tree is made only of nodes, billboards, plain geometry, lights and keyed transform,
// material colour, alpha and visibility controllers: the state such a clone keeps from its use
// (controllers' times, transforms moved, material values) can be set back from the prototype.
// Particles, switches, morphs and other controllers keep state of their own.
bool IsEffectModelReusable(NiNode* prototype);
// Sets the used clone back to a fresh clone of the prototype: flags and local transforms, world
// data as new, controllers' timing and interpolators' last times, material values; false (and
// the clone is not to be used) where the two trees differ in shape.
bool ResetEffectModelClone(NiAVObject* clone, NiAVObject* prototype);
// The lights an effect's model keeps while it waits to be handed out again, its user lighting
// every model it is handed with them (null for none): set back, a clone may list them beyond its
// prototype's effects, and keeps them.
void SetEffectModelKeptLights(NiDynamicEffect* first, NiDynamicEffect* second);
bool IsEffectModelKeptLight(const NiDynamicEffect* effect);
// The world's resource clean-up: prototypes unused for 30 s or more whose clones are all gone are
// appended to the release list, at most maxCount of them, in key order; an old prototype with a
// living clone starts its 30 s again. Answers the number released.
int32_t ReleaseUnusedEffectModels(std::vector<NiObjectPtr>& releaseList, int32_t maxCount);
// Start-up: clones of the three effects every fight uses, kept until ClearPreloadedEffects.
void PreloadEffects();
void ClearPreloadedEffects();
size_t GetPreloadedEffectCount();

// Unused for this long, a prototype without clones may go.
constexpr uint32_t EFFECT_MODEL_RELEASE_AGE = 30000;
// At most this many clones given back wait per effect model (500 walkers have about 2,500 step
// effects of one model out at once).
constexpr size_t EFFECT_MODEL_SPARE_LIMIT = 4096;
