/*
 * Builds small particle scenes in code and returns them as named objects that can be saved. One
 * scene is a point system with many kinds of modifier and controller, the other a mesh system
 * emitting from a skinned triangle; a bare data object is added beside them. Controllers reach
 * their modifiers by name, so the strings given to both sides must agree. Modifiers and
 * controllers are created as plain pointers and held by the system they are attached to. Each call
 * builds fresh objects, and the corpus test expects every scene to equal itself after a save and a
 * load.
 */
#pragma once
// Scenes holding every particle class, for the fuzz corpora and the tests that replay them.
#include "ParticleTestSupport.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/particle/NiPSysAppearanceModifiers.h"
#include "engine/particle/NiPSysColliders.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysFieldModifiers.h"
#include "engine/particle/NiPSysForceModifiers.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiPSysMeshEmitter.h"
#include "engine/particle/NiPSysModifierCtlr.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <string>
#include <utility>
#include <vector>

// Attaches a controller of type T that feeds a constant value to the modifier named pcModifier.
// The target system holds the controller after SetTarget, so callers may ignore the returned
// pointer.
template <class T>
T* ParticleSeedFloatCtlr(NiParticleSystem* pkSystem, const char* pcModifier, float fValue)
{
    T* pk = new T(NiFixedString(pcModifier));
    pk->SetInterpolator(new NiFloatInterpolator(fValue));
    pk->SetTarget(pkSystem);
    return pk;
}

