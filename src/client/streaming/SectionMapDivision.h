#pragma once
// One division of the seamless world: a quadrant (2560 x 2560 units) of a section map. It is
// constructed empty on the main thread, read on a one-shot loader thread and, once its loaded
// flag is set, attached, updated and queried by the main thread; it is deleted on a one-shot
// quit thread. The loaded flag is the whole hand-over: the loader thread writes it last (release
// order) and the main thread touches no content before it has seen it (acquire order).
#include "client/streaming/MapDivision.h"
#include "client/streaming/ModelVertexColors.h"
#include "client/streaming/NotifyTarget.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/streaming/TriggerInfo.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiLight.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/main/NiWireframeProperty.h"

#include <array>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CCamera;
class CDistCullProcess;
class CModelInstanceDivision;
struct SModelInstanceInfo;
class CRenderer;
class CFileReport;
class CSectionMapDivision;
class CTrigger;
class TiXmlElement;
class NiCamera;
NiSmartPointer(CTrigger);

// The division's record of a light: the elements of the light list and of the global lights.
struct SEditLight
{
    float m_range = 0.0f;
    NiPoint3 m_position{0.0f, 0.0f, 0.0f};
    NiLightPtr m_spLight;
    CTriggerPtr m_spTrigger;
    int32_t m_lightType = SLightTriggerInfo::LIGHT_AMBIENT;
    std::string m_name;
};

// One trigger notifier per kind: a member of the division, forwarding the reached trigger's
// record to the division's handler of the kind. A loader never runs it.
class CTriggerNotifierDivision : public CNotifyTarget
{
public:
    typedef void (CSectionMapDivision::*Handler)(const STriggerInfo* record);
    CTriggerNotifierDivision(CSectionMapDivision* owner, Handler handler) : m_pOwner(owner), m_handler(handler) {}
    void Load(void* context) override;
    void Notify(void* argument) override;

private:
    CSectionMapDivision* m_pOwner;
    Handler m_handler;
};

class CSectionMapDivision final : public CMapDivision
{
public:
    // The scene layers. The grass layer is not below the root; layers 11-14 hold effect models.
    enum
    {
        LAYER_NONE = -1,
        LAYER_IN_PORTAL_ROOM = 0,
        LAYER_GRASS,
        LAYER_NEAR,
        LAYER_MIDDLE,
        LAYER_FAR,
        LAYER_FARTHEST,
        LAYER_NEAREST,
        LAYER_WATER,
        LAYER_WATER_FAR,
        LAYER_WATER_MIDDLE,
        LAYER_WATER_NEAR,
        LAYER_EFFECT_FARTHEST,
        LAYER_EFFECT_FAR,
        LAYER_EFFECT_MIDDLE,
        LAYER_EFFECT_NEAR,
        LAYER_COUNT
    };
    // The trigger kinds, in the order of STriggerInfo's types.
    enum
    {
        KIND_LIGHT = 0,
        KIND_FOG_VOLUME,
        KIND_WATER_VOLUME,
        KIND_FOG_BOX,
        KIND_SOUND,
        KIND_AREA_INFO,
        KIND_COUNT
    };
    // The global-light slots.
    enum
    {
        GL_DIRECTIONAL = 0,
        GL_AMBIENT = 1,
        GL_CHARACTER_DIRECTIONAL = 2,
        GL_LIGHTMAP_SHADOW_AMBIENT = 3,
        GL_INDOOR_DIRECTIONAL = 4,
        GL_CHARACTER_INDOOR_DIRECTIONAL = 5,
        GL_WATER_DIRECTIONAL = 6,
        GL_EFFECT_DIRECTIONAL = 7,
        GL_CHARACTER_AMBIENT = 8,
        GL_SIZE = 9
    };
    static constexpr int32_t CULLING_TYPE_LAST = 8;
    static constexpr int32_t SHADERS_PER_CALL = 64;
    // The number of terrain floor styles.
    static constexpr int32_t TFS_SIZE = 10;
    static constexpr float HALF_LENGTH = 1280.0f;
    typedef std::vector<const STriggerInfo*> TriggerList;

