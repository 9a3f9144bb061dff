#pragma once
// The seamless outdoor world: the area cut into divisions (quarters of section maps, 2560 units
// square), of which the 3 x 3 block around the player is kept loaded and attached, together with
// the 3 x 3 block of whole section maps around it as far terrain. Divisions are read on their own
// threads; the world only starts the loads, polls their loaded flags and attaches what has
// finished, never waiting. Divisions that leave the block wait in a cache for ten seconds, so that
// walking back over a border reads nothing. In this class a division is a "map": m_pMaps are the
// nine divisions by slot and m_curMapIndex is a division index.
#include "client/streaming/TriggerInfo.h"
#include "client/streaming/WorldInfo.h"
#include "client/terrain/TerrainList.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CCamera;
class CFarTerrainMap;
class CMapDivision;
class CRenderer;
class CSectionMapDivision;
class NiAVObject;
class NiCamera;
class NiColor;

namespace seamlessWorld
{
// The nine slots of the 3 x 3 block; column -1 lies toward smaller X, row -1 toward smaller Y.
enum SideType
{
    ST_CENTER = 0,
    ST_LEFT,
    ST_RIGHT,
    ST_TOP,
    ST_BOTTOM,
    ST_LEFT_TOP,
    ST_LEFT_BOTTOM,
    ST_RIGHT_TOP,
    ST_RIGHT_BOTTOM,
    ST_SIZE
};
// The column and row offsets of each slot.
constexpr int32_t g_sideColumnOffsets[ST_SIZE] = {0, -1, 1, 0, 0, -1, -1, 1, 1};
constexpr int32_t g_sideRowOffsets[ST_SIZE] = {0, 0, 0, -1, 1, -1, 1, -1, 1};
} // namespace seamlessWorld

// What the initial load has done, owned by the caller and zeroed before the first poll: per slot
// the state (2 loading, 3 done or nothing to load) and 0..10 points, and their total (10 + the
// sum; 100 when everything is loaded).
struct SLoadInfo
{
    static constexpr int32_t STATE_LOADING = 2;
    static constexpr int32_t STATE_DONE = 3;
    std::array<int32_t, seamlessWorld::ST_SIZE> state{};
    std::array<float, seamlessWorld::ST_SIZE> mapPercent{};
    float total = 0.0f;
};

class CSeamlessWorld3X3Division
{
public:
    static constexpr int32_t SLOTS = seamlessWorld::ST_SIZE;
    static constexpr int32_t TIME_BANDS = 4;
    // A division stays cached this long after it left the block; the cache releases at most
    // one division per purge interval.
    static constexpr uint32_t CACHE_KEEP_MS = 10000;
    static constexpr uint32_t CACHE_PURGE_INTERVAL_MS = 2000;
    // The root nodes of the attached divisions (what collision searches).
    typedef std::vector<NiNodePtr> ModelRootList;
    typedef std::array<int32_t, SLOTS> SlotIndices;

    CSeamlessWorld3X3Division();
    ~CSeamlessWorld3X3Division();
    CSeamlessWorld3X3Division(const CSeamlessWorld3X3Division&) = delete;
    CSeamlessWorld3X3Division& operator=(const CSeamlessWorld3X3Division&) = delete;

    // ---- streaming (main thread)
    // Builds the grid and starts loading the divisions and far-terrain maps around the start
    // position; returns once the loads are started. An area without maps is reported and leaves
    // the world uninitialised.
    void Init(const CAreaInfo& area, const NiPoint3& startPos);
    bool IsInitialized() const { return m_bInitialized; }
    // True while the nine slots are not all loaded; fills the progress (see SLoadInfo).
    bool UpdateLoading(SLoadInfo& info);
    // One frame: follows the player into another division (moving, caching and loading
    // divisions and far-terrain maps), attaches finished divisions. True when the current
    // division changed. A position that is not finite keeps the current division.
    bool Update(const NiPoint3& position, CCamera* camera, float frameTime);
    // Quits every division and far-terrain map and waits for their loader threads.
    void Release();