// A point system with emitters, forces, colliders and every controller.
inline NiNodePtr ParticleSeedPointEffect()
{
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("point effect");
    // This one node serves as emitter object, force object, field object and collider object, so
    // the saved file holds many links to the same object.
    NiNodePtr spObject = new NiNode;
    spObject->SetName("object");
    spObject->SetTranslate(0, 0, -1);
    spRoot->AttachChild(spObject);
    NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(32, true, true), false);
    spRoot->AttachChild(sp);
    sp->AddModifier(new NiPSysBoxEmitter(NiFixedString("box"), spObject, 1, 1, 1, 3, 1, 0.2f, 0.1f, 0, 3,
                                         NiColorA(1, 1, 0, 1), 0.5f, 1.0f, 0.5f, 0.1f));
    NiPSysSphereEmitter* pkSphere = new NiPSysSphereEmitter;
    pkSphere->SetName("sphere");
    pkSphere->SetEmitterRadius(2);
    pkSphere->SetLifeSpan(1);
    sp->AddModifier(pkSphere);
    NiPSysCylinderEmitter* pkCylinder = new NiPSysCylinderEmitter;
    pkCylinder->SetName("cylinder");
    pkCylinder->SetEmitterRadius(1);
    pkCylinder->SetEmitterHeight(2);
    pkCylinder->SetLifeSpan(1);
    sp->AddModifier(pkCylinder);
    // Both the age/death modifier and the planar collider below refer to this spawn modifier, so a
    // loaded copy has to restore two links to one object.
    NiPSysSpawnModifier* pkSpawn =
        new NiPSysSpawnModifier(NiFixedString("spawn"), 2, 0.5f, 1, 2, 0.5f, 0.5f, 0.5f, 0.1f);
    sp->AddModifier(pkSpawn);
    sp->AddModifier(new NiPSysAgeDeathModifier(NiFixedString("age"), true, pkSpawn));
    sp->AddModifier(new NiPSysGrowFadeModifier(NiFixedString("grow fade"), 0.2f, 0, 0.3f, 0));
    NiPSysColorModifier* pkColor = new NiPSysColorModifier;
    pkColor->SetName("colour");
    pkColor->SetColorData(ParticleColorKeys({{0, NiColorA(1, 1, 1, 1)}, {1, NiColorA(1, 0, 0, 0)}}));
    sp->AddModifier(pkColor);
    sp->AddModifier(new NiPSysRotationModifier(NiFixedString("rotation"), 2, 1, true, 0, 1, true, NiPoint3(1, 0, 0)));
    sp->AddModifier(new NiPSysGravityModifier(NiFixedString("gravity"), spObject, NiPoint3(0, 0, -1), 0.1f, 1,
                                              NiPSysGravityModifier::FORCE_SPHERICAL, 0.1f, 1));
    NiPSysDragModifier* pkDrag = new NiPSysDragModifier;
    pkDrag->SetName("drag");
    pkDrag->SetForceObject(spObject);
    sp->AddModifier(pkDrag);
    NiPSysBombModifier* pkBomb = new NiPSysBombModifier;
    pkBomb->SetName("bomb");
    pkBomb->SetForceObject(spObject);
    pkBomb->SetDeltaV(1);
    sp->AddModifier(pkBomb);
    // The fields and their names are paired by index, so the two arrays must keep the same order
    // and length as the loop's six steps.
    NiPSysFieldModifier* apkFields[] = {new NiPSysGravityFieldModifier,    new NiPSysVortexFieldModifier,
                                        new NiPSysTurbulenceFieldModifier, new NiPSysRadialFieldModifier,
                                        new NiPSysDragFieldModifier,       new NiPSysAirFieldModifier};
    const char* apcFields[] = {"gravity field", "vortex", "turbulence", "radial", "drag field", "air"};
    for (int i = 0; i < 6; i++)
    {
        apkFields[i]->SetName(apcFields[i]);
        apkFields[i]->SetFieldObj(spObject);
        apkFields[i]->SetMagnitude(0.5f);
        sp->AddModifier(apkFields[i]);
    }
    // These casts are not checked at run time: index 1 must stay the vortex field and index 5 the
    // air field if the array is changed.
    static_cast<NiPSysVortexFieldModifier*>(apkFields[1])->SetDirection(NiPoint3(0, 0, 1));
    static_cast<NiPSysAirFieldModifier*>(apkFields[5])->SetAirFriction(0.5f);
    NiPSysColliderManager* pkColliders = new NiPSysColliderManager(NiFixedString("colliders"));
    pkColliders->AddCollider(
        new NiPSysPlanarCollider(0.5f, true, false, pkSpawn, spObject, 10, 10, NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)));
    pkColliders->AddCollider(new NiPSysSphericalCollider(0.5f, false, true, nullptr, spObject, 5));
    sp->AddModifier(pkColliders);
    sp->AddModifier(new NiPSysPositionModifier(NiFixedString("move")));
    sp->AddModifier(new NiPSysBoundUpdateModifier(NiFixedString("bound"), -1));

    // Only the box emitter gets an emitter controller; the sphere and the cylinder are present as
    // modifiers but have none here. At 20 particles per second and a life of about one second, the
    // 32 slots also have to hold what is spawned.
    NiPSysEmitterCtlr* pkEmit = new NiPSysEmitterCtlr(NiFixedString("box"));
    pkEmit->SetInterpolator(new NiFloatInterpolator(20.0f), 0);
    pkEmit->SetInterpolator(new NiBoolInterpolator(true), 1);
    pkEmit->SetTarget(sp);
    NiPSysModifierActiveCtlr* pkActive = new NiPSysModifierActiveCtlr(NiFixedString("drag"));
    pkActive->SetInterpolator(new NiBoolInterpolator(true));
    pkActive->SetTarget(sp);
    // Each of these calls names a modifier added above, and the name must belong to a kind that
    // has the driven value: for example, the air controllers go to "air" and the emitter ones to
    // "box".
    ParticleSeedFloatCtlr<NiPSysInitialRotSpeedCtlr>(sp, "rotation", 1);
    ParticleSeedFloatCtlr<NiPSysInitialRotSpeedVarCtlr>(sp, "rotation", 0.5f);
    ParticleSeedFloatCtlr<NiPSysInitialRotAngleCtlr>(sp, "rotation", 0.2f);
    ParticleSeedFloatCtlr<NiPSysInitialRotAngleVarCtlr>(sp, "rotation", 0.1f);
    ParticleSeedFloatCtlr<NiPSysGravityStrengthCtlr>(sp, "gravity", 2);
    ParticleSeedFloatCtlr<NiPSysFieldMagnitudeCtlr>(sp, "vortex", 1);
    ParticleSeedFloatCtlr<NiPSysFieldAttenuationCtlr>(sp, "radial", 0.5f);
    ParticleSeedFloatCtlr<NiPSysFieldMaxDistanceCtlr>(sp, "turbulence", 4);
    ParticleSeedFloatCtlr<NiPSysEmitterSpeedCtlr>(sp, "box", 3);
    ParticleSeedFloatCtlr<NiPSysEmitterDeclinationCtlr>(sp, "box", 0.3f);
    ParticleSeedFloatCtlr<NiPSysEmitterDeclinationVarCtlr>(sp, "box", 0.1f);
    ParticleSeedFloatCtlr<NiPSysEmitterPlanarAngleCtlr>(sp, "box", 1);
    ParticleSeedFloatCtlr<NiPSysEmitterPlanarAngleVarCtlr>(sp, "box", 0.5f);
    ParticleSeedFloatCtlr<NiPSysEmitterInitialRadiusCtlr>(sp, "box", 0.5f);
    ParticleSeedFloatCtlr<NiPSysEmitterLifeSpanCtlr>(sp, "box", 1);
    ParticleSeedFloatCtlr<NiPSysAirFieldAirFrictionCtlr>(sp, "air", 0.5f);
    ParticleSeedFloatCtlr<NiPSysAirFieldInheritVelocityCtlr>(sp, "air", 0.5f);
    ParticleSeedFloatCtlr<NiPSysAirFieldSpreadCtlr>(sp, "air", 0.5f);
    // The loop is 2 s long, so running the scene past that time also takes it through a reset.
    NiPSysResetOnLoopCtlr* pkReset = new NiPSysResetOnLoopCtlr;
    pkReset->SetBeginKeyTime(0);
    pkReset->SetEndKeyTime(2);
    pkReset->SetTarget(sp);
    (new NiPSysUpdateCtlr)->SetTarget(sp);
    return spRoot;
}

