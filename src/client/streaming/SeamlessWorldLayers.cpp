// The seamless world's scene layers: one drawing operation per division layer and per terrain
// kind, each with its own far-plane distance from the view-distance preset and its console
// switches; the camera gets the preset's planes back after every call.
#include "client/render/Camera.h"
#include "client/render/CullProcess.h"
#include "client/render/Renderer.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/util/Assert.h"

// Draws the divisions' scene layers and terrains, or culls them ahead for the horizon test. The
// public passes check their switch in ms_layerSwitches and mostly just pass a layer and a far
// distance to RenderLayer or CollectLayerForHorizon. Those set the camera's planes through a scope
// object and visit the loaded divisions, either one by one or through a list gathered into a
// member. The Collect passes fill the horizon-culled lists and so have to run before the main pass
// that draws from them. Terrain and far terrain have their own paths because of wireframe drawing
// and the horizon plane.
CSeamlessWorld3X3Division::SLayerSwitches CSeamlessWorld3X3Division::ms_layerSwitches;
// Chooses how RenderLayer draws: true hands the layer nodes of all loaded divisions to the
// renderer as one list, false lets each division draw its own layer.
bool CSeamlessWorld3X3Division::bBgModelBatchRender = false;

namespace
{
typedef CSectionMapDivision SeamlessLayers;
// The in-portal-room layer's fixed far plane.
constexpr float kLayerPortalRoomFar = 800.0f;
// A far distance below 0: the layer keeps the camera's far plane.
constexpr float kLayerKeepFar = -1.0f;
// The far-terrain passes raise the horizon process's plane this far below the eye.
constexpr float kLayerFarTerrainPlaneOffset = -200.0f;

// Sets the layer's far plane for one call and gives the camera the preset's planes back after it.
class CLayerPlanes
{
public:
    // A negative far plane leaves both planes alone, so nearPlane is ignored too. A null camera is
    // accepted and makes the object do nothing.
    CLayerPlanes(CCamera* camera, float nearPlane, float farPlane) : m_pCamera(camera)
    {
        if (m_pCamera && farPlane >= 0.0f)
            m_pCamera->SetNearFar(nearPlane, farPlane);
    }
    // Restores the preset and not the planes found at construction, even when the constructor
    // changed nothing. Planes that a caller set on the camera itself are therefore gone after any
    // layer call.
    ~CLayerPlanes()
    {
        if (m_pCamera)
            m_pCamera->SetNearFar(g_worldPassDistances.nearPlane, g_worldPassDistances.farPlane);
    }
    // A copy would reset the camera a second time, at the end of its own lifetime.
    CLayerPlanes(const CLayerPlanes&) = delete;
    CLayerPlanes& operator=(const CLayerPlanes&) = delete;

private:
    CCamera* m_pCamera;
};

// The horizon pass of a list: culled into the renderer's sort array and sorted into its
// horizon-culled lists, which the main pass draws; nothing is drawn here. The far terrain is
// culled with the horizon culling process.
void SeamlessLayersCollect(CRenderer* renderer, const std::vector<NiAVObject*>& list, CCamera* camera, bool farTerrain)
{
    if (!renderer || !camera || list.empty())
        return;
    if (farTerrain)
        renderer->CollectFarTerrainList(list, camera);
    else
    {
        // Culling has to come first, because the sort works on the array that it fills.
        renderer->CullSceneList(list, camera);
        renderer->SortSceneForHorizon(camera);
    }
}
} // namespace

// Fills a member list that keeps its storage between calls, although the method is const. The
// returned reference shows the new contents after the next GatherLayer call, so use it before
// gathering another layer. Divisions that are not loaded or lack the layer are left out, and the
// list may be empty.
const std::vector<NiAVObject*>& CSeamlessWorld3X3Division::GatherLayer(int32_t layer) const
{
    std::vector<NiAVObject*>& list = m_gatheredLayer;
    list.clear();
    for (CSectionMapDivision* map : m_pMaps)
        if (map && map->IsLoadFinished())
            if (NiNode* node = map->GetLayer(layer))
                list.push_back(node);
    return list;
}