    // The centre division / the division of a slot when it has finished loading, else null.
    CSectionMapDivision* GetCurrentMap() const;
    CSectionMapDivision* GetMap(int32_t slot) const;
    // The division of a slot, loaded or not (tests and tools watch the loads).
    CSectionMapDivision* GetSlotMap(int32_t slot) const;
    CFarTerrainMap* GetFarTerrainMap(int32_t slot) const;
    int32_t GetCurrentMapIndex() const { return m_curMapIndex; }
    const SlotIndices& GetNeighbourIndices() const { return m_neighbourIndices; }
    // The division index of a position (clamped into the grid); -1 before Init or for a position
    // that is not finite.
    int32_t GetMapIndex(const NiPoint3& position) const;
    NiPoint3 GetMapCenter(int32_t index) const;
    NiPoint3 GetFarTerrainMapCenter(int32_t index) const;
    SlotIndices GetNeighbourMapIndices(int32_t column, int32_t row) const;
    SlotIndices GetFarTerrainMapIndices(int32_t column, int32_t row) const;
    const CDivisionAreaInfo& GetDivisionAreaInfo() const { return m_areaInfo; }
    // The divisions waiting in the cache, by division index.
    size_t GetCacheSize() const { return m_sectionMapCache.size(); }
    bool IsCached(int32_t index) const { return m_sectionMapCache.count(index) != 0; }

    // The area given to Init and the position the world started at.
    const CAreaInfo& GetArea() const { return m_area; }
    const NiPoint3& GetStartPosition() const { return m_startPos; }
    const NiPoint3& GetViewerPosition() const { return m_viewer; }
    // The current division (the centre slot's) and the neighbour on a border side (1 west,
    // 2 east, 3 north: towards larger y, 4 south), each once it has finished loading with its
    // lights and background parameters; null before Init and for any other side.
    CMapDivision* GetCurrentDivision() const;
    CMapDivision* GetNeighbourDivision(int32_t side) const;
    void UpdateDivisionLights() {}
    // The light codes of the model lighting below.
    enum
    {
        LIGHT_CODE_CHARACTER = 12,
        LIGHT_CODE_UNCHANGED = 13,
        LIGHT_CODE_CHARACTER_AMBIENT = 14,
        LIGHT_CODE_CHARACTER_INDOOR = 15,
        LIGHT_CODE_DEFAULT_A = 16,
        LIGHT_CODE_DEFAULT_B = 17,
    };
    // Lights a model: default light 0 or 1 copies default light A (white ambient) or B (red
    // ambient) into the model light (out division -1); -1 lets the light triggers' point lights
    // reaching the model affect it and copies the character light of the division it stands in
    // (its ambient only, or the indoor one) into the model light. The code is -1 when a point
    // light reached the model or noCode is set; out division is the division used (0 for none).
    void UpdateModelLighting(NiAVObject* model, const NiCamera* camera, NiDirectionalLight* modelLight,
                             bool ambientOnly, intptr_t& outDivision, int32_t& lightCode, bool noCode, bool indoor,
                             int32_t defaultLight);
    NiFogProperty* GetFogProperty() const { return m_spFogProperty; }

    // The light direction and intensity every shader reads ("lightDir", "I_s"), published again
    // when the current division changed or was marked dirty and has loaded. While overridden
    // (the game world blends the neighbours' lights near a border) the intensity is the game
    // world's and only republished.
    struct SLightConstants
    {
        float direction[3] = {1.0f, 0.0f, 0.0f};
        float intensity[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        bool dirty = true;
        bool overridden = false;
    };
    static SLightConstants ms_lightConstants;
    void UpdateLightConstants(bool changed);

