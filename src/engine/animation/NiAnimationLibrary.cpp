/*
 * Brings the animation library up and down as a unit. Init fills the key tables, creates the
 * morpher task pool, registers a create function with NiStream for each class name, hooks in the
 * conversion of legacy controllers and starts the actor manager; Shutdown undoes all of this
 * except the key tables. One flag pairs the two, so repeated calls have no effect. Both walk the
 * same constant table, which also answers the class name queries at the end.
 */
#include "engine/animation/NiAnimationLibrary.h"

#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationKey.h"
#include "engine/animation/NiBSplineInterpolator.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiExtraDataController.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiLegacyControllerConversion.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiStaticDataManager.h"

void NiAnimationLibraryStartup()
{
    NiAnimationLibrary::AddOnce();
}

namespace
{
// Pairs a name with the function that creates its object. The name need not be that of the created
// class: NiKeyframeData yields an NiTransformData, NiVisData an NiBoolData and
// NiKeyframeController an NiTransformController. Such rows let older names resolve to the current
// classes, so they must not be removed as duplicates.
struct Loader
{
    const char* m_pcName;
    NiStream::CreateFunction m_pfnCreate;
};

// The loader table: one row per class name of the library.
const Loader g_akLoaders[] = {
    {"NiBSplineBasisData", NiBSplineBasisData::CreateObject},
    {"NiBSplineColorInterpolator", NiBSplineColorInterpolator::CreateObject},
    {"NiBSplineCompColorInterpolator", NiBSplineCompColorInterpolator::CreateObject},
    {"NiBSplineCompFloatInterpolator", NiBSplineCompFloatInterpolator::CreateObject},
    {"NiBSplineCompPoint3Interpolator", NiBSplineCompPoint3Interpolator::CreateObject},
    {"NiBSplineCompTransformInterpolator", NiBSplineCompTransformInterpolator::CreateObject},
    {"NiBSplineData", NiBSplineData::CreateObject},
    {"NiBSplineFloatInterpolator", NiBSplineFloatInterpolator::CreateObject},
    {"NiBSplinePoint3Interpolator", NiBSplinePoint3Interpolator::CreateObject},
    {"NiBSplineTransformInterpolator", NiBSplineTransformInterpolator::CreateObject},
    {"NiBlendAccumTransformInterpolator", NiBlendAccumTransformInterpolator::CreateObject},
    {"NiBlendBoolInterpolator", NiBlendBoolInterpolator::CreateObject},
    {"NiBlendColorInterpolator", NiBlendColorInterpolator::CreateObject},
    {"NiBlendFloatInterpolator", NiBlendFloatInterpolator::CreateObject},
    {"NiBlendPoint3Interpolator", NiBlendPoint3Interpolator::CreateObject},
    {"NiBlendQuaternionInterpolator", NiBlendQuaternionInterpolator::CreateObject},
    {"NiBlendTransformInterpolator", NiBlendTransformInterpolator::CreateObject},
    {"NiBoneLODController", NiBoneLODController::CreateObject},
    {"NiBoolData", NiBoolData::CreateObject},
    {"NiBoolInterpolator", NiBoolInterpolator::CreateObject},
    {"NiColorData", NiColorData::CreateObject},
    {"NiColorInterpolator", NiColorInterpolator::CreateObject},
    {"NiFloatData", NiFloatData::CreateObject},
    {"NiFloatInterpolator", NiFloatInterpolator::CreateObject},
    {"NiKeyframeData", NiTransformData::CreateObject},
    {"NiPoint3Interpolator", NiPoint3Interpolator::CreateObject},
    {"NiPosData", NiPosData::CreateObject},
    {"NiQuaternionInterpolator", NiQuaternionInterpolator::CreateObject},
    {"NiRotData", NiRotData::CreateObject},
    {"NiStringPalette", NiStringPalette::CreateObject},
    {"NiTextKeyExtraData", NiTextKeyExtraData::CreateObject},
    {"NiTransformData", NiTransformData::CreateObject},
    {"NiTransformInterpolator", NiTransformInterpolator::CreateObject},
    {"NiVisData", NiBoolData::CreateObject},
    // Paths, morphing, look-at and the transform, property, light, visibility and extra-data
    // controllers.
    {"NiAlphaController", NiAlphaController::CreateObject},
    {"NiBoolTimelineInterpolator", NiBoolTimelineInterpolator::CreateObject},
    {"NiColorExtraDataController", NiColorExtraDataController::CreateObject},
    {"NiFlipController", NiFlipController::CreateObject},
    {"NiFloatExtraDataController", NiFloatExtraDataController::CreateObject},
    {"NiFloatsExtraDataController", NiFloatsExtraDataController::CreateObject},
    {"NiFloatsExtraDataPoint3Controller", NiFloatsExtraDataPoint3Controller::CreateObject},
    {"NiGeomMorpherController", NiGeomMorpherController::CreateObject},
    {"NiKeyframeController", NiTransformController::CreateObject},
    {"NiLightColorController", NiLightColorController::CreateObject},
    {"NiLightDimmerController", NiLightDimmerController::CreateObject},
    {"NiLookAtController", NiLookAtController::CreateObject},
    {"NiLookAtInterpolator", NiLookAtInterpolator::CreateObject},
    {"NiMaterialColorController", NiMaterialColorController::CreateObject},
    {"NiMorphData", NiMorphData::CreateObject},
    {"NiPathController", NiPathController::CreateObject},
    {"NiPathInterpolator", NiPathInterpolator::CreateObject},
    {"NiRollController", NiRollController::CreateObject},
    {"NiTextureTransformController", NiTextureTransformController::CreateObject},
    {"NiTransformController", NiTransformController::CreateObject},
    {"NiVisController", NiVisController::CreateObject},
    // Sequences, their manager and the skeleton's transform controller.
    {"NiMultiTargetTransformController", NiMultiTargetTransformController::CreateObject},
    {"NiControllerSequence", NiControllerSequence::CreateObject},
    {"NiControllerManager", NiControllerManager::CreateObject},
};
// Derived from the table, so a new row is registered, unregistered and counted without any other
// change here. The table's 58 rows make 0 to 57 the valid indices.
constexpr unsigned int NUM_LOADERS = sizeof(g_akLoaders) / sizeof(g_akLoaders[0]);
} // namespace

