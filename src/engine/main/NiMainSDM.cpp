/*
 * Starts and stops the main engine library. NiMainLibraryStartup hands the class to the static
 * data manager, which later drives Init and Shutdown. Init builds the string table and shader
 * state, creates the stream's loader map, and fills it from the tables here and from the image and
 * scene node start-up functions. Shutdown takes the classes out again before it destroys the map.
 * The order of calls matters throughout, and a flag makes each of the two functions run once per
 * start and stop.
 */
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderFactory.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDitherProperty.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiRendererSpecificProperty.h"
#include "engine/main/NiShadeProperty.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiSpecularProperty.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiWireframeProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/main/NiPropertyState.h"

#include "engine/main/NiAdditionalGeometryData.h"
#include "engine/main/NiAVObjectPalette.h"
#include "engine/main/NiParticles.h"
#include "engine/main/NiParticlesData.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiBooleanExtraData.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiExtraData.h"
#include "engine/main/NiFixedStringTable.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiImageSDM.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiIntegersExtraData.h"
#include "engine/main/NiLines.h"
#include "engine/main/NiLinesData.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiShaderConstantMapEntry.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiPointTransforms.h"
#include "engine/main/NiRenderObjectNames.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiSceneNodeSDM.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiScreenGeometry.h"
#include "engine/main/NiScreenGeometryData.h"
#include "engine/main/NiScreenPolygon.h"
#include "engine/main/NiScreenSpaceCamera.h"
#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiStringsExtraData.h"
#include "engine/main/NiSwitchStringExtraData.h"
#include "engine/main/NiTPointerAllocator.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTriShapeDynamicData.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiTriStripsData.h"
#include "engine/main/NiVectorExtraData.h"
#include "engine/main/NiVertWeightsExtraData.h"
#include "engine/system/NiStaticDataManager.h"