    // ---- fog, water and triggers around the viewer (SeamlessWorldFog.cpp)
    // Records placed besides the divisions' own (not owned; tools and tests place them). The
    // queries below run over the loaded divisions' records and then these, kind by kind.
    void AddTrigger(STriggerInfo* trigger);
    void ClearTriggers() { m_triggers.clear(); }
    // The trigger passes: the water reaching a point, the combined pass (fog volumes, water, fog
    // boxes, sounds, area information) at a point, the fog volumes at a point.
    enum TriggerPass
    {
        PASS_WATER,
        PASS_COMBINED,
        PASS_FOG_VOLUMES,
    };
    // The game world's per-frame step. The camera (its position; the player position without
    // one) decides whether it is under water and its depth below the nearest water top
    // (+infinity over no water); the water volume nearest the player that holds it gets its
    // player-inside byte. The fog follows the water, the first fog volume and the fog boxes
    // around the player, else the current division's fog (blend 1 then; 0 under water or at a
    // fog volume's centre). Lights and water reaching the player, and the sound and
    // area-information zones holding it, go to the trigger list. True when the fog changed and
    // was given to the world's fog property, the loaded divisions, the terrain and the sky.
    bool UpdateFogAndTriggers(const NiPoint3& position, CCamera* camera, bool& underWater, bool& fogOn,
                              NiColor& fogColour, float& blend, std::vector<STriggerInfo*>& triggers,
                              float& depthBelowWaterTop);
    // The same fog for the login world, without triggers; the fog volume's blend is the one left
    // by the previous call.
    bool UpdateFog(const NiPoint3& position, CCamera* camera, bool& underWater, bool& fogOn, NiColor& fogColour,
                   float& blend);
    // True when a water volume holds the point (depth: from the point up to its top; the first
    // volume holding it counts).
    bool GetWaterDepthAt(const NiPoint3& point, const NiCamera* camera, float& depth) const;
    // The fog the world applied last: switch, colour, depth and near adjustment.
    struct SFogState
    {
        bool on = false;
        NiColor colour{0.0f, 0.0f, 0.0f};
        float depth = 1.0f;
        float nearAdjust = 0.0f;
    };
    const SFogState& GetFogState() const { return m_fogState; }
    // The current division's music of a time of day (0 noon, 1 dusk, 2 midnight, 3 dawn); 0 while
    // it has not loaded. Other values are reported.
    int32_t GetGlobalBgm(int32_t band) const;
    // The music of the current area for a time of day: the current division's.
    int32_t GetAreaBgm(int32_t band) const { return GetGlobalBgm(band); }
    // Every frame: the loaded divisions around the current one take their background parameters
    // for the time of day and refresh their global lights from them.
    void UpdateBackgroundParams();
    // The login world's per-frame trigger step: the login scene acts on no trigger.
    void ProcessTrigger(CCamera* camera);

    // ---- scene layers (SeamlessWorldLayers.cpp): each asserts the initialisation and draws the
    // loaded divisions' layer with its own far plane, restoring the preset's planes after it
    void RenderInPortalRoom(CRenderer* renderer, CCamera* camera);
    void RenderNearest(CRenderer* renderer, CCamera* camera);
    void RenderGrass(CRenderer* renderer, CCamera* camera);
    void RenderNear(CRenderer* renderer, CCamera* camera);
    void RenderMiddle(CRenderer* renderer, CCamera* camera);
    void RenderFar(CRenderer* renderer, CCamera* camera);
    void RenderFarthest(CRenderer* renderer, CCamera* camera);
    void RenderWater(CRenderer* renderer, CCamera* camera);
    void RenderWaterFar(CRenderer* renderer, CCamera* camera);
    void RenderWaterMiddle(CRenderer* renderer, CCamera* camera);
    void RenderWaterNear(CRenderer* renderer, CCamera* camera);
    void RenderEffectFarthest(CRenderer* renderer, CCamera* camera);
    void RenderEffectFar(CRenderer* renderer, CCamera* camera);
    void RenderEffectMiddle(CRenderer* renderer, CCamera* camera);
    void RenderEffectNear(CRenderer* renderer, CCamera* camera);
    // The horizon pass of the middle, far and farthest layers (always the list form).
    void CollectMiddleForHorizon(CRenderer* renderer, CCamera* camera);
    void CollectFarForHorizon(CRenderer* renderer, CCamera* camera);
    void CollectFarthestForHorizon(CRenderer* renderer, CCamera* camera);
    void CollectTerrainForHorizon(CRenderer* renderer, CCamera* camera);
    void RenderTerrain(CRenderer* renderer, CCamera* camera);
    void CollectFarTerrainForHorizon(CRenderer* renderer, CCamera* camera);
    void RenderFarTerrain(CRenderer* renderer, CCamera* camera);
    // Each loaded division's wire bounding volumes (a division draws them only with "renderABV" on).
    void RenderBoundingVolumes(CRenderer* renderer, CCamera* camera);
    // Layer operations run since the world was made (tools and tests see what a frame drew).
    uint32_t GetRenderPassCount() const { return m_renderPassCount; }