// A mesh system emitting from a skinned triangle, with meshes per particle.
inline NiNodePtr ParticleSeedMeshEffect()
{
    ParticleSkinnedTriangle kSkinned;
    // The triangle helper is a local that goes away on return; this counted pointer keeps its node
    // tree alive for the caller.
    NiNodePtr spRoot = kSkinned.m_spRoot;
    NiMeshParticleSystemPtr sp = new NiMeshParticleSystem(16, true, true, false, 8, 2, true);
    spRoot->AttachChild(sp);
    NiPSysMeshEmitter* pkEmitter = new NiPSysMeshEmitter;
    pkEmitter->SetName("skin");
    pkEmitter->SetSpeed(1);
    pkEmitter->SetLifeSpan(1);
    pkEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE);
    // The emitter refers to the skinned shape under the same root, so the mesh it emits from is
    // saved in the same scene.
    pkEmitter->AddEmitterMesh(kSkinned.m_spShape);
    sp->AddModifier(pkEmitter);
    sp->AddModifier(new NiPSysAgeDeathModifier(NiFixedString("age"), false, nullptr));
    sp->AddModifier(new NiPSysPositionModifier(NiFixedString("move")));
    NiPSysMeshUpdateModifier* pkMeshes = new NiPSysMeshUpdateModifier(NiFixedString("meshes"));
    // Two mesh slots are filled, so the list that is saved holds more than one entry.
    pkMeshes->SetMeshAt(0, new NiNode);
    pkMeshes->SetMeshAt(1, new NiNode);
    sp->AddModifier(pkMeshes);
    sp->AddModifier(new NiPSysBoundUpdateModifier(NiFixedString("bound"), 2));
    NiPSysEmitterCtlr* pkEmit = new NiPSysEmitterCtlr(NiFixedString("skin"));
    pkEmit->SetInterpolator(new NiFloatInterpolator(10.0f), 0);
    pkEmit->SetInterpolator(new NiBoolInterpolator(true), 1);
    pkEmit->SetTarget(sp);
    (new NiPSysUpdateCtlr)->SetTarget(sp);
    return spRoot;
}

inline std::vector<std::pair<std::string, NiObjectPtr>> ParticleSeedScenes()
{
    std::vector<std::pair<std::string, NiObjectPtr>> k;
    // The names double as file names when the seeds are written to the corpus, so they must be
    // unique and valid in a path.
    k.emplace_back("point-effect", NiObjectPtr(ParticleSeedPointEffect()));
    k.emplace_back("mesh-effect", NiObjectPtr(ParticleSeedMeshEffect()));
    // Neither scene creates this class itself, so it gets an entry of its own, as a top-level
    // object with no contents set.
    NiPSysEmitterCtlrDataPtr spData = new NiPSysEmitterCtlrData;
    k.emplace_back("emitter-ctlr-data", NiObjectPtr(spData));
    return k;
}