    CSectionMapDivision();
    ~CSectionMapDivision();
    CSectionMapDivision(const CSectionMapDivision&) = delete;
    CSectionMapDivision& operator=(const CSectionMapDivision&) = delete;

    // ---- main thread
    // Stores what to read and starts the load thread.
    void RequestLoad(const char* mapName, int32_t quadrant, const NiPoint3& center);
    // Stops the read at its next step and starts the quit thread, which deletes the division
    // once the read has ended; the caller forgets the division.
    void RequestQuit();
    bool IsLoadFinished() const { return m_bLoadFinished.load(std::memory_order_acquire); }
    bool IsQuitRequested() const { return m_bQuit.load(std::memory_order_acquire); }
    float GetLoadingPercent() const { return m_loadingPercent.load(std::memory_order_acquire); }
    float GetTerrainLoadingPercent() const { return m_terrain.GetLoadingPercent(); }
    // Waiting to be attached -> attached (true); otherwise false. SetDetached the other way.
    bool SetAttached();
    bool SetDetached();
    // The per-frame step of a loaded division: the shaders of a few more model instances.
    void Update(float frameTime, CCamera* camera);
    // The terrain's own step for the camera (its level of detail and loads).
    void UpdateTerrain(CCamera* camera);
    // Sets the shaders of up to SHADERS_PER_CALL more model instances, in model order; false
    // when none was left.
    bool ProcessApplyShaders();
    // The background parameters' current light values into the global lights.
    void ApplyGlobalLights();
    // The music id of a time of day (0..3) and the current fog of the background parameters.
    int32_t GetBgmId(int32_t timeOfDay) const;
    bool GetFogSwitch() const;
    void GetFogParams(float color[3], float& depth) const;
    void SetFog(bool on, const float color[3], float depth, float fogNear, float fogFar, float nearAdjust);
    void SetWireframe(bool on);
    void SetTerrainWireframe(bool on);
    bool GetSolidUnderWire() const;

    // ---- drawing (main thread, after the load): one layer with the camera, the whole root, and
    // the wire bounding-volume models when the configuration asks for them
    void RenderLayer(int32_t layer, CRenderer* renderer, CCamera* camera);
    void RenderRoot(CRenderer* renderer, CCamera* camera);
    void RenderWireABV(CRenderer* renderer, CCamera* camera);

    // ---- trigger queries (main thread, after the load): record addresses in pass order
    bool QueryLights(const NiPoint3& point, const NiCamera* camera, TriggerList& list);
    void QueryVolumes(const NiPoint3& point, const NiCamera* camera, TriggerList& list);
    void QueryFogVolumes(const NiPoint3& point, const NiCamera* camera, TriggerList& list);
    void QueryWaterVolumes(const NiPoint3& point, const NiCamera* camera, TriggerList& list);
    void QueryFogBoxes(const NiPoint3& point, const NiCamera* camera, TriggerList& list);
    void QuerySounds(const NiPoint3& point, const NiCamera* camera, TriggerList& list);
    void QueryAreaInfos(const NiPoint3& point, const NiCamera* camera, TriggerList& list);
    // One light record per global-light slot, in slot order.
    void CollectGlobalLights(std::vector<SLightTriggerInfo>& list) const;

    // ---- loader thread
    // The read: the scene nodes and global lights, the description's steps while no quit is
    // asked, then the final update of the scene.
    void Load();
    // Sets the loading percent to 100, then the loaded flag (last).
    void FinishLoad();
    // The read's building steps, used by the description reader.
    void BuildScene();
    void FinalUpdateScene();
    void SetLoadingPercent(float percent);
    // The description's steps over a parsed root (null is reported), after BuildScene.
    void ReadDescriptionRoot(const TiXmlElement* root, CFileReport& report);
    // Files a trigger of a kind: its world bound becomes the sphere, its notifier the kind's;
    // it joins the kind's record list and quadtree.
    void AddTrigger(int32_t kind, CTrigger* trigger, const NiPoint3& worldCenter, float radius, int32_t depth);
    void CountModelInstance(int32_t cullingType, bool disablePortalCulling, int32_t waterType);
    // Builds a model instance of the record (its "pos" relative to the map's centre) with the
    // next model index, counts it for its layer and appends it to the model list, whether or
    // not its model could be loaded.
    void AddModelInstance(const SModelInstanceInfo& record);
    // Files every instance's root into its layer's quadtree at the centre of its world bound.
    void AttachModelInstances();
    // The model instances hand over their pick models.
    void AttachToWireABVPickNode(NiAVObject* object);
    // A problem of the data: while the description is read, a line of its file's report (one
    // debug line per file, never a dialog); outside a read, the assertion of the expression.
    void ReportDataProblem(const char* expression, const std::string& text);
    void AttachToPolyPickNode(NiAVObject* object);
    void ComputeLayerDepths();
    // Files a model node into its layer's quadtree at the point (world coordinates).
    void AttachToLayer(NiAVObject* object, const NiPoint3& point, int32_t cullingType, bool disablePortalCulling,
                       int32_t waterType);