    // The layer switches of the developer console, all on at start but the hidden terrain.
    struct SLayerSwitches
    {
        bool grass = true;
        bool nearest = true;
        bool nearLayer = true;
        bool middle = true;
        bool farLayer = true;
        bool farthest = true;
        bool water = true;
        bool terrainHidden = false;
        bool farTerrain = true;
        // The game world's trigger processing (music, sounds and area information).
        bool processTrigger = true;
    };
    static SLayerSwitches ms_layerSwitches;
    // One list draw per layer over every loaded division instead of one draw per division.
    static bool bBgModelBatchRender;

    // ---- developer switches over the loaded divisions
    void SetWireframe(bool on);
    // Flips the wireframe flag (on at start) and gives it to the loaded divisions.
    void ToggleWireframe();
    // Each switching on alternates whether the terrain is drawn solid under its wires.
    void SetTerrainWireframe(bool on);
    bool IsWireframe() const { return m_bWireframe; }
    bool IsTerrainWireframe() const { return m_bTerrainWireframe; }

    // ---- what the collision manager is handed: exactly the attached divisions
    const ModelRootList& GetModelRootList() const { return m_attachedRoots; }
    NiNode* GetPolyPickRoot() const { return m_spPolyPickRoot; }
    NiNode* GetWireABVPickRoot() const { return m_spWireABVPickRoot; }
    const CTerrainList& GetTerrainList() const { return m_terrainList; }

    // ---- places for the world-map windows and the network
    // The centre of the current division.
    const NiPoint3& GetCurrentMapCenter() const { return m_curMapCenter; }
    void SetCurrentMapCenter(const NiPoint3& center) { m_curMapCenter = center; }
    // The cell grid of an area of the world information; false when the area is missing.
    bool GetAreaGrid(int32_t areaIndex, int32_t& width, int32_t& height) const;
    void SetAreaGrid(int32_t areaIndex, int32_t width, int32_t height);
    bool HasAreas() const { return !m_areaGrids.empty(); }

    // A block is one section map of 2 x 2 divisions; its picture is centred on it.
    static constexpr float BLOCK_SIZE = 5120.0f;
    // The grid's divisions in a row and its corner (Init sets them from the area).
    void SetAreaInfo(int32_t divisionsPerRow, float originX, float originY);
    // The current division (Init and Update keep it).
    void SetCurrentSectionMap(int32_t index) { m_currentSectionMap = index; }
    int32_t GetCurrentSectionMap() const { return m_currentSectionMap; }
    // The section map (block) of the current division; 0 while the area has no row length.
    int32_t GetCurrentMapBlockIndex() const;
    // The world centre of a block (z 0); reports a call before the area is loaded.
    NiPoint3 GetSectionMapCenter(int32_t blockIndex) const;
    // The divisions in a row of the block numbering (twice the 2 x 2 groups in a row).
    int32_t GetBlockRowLength() const { return m_blockArea.m_rowLength; }
    // Whether the block numbering has its area (SetAreaInfo has run).
    bool IsBlockAreaLoaded() const { return m_blockArea.m_bInit; }
    // The world centre of division n of the block numbering (z 0); reports a call before the
    // area is loaded.
    NiPoint3 GetBlockOrigin(int32_t n) const;

private:
    struct SAreaInfo
    {
        bool m_bInit = false;
        int32_t m_rowLength = 0;
        float m_originX = 0.0f;
        float m_originY = 0.0f;
    };
    struct SCacheEntry
    {
        CSectionMapDivision* map = nullptr;
        uint32_t time = 0;
    };