// Uses a list of its own, so gathering terrains does not disturb a layer list still in use.
const std::vector<NiAVObject*>& CSeamlessWorld3X3Division::GatherTerrains() const
{
    // The root of each loaded division's terrain once it is initialised.
    std::vector<NiAVObject*>& list = m_gatheredTerrains;
    list.clear();
    for (CSectionMapDivision* map : m_pMaps)
        if (map && map->IsLoadFinished() && map->GetTerrain().IsInitialized())
            if (NiNode* root = map->GetTerrain().GetRootNode())
                list.push_back(root);
    return list;
}

// Goes through m_farTerrainMaps, whose entries have their own load state: a far terrain can be
// listed while the division of the same area is not loaded.
const std::vector<NiAVObject*>& CSeamlessWorld3X3Division::GatherFarTerrains() const
{
    std::vector<NiAVObject*>& list = m_gatheredFarTerrains;
    list.clear();
    for (CFarTerrainMap* map : m_farTerrainMaps)
        if (map && map->IsLoadFinished())
            if (NiNode* root = map->GetFarTerrain().GetRootNode())
                list.push_back(root);
    return list;
}

// farDistance is the layer's far plane, or negative to keep the camera's. The pass is counted and
// the camera's planes are reset even when there is no renderer, or when no division has anything
// to draw.
void CSeamlessWorld3X3Division::RenderLayer(int32_t layer, float farDistance, CRenderer* renderer, CCamera* camera)
{
    KASSERT(m_bInitialized);
    ++m_renderPassCount;
    // Has to stay a named local: its destructor puts the preset back on every return path, after
    // the drawing is done.
    CLayerPlanes planes(camera, g_worldPassDistances.nearPlane, farDistance);
    if (!renderer)
        return;
    if (bBgModelBatchRender)
    {
        const std::vector<NiAVObject*>& list = GatherLayer(layer);
        if (!list.empty())
            renderer->RenderSceneList(list, camera);
        return;
    }
    for (CSectionMapDivision* map : m_pMaps)
        if (map && map->IsLoadFinished())
            map->RenderLayer(layer, renderer, camera);
}

// The counterpart of RenderLayer for the horizon pass. It does not raise m_renderPassCount, since
// it draws nothing, and it uses the gathered list whatever bBgModelBatchRender says.
void CSeamlessWorld3X3Division::CollectLayerForHorizon(int32_t layer, float farDistance, CRenderer* renderer,
                                                       CCamera* camera)
{
    KASSERT(m_bInitialized);
    const std::vector<NiAVObject*>& list = GatherLayer(layer);
    CLayerPlanes planes(camera, g_worldPassDistances.nearPlane, farDistance);
    SeamlessLayersCollect(renderer, list, camera, false);
}

