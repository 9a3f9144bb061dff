/*
 * Builds an effect out of mesh particles and afterwards only moves the place they come from. Init
 * hangs a particle system and an emitter node below the effect's root, with a copy of the effect's
 * node as the particle mesh, and runs the system through the time before 0. The emitter node ties
 * the two methods together: the emitter and the gravity are both set up with it, and Update moves
 * it.
 */
#include "client/scene/EffectKind.h"

#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/particle/NiPSysAppearanceModifiers.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysForceModifiers.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiPSysQueries.h"
#include "engine/particle/NiPSysUpdateCtlr.h"
#include "engine/particle/NiParticleSystem.h"

#include <cfloat>

namespace
{
constexpr float PARTICLE_PI = 3.14159265f;

// The emitter switch: on from two seconds before the effect starts, off after one second.
NiBoolInterpolator* ParticleEmitterSwitch()
{
    auto* keys = static_cast<NiAnimationKey::KeyBool*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_BOOL, NiAnimationKey::INTERP_STEP, 2));
    if (!keys)
        return new NiBoolInterpolator(true); // the animation library is not started
    // Step keys hold their value until the next key, so the switch reads true from -2 up to 1 and
    // false from 1 on.
    keys[0] = {-2.0f, true};
    keys[1] = {1.0f, false};
    NiBoolData* data = new NiBoolData;
    data->SetKeys(keys, 2, NiAnimationKey::INTERP_STEP);
    return new NiBoolInterpolator(data);
}

void ParticleAddEmitter(NiMeshParticleSystem* psys, NiNode* emitterNode)
{
    psys->AddModifier(new NiPSysBoxEmitter(NiFixedString("Box Emitter"), emitterNode, 500.0f, 600.0f, 200.0f, 0.0f,
                                           0.0f, 0.0f, 0.35f * PARTICLE_PI, 0.0f, PARTICLE_PI,
                                           NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 0.5f, 6.0f, 2.0f, 0.0f));
    // The controller finds its emitter by this name, so it must match the name given to the box
    // emitter above. Interpolator 0 is the birth rate and 1 the on/off switch; the time extrema
    // are taken from them, so both are set first.
    NiPSysEmitterCtlr* emitterCtlr = new NiPSysEmitterCtlr(NiFixedString("Box Emitter"));
    emitterCtlr->SetInterpolator(new NiFloatInterpolator(200.0f), 0);
    emitterCtlr->SetInterpolator(ParticleEmitterSwitch(), 1);
    emitterCtlr->ResetTimeExtrema();
    emitterCtlr->SetCycleType(NiTimeController::LOOP);
    emitterCtlr->SetTarget(psys);
}

void ParticleAddLifeCycle(NiMeshParticleSystem* psys, NiNode* emitterNode)
{
    // Made ahead of the age/death modifier, which takes the pointer so that a dying particle can
    // spawn others.
    NiPSysSpawnModifier* spawn =
        new NiPSysSpawnModifier(NiFixedString("Spawn"), 1, 100.0f, 1, 3, 0.5f, 0.2f, 6.0f, 2.0f);
    psys->AddModifier(spawn);
    psys->AddModifier(new NiPSysAgeDeathModifier(NiFixedString("Age/Death"), true, spawn));
    psys->AddModifier(new NiPSysGrowFadeModifier(NiFixedString("Grow/Fade"), 0.25f, 0, 0.25f, 1));
    psys->AddModifier(new NiPSysGravityModifier(NiFixedString("Gravity"), emitterNode, NiPoint3(0.0f, 0.0f, 2.5f), 0.0f,
                                                0.1f, NiPSysGravityModifier::FORCE_PLANAR, 0.005f, 0.5f));
}
} // namespace

void CEffectKindParticle::Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target,
                               float heightOffset, float speed, float param, bool flag, int32_t id)
{
    CEffectKind::Init(root, node, point, target, heightOffset, speed, param, flag, id);
    // Without a root nothing is built; Update then finds no emitter node to move.
    if (!m_spRoot)
        return;
    NiMeshParticleSystem* psys =
        new NiMeshParticleSystem(PARTICLE_MAX_COUNT, false, true, true, NiMeshPSysData::DEFAULT_POOL_SIZE, 1, false);
    m_spRoot->AttachChild(psys);
    psys->AddModifier(new NiPSysBoundUpdateModifier(NiFixedString("Bound Update"), -1));
    psys->AddModifier(new NiPSysPositionModifier(NiFixedString("Position")));
    (new NiPSysUpdateCtlr)->SetTarget(psys);

    NiPSysMeshUpdateModifier* meshUpdate = new NiPSysMeshUpdateModifier(NiFixedString("Mesh Update"));
    if (m_spNode)
    {
        // The particles show a clone, not the node itself, and the smart pointer holds it until
        // the modifier has been given it.
        NiObjectPtr mesh = m_spNode->Clone();
        meshUpdate->SetMeshAt(0, NiDynamicCast(NiAVObject, static_cast<NiObject*>(mesh)));
    }
    psys->AddModifier(meshUpdate);
    psys->SetScale(10.0f);
    psys->AddModifier(new NiPSysRotationModifier(NiFixedString("Rotation"), 0.01f, 1.0f, false, 0.0f, 0.0f, true,
                                                 NiPoint3(1.0f, 0.0f, 0.0f)));

    m_spEmitterNode = new NiNode;
    m_spEmitterNode->SetTranslate(m_pos);
    m_spRoot->AttachChild(m_spEmitterNode);
    ParticleAddEmitter(psys, m_spEmitterNode);
    ParticleAddLifeCycle(psys, m_spEmitterNode);

    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();

    // Warm-up: the effect is first shown with its particles already spread over the seconds
    // its emitters ran before time 0.
    float startTime = FLT_MAX;
    // The lowest start time is looked for from FLT_MAX down; when none lies below 0 the loop makes
    // no step.
    GetEmitterStartTime(m_spRoot, startTime);
    for (float t = startTime; t < 0.0f; t += PARTICLE_WARM_UP_STEP)
        m_spRoot->Update(t, true);
}

bool CEffectKindParticle::Update(float, const NiPoint3& pos, const NiPoint3&, const NiMatrix3&)
{
    if (m_spEmitterNode)
        m_spEmitterNode->SetTranslate(pos);
    // The particles never end the effect themselves; that is left to the caller's clock.
    return true;
}