    // The world's fog property (fog off, (0.4, 0.5, 0.6), depth 3) and the default lights A
    // (white ambient) and B (red ambient), made with the first Init.
    void CreateFogAndDefaultLights();
    // The slot of the 3 x 3 block a position lies in; the current slot outside the block.
    int32_t GetSlotOfPosition(const NiPoint3& position) const;
    void LightModelFromDivisions(NiAVObject* model, const NiCamera* camera, NiDirectionalLight* modelLight,
                                 bool ambientOnly, bool indoor, intptr_t& outDivision, int32_t& lightCode);
    void MoveFarTerrainMaps(int32_t previousIndex);
    void MoveMaps(int32_t previousIndex);
    CSectionMapDivision* CreateMap(int32_t index) const;
    CFarTerrainMap* CreateFarTerrainMap(int32_t index) const;
    void AttachMap(CSectionMapDivision* map);
    void DetachMap(CSectionMapDivision* map);
    void AddToCache(int32_t mapIndex, CSectionMapDivision* map);
    CSectionMapDivision* TakeFromCache(int32_t mapIndex);
    void PurgeCache();
    int32_t ColumnOf(int32_t index) const { return index % m_areaInfo.GetWidth(); }
    int32_t RowOf(int32_t index) const { return index / m_areaInfo.GetWidth(); }

    // The trigger passes over the loaded divisions, then the placed records of the same kinds.
    void CollectTriggerRecords(TriggerPass pass, const NiPoint3& point, const NiCamera* camera,
                               std::vector<STriggerInfo*>& records) const;
    const NiCamera* QueryCamera(const NiCamera* camera) const;
    // The current division's fog, or the defaults while it has not loaded.
    SFogState GetMapFog() const;
    // Stores and applies a fog that differs from the stored one; false when it is the same.
    bool ApplyFog(const SFogState& fog, CCamera* camera);
    // The loaded divisions' layer nodes in slot order. Each list is kept by the world and filled
    // again by the next call of its function (the passes make no list of their own per frame).
    const std::vector<NiAVObject*>& GatherLayer(int32_t layer) const;
    const std::vector<NiAVObject*>& GatherTerrains() const;
    const std::vector<NiAVObject*>& GatherFarTerrains() const;
    // Every initialised terrain of a loaded division drawn as wires or solid.
    void SetTerrainsWire(bool wire);
    // A layer operation: far < 0 keeps the far plane.
    void RenderLayer(int32_t layer, float farDistance, CRenderer* renderer, CCamera* camera);
    void CollectLayerForHorizon(int32_t layer, float farDistance, CRenderer* renderer, CCamera* camera);

    CDivisionAreaInfo m_areaInfo;
    bool m_bInitialized = false;
    bool m_bTerrainWireframe = false;
    bool m_bWireframe = true;
    int32_t m_curMapArrayIndex = seamlessWorld::ST_CENTER;
    int32_t m_curMapIndex = -1;
    float m_originX = 0.0f;
    float m_originY = 0.0f;
    int32_t m_blockColumn = 0;
    int32_t m_blockRow = 0;
    SlotIndices m_neighbourIndices{};
    NiPoint3 m_curMapCenter{0.0f, 0.0f, 0.0f};
    std::map<int32_t, SCacheEntry> m_sectionMapCache;
    bool m_bPurgeClockStarted = false;
    uint32_t m_lastPurgeTime = 0;
    std::array<CSectionMapDivision*, SLOTS> m_pMaps{};
    NiNodePtr m_spWireABVPickRoot;
    NiNodePtr m_spPolyPickRoot;
    CTerrainList m_terrainList;
    ModelRootList m_attachedRoots;
    std::array<CFarTerrainMap*, SLOTS> m_farTerrainMaps{};
    // What the gather functions last found (see GatherLayer).
    mutable std::vector<NiAVObject*> m_gatheredLayer;
    mutable std::vector<NiAVObject*> m_gatheredTerrains;
    mutable std::vector<NiAVObject*> m_gatheredFarTerrains;
    SFogState m_fogState;
    // The camera of trigger passes asked without one (the passes cull against a camera).
    NiCameraPtr m_spQueryCamera;
    NiFogPropertyPtr m_spFogProperty;
    NiDirectionalLightPtr m_spDefaultLightA;
    NiDirectionalLightPtr m_spDefaultLightB;

    SAreaInfo m_blockArea;
    NiPoint3 m_viewer{0.0f, 0.0f, 0.0f};
    uint32_t m_renderPassCount = 0;
    CAreaInfo m_area;
    NiPoint3 m_startPos{0.0f, 0.0f, 0.0f};
    int32_t m_currentSectionMap = 0;
    std::map<int32_t, std::pair<int32_t, int32_t>> m_areaGrids;
    std::vector<STriggerInfo*> m_triggers;
};
