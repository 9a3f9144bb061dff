/*
 * Makes the particle classes known to the object stream and controls the lifetime of the
 * update-task pool. One table of names and creation functions drives registration, unregistration
 * and the class-name queries, so a new row takes part in all of them. The ms_bInitialized flag
 * pairs Init with Shutdown, and after a Shutdown the library can be initialised again.
 */
#include "engine/particle/NiParticleLibrary.h"

#include "engine/main/NiStream.h"
#include "engine/particle/NiPSysAppearanceModifiers.h"
#include "engine/particle/NiPSysColliders.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysFieldModifiers.h"
#include "engine/particle/NiPSysForceModifiers.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiPSysModifierCtlr.h"
#include "engine/particle/NiPSysMeshEmitter.h"
#include "engine/particle/NiPSysUpdateCtlr.h"
#include "engine/particle/NiPSysUpdateTask.h"
#include "engine/particle/NiParticleSystem.h"
#include "engine/system/NiStaticDataManager.h"

// Goes through AddOnce and does not call Init itself, so the library start-up mechanism decides
// when the classes are registered.
void NiParticleLibraryStartup()
{
    NiParticleLibrary::AddOnce();
}

namespace
{
// Pairs the name under which a stream asks for a class with the function that creates it. Abstract
// layers such as NiPSysModifierFloatCtlr have no row, as they cannot be instantiated.
struct ParticleLoader
{
    // Points at a string literal, which lives as long as the program; GetClassName hands out this
    // same pointer, so callers must not free it.
    const char* m_pcName;
    NiStream::CreateFunction m_pfnCreate;
};

// One row per streamable class of the library, in the order the library registers them.
const ParticleLoader g_akParticleLoaders[] = {
    {"NiMeshParticleSystem", NiMeshParticleSystem::CreateObject},
    {"NiMeshPSysData", NiMeshPSysData::CreateObject},
    {"NiParticleSystem", NiParticleSystem::CreateObject},
    {"NiPSysAirFieldAirFrictionCtlr", NiPSysAirFieldAirFrictionCtlr::CreateObject},
    {"NiPSysAirFieldInheritVelocityCtlr", NiPSysAirFieldInheritVelocityCtlr::CreateObject},
    {"NiPSysAirFieldModifier", NiPSysAirFieldModifier::CreateObject},
    {"NiPSysAirFieldSpreadCtlr", NiPSysAirFieldSpreadCtlr::CreateObject},
    {"NiPSysAgeDeathModifier", NiPSysAgeDeathModifier::CreateObject},
    {"NiPSysBombModifier", NiPSysBombModifier::CreateObject},
    {"NiPSysBoundUpdateModifier", NiPSysBoundUpdateModifier::CreateObject},
    {"NiPSysBoxEmitter", NiPSysBoxEmitter::CreateObject},
    {"NiPSysColliderManager", NiPSysColliderManager::CreateObject},
    {"NiPSysColorModifier", NiPSysColorModifier::CreateObject},
    {"NiPSysCylinderEmitter", NiPSysCylinderEmitter::CreateObject},
    {"NiPSysData", NiPSysData::CreateObject},
    {"NiPSysDragFieldModifier", NiPSysDragFieldModifier::CreateObject},
    {"NiPSysDragModifier", NiPSysDragModifier::CreateObject},
    {"NiPSysEmitterCtlr", NiPSysEmitterCtlr::CreateObject},
    {"NiPSysEmitterCtlrData", NiPSysEmitterCtlrData::CreateObject},
    {"NiPSysEmitterDeclinationCtlr", NiPSysEmitterDeclinationCtlr::CreateObject},
    {"NiPSysEmitterDeclinationVarCtlr", NiPSysEmitterDeclinationVarCtlr::CreateObject},
    {"NiPSysEmitterInitialRadiusCtlr", NiPSysEmitterInitialRadiusCtlr::CreateObject},
    {"NiPSysEmitterLifeSpanCtlr", NiPSysEmitterLifeSpanCtlr::CreateObject},
    {"NiPSysEmitterPlanarAngleCtlr", NiPSysEmitterPlanarAngleCtlr::CreateObject},
    {"NiPSysEmitterPlanarAngleVarCtlr", NiPSysEmitterPlanarAngleVarCtlr::CreateObject},
    {"NiPSysEmitterSpeedCtlr", NiPSysEmitterSpeedCtlr::CreateObject},
    {"NiPSysFieldAttenuationCtlr", NiPSysFieldAttenuationCtlr::CreateObject},
    {"NiPSysFieldMagnitudeCtlr", NiPSysFieldMagnitudeCtlr::CreateObject},
    {"NiPSysFieldMaxDistanceCtlr", NiPSysFieldMaxDistanceCtlr::CreateObject},
    {"NiPSysGravityModifier", NiPSysGravityModifier::CreateObject},
    {"NiPSysGravityFieldModifier", NiPSysGravityFieldModifier::CreateObject},
    {"NiPSysGravityStrengthCtlr", NiPSysGravityStrengthCtlr::CreateObject},
    {"NiPSysGrowFadeModifier", NiPSysGrowFadeModifier::CreateObject},
    {"NiPSysInitialRotAngleCtlr", NiPSysInitialRotAngleCtlr::CreateObject},
    {"NiPSysInitialRotAngleVarCtlr", NiPSysInitialRotAngleVarCtlr::CreateObject},
    {"NiPSysInitialRotSpeedCtlr", NiPSysInitialRotSpeedCtlr::CreateObject},
    {"NiPSysInitialRotSpeedVarCtlr", NiPSysInitialRotSpeedVarCtlr::CreateObject},
    {"NiPSysMeshEmitter", NiPSysMeshEmitter::CreateObject},
    {"NiPSysMeshUpdateModifier", NiPSysMeshUpdateModifier::CreateObject},
    {"NiPSysModifierActiveCtlr", NiPSysModifierActiveCtlr::CreateObject},
    {"NiPSysPlanarCollider", NiPSysPlanarCollider::CreateObject},
    {"NiPSysPositionModifier", NiPSysPositionModifier::CreateObject},
    {"NiPSysRadialFieldModifier", NiPSysRadialFieldModifier::CreateObject},
    {"NiPSysResetOnLoopCtlr", NiPSysResetOnLoopCtlr::CreateObject},
    {"NiPSysRotationModifier", NiPSysRotationModifier::CreateObject},
    {"NiPSysSpawnModifier", NiPSysSpawnModifier::CreateObject},
    {"NiPSysSphereEmitter", NiPSysSphereEmitter::CreateObject},
    {"NiPSysSphericalCollider", NiPSysSphericalCollider::CreateObject},
    {"NiPSysTurbulenceFieldModifier", NiPSysTurbulenceFieldModifier::CreateObject},
    {"NiPSysUpdateCtlr", NiPSysUpdateCtlr::CreateObject},
    {"NiPSysVortexFieldModifier", NiPSysVortexFieldModifier::CreateObject},
};
// Derived from the table, so it follows when rows are added or removed. The 51 rows of two
// pointers each give 816 / 16 = 51 on a 64-bit platform.
constexpr unsigned int NUM_PARTICLE_LOADERS = sizeof(g_akParticleLoaders) / sizeof(g_akParticleLoaders[0]);
} // namespace

