#pragma once
// The renderer's render lists: what other code queues during a frame and the renderer draws at
// fixed points of it. Geometry in the horizon lists is held by plain pointers (the scene graph
// just culled keeps it alive); decals, billboard effects and batches hold counted references.
#include "client/render/DecalRenderServices.h"
#include "client/render/Renderer.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiGeometry.h"

#include <cstdint>
#include <map>
#include <vector>

class NiAccumulator;
class NiGeometryData;

// Orders the batch-render maps: model data first, then the second and the first "ls" value,
// then "mtc" (-1 where the extra data is absent).
struct SBatchKey
{
    const NiGeometryData* modelData = nullptr;
    int32_t ls0 = -1;
    int32_t ls1 = -1;
    int32_t mtc = -1;
    static SBatchKey Of(NiGeometry* geometry);
    bool operator<(const SBatchKey& other) const;
};

struct CRenderer::SSceneLists
{
    // Scene roots handed to RenderScene since the renderer was made, and the last of them.
    uint32_t sceneDraws = 0;
    const NiAVObject* lastScene = nullptr;
    // The forced-alpha list of the running frame and the entries drawn since the renderer was made.
    std::vector<SForceAlphaEntry> forceAlpha;
    uint32_t forceAlphaDraws = 0;
    // The decal list and the batched decal list (the blob shadows), and the geometries drawn from
    // them since the renderer was made.
    std::vector<NiAVObjectPtr> decals;
    std::vector<NiAVObjectPtr> shadowDecals;
    uint32_t decalDraws = 0;
    // RenderDecalList's batches, kept between frames with their shapes and room.
    CDecalListDrawer decalDrawer;
    // What each plain decal root handed to CollectDecalShapes first reads (the root, its child
    // array, its first two children, the object that handed it in), in the order of the calls,
    // this frame and the frame before: a frame's calls come mostly in the order of the last, so
    // each call asks those of a few calls on into the caches. Addresses only: what they named may
    // be gone, and nothing is read through them.
    struct SDecalRootReads
    {
        const void* root = nullptr;
        const void* children = nullptr;
        const void* first = nullptr;
        const void* second = nullptr;
        const void* owner = nullptr;
    };
    std::vector<SDecalRootReads> decalRootReads;
    std::vector<SDecalRootReads> decalRootReadsBefore;
    // The place in the frame before's calls after the last root met in both.
    size_t decalRootCursor = 0;
    // Geometries only, as CollectInto adds them: their draws are warmed up ahead as geometries.
    std::vector<NiAVObjectPtr> billboardEffects;
    uint32_t billboardEffectDraws = 0;

    // Horizon-culled terrain by the terrain that owns the sector, models, far terrain, alpha.
    // A terrain's entry stays, emptied, while it had sectors in the last frame (its list keeps
    // its room); see ClearHorizonCulledTerrainSectors.
    std::map<const void*, std::vector<NiGeometry*>> horizonCulledTerrainSectorMap;
    std::vector<NiGeometry*> horizonCulledGeometryList;
    std::map<SBatchKey, std::vector<NiGeometry*>> horizonCulledBatchRenderGeometrys;
    std::vector<NiGeometry*> horizonCulledFarTerrainSectorList;
    std::vector<NiGeometry*> horizonCulledAlphaGeometryList;
    // Background models seen this frame: 1 shown, 0 hidden by the horizon.
    std::map<const NiAVObject*, uint8_t> bgModelVisibility;
    // Model roots with doors into rooms drawn this frame, and the name of the extra data that
    // marks such a root (made at the first candidate: every visible geometry asks for it).
    std::map<CModelRootNode*, CModelRootNode*> portalSet;
    NiFixedString portalExtraDataName;
    // Batches by key: drawn as one when the key has a second "ls" value and more than one geometry.
    std::map<SBatchKey, std::vector<NiGeometryPtr>> batchRenderMap;
    std::map<SBatchKey, std::vector<NiGeometryPtr>> batchRenderMap2;

    // Whether no terrain has a horizon-culled sector listed.
    bool NoHorizonCulledTerrainSectors() const
    {
        for (const auto& entry : horizonCulledTerrainSectorMap)
            if (!entry.second.empty())
                return false;
        return true;
    }
    // Empties every terrain's list, keeping the entries (the lists are cleared more than once a
    // frame); past MAX_KEPT_TERRAIN_ENTRIES terrains, those of terrains gone or out of view
    // included, the entries go too.
    static constexpr size_t MAX_KEPT_TERRAIN_ENTRIES = 32;
    void ClearHorizonCulledTerrainSectors()
    {
        if (horizonCulledTerrainSectorMap.size() > MAX_KEPT_TERRAIN_ENTRIES)
        {
            horizonCulledTerrainSectorMap.clear();
            return;
        }
        for (auto& entry : horizonCulledTerrainSectorMap)
            entry.second.clear();
    }
};

// One batch of the lists above: drawn as one batch when the key has a second "ls" value and the
// list more than one geometry (shapes and strips; anything else is reported), else one by one.
void DrawBatchRenderGeometry(const SBatchKey& key, const std::vector<NiGeometry*>& list, NiAccumulator* sorter);