namespace
{
// Pairs a class name with the function that creates the object. Several names may share one
// creator: NiCollisionSwitch produces an NiNode, and NiAutoNormalParticles an NiParticles.
struct LoaderEntry
{
    // Key for both registering and unregistering, so the same table entry serves start-up and
    // shutdown.
    const char* m_pcName;
    NiStream::CreateFunction m_pfnCreate;
};

// The streamable classes of this library, in registration order. Old class
// names map to the classes that replaced them.
const LoaderEntry g_akLoaders[] = {
    {"NiBinaryExtraData", NiBinaryExtraData::CreateObject},
    {"NiBooleanExtraData", NiBooleanExtraData::CreateObject},
    {"NiCollisionSwitch", NiNode::CreateObject},
    {"NiColorExtraData", NiColorExtraData::CreateObject},
    {"NiExtraData", NiExtraData::CreateObject},
    {"NiFloatExtraData", NiFloatExtraData::CreateObject},
    {"NiFloatsExtraData", NiFloatsExtraData::CreateObject},
    {"NiIntegerExtraData", NiIntegerExtraData::CreateObject},
    {"NiIntegersExtraData", NiIntegersExtraData::CreateObject},
    {"NiNode", NiNode::CreateObject},
    {"NiStringExtraData", NiStringExtraData::CreateObject},
    {"NiStringsExtraData", NiStringsExtraData::CreateObject},
    {"NiSwitchStringExtraData", NiSwitchStringExtraData::CreateObject},
    {"NiVectorExtraData", NiVectorExtraData::CreateObject},
    {"NiVertWeightsExtraData", NiVertWeightsExtraData::CreateObject},
};

// The geometry, property, camera and light classes.
const LoaderEntry g_akGeometryLoaders[] = {
    {"NiCamera", NiCamera::CreateObject},
    {"NiSkinData", NiSkinData::CreateObject},
    {"NiSkinInstance", NiSkinInstance::CreateObject},
    {"NiSkinPartition", NiSkinPartition::CreateObject},
    {"NiAmbientLight", NiAmbientLight::CreateObject},
    {"NiDirectionalLight", NiDirectionalLight::CreateObject},
    {"NiPointLight", NiPointLight::CreateObject},
    {"NiSpotLight", NiSpotLight::CreateObject},
    {"NiAlphaProperty", NiAlphaProperty::CreateObject},
    {"NiDitherProperty", NiDitherProperty::CreateObject},
    {"NiFogProperty", NiFogProperty::CreateObject},
    {"NiMaterialProperty", NiMaterialProperty::CreateObject},
    {"NiRendererSpecificProperty", NiRendererSpecificProperty::CreateObject},
    {"NiShadeProperty", NiShadeProperty::CreateObject},
    {"NiSpecularProperty", NiSpecularProperty::CreateObject},
    {"NiStencilProperty", NiStencilProperty::CreateObject},
    {"NiVertexColorProperty", NiVertexColorProperty::CreateObject},
    {"NiWireframeProperty", NiWireframeProperty::CreateObject},
    {"NiZBufferProperty", NiZBufferProperty::CreateObject},
    {"NiLines", NiLines::CreateObject},
    {"NiLinesData", NiLinesData::CreateObject},
    {"NiTriShape", NiTriShape::CreateObject},
    {"NiTriStrips", NiTriStrips::CreateObject},
    {"NiTriShapeData", NiTriShapeData::CreateObject},
    {"NiTriShapeDynamicData", NiTriShapeDynamicData::CreateObject},
    {"NiTriStripsData", NiTriStripsData::CreateObject},
};

// Object palettes, additional geometry data and particle geometry.
const LoaderEntry g_akPaletteAndParticleLoaders[] = {
    {"NiAdditionalGeometryData", NiAdditionalGeometryData::CreateObject},
    {"NiAutoNormalParticles", NiParticles::CreateObject},
    {"NiAutoNormalParticlesData", NiParticlesData::CreateObject},
    {"NiDefaultAVObjectPalette", NiDefaultAVObjectPalette::CreateObject},
    {"NiParticles", NiParticles::CreateObject},
    {"NiParticlesData", NiParticlesData::CreateObject},
};

// The screen-space classes: screen elements and the older screen geometry.
const LoaderEntry g_akScreenLoaders[] = {
    {"NiScreenElements", NiScreenElements::CreateObject}, {"NiScreenElementsData", NiScreenElementsData::CreateObject},
    {"NiScreenGeometry", NiScreenGeometry::CreateObject}, {"NiScreenGeometryData", NiScreenGeometryData::CreateObject},
    {"NiScreenPolygon", NiScreenPolygon::CreateObject},   {"NiScreenSpaceCamera", NiScreenSpaceCamera::CreateObject},
};

// Needs the loader map to exist already. A new table of this kind must be added both here and in
// UnregisterGeometryLoaders.
void RegisterGeometryLoaders()
{
    for (const LoaderEntry& kEntry : g_akGeometryLoaders)
        NiStream::RegisterLoader(kEntry.m_pcName, kEntry.m_pfnCreate);
    for (const LoaderEntry& kEntry : g_akPaletteAndParticleLoaders)
        NiStream::RegisterLoader(kEntry.m_pcName, kEntry.m_pfnCreate);
    for (const LoaderEntry& kEntry : g_akScreenLoaders)
        NiStream::RegisterLoader(kEntry.m_pcName, kEntry.m_pfnCreate);
    // Not a loader: static set-up of the screen geometry data, paired with the shutdown call in
    // UnregisterGeometryLoaders.
    NiScreenGeometryData::_SDMInit();
}

// Must run while the loader map still exists. Removal goes by name alone, so the creators are not
// needed here.
void UnregisterGeometryLoaders()
{
    for (const LoaderEntry& kEntry : g_akGeometryLoaders)
        NiStream::UnregisterLoader(kEntry.m_pcName);
    for (const LoaderEntry& kEntry : g_akPaletteAndParticleLoaders)
        NiStream::UnregisterLoader(kEntry.m_pcName);
    for (const LoaderEntry& kEntry : g_akScreenLoaders)
        NiStream::UnregisterLoader(kEntry.m_pcName);
    NiScreenGeometryData::_SDMShutdown();
}
} // namespace