    // ---- layers and quadtrees
    // The layer an instance is counted for and the layer it is filed into (LAYER_NONE: none).
    static int32_t GetCountLayer(int32_t cullingType, int32_t waterType);
    static int32_t GetAttachLayer(int32_t cullingType, int32_t waterType);
    // 0-4 objects give depth 0, 5-16 depth 1, 17-64 depth 2, and so on.
    static int32_t GetQuadTreeDepth(int64_t count);
    // Files the object below "_00"/"_01"/"_10"/"_11" children, depth levels deep, into the
    // square {x min, x max, y min, y max}.
    static void InsertIntoQuadTree(NiNode* node, NiAVObject* object, const NiPoint3& point, const float square[4],
                                   int32_t depth);
    static NiPoint3 GetQuadrantOffset(int32_t quadrant);
    // The quadrant of a description position (relative to the map's centre): 0 below-left,
    // 1 above-left, 2 below-right, 3 above-right; a position on an axis counts as above/right.
    static int32_t GetPositionQuadrant(const float pos[3]);
    bool IsInQuadrant(const float pos[3]) const;
    // Division centre + pos + the quadrant offset.
    NiPoint3 GetWorldPosition(const float pos[3]) const;
    // The description's name with its last three characters replaced ("" when shorter).
    std::string GetCompanionName(const char* extension) const;

    // ---- accessors
    // The division's serial number, never 0 or 0xFFFFFFFF: the owner the renderer and the model
    // lighting compare ("ls" records, UpdateModelLighting).
    uint32_t GetId() const { return m_id; }
    const std::string& GetMapName() const { return m_mapName; }
    int32_t GetQuadrant() const { return m_quadrantType; }
    const NiPoint3& GetCenter() const { return m_center; }
    int32_t GetRevision() const { return m_revision; }
    NiNode* GetRootNode() const { return m_spRootNode; }
    NiNode* GetLayer(int32_t layer) const;
    NiNode* GetTriggerRoot(int32_t kind) const;
    NiNode* GetWireABVPickNode() const { return m_spWireABVPickNode; }
    NiNode* GetPolyPickNode() const { return m_spPolyPickNode; }
    int32_t GetLayerCount(int32_t layer) const;
    int32_t GetLayerDepth(int32_t layer) const;
    const std::array<SEditLight, GL_SIZE>& GetGlobalLights() const { return m_globalLights; }
    const SEditLight& GetLightmapShadowLight() const { return m_lightmapShadowLight; }
    std::vector<SEditLight>& GetLights() { return m_lights; }
    NiWireframeProperty* GetWireframeProperty() const;
    NiFogProperty* GetFogProperty() const;
    NiFogProperty* GetNoFogProperty() const;
    bool IsSingleColorSky() const { return m_bSingleColorSky; }
    // The developer console's model-attachment switch (on).
    static uint8_t ms_attachModel;
    // The description's single-colour flag, for tools and tests that build divisions in code.
    void SetSingleColorSky(bool on) { m_bSingleColorSky = on; }
    bool IsIgnoreAlphaEnterBg() const { return m_bIgnoreAlphaEnterBg; }
    bool IsInitScene() const { return m_bInitScene; }
    // The light list, the global lights and the background parameters are read (a division
    // whose description could not be read finishes loading without them).
    bool IsLightLoadFinished() const { return m_bLigntLoadFinished; }
    const CModelVertexColors& GetModelVertexColors() const { return m_modelVertexColors; }
    CClientTerrainDivision2& GetTerrain() { return m_terrain; }
    CBackGroundParam& GetBackGroundParam() { return m_backgroundParam; }
    // The map as the worlds see it: the background parameters (asserting that the lights are
    // read), their fog, their blend for the time of day and the global directional light.
    CBackGroundParam* GetLightRecord() override;
    const SFogRecord& GetFogRecord() const override { return m_backgroundParam.m_fog; }
    void UpdateGlobalLight() override;
    NiDirectionalLight* GetGlobalDirLight() const override;
    // The model list by model index (a slot is null once its shaders are set) and the
    // instances whose shaders are set.
    size_t GetModelCount() const { return m_models.size(); }
    CModelInstanceDivision* GetModelInstance(size_t index) const;
    size_t GetShaderAppliedCount() const { return m_shaderApplied.size(); }
    int32_t GetNumShaderApplied() const { return m_numShaderApplied; }
    // The floor style of a terrain layer; 0, reported, for a layer the description has not.
    int32_t GetFloorStyle(int32_t layerIndex) const;
    size_t GetFloorStyleCount() const { return m_terrainLayerFloorStyles.size(); }
    // The floor style of each terrain layer, as the description's "Terrain" block gives them.
    void SetTerrainLayerFloorStyles(const std::vector<int32_t>& styles) { m_terrainLayerFloorStyles = styles; }
    CSectionMapDivisionThreadLoader& GetThreadLoader() { return m_threadLoader; }
    // The load notifiers bound to this division's read and finish steps and to its release.
    CEndLoadSectionMapDivisionNotifier& GetEndLoadNotifier() { return m_endLoadNotifier; }
    CEndCleanupSectionMapDivisionNotifier& GetEndCleanupNotifier() { return m_endCleanupNotifier; }