void NiParticleLibrary::Init()
{
    if (ms_bInitialized)
        return;
    // Set before the work starts, so a nested call to Init would return at once.
    ms_bInitialized = true;
    for (const ParticleLoader& kLoader : g_akParticleLoaders)
        NiStream::RegisterLoader(kLoader.m_pcName, kLoader.m_pfnCreate);
    // Without the pool GetTask returns null, and every particle system then updates on the calling
    // thread even when the parallel switch is on.
    NiPSysUpdateTask::CreatePool();
}

void NiParticleLibrary::Shutdown()
{
    // A Shutdown without an earlier Init, or a second one in a row, does nothing.
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
    // Walks the same table as Init, so exactly the names registered there are taken out again.
    for (const ParticleLoader& kLoader : g_akParticleLoaders)
        NiStream::UnregisterLoader(kLoader.m_pcName);
    // Deferred updates must have finished by now: the Release of a task uses the pool that is
    // deleted here.
    NiPSysUpdateTask::DestroyPool();
}

// The valid indices for GetClassName run from 0 to one less than this, now 0 to 50.
unsigned int NiParticleLibrary::GetNumClassNames()
{
    return NUM_PARTICLE_LOADERS;
}

const char* NiParticleLibrary::GetClassName(unsigned int uiIndex)
{
    // Index 50 gives the last row and 51 gives null. The index is unsigned, so a negative argument
    // turns into a huge value and gives null too.
    return uiIndex < NUM_PARTICLE_LOADERS ? g_akParticleLoaders[uiIndex].m_pcName : nullptr;
}