void NiAnimationLibrary::Init()
{
    // A second call without a Shutdown in between would register every loader and the post-process
    // function again.
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    // Done before any loader is registered, because key data is read and written through these
    // tables. RegisterAll does its work only once, so an Init that follows a Shutdown finds the
    // tables already filled.
    NiAnimationKey::RegisterAll();
    NiGeomMorpherUpdateTask::CreatePool();
    // Names are string literals with static lifetime, so the pointers handed over stay valid as
    // long as the program runs.
    for (const Loader& kLoader : g_akLoaders)
        NiStream::RegisterLoader(kLoader.m_pcName, kLoader.m_pfnCreate);
    // Shutdown must pass this same function to take the hook out again.
    NiStream::RegisterPostProcessFunction(NiConvertLegacyControllers);
    NiActorManager::_SDMInit();
}

void NiAnimationLibrary::Shutdown()
{
    // Without a matching Init there is nothing to take back, so the call returns before it touches
    // the stream, the pool or the actor manager.
    if (!ms_bInitialized)
        return;
    // Clearing the flag lets a later Init run in full again.
    ms_bInitialized = false;
    // Loaders are removed by name alone, which is why this loop has to see exactly the names Init
    // registered; sharing the table ensures that.
    for (const Loader& kLoader : g_akLoaders)
        NiStream::UnregisterLoader(kLoader.m_pcName);
    NiStream::UnregisterPostProcessFunction(NiConvertLegacyControllers);
    // The pool goes only after the loaders and the post-process hook have been withdrawn from the
    // stream.
    NiGeomMorpherUpdateTask::DestroyPool();
    NiActorManager::_SDMShutdown();
}

// Together with GetClassName this lets a caller list the names with indices from 0 up to one less
// than this count. Both read only the constant table, so they work whether or not Init has run.
unsigned int NiAnimationLibrary::GetNumClassNames()
{
    return NUM_LOADERS;
}

const char* NiAnimationLibrary::GetClassName(unsigned int uiIndex)
{
    // An index at or past the end gives null instead of reading beyond the table: 0 gives
    // "NiBSplineBasisData", 58 gives null. The string belongs to the table and must not be freed.
    return uiIndex < NUM_LOADERS ? g_akLoaders[uiIndex].m_pcName : nullptr;
}
