/*
 * Builds, fills and queries one square division of a section map. RequestLoad stores the map name,
 * quadrant and centre and starts the loader thread; Load then builds the scene nodes, reads the
 * description and updates the finished graph, and FinishLoad publishes the result through the
 * load-finished flag that the per-frame methods test. Model instances are first counted per layer,
 * the counts give each layer a quadtree depth, and the instances are then filed into those trees
 * by position. Once loaded, Update drives the terrain, the global lights and a limited number of
 * shader set-ups per call. Trigger queries run a culler over one tree per trigger kind and collect
 * the hits in the caller's list.
 */
#include "client/streaming/SectionMapDivision.h"

#include "client/render/Camera.h"
#include "client/render/CullProcess.h"
#include "client/render/Renderer.h"
#include "client/streaming/FileReport.h"
#include "client/streaming/ModelInstanceDivision.h"
#include "client/streaming/StreamingServices.h"
#include "client/streaming/Trigger.h"
#include "client/terrain/SunManager.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiDirectionalLight.h"
#include "framework/base/CriticalSectionProxy.h"

#include <chrono>
#include <thread>

namespace
{
// Indexed by layer number, so the order must follow the LAYER_ values. A null entry leaves that
// layer's node without a name.
const char* const g_divisionLayerNames[CSectionMapDivision::LAYER_COUNT] = {
    "-SceneInPortalRoom-", "-SceneGrass-",   "-SceneNear-",  "-SceneMiddle-",   "-SceneFar-",
    "-SceneFarthest-",     "-SceneNearest-", "-SceneWater-", "-SceneWaterFar-", "-SceneWaterMiddle-",
    "-SceneWaterNear-",    nullptr,          nullptr,        nullptr,           nullptr};

struct SDivisionGlobalLight
{
    const char* name;
    int32_t type;
};
// Indexed by global light slot, so the order must follow the GL_ values: CreateGlobalLights copies
// name and type from the entry with the same slot number.
const SDivisionGlobalLight g_divisionGlobalLights[CSectionMapDivision::GL_SIZE] = {
    {"Global Directional Light", 1},           {"Global Ambient Light", 0},
    {"Global Character Directional Light", 1}, {"Global Lightmap Shadow Ambient Light", 0},
    {"Global Indoor Directional Light", 1},    {"Global Character Indoor Directional Light", 1},
    {"Global Water Directional Light", 1},     {"Global Effect Directional Light", 1},
    {"Global Character Ambient Light", 0},
};

// The layers by water type (0, 1 water, 2 effect) and culling type 0-7: where an instance is
// counted, and where it is filed (culling type 7 is counted and filed apart).
typedef CSectionMapDivision SMD;
const int32_t g_divisionCountLayers[3][SMD::CULLING_TYPE_LAST] = {
    {SMD::LAYER_GRASS, SMD::LAYER_NEAR, SMD::LAYER_MIDDLE, SMD::LAYER_FAR, SMD::LAYER_FARTHEST, SMD::LAYER_NEAREST,
     SMD::LAYER_WATER, SMD::LAYER_NONE},
    {SMD::LAYER_WATER_NEAR, SMD::LAYER_WATER_NEAR, SMD::LAYER_WATER_MIDDLE, SMD::LAYER_WATER_FAR, SMD::LAYER_WATER,
     SMD::LAYER_WATER_NEAR, SMD::LAYER_WATER, SMD::LAYER_WATER_MIDDLE},
    {SMD::LAYER_EFFECT_NEAR, SMD::LAYER_EFFECT_NEAR, SMD::LAYER_EFFECT_MIDDLE, SMD::LAYER_EFFECT_FAR,
     SMD::LAYER_EFFECT_FARTHEST, SMD::LAYER_EFFECT_NEAR, SMD::LAYER_EFFECT_FARTHEST, SMD::LAYER_EFFECT_MIDDLE},
};
// Differs from the count table in the last column alone. A culling type 7 instance with water type
// 0 is counted nowhere but filed under the far layer; with water type 1 it is counted as middle
// water and filed as far water. The depth of a far layer therefore takes no account of its type 7
// instances.
const int32_t g_divisionAttachLayers[3][SMD::CULLING_TYPE_LAST] = {
    {SMD::LAYER_GRASS, SMD::LAYER_NEAR, SMD::LAYER_MIDDLE, SMD::LAYER_FAR, SMD::LAYER_FARTHEST, SMD::LAYER_NEAREST,
     SMD::LAYER_WATER, SMD::LAYER_FAR},
    {SMD::LAYER_WATER_NEAR, SMD::LAYER_WATER_NEAR, SMD::LAYER_WATER_MIDDLE, SMD::LAYER_WATER_FAR, SMD::LAYER_WATER,
     SMD::LAYER_WATER_NEAR, SMD::LAYER_WATER, SMD::LAYER_WATER_FAR},
    {SMD::LAYER_EFFECT_NEAR, SMD::LAYER_EFFECT_NEAR, SMD::LAYER_EFFECT_MIDDLE, SMD::LAYER_EFFECT_FAR,
     SMD::LAYER_EFFECT_FARTHEST, SMD::LAYER_EFFECT_NEAR, SMD::LAYER_EFFECT_FARTHEST, SMD::LAYER_EFFECT_FAR},
};

// Maps a water type to a table row. Anything other than 1 or 2 falls back to row 0, so a stray
// value from the data can't index outside the layer tables.
int32_t DivisionWaterRow(int32_t waterType)
{
    return waterType == 1 || waterType == 2 ? waterType : 0;
}

// Indexed by trigger kind; RunTriggerQuery uses the entry as the assert text when that kind's root
// is absent.
const char* const g_divisionTriggerRootNames[CSectionMapDivision::KIND_COUNT] = {
    "m_spLightRoot", "m_spFogVolumeRoot", "m_spWaterVolumeRoot", "m_spFogBoxRoot", "m_spSoundRoot", "m_spAreaInfoRoot"};

// The serial numbers of divisions; 0 (no division) and 0xFFFFFFFF (the default light's marker)
// are skipped.
uint32_t NextDivisionId()
{
    // Shared by all threads that construct divisions. Relaxed order is enough because the number
    // only has to be distinct and publishes no other data.
    static std::atomic<uint32_t> next{0};
    uint32_t id = 0;
    // Near the wrap the loop runs more than once: a fetched 0xFFFFFFFE gives 0xFFFFFFFF, the next
    // fetch gives 0, and the third gives 1, which is returned. After a wrap, numbers can repeat
    // those of divisions still alive.
    do
        id = next.fetch_add(1, std::memory_order_relaxed) + 1;
    while (id == 0 || id == 0xFFFFFFFFu);
    return id;
}

CRITICAL_SECTION& DivisionObserverLock()
{
    static CRITICAL_SECTION lock;
    return lock;
}
// One observer serves all divisions. Being a local static it is constructed on first use, so it
// doesn't depend on the order in which other globals are set up.
CSectionMapDivision::LoadObserver& DivisionObserver()
{
    static CSectionMapDivision::LoadObserver observer;
    return observer;
}
} // namespace

