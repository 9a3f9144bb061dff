#pragma once
// The seamless world's 3 x 3 map division: what the network and the mini-map ask of it until
// the streaming is built (the centre of the current division, the music of the current area,
// and the 2 x 2 blocks of section maps the mini-map pictures are cut by), and what map loading
// and the collision manager ask of it. Until the divisions stream, an initialised world holds
// its area and is loaded at once: no placed models, two empty collision roots, no terrain.
#include "client/streaming/TriggerInfo.h"
#include "client/streaming/WorldInfo.h"
#include "client/terrain/TerrainList.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CCamera;
class CMapDivision;
class CRenderer;
class NiAVObject;
class NiCamera;
class NiColor;

// What the initial load has done so far: per loader a count and a fraction, and the whole as a
// value from 0 to 10 (the loading gauge's scale). All 0 before the first poll.
struct SInitialLoadProgress
{
    static constexpr int32_t LOADERS = 9;
    std::array<int32_t, LOADERS> counts{};
    std::array<float, LOADERS> fractions{};
    float total = 0.0f;
};

class CSeamlessWorld3X3Division
{
public:
    static constexpr int32_t TIME_BANDS = 4;
    // The placed-model roots of the loaded maps, searched by the culling queries.
    typedef std::vector<NiNodePtr> ModelRootList;

    CSeamlessWorld3X3Division();
    ~CSeamlessWorld3X3Division();
    CSeamlessWorld3X3Division(const CSeamlessWorld3X3Division&) = delete;
    CSeamlessWorld3X3Division& operator=(const CSeamlessWorld3X3Division&) = delete;

    // Takes the area and the start position; the forced division and its three neighbours
    // are -1 for none.
    void Init(const CAreaInfo& area, const NiPoint3& startPos, int32_t forcedDivision, const int32_t neighbours[3]);
    bool IsInitialized() const { return m_bInitialized; }
    const CAreaInfo& GetArea() const { return m_area; }
    const NiPoint3& GetStartPosition() const { return m_startPos; }
    // True while the maps around the position still load; fills the progress.
    bool PollInitialLoad(const NiPoint3& position, SInitialLoadProgress& progress);
    // The division the viewer stands in, null while none is loaded.
    CMapDivision* GetCurrentDivision() const { return nullptr; }
    // The loaded map beside the current one on a border side (1 west, 2 east, 3 north, 4 south),
    // null when none is loaded there.
    CMapDivision* GetNeighbourDivision(int32_t) const { return nullptr; }
    // One frame of streaming around the viewer (the player, or the login scene's look-at point).
    void Update(const NiPoint3& viewer, CCamera* camera, float time);
    // The lights of the loaded divisions follow their background parameters.
    void UpdateDivisionLights() {}
    // The lights that reach a model root at its place (none while no division is loaded).
    void UpdateModelLighting(NiAVObject* modelRoot, NiAVObject* cameraNode);
    const NiPoint3& GetViewerPosition() const { return m_viewer; }