    // Tests watch the read: called on the loader thread after the scene and the lights are
    // built (before the volumes), while no quit is asked.
    typedef std::function<void(CSectionMapDivision*)> LoadObserver;
    static void SetLoadObserver(LoadObserver observer);

private:
    // The description, as far as the division builds it; false when there is none to read.
    bool ReadDescription();
    void ReadWorldInfoRoot(const TiXmlElement* root);
    void ReadGlobalLightRoot(const TiXmlElement* root, CFileReport& report);
    void ReadModelVertexColorRoot(const TiXmlElement* root, CFileReport& report);
    // The placed models and the grass: inline, or from model-instance info files.
    void ReadModelInstanceRoot(const TiXmlElement* root, CFileReport& report);
    void ReadGrassModelInstanceRoot(const TiXmlElement* root, CFileReport& report);
    void ReadModelInstanceBlock(const TiXmlElement* root, bool grass, CFileReport& report);
    void MoveToShaderAppliedList(int32_t modelIndex);
    // The terrain's layer floor styles (the terrain itself is set up by the terrain).
    void ReadTerrainFloorStyles(const TiXmlElement* root, CFileReport& report);
    // Sets up the terrain from the "Terrain" block (whole file, or this quadrant's file).
    void ReadTerrain(const TiXmlElement* root, CFileReport& report);
    // The background parameters' light steps of the global lights, by revision.
    void ReadGlobalLightSteps(const TiXmlElement* light, int32_t n, int32_t type, SEditLight& slot);
    void ReadLightRoot(const TiXmlElement* root, CFileReport& report);
    void ReadFogVolumeRoot(const TiXmlElement* root, CFileReport& report);
    void ReadWaterVolumeRoot(const TiXmlElement* root, CFileReport& report);
    void ReadFogBoxRoot(const TiXmlElement* root, CFileReport& report);
    // The sound areas and the zones: the description's blocks up to revision 8, the companion
    // files from revision 9.
    void ReadSoundPropertyRoot(const TiXmlElement* root, CFileReport& report);
    void ReadAreaInfoPropertyRoot(const TiXmlElement* root, CFileReport& report);
    void ReadPropertyRoot(const TiXmlElement* root, int32_t kind, CFileReport& report);
    // The music of each time of day, from the music file beside the description.
    void ReadGlobalBgmData();
    int32_t CountInQuadrant(const TiXmlElement* block, const char* childName) const;
    // Every child of the named block whose "pos" lies in this quadrant, read as one description
    // element with its position and the quadrant tree's depth for the block's count.
    template <class F>
    void ForEachPlacedInQuadrant(const TiXmlElement* root, const char* blockName, CFileReport& report, F read);
    // False when a quit was asked meanwhile.
    bool RunLoadObserver();
    void CreateGlobalLights();
    void RunTriggerQuery(int32_t kind, const NiPoint3& point, const NiCamera* camera, TriggerList& list);
    void OnTriggered(int32_t kind, const STriggerInfo* record);
    void OnLightTriggered(const STriggerInfo* record) { OnTriggered(KIND_LIGHT, record); }
    void OnFogVolumeTriggered(const STriggerInfo* record) { OnTriggered(KIND_FOG_VOLUME, record); }
    void OnWaterVolumeTriggered(const STriggerInfo* record) { OnTriggered(KIND_WATER_VOLUME, record); }
    void OnFogBoxTriggered(const STriggerInfo* record) { OnTriggered(KIND_FOG_BOX, record); }
    void OnSoundTriggered(const STriggerInfo* record) { OnTriggered(KIND_SOUND, record); }
    void OnAreaInfoTriggered(const STriggerInfo* record) { OnTriggered(KIND_AREA_INFO, record); }