// Triggers use this notifier for Notify alone, so a call to Load is a programming error and
// asserts.
void CTriggerNotifierDivision::Load(void*)
{
    KASSERT(false);
}

// Forwards to the handler chosen at construction, which is how one notifier class serves all
// trigger kinds. The argument must point to an STriggerInfo, since the cast isn't checked.
void CTriggerNotifierDivision::Notify(void* argument)
{
    (m_pOwner->*m_handler)(static_cast<const STriggerInfo*>(argument));
}

void CEndLoadSectionMapDivisionNotifier::Load(void*)
{
    KASSERT(m_pOwner);
    if (m_pOwner)
        m_pOwner->Load();
}

void CEndLoadSectionMapDivisionNotifier::Notify(void*)
{
    KASSERT(m_pOwner);
    if (m_pOwner)
        m_pOwner->FinishLoad();
}

// Holds the cleanup back until the division's load has finished, polling every 10 ms, so that
// nothing is torn down while the load is still writing to it. It must not run on the thread that
// has yet to call FinishLoad, or the wait would never end. Without an owner it returns at once.
void CEndCleanupSectionMapDivisionNotifier::Load(void*)
{
    KASSERT(m_pOwner);
    while (m_pOwner && !m_pOwner->IsLoadFinished())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void CEndCleanupSectionMapDivisionNotifier::Notify(void*)
{}

uint8_t CSectionMapDivision::ms_attachModel = 1;

CSectionMapDivision::CSectionMapDivision() : m_id(NextDivisionId())
{
    // Listed in the order of the KIND_ values, because the loop below pairs handler and kind by
    // index. A new kind needs its handler at the matching position.
    const CTriggerNotifierDivision::Handler handlers[KIND_COUNT] = {
        &CSectionMapDivision::OnLightTriggered,       &CSectionMapDivision::OnFogVolumeTriggered,
        &CSectionMapDivision::OnWaterVolumeTriggered, &CSectionMapDivision::OnFogBoxTriggered,
        &CSectionMapDivision::OnSoundTriggered,       &CSectionMapDivision::OnAreaInfoTriggered};
    for (int32_t kind = 0; kind < KIND_COUNT; ++kind)
    {
        m_notifiers[kind] = std::make_unique<CTriggerNotifierDivision>(this, handlers[kind]);
        // The cullers of all kinds share one visible set, so its contents don't belong to any
        // single kind. Query results travel through the notifiers instead.
        m_triggerCullers[kind] = std::make_unique<CDistCullProcess>(&m_triggerVisible, true);
    }
    m_endLoadNotifier.SetOwner(this);
    m_endCleanupNotifier.SetOwner(this);
    m_threadLoader.SetOwner(this);
    m_terrain.SetOwner(this);
}

// The body runs before the members are destroyed, so lights and model instances go first, while
// the scene nodes, notifiers and terrain still exist.
CSectionMapDivision::~CSectionMapDivision()
{
    m_lights.clear();
    m_models.clear();
    m_shaderApplied.clear();
}

void CSectionMapDivision::SetLoadObserver(LoadObserver observer)
{
    CCriticalSectionProxy guard(&DivisionObserverLock());
    DivisionObserver() = std::move(observer);
}

// The fields are written before the thread is created, so the load finds them complete. A null map
// name becomes an empty string, and the height of the centre is dropped: the division lies at z =
// 0 whatever the caller passes.
void CSectionMapDivision::RequestLoad(const char* mapName, int32_t quadrant, const NiPoint3& center)
{
    m_mapName = mapName ? mapName : "";
    m_quadrantType = quadrant;
    m_center = NiPoint3(center.x, center.y, 0.0f);
    m_threadLoader.CreateLoadThread();
}

void CSectionMapDivision::RequestQuit()
{
    // The flag is raised before the quit thread starts, so a load still running can see it at its
    // next check and stop early instead of reading on while the cleanup waits.
    m_bQuit.store(true, std::memory_order_release);
    m_terrain.RequestQuit();
    m_threadLoader.CreateQuitThread();
}

// Together with SetDetached this keeps at most one of the two flags set: FinishLoad makes the
// division waiting, attaching turns waiting into attached, and detaching turns it back. The result
// is false, with nothing changed, when the division isn't waiting, for instance before the load
// ends or on a second call.
bool CSectionMapDivision::SetAttached()
{
    if (!m_bWaitingToAttach)
        return false;
    m_bWaitingToAttach = false;
    m_bAttached = true;
    return true;
}

bool CSectionMapDivision::SetDetached()
{
    if (!m_bAttached)
        return false;
    m_bAttached = false;
    m_bWaitingToAttach = true;
    return true;
}

// Progress must rise strictly; storing the same value twice asserts as well. Load uses 1 and 99
// and FinishLoad uses 100, so steps reported in between have to lie above 1 and below 99.
void CSectionMapDivision::SetLoadingPercent(float percent)
{
    const float prevLoadingPercent = m_loadingPercent.load(std::memory_order_relaxed);
    KASSERT_AS(prevLoadingPercent < percent, "prevLoadingPercent < m_loadingPercent");
    m_loadingPercent.store(percent, std::memory_order_release);
}

// Offset of half a division along x and y for quadrants 0 to 3; for example, quadrant 1 gives
// (+HALF_LENGTH, -HALF_LENGTH, 0). Any other number gives a zero offset.
NiPoint3 CSectionMapDivision::GetQuadrantOffset(int32_t quadrant)
{
    switch (quadrant)
    {
    case 0: return NiPoint3(HALF_LENGTH, HALF_LENGTH, 0.0f);
    case 1: return NiPoint3(HALF_LENGTH, -HALF_LENGTH, 0.0f);
    case 2: return NiPoint3(-HALF_LENGTH, HALF_LENGTH, 0.0f);
    case 3: return NiPoint3(-HALF_LENGTH, -HALF_LENGTH, 0.0f);
    default: return NiPoint3(0.0f, 0.0f, 0.0f);
    }
}

// The nodes are built before the description is read, so the reader has layers and trigger roots
// to attach to. A quit request ends the load between steps, in which case the final scene update
// is skipped.
void CSectionMapDivision::Load()
{
    if (IsQuitRequested())
        return;
    m_revision = 0;
    // The counts are only ever incremented, so they are cleared here; leftovers from an earlier
    // load would make the quadtrees deeper than needed.
    m_layerCounts.fill(0);
    BuildScene();
    SetLoadingPercent(1.0f);
    // Without a description the division finishes empty, with its layers in place.
    if (!ReadDescription())
        RunLoadObserver();
    if (IsQuitRequested())
        return;
    SetLoadingPercent(99.0f);
    FinalUpdateScene();
}

// Copies the observer under the lock and calls it after the lock is released, so a slow observer
// doesn't block other divisions or SetLoadObserver. It isn't called once a quit is requested. The
// result tells the caller whether loading should go on, not whether an observer was present.
bool CSectionMapDivision::RunLoadObserver()
{
    LoadObserver observer;
    {
        CCriticalSectionProxy guard(&DivisionObserverLock());
        observer = DivisionObserver();
    }
    if (observer && !IsQuitRequested())
        observer(this);
    return !IsQuitRequested();
}

void CSectionMapDivision::FinishLoad()
{
    m_bWaitingToAttach = true;
    SetLoadingPercent(100.0f);
    m_terrain.SetLoadingFinished();
    // Last: every write of the read is published by this store.
    m_bLoadFinished.store(true, std::memory_order_release);
}

void CSectionMapDivision::BuildScene()
{
    m_spRootNode = new NiNode;
    m_spRootNode->SetName("-root-");
    for (int32_t layer = 0; layer < LAYER_COUNT; ++layer)
    {
        m_layers[layer] = new NiNode;
        if (g_divisionLayerNames[layer])
            m_layers[layer]->SetName(g_divisionLayerNames[layer]);
        // The grass layer stays outside the root, so drawing the root leaves grass out. For the
        // same reason it has to be moved to the centre here, and updated in FinalUpdateScene, on
        // its own.
        if (layer != LAYER_GRASS)
            m_spRootNode->AttachChild(m_layers[layer]);
    }
    m_spWireABVPickNode = new NiNode;
    m_spPolyPickNode = new NiNode;
    for (NiNodePtr& root : m_triggerRoots)
        root = new NiNode;
    m_spWireframeProperty = new NiWireframeProperty;
    m_spWireframeProperty->SetWireframe(g_sectionMapSwitches.wireframe);
    m_spFogProperty = new NiFogProperty;
    m_spFogProperty->SetFog(true);
    m_spFogProperty->SetFogColor(NiColor(1.0f, 0.0f, 0.0f));
    m_spFogProperty->SetDepth(1.0f);
    m_spFogProperty->SetFogFunction(NiFogProperty::FOG_Z_LINEAR);
    m_spNoFogProperty = new NiFogProperty;
    m_spNoFogProperty->SetFog(false);
    for (auto& culler : m_triggerCullers)
        culler->SetCenterAndDistance(m_center, 1.0f);

    m_spRootNode->SetTranslate(m_center);
    m_spWireABVPickNode->SetTranslate(m_center);
    m_spPolyPickNode->SetTranslate(m_center);
    // Stops before the area info root, which keeps its place at the origin while the other trigger
    // roots move to the division's centre.
    for (int32_t kind = 0; kind < KIND_AREA_INFO; ++kind)
        m_triggerRoots[kind]->SetTranslate(m_center);
    m_layers[LAYER_GRASS]->SetTranslate(m_center);
    CreateGlobalLights();
    m_quadrantOffset = GetQuadrantOffset(m_quadrantType);
    // Set last: FinalUpdateScene and AttachToLayer do nothing until this flag says that the nodes
    // exist.
    m_bInitScene = true;
}

void CSectionMapDivision::CreateGlobalLights()
{
    auto make = [](SEditLight& record, const char* name, int32_t type) {
        // Records of type 0, the ambient ones, also hold a directional light object; the type in
        // the record is what tells them apart.
        NiDirectionalLight* light = new NiDirectionalLight;
        light->SetAmbientColor(NiColor(0.8f, 0.8f, 0.8f));
        light->SetDiffuseColor(NiColor(0.2f, 0.2f, 0.2f));
        light->SetSpecularColor(NiColor(0.3f, 0.3f, 0.3f));
        NiMatrix3 rotation;
        // The angle is minus a quarter of pi, which turns the light by 45 degrees about the y
        // axis.
        rotation.MakeRotation(-0.7853982f, 0.0f, 1.0f, 0.0f);
        light->SetRotate(rotation);
        light->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
        record.m_range = 0.0f;
        record.m_position = NiPoint3(0.0f, 0.0f, 0.0f);
        record.m_spLight = light;
        record.m_lightType = type;
        record.m_name = name;
    };
    for (int32_t slot = 0; slot < GL_SIZE; ++slot)
        make(m_globalLights[slot], g_divisionGlobalLights[slot].name, g_divisionGlobalLights[slot].type);
    // Kept apart from the slot array, so CollectGlobalLights doesn't hand it out.
    // ApplyGlobalLights fills it from the lightmap shadow ambient light.
    make(m_lightmapShadowLight, "Global Lightmap Shadow Dir Light", 1);
}

void CSectionMapDivision::FinalUpdateScene()
{
    if (!m_bInitScene)
        return;
    // 1.415 is just above the square root of 2, so a sphere of 2560 * 1.415 = 3622.4 around the
    // centre reaches past the corners of a square with half side 2560.
    const float radius = 2560.0f * 1.415f;
    for (NiNode* pick : {static_cast<NiNode*>(m_spWireABVPickNode), static_cast<NiNode*>(m_spPolyPickNode)})
    {
        pick->Update(0.0f, true);
        pick->UpdateProperties();
        pick->UpdateEffects();
        // The bound is set after Update, which would otherwise replace it with one computed from
        // the attached children.
        pick->SetWorldBound(NiBound(m_center, radius));
    }
    for (int32_t kind = 0; kind < KIND_AREA_INFO; ++kind)
    {
        m_triggerRoots[kind]->Update(0.0f);
        m_triggerRoots[kind]->UpdateProperties();
        m_triggerRoots[kind]->UpdateEffects();
    }
    // These three are separate trees, none a child of another, so each needs its own update. The
    // casts give the list a single element type, which the range loop needs.
    for (NiNode* node : {static_cast<NiNode*>(m_spRootNode), static_cast<NiNode*>(m_layers[LAYER_GRASS]),
                         static_cast<NiNode*>(m_triggerRoots[KIND_AREA_INFO])})
    {
        node->Update(0.0f);
        node->UpdateNodeBound();
        node->UpdateProperties();
        node->UpdateEffects();
    }
    for (NiNodePtr& layer : m_layers)
    {
        bool selectiveUpdate = false;
        bool rigid = false;
        layer->SetSelectiveUpdateFlags(selectiveUpdate, true, rigid);
    }
}

// Files a trigger in the tree of its kind and keeps it in the records. The centre is in world
// space because the square is built around the division's world centre. The depth comes from the
// caller, not from the layer counts. The notifier stays owned by the division, so the trigger must
// not report after the division is gone. A null trigger, a bad kind or a root not yet built is
// ignored.
void CSectionMapDivision::AddTrigger(int32_t kind, CTrigger* trigger, const NiPoint3& worldCenter, float radius,
                                     int32_t depth)
{
    if (!trigger || kind < 0 || kind >= KIND_COUNT || !m_triggerRoots[kind])
        return;
    trigger->SetWorldBound(NiBound(worldCenter, radius));
    trigger->SetNotifier(m_notifiers[kind].get());
    m_triggerRecords[kind].push_back(trigger);
    const float square[4] = {m_center.x - HALF_LENGTH, m_center.x + HALF_LENGTH, m_center.y - HALF_LENGTH,
                             m_center.y + HALF_LENGTH};
    InsertIntoQuadTree(m_triggerRoots[kind], trigger, worldCenter, square, depth);
}

int32_t CSectionMapDivision::GetCountLayer(int32_t cullingType, int32_t waterType)
{
    if (cullingType < 0 || cullingType >= CULLING_TYPE_LAST)
        return LAYER_NONE;
    return g_divisionCountLayers[DivisionWaterRow(waterType)][cullingType];
}

int32_t CSectionMapDivision::GetAttachLayer(int32_t cullingType, int32_t waterType)
{
    if (cullingType < 0 || cullingType >= CULLING_TYPE_LAST)
        return LAYER_NONE;
    return g_divisionAttachLayers[DivisionWaterRow(waterType)][cullingType];
}

// First of three steps: count every instance, then ComputeLayerDepths, then attach. Portal room
// instances are counted before the water type is looked at, matching the choice in AttachToLayer.
// An unknown culling type is reported, and counted only if portal culling is disabled.
void CSectionMapDivision::CountModelInstance(int32_t cullingType, bool disablePortalCulling, int32_t waterType)
{
    const bool known = cullingType >= 0 && cullingType < CULLING_TYPE_LAST;
    if (!known)
        ReportDataProblem("cullingType >=0 && cullingType < CULLING_TYPE_LAST", "");
    if (disablePortalCulling)
    {
        ++m_layerCounts[LAYER_IN_PORTAL_ROOM];
        return;
    }
    const int32_t row = DivisionWaterRow(waterType);
    // Such an effect is reported but still counted, in the farthest effect layer that the table
    // gives for it.
    if (row == 2 && cullingType == 6)
        ReportDataProblem("false", "이팩트타입으로 셋팅된 워터모델. FARTHEST로 셋팅해주세요.");
    if (!known)
    {
        if (row != 0)
            ReportDataProblem("false", "");
        return;
    }
    const int32_t layer = GetCountLayer(cullingType, waterType);
    if (layer != LAYER_NONE)
        ++m_layerCounts[layer];
}

// Has to run after ComputeLayerDepths, which sets the tree depths, and before ProcessApplyShaders,
// which empties the slots this loop reads.
void CSectionMapDivision::AttachModelInstances()
{
    for (const std::unique_ptr<CModelInstanceDivision>& instance : m_models)
    {
        // An instance whose model could not be built keeps its slot but has nothing to file.
        if (!instance || !instance->HasModel())
            continue;
        AttachToLayer(instance->GetModel(), instance->GetModelWorldBound().GetCenter(), instance->GetCullingType(),
                      instance->IsDisablePortalCulling(), instance->GetWaterType());
    }
}

// With a report attached, data errors are gathered there and the load carries on; otherwise they
// assert. An empty text adds the expression alone, and other texts are joined as "expression:
// text".
void CSectionMapDivision::ReportDataProblem(const char* expression, const std::string& text)
{
    if (m_pDataReport)
    {
        m_pDataReport->Add(text.empty() ? std::string(expression) : std::string(expression) + ": " + text);
        return;
    }
    KASSERT_AS_TEXT(false, expression, text.c_str());
}

void CSectionMapDivision::AttachToWireABVPickNode(NiAVObject* object)
{
    if (object && m_spWireABVPickNode)
        m_spWireABVPickNode->AttachChild(object);
}

void CSectionMapDivision::AttachToPolyPickNode(NiAVObject* object)
{
    if (object && m_spPolyPickNode)
        m_spPolyPickNode->AttachChild(object);
}

// Returns null for an index past the end and also for an instance whose shaders were applied,
// since its slot has been emptied by then. The division keeps ownership.
CModelInstanceDivision* CSectionMapDivision::GetModelInstance(size_t index) const
{
    return index < m_models.size() ? m_models[index].get() : nullptr;
}

void CSectionMapDivision::Update(float, CCamera* camera)
{
    CTimeChecker timeChecker("CSectionMapDivision::Update()");
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    KASSERT_AS(m_spRootNode, "m_spRootNode");
    if (!IsLoadFinished() || !m_spRootNode)
        return;
    UpdateTerrain(camera);
    ApplyGlobalLights();
    ProcessApplyShaders();
}

void CSectionMapDivision::UpdateTerrain(CCamera* camera)
{
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    m_terrain.Update(camera ? camera->GetNiCamera() : nullptr);
}

void CSectionMapDivision::ApplyGlobalLights()
{
    // Testing one slot covers them all, because CreateGlobalLights fills the whole array in one
    // go. The lines below rely on this when they use the lightmap shadow ambient light without a
    // test.
    const bool ready = IsLoadFinished() && m_globalLights[GL_AMBIENT].m_spLight;
    KASSERT_AS(ready, "m_bLoadFinished && m_globalLights[GL_AMBIENT].m_spLight");
    if (!ready)
        return;
    auto light = [this](int32_t slot) -> NiLight* { return m_globalLights[static_cast<size_t>(slot)].m_spLight; };
    const CBackGroundParam& bg = m_backgroundParam;
    bg.ApplyLight1(light(GL_AMBIENT));
    bg.ApplyLight0(light(GL_DIRECTIONAL), true);
    bg.ApplyLight2(light(GL_CHARACTER_DIRECTIONAL));
    bg.ApplyLight3(light(GL_LIGHTMAP_SHADOW_AMBIENT));
    bg.ApplyLight4(light(GL_INDOOR_DIRECTIONAL), true);
    bg.ApplyLight5(light(GL_CHARACTER_INDOOR_DIRECTIONAL), true);
    bg.ApplyLight6(light(GL_WATER_DIRECTIONAL), true);
    bg.ApplyLight7(light(GL_EFFECT_DIRECTIONAL), true);
    if (NiLight* shadow = m_lightmapShadowLight.m_spLight)
    {
        // Must follow ApplyLight3, which writes the ambient light copied here; done earlier, the
        // shadow light would lag one update behind.
        shadow->SetAmbientColor(light(GL_LIGHTMAP_SHADOW_AMBIENT)->GetAmbientColor());
        shadow->SetDimmer(light(GL_LIGHTMAP_SHADOW_AMBIENT)->GetDimmer());
    }
    bg.ApplyLight8(light(GL_CHARACTER_AMBIENT));
}

int32_t CSectionMapDivision::GetBgmId(int32_t timeOfDay) const
{
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    if (timeOfDay < 0 || timeOfDay >= CBackGroundParam::TIME_IDX_COUNT)
        return 0;
    return m_backgroundParam.m_backgroundSteps[timeOfDay].bgm;
}

bool CSectionMapDivision::GetFogSwitch() const
{
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    return m_backgroundParam.m_bFog;
}

// Reads the fog from the background record. SetFog changes the scene property and not this record,
// so its values don't show up here or in GetFogSwitch.
void CSectionMapDivision::GetFogParams(float color[3], float& depth) const
{
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    const SFogRecord& fog = m_backgroundParam.m_fog;
    color[0] = fog.fogColor.r;
    color[1] = fog.fogColor.g;
    color[2] = fog.fogColor.b;
    depth = fog.fogDepth;
}

// Spreads the shader work over several updates, resuming at m_numShaderApplied. With 10 models and
// a limit of 4, say, the mark goes 4, 8, 10, each call returning true, and the next call returns
// false. An empty slot still counts towards the limit and moves the mark, so it can't stall the
// progress.
bool CSectionMapDivision::ProcessApplyShaders()
{
    CTimeChecker timeChecker("CSectionMapDivision::ProcessApplyShaders");
    const int32_t numModels = static_cast<int32_t>(m_models.size());
    KASSERT_AS(m_numShaderApplied <= numModels, "m_numShaderApplied <= numModels");
    if (m_numShaderApplied >= numModels)
        return false;
    int32_t done = 0;
    for (int32_t i = m_numShaderApplied; i < numModels && done < SHADERS_PER_CALL; ++i, ++done)
    {
        CModelInstanceDivision* instance = m_models[static_cast<size_t>(i)].get();
        KASSERT_AS(instance, "m_models[i]");
        if (!instance)
            continue;
        instance->ApplyShaders();
        KASSERT_AS(instance->GetModelIndex() == i, "m_models[i]->GetModelIndex() == i");
        MoveToShaderAppliedList(i);
    }
    m_numShaderApplied += done;
    return true;
}

// Ownership moves to the applied list but the slot stays behind as null. Erasing it would shift
// the later instances and break the match between slot number and GetModelIndex that the caller
// asserts.
void CSectionMapDivision::MoveToShaderAppliedList(int32_t modelIndex)
{
    const bool inside = modelIndex >= 0 && modelIndex < int32_t(m_models.size());
    KASSERT_AS(inside, "modelIndex >= 0 && modelIndex < int(m_models.size())");
    if (!inside)
        return;
    std::unique_ptr<CModelInstanceDivision>& slot = m_models[static_cast<size_t>(modelIndex)];
    KASSERT_AS(slot, "pModelCopied");
    if (slot)
        m_shaderApplied.push_back(std::move(slot));
}

void CSectionMapDivision::ComputeLayerDepths()
{
    for (int32_t layer = 0; layer < LAYER_COUNT; ++layer)
        m_layerDepths[layer] = GetQuadTreeDepth(m_layerCounts[layer]);
}

void CSectionMapDivision::AttachToLayer(NiAVObject* object, const NiPoint3& point, int32_t cullingType,
                                        bool disablePortalCulling, int32_t waterType)
{
    if (!object || !m_bInitScene)
        return;
    int32_t layer = disablePortalCulling ? LAYER_IN_PORTAL_ROOM : GetAttachLayer(cullingType, waterType);
    // The depth is read only for a real layer, as LAYER_NONE must not be used as an index. Such an
    // object is reported and hung directly on the farthest layer with depth 0, so it stays in the
    // scene.
    int32_t depth = layer == LAYER_NONE ? 0 : m_layerDepths[layer];
    if (layer == LAYER_NONE)
    {
        ReportDataProblem("false", "");
        layer = LAYER_FARTHEST;
    }
    const float square[4] = {m_center.x - HALF_LENGTH, m_center.x + HALF_LENGTH, m_center.y - HALF_LENGTH,
                             m_center.y + HALF_LENGTH};
    InsertIntoQuadTree(m_layers[layer], object, point, square, depth);
}

// Finds the smallest depth d at which 4 to the power d + 1 is at least the count, aiming at about
// four objects per leaf if they are spread evenly. Counts up to 4 give 0, 5 to 16 give 1, and 100
// gives 3, as 4, 16 and 64 are too small and 256 is enough.
int32_t CSectionMapDivision::GetQuadTreeDepth(int64_t count)
{
    int64_t b = 4;
    int32_t d = 0;
    while (b < count)
    {
        b *= 4;
        ++d;
    }
    return d;
}

// Descends one quadrant per level and creates child nodes on demand, so empty areas cost no nodes.
// For a square of -100 to 100 on both axes, depth 2 and the point (30, -70), the path is "_01"
// with x 0 to 100 and y -100 to 0, then "_11". The new nodes have no translation of their own, so
// they don't shift the object.
void CSectionMapDivision::InsertIntoQuadTree(NiNode* node, NiAVObject* object, const NiPoint3& point,
                                             const float square[4], int32_t depth)
{
    if (!node || !object)
        return;
    if (depth <= 0)
    {
        node->AttachChild(object);
        return;
    }
    const float cx = (square[0] + square[1]) * 0.5f;
    const float cy = (square[2] + square[3]) * 0.5f;
    // Strict comparisons send a point lying exactly on a middle line to the right or upper child.
    // A point outside the square is not rejected; it ends up in a quadrant along the border.
    const bool left = point.x < cx;
    const bool low = point.y < cy;
    const char* name = left ? (low ? "_11" : "_10") : (low ? "_01" : "_00");
    NiNode* child = nullptr;
    for (unsigned int i = 0; i < node->GetArrayCount() && !child; ++i)
    {
        // The cast skips empty entries and children that aren't nodes; quadrants are recognised by
        // name among whatever else is attached.
        NiNode* candidate = NiDynamicCast(NiNode, node->GetAt(i));
        if (candidate && candidate->GetName() == NiFixedString(name))
            child = candidate;
    }
    if (!child)
    {
        child = new NiNode;
        child->SetName(name);
        node->AttachChild(child);
    }
    const float childSquare[4] = {left ? square[0] : cx, left ? cx : square[1], low ? square[2] : cy,
                                  low ? cy : square[3]};
    InsertIntoQuadTree(child, object, point, childSquare, depth - 1);
}

NiNode* CSectionMapDivision::GetLayer(int32_t layer) const
{
    return layer >= 0 && layer < LAYER_COUNT ? m_layers[layer] : nullptr;
}

NiNode* CSectionMapDivision::GetTriggerRoot(int32_t kind) const
{
    return kind >= 0 && kind < KIND_COUNT ? m_triggerRoots[kind] : nullptr;
}

int32_t CSectionMapDivision::GetLayerCount(int32_t layer) const
{
    return layer >= 0 && layer < LAYER_COUNT ? m_layerCounts[layer] : 0;
}

int32_t CSectionMapDivision::GetLayerDepth(int32_t layer) const
{
    return layer >= 0 && layer < LAYER_COUNT ? m_layerDepths[layer] : 0;
}

NiWireframeProperty* CSectionMapDivision::GetWireframeProperty() const
{
    KASSERT_AS(m_bInitScene, "m_bInitScene");
    return m_spWireframeProperty;
}

NiFogProperty* CSectionMapDivision::GetFogProperty() const
{
    KASSERT_AS(m_bInitScene, "m_bInitScene");
    return m_spFogProperty;
}

NiFogProperty* CSectionMapDivision::GetNoFogProperty() const
{
    KASSERT_AS(m_bInitScene, "m_bInitScene");
    return m_spNoFogProperty;
}

// Changes the shared fog property in place, so everything that uses it follows. The last three
// floats are ignored, and a negative depth is raised to 0.
void CSectionMapDivision::SetFog(bool on, const float color[3], float depth, float, float, float)
{
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    KASSERT_AS(m_spFogProperty, "m_spFogProperty");
    if (!m_spFogProperty)
        return;
    m_spFogProperty->SetFog(on);
    m_spFogProperty->SetFogColor(NiColor(color[0], color[1], color[2]));
    m_spFogProperty->SetDepth(depth < 0.0f ? 0.0f : depth);
    m_spFogProperty->SetFogFunction(NiFogProperty::FOG_Z_LINEAR);
}

void CSectionMapDivision::SetWireframe(bool on)
{
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    if (m_spWireframeProperty)
        m_spWireframeProperty->SetWireframe(on);
}

void CSectionMapDivision::SetTerrainWireframe(bool on)
{
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    m_bTerrainWireframe = on;
    // Each call with true flips the solid-under-wire state, even if wireframe is already on, while
    // false leaves it alone. Starting from false, the calls on, off, on give true, true, false.
    if (on)
        m_bSolidUnderWire = !m_bSolidUnderWire;
    if (m_terrain.IsInitialized())
        m_terrain.SetWire(on);
}

// Needs just the light part of the load, so it can be used before the whole division is ready. The
// caller gets the live record, and changes to it reach the lights at the next ApplyGlobalLights.
CBackGroundParam* CSectionMapDivision::GetLightRecord()
{
    KASSERT_AS(m_bLigntLoadFinished, "m_bLigntLoadFinished");
    return &m_backgroundParam;
}

void CSectionMapDivision::UpdateGlobalLight()
{
    BlendBackgroundParams(m_backgroundParam);
}

NiDirectionalLight* CSectionMapDivision::GetGlobalDirLight() const
{
    NiLight* light = m_globalLights[GL_DIRECTIONAL].m_spLight;
    return light ? NiDynamicCast(NiDirectionalLight, light) : nullptr;
}

bool CSectionMapDivision::GetSolidUnderWire() const
{
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    return m_bSolidUnderWire;
}

// Draws one layer by itself, including grass, which RenderRoot doesn't reach. An invalid layer or
// a null renderer draws nothing.
void CSectionMapDivision::RenderLayer(int32_t layer, CRenderer* renderer, CCamera* camera)
{
    const bool ready = IsLoadFinished() && m_spRootNode;
    KASSERT_AS(ready, "m_bLoadFinished && m_spRootNode");
    if (ready && renderer && layer >= 0 && layer < LAYER_COUNT)
        renderer->RenderScene(m_layers[layer], camera);
}

void CSectionMapDivision::RenderRoot(CRenderer* renderer, CCamera* camera)
{
    const bool ready = IsLoadFinished() && m_spRootNode;
    KASSERT_AS(ready, "m_bLoadFinished && m_spRootNode");
    if (ready && renderer)
        renderer->RenderScene(m_spRootNode, camera);
}

void CSectionMapDivision::RenderWireABV(CRenderer* renderer, CCamera* camera)
{
    const bool ready = IsLoadFinished() && m_spRootNode;
    KASSERT_AS(ready, "m_bLoadFinished && m_spRootNode");
    if (ready && renderer && g_sectionMapSwitches.renderABV)
        renderer->RenderScene(m_spWireABVPickNode, camera);
}

// Publishes the caller's list for the length of the cull, during which OnTriggered appends the
// hits to it. The list is appended to, not cleared. Each kind has its own list slot, so different
// kinds don't disturb each other, but a nested query of the same kind would reset the slot and
// lose the outer query's remaining hits.
void CSectionMapDivision::RunTriggerQuery(int32_t kind, const NiPoint3& point, const NiCamera* camera,
                                          TriggerList& list)
{
    m_triggeredLists[kind] = &list;
    KASSERT_AS(m_triggerRoots[kind], g_divisionTriggerRootNames[kind]);
    if (m_triggerRoots[kind])
    {
        // A root wholly outside a side of the cube around the point holds no trigger there: the
        // cull would stop at it.
        m_triggerCullers[kind]->SetCenterAndDistance(point, 1.0f);
        if (!m_triggerCullers[kind]->BoxMisses(m_triggerRoots[kind]->GetWorldBound()))
            m_triggerCullers[kind]->Process(camera, m_triggerRoots[kind], nullptr);
    }
    // Clearing the pointer keeps a later notification from writing to a list that the caller may
    // have destroyed.
    m_triggeredLists[kind] = nullptr;
}

// False means that the division isn't loaded yet, which lets the caller tell that apart from a
// query that found no lights.
bool CSectionMapDivision::QueryLights(const NiPoint3& point, const NiCamera* camera, TriggerList& list)
{
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    if (!IsLoadFinished())
        return false;
    RunTriggerQuery(KIND_LIGHT, point, camera, list);
    return true;
}

// Unlike the other queries, this one returns quietly before the load has finished instead of
// asserting.
void CSectionMapDivision::QueryFogVolumes(const NiPoint3& point, const NiCamera* camera, TriggerList& list)
{
    if (!IsLoadFinished())
        return;
    RunTriggerQuery(KIND_FOG_VOLUME, point, camera, list);
}

#define SECTION_MAP_DIVISION_QUERY(function, kind)                                                                     \
    void CSectionMapDivision::function(const NiPoint3& point, const NiCamera* camera, TriggerList& list)               \
    {                                                                                                                  \
        KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");                                                               \
        if (IsLoadFinished())                                                                                          \
            RunTriggerQuery(kind, point, camera, list);                                                                \
    }
SECTION_MAP_DIVISION_QUERY(QueryWaterVolumes, KIND_WATER_VOLUME)
SECTION_MAP_DIVISION_QUERY(QueryFogBoxes, KIND_FOG_BOX)
SECTION_MAP_DIVISION_QUERY(QuerySounds, KIND_SOUND)
SECTION_MAP_DIVISION_QUERY(QueryAreaInfos, KIND_AREA_INFO)
#undef SECTION_MAP_DIVISION_QUERY

void CSectionMapDivision::QueryVolumes(const NiPoint3& point, const NiCamera* camera, TriggerList& list)
{
    // The results of all five kinds go into the same list one after another, in this order. Lights
    // are left out and need QueryLights.
    QueryFogVolumes(point, camera, list);
    QueryWaterVolumes(point, camera, list);
    QueryFogBoxes(point, camera, list);
    QuerySounds(point, camera, list);
    QueryAreaInfos(point, camera, list);
}

// Stores the record's pointer and not a copy, so a query result is valid only as long as the
// trigger's record exists.
void CSectionMapDivision::OnTriggered(int32_t kind, const STriggerInfo* record)
{
    const bool loaded = IsLoadFinished();
    if (kind == KIND_LIGHT)
        KASSERT_AS(loaded && m_triggeredLists[kind], "m_bLoadFinished && m_pTriggeredLightList");
    else if (kind == KIND_FOG_VOLUME)
        KASSERT_AS(loaded && m_triggeredLists[kind], "m_bLoadFinished && m_pTriggeredFogVolumeList");
    else
        KASSERT_AS(loaded, "m_bLoadFinished");
    // Outside a query of its kind there is no list: the record is ignored.
    if (loaded && m_triggeredLists[kind])
        m_triggeredLists[kind]->push_back(record);
}

// Appends one record per slot, in slot order, to whatever the list already holds. The lights are
// shared with the division, so later changes by ApplyGlobalLights show through the collected
// records.
void CSectionMapDivision::CollectGlobalLights(std::vector<SLightTriggerInfo>& list) const
{
    KASSERT_AS(IsLoadFinished(), "m_bLoadFinished");
    // Each record is made in its place in the list: one reference taken a light (a record made
    // beside the list and copied in took two and gave one back, each a locked count).
    for (const SEditLight& slot : m_globalLights)
    {
        SLightTriggerInfo& record = list.emplace_back();
        record.m_spLight = slot.m_spLight;
        record.m_lightType = slot.m_lightType;
        record.m_radius = slot.m_range;
    }
}