    // ---- fog, water and triggers around the viewer
    // The trigger records of the loaded maps (not owned; they outlive the world's use of
    // them). None stream with the maps yet: tools and tests place them.
    void AddTrigger(STriggerInfo* trigger);
    void ClearTriggers() { m_triggers.clear(); }
    // Lists the triggers whose boxes hold the position. Every water volume's current flag is
    // cleared and set again on the nearest one holding the position; inWater tells whether the
    // camera (the position without one) is inside a water volume, waterHeight is the top of the
    // current volume or +infinity. The fog values are the current division's; without one they
    // keep what they held.
    void UpdateFogAndTriggers(const NiPoint3& position, const NiCamera* camera, bool& inWater, bool& fogOn,
                              NiColor& fogColour, float& fogDepth, std::vector<STriggerInfo*>& triggers,
                              float& waterHeight);
    // True when a water volume holds the point (depth: from the point up to its top).
    bool GetWaterDepthAt(const NiPoint3& point, const NiCamera* camera, float& depth) const;
    // The render passes over the loaded maps (each asserts the initialisation; nothing loaded
    // draws nothing).
    void RenderNearest(CRenderer* renderer, CCamera* camera);
    void RenderGrass(CRenderer* renderer, CCamera* camera);
    void RenderNear(CRenderer* renderer, CCamera* camera);
    void RenderMiddle(CRenderer* renderer, CCamera* camera);
    void RenderFar(CRenderer* renderer, CCamera* camera);
    void RenderFarthest(CRenderer* renderer, CCamera* camera);
    void RenderExtraScenes(CRenderer* renderer, CCamera* camera);
    void RenderTerrain(CRenderer* renderer, CCamera* camera);
    void RenderWater(CRenderer* renderer, CCamera* camera);
    void RenderWaterFar(CRenderer* renderer, CCamera* camera);
    void RenderWaterMiddle(CRenderer* renderer, CCamera* camera);
    void RenderWaterNear(CRenderer* renderer, CCamera* camera);
    void RenderInPortalRoom(CRenderer* renderer, CCamera* camera);
    void RenderFarthestSecondPass(CRenderer* renderer, CCamera* camera);
    void RenderFarSecondPass(CRenderer* renderer, CCamera* camera);
    void RenderMiddleSecondPass(CRenderer* renderer, CCamera* camera);
    void RenderNearSecondPass(CRenderer* renderer, CCamera* camera);
    // Passes run since the world was made (tools and tests see what a frame drew).
    uint32_t GetRenderPassCount() const { return m_renderPassCount; }

    // What the collision manager is handed.
    const ModelRootList& GetModelRootList() const { return m_modelRoots; }
    NiNode* GetCollisionRootA() const { return m_spCollisionRootA; }
    NiNode* GetCollisionRootB() const { return m_spCollisionRootB; }
    const CTerrainList& GetTerrainList() const { return m_terrainList; }

    // The centre position of the current 3 x 3 map division.
    const NiPoint3& GetCurrentMapCenter() const { return m_center; }
    void SetCurrentMapCenter(const NiPoint3& center) { m_center = center; }
    // The BGM id of the current area for a time-of-day band 0 to 3; -1 outside the bands.
    int32_t GetAreaBgm(int32_t band) const;
    void SetAreaBgm(int32_t band, int32_t bgmId);
    // The cell grid of an area of the world information; false when the area is missing.
    bool GetAreaGrid(int32_t areaIndex, int32_t& width, int32_t& height) const;
    void SetAreaGrid(int32_t areaIndex, int32_t width, int32_t height);
    bool HasAreas() const { return !m_areaGrids.empty(); }

    // A block holds 2 x 2 section maps of 2560 world units; its picture is centred on it.
    static constexpr float BLOCK_SIZE = 5120.0f;
    // The loaded area: section maps in a row and the world position of its corner.
    void SetAreaInfo(int32_t sectionMapsPerRow, float originX, float originY);
    void SetCurrentSectionMap(int32_t index) { m_currentSectionMap = index; }
    int32_t GetCurrentSectionMap() const { return m_currentSectionMap; }
    // The block of the current section map; 0 while the area has no row length.
    int32_t GetCurrentMapBlockIndex() const;
    // The world centre of a block (z 0); reports a call before the area is loaded.
    NiPoint3 GetBlockCenter(int32_t blockIndex) const;

private:
    struct SAreaInfo
    {
        bool m_bInit = false;
        int32_t m_rowLength = 0;
        float m_originX = 0.0f;
        float m_originY = 0.0f;
    };
    void RunRenderPass(CRenderer* renderer, CCamera* camera);

    SAreaInfo m_areaInfo;
    bool m_bInitialized = false;
    NiPoint3 m_viewer{0.0f, 0.0f, 0.0f};
    uint32_t m_renderPassCount = 0;
    CAreaInfo m_area;
    NiPoint3 m_startPos{0.0f, 0.0f, 0.0f};
    ModelRootList m_modelRoots;
    NiNodePtr m_spCollisionRootA;
    NiNodePtr m_spCollisionRootB;
    CTerrainList m_terrainList;
    int32_t m_currentSectionMap = 0;
    NiPoint3 m_center{0.0f, 0.0f, 0.0f};
    std::array<int32_t, TIME_BANDS> m_areaBgms{{-1, -1, -1, -1}};
    std::map<int32_t, std::pair<int32_t, int32_t>> m_areaGrids;
    std::vector<STriggerInfo*> m_triggers;
};