    uint32_t m_id;
    std::string m_mapName;
    NiPoint3 m_center{0.0f, 0.0f, 0.0f};
    NiPoint3 m_quadrantOffset{0.0f, 0.0f, 0.0f};
    int32_t m_quadrantType = 0;
    int32_t m_revision = 0;

    std::atomic<bool> m_bLoadFinished{false};
    bool m_bLigntLoadFinished = false;
    bool m_bInitScene = false;
    bool m_bWaitingToAttach = false;
    bool m_bAttached = false;
    std::atomic<bool> m_bQuit{false};
    bool m_bSingleColorSky = false;
    bool m_bIgnoreAlphaEnterBg = false;
    bool m_bTerrainWireframe = false;
    bool m_bSolidUnderWire = false;
    std::atomic<float> m_loadingPercent{0.0f};
    CFileReport* m_pDataReport = nullptr;

    NiNodePtr m_spRootNode;
    std::array<NiNodePtr, LAYER_COUNT> m_layers;
    NiNodePtr m_spWireABVPickNode;
    NiNodePtr m_spPolyPickNode;
    std::array<NiNodePtr, KIND_COUNT> m_triggerRoots;
    NiWireframePropertyPtr m_spWireframeProperty;
    NiFogPropertyPtr m_spFogProperty;
    NiFogPropertyPtr m_spNoFogProperty;
    NiVisibleArray m_triggerVisible;
    std::array<std::unique_ptr<CDistCullProcess>, KIND_COUNT> m_triggerCullers;

    std::vector<SEditLight> m_lights;
    std::array<SEditLight, GL_SIZE> m_globalLights;
    SEditLight m_lightmapShadowLight;
    CModelVertexColors m_modelVertexColors;
    std::vector<std::unique_ptr<CModelInstanceDivision>> m_models;
    std::list<std::unique_ptr<CModelInstanceDivision>> m_shaderApplied;
    int32_t m_numShaderApplied = 0;
    std::vector<int32_t> m_terrainLayerFloorStyles;
    CClientTerrainDivision2 m_terrain;
    CBackGroundParam m_backgroundParam;
    std::array<int32_t, LAYER_COUNT> m_layerCounts{};
    std::array<int32_t, LAYER_COUNT> m_layerDepths{};

    // The records of the volume kinds keep their triggers alive with the quadtrees.
    std::array<std::vector<CTriggerPtr>, KIND_COUNT> m_triggerRecords;
    std::array<std::unique_ptr<CTriggerNotifierDivision>, KIND_COUNT> m_notifiers;
    std::array<TriggerList*, KIND_COUNT> m_triggeredLists{};

    CEndLoadSectionMapDivisionNotifier m_endLoadNotifier;
    CEndCleanupSectionMapDivisionNotifier m_endCleanupNotifier;
    CSectionMapDivisionThreadLoader m_threadLoader;
};