void CSeamlessWorld3X3Division::RenderInPortalRoom(CRenderer* renderer, CCamera* camera)
{
    RenderLayer(SeamlessLayers::LAYER_IN_PORTAL_ROOM, kLayerPortalRoomFar, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderNearest(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.nearest)
        RenderLayer(SeamlessLayers::LAYER_NEAREST, g_worldPassDistances.nearest, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderGrass(CRenderer* renderer, CCamera* camera)
{
    // Checked before the clip plane is touched, so hidden grass leaves the renderer's state alone.
    if (!ms_layerSwitches.grass)
        return;
    // Grass is cut at the camera's clip depth, in both forms of drawing.
    if (renderer)
        renderer->SetHeightClipPlane(camera ? camera->GetClipDepth() : 0.0f, -1.0f);
    RenderLayer(SeamlessLayers::LAYER_GRASS, g_worldPassDistances.grass, renderer, camera);
    // Without this the layers drawn afterwards would be cut at the grass height as well.
    if (renderer)
        renderer->DisableClipPlanes();
}

void CSeamlessWorld3X3Division::RenderNear(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.nearLayer)
        RenderLayer(SeamlessLayers::LAYER_NEAR, g_worldPassDistances.nearPass, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderMiddle(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.middle)
        RenderLayer(SeamlessLayers::LAYER_MIDDLE, g_worldPassDistances.middle, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderFar(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.farLayer)
        RenderLayer(SeamlessLayers::LAYER_FAR, g_worldPassDistances.farPass, renderer, camera);
}

// Keeps the camera's far plane, whereas RenderEffectFarthest sets the preset's farthest distance
// under the same switch.
void CSeamlessWorld3X3Division::RenderFarthest(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.farthest)
        RenderLayer(SeamlessLayers::LAYER_FARTHEST, kLayerKeepFar, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderWater(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.water)
        RenderLayer(SeamlessLayers::LAYER_WATER, kLayerKeepFar, renderer, camera);
}

// The banded water passes need two switches, water and that of their distance band, so turning off
// the far layer also removes its water. RenderWater depends on the water switch alone.
void CSeamlessWorld3X3Division::RenderWaterFar(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.water && ms_layerSwitches.farLayer)
        RenderLayer(SeamlessLayers::LAYER_WATER_FAR, g_worldPassDistances.farPass, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderWaterMiddle(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.water && ms_layerSwitches.middle)
        RenderLayer(SeamlessLayers::LAYER_WATER_MIDDLE, g_worldPassDistances.middle, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderWaterNear(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.water && ms_layerSwitches.nearLayer)
        RenderLayer(SeamlessLayers::LAYER_WATER_NEAR, g_worldPassDistances.nearPass, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderEffectFarthest(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.farthest)
        RenderLayer(SeamlessLayers::LAYER_EFFECT_FARTHEST, g_worldPassDistances.farthest, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderEffectFar(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.farLayer)
        RenderLayer(SeamlessLayers::LAYER_EFFECT_FAR, g_worldPassDistances.farPass, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderEffectMiddle(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.middle)
        RenderLayer(SeamlessLayers::LAYER_EFFECT_MIDDLE, g_worldPassDistances.middle, renderer, camera);
}

void CSeamlessWorld3X3Division::RenderEffectNear(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.nearLayer)
        RenderLayer(SeamlessLayers::LAYER_EFFECT_NEAR, g_worldPassDistances.nearPass, renderer, camera);
}

// Takes the same switch and far distance as RenderMiddle. The two should be changed together, or
// the horizon pass would collect a different set from the one the direct pass draws; the far and
// farthest pairs follow the same rule.
void CSeamlessWorld3X3Division::CollectMiddleForHorizon(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.middle)
        CollectLayerForHorizon(SeamlessLayers::LAYER_MIDDLE, g_worldPassDistances.middle, renderer, camera);
}

void CSeamlessWorld3X3Division::CollectFarForHorizon(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.farLayer)
        CollectLayerForHorizon(SeamlessLayers::LAYER_FAR, g_worldPassDistances.farPass, renderer, camera);
}

void CSeamlessWorld3X3Division::CollectFarthestForHorizon(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.farthest)
        CollectLayerForHorizon(SeamlessLayers::LAYER_FARTHEST, kLayerKeepFar, renderer, camera);
}

void CSeamlessWorld3X3Division::CollectTerrainForHorizon(CRenderer* renderer, CCamera* camera)
{
    // This switch works the other way round from the layer switches: true hides the terrain.
    if (ms_layerSwitches.terrainHidden)
        return;
    // No planes are set for terrain, so it is culled with those the camera already has.
    SeamlessLayersCollect(renderer, GatherTerrains(), camera, false);
}

void CSeamlessWorld3X3Division::RenderTerrain(CRenderer* renderer, CCamera* camera)
{
    if (ms_layerSwitches.terrainHidden)
        return;
    // Started before the terrains are gathered, so it takes place even if the list turns out empty
    // and nothing is drawn.
    if (renderer && camera)
        renderer->BeginHorizonCulling(camera);
    KASSERT(m_bInitialized);
    ++m_renderPassCount;
    const std::vector<NiAVObject*>& list = GatherTerrains();
    if (!renderer || list.empty())
        return;
    if (!m_bTerrainWireframe)
    {
        // The usual case: all terrain roots go to the renderer as a single list.
        renderer->RenderSceneList(list, camera);
        return;
    }
    // Each terrain drawn as it is, in wires; the last loaded division says whether the solid
    // ground is drawn beneath them. The terrains go back to wires without drawing.
    auto renderTerrains = [&] {
        for (CSectionMapDivision* map : m_pMaps)
            if (map && map->IsLoadFinished())
                map->GetTerrain().Render(renderer, camera);
    };
    renderTerrains();
    bool solidUnderWire = false;
    // Each loaded division overwrites the answer of the one before. With answers true, true, false
    // in slot order the solid ground is not drawn.
    for (CSectionMapDivision* map : m_pMaps)
        if (map && map->IsLoadFinished())
            solidUnderWire = map->GetSolidUnderWire();
    // The wire state belongs to the terrains, so it has to be off before the second drawing, which
    // otherwise would repeat the wires.
    SetTerrainsWire(false);
    if (solidUnderWire)
        renderTerrains();
    // Wireframe is on whenever this point is reached, so this gives the terrains back the state
    // they had on entry.
    SetTerrainsWire(m_bTerrainWireframe);
}

// Changes only terrains that are loaded and initialised at the time of the call.
void CSeamlessWorld3X3Division::SetTerrainsWire(bool wire)
{
    for (CSectionMapDivision* map : m_pMaps)
        if (map && map->IsLoadFinished() && map->GetTerrain().IsInitialized())
            map->GetTerrain().SetWire(wire);
}

void CSeamlessWorld3X3Division::CollectFarTerrainForHorizon(CRenderer* renderer, CCamera* camera)
{
    if (!ms_layerSwitches.farTerrain)
        return;
    const std::vector<NiAVObject*>& list = GatherFarTerrains();
    // Far terrain has a near plane of its own as well as a far one, while the layers share the
    // preset's near plane.
    CLayerPlanes planes(camera, g_worldPassDistances.farTerrainNear, g_worldPassDistances.farTerrainFar);
    // Far terrain well below the eye is hidden by the near ground: the horizon process culls it.
    CRaisedPlaneScope raised(kLayerFarTerrainPlaneOffset);
    // planes and raised must both still be alive here, since the culling depends on them. They end
    // in reverse order when the method returns.
    SeamlessLayersCollect(renderer, list, camera, true);
}

// Sets the same planes and the same plane offset as CollectFarTerrainForHorizon, so that drawing
// and collecting judge the far terrain alike. Change them in both places.
void CSeamlessWorld3X3Division::RenderFarTerrain(CRenderer* renderer, CCamera* camera)
{
    if (!ms_layerSwitches.farTerrain)
        return;
    const std::vector<NiAVObject*>& list = GatherFarTerrains();
    CLayerPlanes planes(camera, g_worldPassDistances.farTerrainNear, g_worldPassDistances.farTerrainFar);
    CRaisedPlaneScope raised(kLayerFarTerrainPlaneOffset);
    if (renderer && !list.empty())
        renderer->RenderSceneListHorizon(list, camera);
}

// Has no layer switch and sets no planes. It counts as a render pass even if no division is
// loaded.
void CSeamlessWorld3X3Division::RenderBoundingVolumes(CRenderer* renderer, CCamera* camera)
{
    KASSERT(m_bInitialized);
    ++m_renderPassCount;
    for (CSectionMapDivision* map : m_pMaps)
        if (map && map->IsLoadFinished())
            map->RenderWireABV(renderer, camera);
}