void NiMainLibraryStartup()
{
    // Only adds the library; Init is left to the static data manager, and further calls add
    // nothing.
    NiMainSDM::AddOnce();
}

void NiMainSDM::Init()
{
    // A second call would otherwise create the loader map and the other tables again over the live
    // ones.
    if (ms_bInitialized)
        return;
    // Set before the work starts, so it means that Init has been entered, not that it has
    // finished.
    ms_bInitialized = true;

    // Comes first and is shut down last, so the steps between can rely on the string table being
    // there.
    NiFixedStringTable::Init();
    NiShaderConstantMap::_SDMInit();
    NiShaderConstantMapEntry::InitConversionTables();
    NiSingleShaderMaterialLibrary::Init();
    // The shader libraries and the material registry are taken down in the opposite order: the
    // registry goes before the library set up just above.
    NiMaterial::CreateRegistry();

    // The shader system's two start-up calls, one per lookup table.
    NiShaderLookupTables::Startup(0);
    NiShaderLookupTables::Startup(1);
    NiShaderDeclaration::_SDMInit();

    // Must precede every RegisterLoader call, including those inside the image and geometry
    // functions below.
    NiStream::CreateLoaderMap();
    for (const LoaderEntry& kEntry : g_akLoaders)
        NiStream::RegisterLoader(kEntry.m_pcName, kEntry.m_pfnCreate);
    // Besides registering its classes, this creates the default image converter, so images can be
    // converted once it returns.
    NiImageClassesInit();
    RegisterGeometryLoaders();
    NiPropertyState::_SDMInit();
    // Allocated for the whole run and given back by DestroySqrtTable in Shutdown.
    NiPoint3::CreateSqrtTable();
    // Follows the creation of the loader map; its counterpart is the first step of Shutdown.
    NiSceneNodeClassesInit();
    NiRenderObjectNames::_SDMInitRenderNames();
    NiRenderObjectNames::_SDMInitShadowNames();
    // Last: the point-transform routines for this processor.
    NiSelectTransformRoutines();
}

void NiMainSDM::Shutdown()
{
    // Makes Shutdown harmless without a preceding Init, and on a second call in a row.
    if (!ms_bInitialized)
        return;
    // Cleared so that a later Init runs in full again.
    ms_bInitialized = false;

    // The class groups come down while the loader map, the materials and the string table are
    // still up, since these calls may use them.
    NiSceneNodeClassesShutdown();
    NiImageClassesShutdown();
    // These names, the image classes and the geometry classes must be unregistered before
    // DestroyLoaderMap below, as each removal works on the map.
    for (const LoaderEntry& kEntry : g_akLoaders)
        NiStream::UnregisterLoader(kEntry.m_pcName);
    UnregisterGeometryLoaders();
    NiPropertyState::_SDMShutdown();
    NiShaderConstantMap::_SDMShutdown();
    NiShaderDeclaration::_SDMShutdown();
    // The registry is destroyed ahead of the material libraries, so it is gone by the time they
    // are shut down.
    NiMaterial::DestroyRegistry();
    NiSingleShaderMaterialLibrary::Shutdown();
    NiMaterialLibrary::ShutdownLibraries();
    // Safe to destroy only now that the class groups above have removed their entries. Libraries
    // that register their own classes have to be shut down before this one for the same reason.
    NiStream::DestroyLoaderMap();
    // Comes after the material and shader teardown, so a renderer still set remains reachable
    // during those steps.
    NiRenderer::ClearRenderer();
    NiPoint3::DestroySqrtTable();
    NiRenderObjectNames::_SDMShutdownRenderNames();
    NiRenderObjectNames::_SDMShutdownShadowNames();
    // Every list and map node of the engine has been given back by now.
    NiTPointerAllocator::FreePool();

    // Kept to the very end, after the pool is freed, so that fixed strings stay usable through the
    // whole teardown.
    NiFixedStringTable::Shutdown();
}
