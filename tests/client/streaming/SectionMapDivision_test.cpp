// Section-map divisions: quadtrees and layer tables, the attach states, trigger queries over
// hand-placed volumes, and the loader threads (serialised and parallel reads, a quit during the
// read, a second load thread refused, the thread list drained).
#include "client/streaming/SectionMapDivision.h"

#include "client/streaming/Trigger.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef CSectionMapDivision SMD;

std::atomic<int32_t> g_divisionTraceLines{0};
void DivisionTraceCapture(OsLogLevel, const char* text)
{
    // Compares the whole text, so other log lines that arrive during the capture do not count.
    if (std::strcmp(text, "CSectionMapDivisionThreadLoader::WaitingForThreadExit() Finished !!") == 0)
        ++g_divisionTraceLines;
}

// The names on the way from the node down to the object.
std::vector<std::string> DivisionPathTo(NiNode* node, NiAVObject* object)
{
    std::vector<std::string> path;
    // Climbs from the object and inserts each name at the front, which turns the order to
    // top-down. The names of the node and of the object are left out, so an object directly under
    // the node gives an empty path.
    for (NiNode* parent = object->GetParent(); parent && parent != node; parent = parent->GetParent())
        path.insert(path.begin(), static_cast<const char*>(parent->GetName()));
    return path;
}

class SectionMapDivisionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembers whether the engine was already running, so that TearDown shuts down only what
        // this fixture started.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // Keeps the expression alone when the text is null or empty, otherwise "expression: text".
        // The lock is needed because divisions also run on loader threads, which may report while
        // the test reads the list.
        SetAssertionRecorder([this](const char* expression, const char* text, const char*, int32_t) {
            std::lock_guard<std::mutex> guard(m_reportLock);
            m_reports.push_back(std::string(expression) + (text && *text ? std::string(": ") + text : ""));
        });
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        m_camera = new NiCamera;
        m_camera->Update(0.0f);
    }
    void TearDown() override
    {
        // The order matters. The observers refer to locals of the test body, so the observer goes
        // first. The threads are then drained before the map load lock is deleted, and while the
        // recorder, which uses this fixture, is still in place.
        CSectionMapDivision::SetLoadObserver(nullptr);
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        // This switch is global and the test of parallel reads leaves it false, so it goes back to
        // true for the next test.
        g_serializeMapLoad = true;
        SetAssertionRecorder(nullptr);
        // The camera is an engine object and has to be released before the engine shuts down.
        m_camera = nullptr;
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    std::vector<std::string> Reports()
    {
        std::lock_guard<std::mutex> guard(m_reportLock);
        return m_reports;
    }
    static bool WaitLoaded(CSectionMapDivision* division)
    {
        // Polls for at least five seconds before giving up. A load that never finishes thus comes
        // back as false and fails the caller's check instead of hanging the run.
        for (int i = 0; i < 5000 && !division->IsLoadFinished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return division->IsLoadFinished();
    }

    bool m_engineStarted = false;
    NiCameraPtr m_camera;
    std::mutex m_reportLock;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(SectionMapDivisionTest, QuadTreeDepthsAndPaths)
{
    struct
    {
        int64_t count;
        int32_t depth;
    } depths[] = {{0, 0}, {4, 0}, {5, 1}, {16, 1}, {17, 2}, {64, 2}, {65, 3}, {256, 3}, {257, 4}, {1ll << 40, 19}};
    for (const auto& c : depths)
        EXPECT_EQ(SMD::GetQuadTreeDepth(c.count), c.depth) << c.count;

    const float cx = 5120.0f;
    const float cy = -2560.0f;
    // The order is min x, max x, min y, max y, so the square has sides of 2560 around (5120,
    // -2560).
    const float square[4] = {cx - 1280, cx + 1280, cy - 1280, cy + 1280};
    struct
    {
        NiPoint3 point;
        int32_t depth;
        // In each name the first digit is 1 for x below the centre line and the second is 1 for y
        // below it; a point on the line gets 0. For (cx - 1, cy + 1) the first level gives "_10".
        // That quadrant's centre is (cx - 640, cy + 640), so the second level gives "_01".
        std::vector<std::string> path;
    } paths[] = {
        {NiPoint3(cx - 1, cy + 1, 0), 2, {"_10", "_01"}},
        {NiPoint3(cx, cy, 0), 1, {"_00"}},
        {NiPoint3(cx, cy, 0), 2, {"_00", "_11"}}, // the next level's centre lines lie further out
        {NiPoint3(cx - 1000, cy - 1000, 0), 3, {"_11", "_11", "_11"}},
        {NiPoint3(cx - 900, cy - 900, 0), 3, {"_11", "_11", "_00"}},
        {NiPoint3(cx + 10, cy - 10, 0), 0, {}},
    };
    for (const auto& c : paths)
    {
        NiNodePtr root = new NiNode;
        NiAVObjectPtr object = new NiNode;
        SMD::InsertIntoQuadTree(root, object, c.point, square, c.depth);
        EXPECT_EQ(DivisionPathTo(root, object), c.path) << c.point.x << " " << c.point.y << " depth " << c.depth;
    }

    // Two objects on the same path share the children.
    NiNodePtr root = new NiNode;
    NiAVObjectPtr a = new NiNode;
    NiAVObjectPtr b = new NiNode;
    SMD::InsertIntoQuadTree(root, a, NiPoint3(cx + 100, cy + 100, 0), square, 2);
    SMD::InsertIntoQuadTree(root, b, NiPoint3(cx + 200, cy + 300, 0), square, 2);
    // Both points lie in "_00", whose centre is (cx + 640, cy + 640), and so both go on to "_11".
    // The second insert has to find these nodes again rather than add twins with the same names.
    EXPECT_EQ(root->GetChildCount(), 1u);
    EXPECT_EQ(a->GetParent(), b->GetParent());
}

TEST_F(SectionMapDivisionTest, LayersByWaterAndCullingType)
{
    // {culling, water, counted for, filed into}
    struct
    {
        int32_t culling;
        int32_t water;
        int32_t counted;
        // Differs from the counted layer only for culling type 7. Such a model is filed into a far
        // layer whose count, and so whose depth, it did not raise.
        int32_t filed;
    } cases[] = {
        {0, 0, SMD::LAYER_GRASS, SMD::LAYER_GRASS},
        {5, 0, SMD::LAYER_NEAREST, SMD::LAYER_NEAREST},
        {6, 0, SMD::LAYER_WATER, SMD::LAYER_WATER},
        {7, 0, SMD::LAYER_NONE, SMD::LAYER_FAR},
        {3, 3, SMD::LAYER_FAR, SMD::LAYER_FAR}, // other water types are 0
        {0, 1, SMD::LAYER_WATER_NEAR, SMD::LAYER_WATER_NEAR},
        {4, 1, SMD::LAYER_WATER, SMD::LAYER_WATER},
        {7, 1, SMD::LAYER_WATER_MIDDLE, SMD::LAYER_WATER_FAR},
        {4, 2, SMD::LAYER_EFFECT_FARTHEST, SMD::LAYER_EFFECT_FARTHEST},
        {3, 2, SMD::LAYER_EFFECT_FAR, SMD::LAYER_EFFECT_FAR},
        {7, 2, SMD::LAYER_EFFECT_MIDDLE, SMD::LAYER_EFFECT_FAR},
        {1, 2, SMD::LAYER_EFFECT_NEAR, SMD::LAYER_EFFECT_NEAR},
        {9, 0, SMD::LAYER_NONE, SMD::LAYER_NONE},
        {-1, 1, SMD::LAYER_NONE, SMD::LAYER_NONE},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SMD::GetCountLayer(c.culling, c.water), c.counted) << c.culling << "/" << c.water;
        EXPECT_EQ(SMD::GetAttachLayer(c.culling, c.water), c.filed) << c.culling << "/" << c.water;
    }

    // Counting: five far instances make a depth-1 layer; unknown types count nowhere.
    CSectionMapDivision division;
    division.BuildScene();
    for (int i = 0; i < 5; ++i)
        division.CountModelInstance(3, false, 0);
    // With the flag set the model counts for the portal room layer, whatever its culling and water
    // types say.
    division.CountModelInstance(2, true, 1);
    division.CountModelInstance(9, false, 0);
    division.CountModelInstance(9, false, 1);
    // Culling type 6 has no effect layer of its own: the model is still counted, as
    // LAYER_EFFECT_FARTHEST, and a report asks for the data to be corrected.
    division.CountModelInstance(6, false, 2);
    // Has to follow the counting and precede the filing: the depth comes from the counts, and
    // AttachToLayer below files the far model by it.
    division.ComputeLayerDepths();
    EXPECT_EQ(division.GetLayerCount(SMD::LAYER_FAR), 5);
    EXPECT_EQ(division.GetLayerDepth(SMD::LAYER_FAR), 1);
    EXPECT_EQ(division.GetLayerCount(SMD::LAYER_IN_PORTAL_ROOM), 1);
    EXPECT_EQ(division.GetLayerCount(SMD::LAYER_EFFECT_FARTHEST), 1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             "cullingType >=0 && cullingType < CULLING_TYPE_LAST",
                             "cullingType >=0 && cullingType < CULLING_TYPE_LAST",
                             "false",
                             "false: 이팩트타입으로 셋팅된 워터모델. FARTHEST로 셋팅해주세요.",
                         }));

    // Filing: a far model goes one level down; culling type 9 into the farthest layer itself.
    NiAVObjectPtr far = new NiNode;
    NiAVObjectPtr unknown = new NiNode;
    division.AttachToLayer(far, NiPoint3(100, 100, 0), 3, false, 0);
    division.AttachToLayer(unknown, NiPoint3(100, 100, 0), 9, false, 0);
    EXPECT_EQ(DivisionPathTo(division.GetLayer(SMD::LAYER_FAR), far), std::vector<std::string>{"_00"});
    EXPECT_EQ(unknown->GetParent(), division.GetLayer(SMD::LAYER_FARTHEST));
}

TEST_F(SectionMapDivisionTest, ScenesAttachStatesAndGlobalLights)
{
    CSectionMapDivision division;
    EXPECT_FALSE(division.SetAttached()) << "not loaded";
    division.BuildScene();
    NiNode* root = division.GetRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(static_cast<const char*>(root->GetName()), "-root-");
    EXPECT_EQ(root->GetChildCount(), 14u) << "every layer but the grass";
    // The grass layer has no parent, so work done on the root does not reach it.
    EXPECT_EQ(division.GetLayer(SMD::LAYER_GRASS)->GetParent(), nullptr);
    EXPECT_STREQ(static_cast<const char*>(division.GetLayer(SMD::LAYER_WATER_NEAR)->GetName()), "-SceneWaterNear-");
    EXPECT_TRUE(division.GetFogProperty()->GetFog());
    EXPECT_FALSE(division.GetNoFogProperty()->GetFog());
    division.FinalUpdateScene();
    division.FinishLoad();
    EXPECT_EQ(division.GetLoadingPercent(), 100.0f);

    // Each call answers whether it changed the state, so a repeated attach or detach returns
    // false.
    EXPECT_TRUE(division.SetAttached());
    EXPECT_FALSE(division.SetAttached());
    EXPECT_TRUE(division.SetDetached());
    EXPECT_FALSE(division.SetDetached());
    EXPECT_TRUE(division.SetAttached());

    // The records are appended after what the list holds, and each holds one reference of its own
    // to its light, given back when the list lets go of it.
    std::map<const NiLight*, unsigned int> counts, slots;
    // Iterates by reference: a copied slot would hold a reference of its own to the light and
    // raise the very count being recorded. The map's keys are raw pointers for the same reason.
    for (const SEditLight& slot : division.GetGlobalLights())
        if (slot.m_spLight)
        {
            counts[slot.m_spLight] = slot.m_spLight->GetRefCount();
            ++slots[slot.m_spLight];
        }
    ASSERT_FALSE(counts.empty());
    std::vector<SLightTriggerInfo> lights(1);
    lights.reserve(16);
    division.CollectGlobalLights(lights);
    ASSERT_EQ(lights.size(), 10u);
    EXPECT_EQ(lights[0].m_spLight, nullptr) << "the record there before stays first";
    // Drops the earlier empty record, so that the nine left line up by index with the division's
    // global light slots.
    lights.erase(lights.begin());
    const int32_t types[9] = {1, 0, 1, 0, 1, 1, 1, 1, 0};
    for (size_t i = 0; i < lights.size(); ++i)
    {
        const SEditLight& slot = division.GetGlobalLights()[i];
        EXPECT_EQ(lights[i].m_type, STriggerInfo::TYPE_LIGHT);
        EXPECT_EQ(lights[i].m_lightType, types[i]) << i;
        EXPECT_EQ(lights[i].m_radius, slot.m_range) << i;
        EXPECT_EQ(lights[i].m_spLight, slot.m_spLight) << i;
    }
    // A light may sit in several slots and then gains one reference for each: a light in two slots
    // has to show its old count plus 2.
    for (const auto& [light, count] : counts)
        EXPECT_EQ(light->GetRefCount(), count + slots[light]);
    lights.clear();
    for (const auto& [light, count] : counts)
        EXPECT_EQ(light->GetRefCount(), count);
    EXPECT_EQ(division.GetGlobalLights()[SMD::GL_AMBIENT].m_name, "Global Ambient Light");
    EXPECT_EQ(division.GetLightmapShadowLight().m_name, "Global Lightmap Shadow Dir Light");

    const float red[3] = {0.5f, 0.25f, 0.0f};
    division.SetFog(true, red, -3.0f, 0, 0, 0);
    EXPECT_EQ(division.GetFogProperty()->GetDepth(), 0.0f) << "a negative depth becomes 0";
    // The percentage is already 100, so a second finish cannot raise it and reports the failed
    // comparison.
    division.FinishLoad();
    EXPECT_EQ(Reports(), std::vector<std::string>{"prevLoadingPercent < m_loadingPercent"});
}

TEST_F(SectionMapDivisionTest, TriggerQueriesAnswerInKindAndTreeOrder)
{
    CSectionMapDivision division;
    SMD::TriggerList list;
    // Before loading both queries leave the list empty, but only the light query reports it.
    EXPECT_FALSE(division.QueryLights(NiPoint3(0, 0, 0), m_camera, list));
    division.QueryFogVolumes(NiPoint3(0, 0, 0), m_camera, list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Reports(), std::vector<std::string>{"m_bLoadFinished"}) << "the fog-volume query is silent";

    division.BuildScene();
    SLightTriggerInfo lightRecord;
    lightRecord.m_spLight = new NiDirectionalLight;
    lightRecord.m_radius = 10.0f;
    division.AddTrigger(SMD::KIND_LIGHT, new CLightTrigger(lightRecord), NiPoint3(100, 0, 0), 10.0f, 1);
    division.AddTrigger(SMD::KIND_FOG_VOLUME, new CFogVolumeTrigger(SFogVolumeTriggerInfo()), NiPoint3(0, 0, 0), 50, 0);
    division.AddTrigger(SMD::KIND_SOUND, new CSoundTrigger(SSoundTriggerInfo()), NiPoint3(5, 0, 0), 20, 2);
    division.AddTrigger(SMD::KIND_WATER_VOLUME, new CWaterVolumeTrigger(SWaterVolumeTriggerInfo()), NiPoint3(0, 0, 0),
                        30, 1);
    division.AddTrigger(SMD::KIND_WATER_VOLUME, new CWaterVolumeTrigger(SWaterVolumeTriggerInfo()), NiPoint3(-10, 0, 0),
                        30, 1);
    division.FinalUpdateScene();
    division.FinishLoad();

    struct
    {
        float x;
        size_t lights;
    } reach[] = {{111, 0}, {110.99f, 1}, {89.5f, 1}, {88.9f, 0}};
    // The light stands at x = 100 with radius 10, yet it is found up to one unit further out:
    // 110.99 is 10.99 away and counts, while 111 is exactly 11 away and does not. On the other
    // side 89.5 is 10.5 away and 88.9 is 11.1.
    for (const auto& c : reach)
    {
        list.clear();
        EXPECT_TRUE(division.QueryLights(NiPoint3(c.x, 0, 0), m_camera, list));
        EXPECT_EQ(list.size(), c.lights) << c.x;
    }

    list.clear();
    // The point lies inside all four volumes. The sound was added before the two waters but is
    // answered after them, so the order follows the kind and not the order of adding.
    division.QueryVolumes(NiPoint3(1, 0, 0), m_camera, list);
    std::vector<int32_t> kinds;
    for (const STriggerInfo* record : list)
        kinds.push_back(record->m_type);
    EXPECT_EQ(kinds, (std::vector<int32_t>{STriggerInfo::TYPE_FOG_VOLUME, STriggerInfo::TYPE_WATER,
                                           STriggerInfo::TYPE_WATER, STriggerInfo::TYPE_SOUND}));
    EXPECT_EQ(Reports(), std::vector<std::string>{"m_bLoadFinished"});
}

TEST_F(SectionMapDivisionTest, ReadsRunOneAtATimeOnlyWhileSerialised)
{
    std::atomic<int32_t> running{0};
    std::atomic<int32_t> most{0};
    std::atomic<bool> serialised{true};
    // Each read waits for the other to start: 60 ms while serialised (long enough to show an
    // overlap that should not be), up to 10 s in parallel (a loaded machine may start the second
    // loader late).
    CSectionMapDivision::SetLoadObserver([&](CSectionMapDivision*) {
        const int32_t now = ++running;
        int32_t seen = most.load();
        // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once
        // another loader has stored an equal or higher value, and a lower one never overwrites it.
        while (now > seen && !most.compare_exchange_weak(seen, now))
        {}
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(serialised ? 60 : 10000);
        // Waits on most rather than running, because most does not fall again within a round: a
        // loader that looks late still sees the overlap after the other one has left.
        while (most.load() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --running;
    });
    for (bool serialise : {true, false})
    {
        // The switch and the counters change only between rounds, when the threads of the previous
        // round have been drained.
        g_serializeMapLoad = serialise;
        serialised = serialise;
        most = 0;
        CSectionMapDivision* a = new CSectionMapDivision;
        CSectionMapDivision* b = new CSectionMapDivision;
        a->RequestLoad("", 0, NiPoint3(1280, 1280, 0));
        b->RequestLoad("", 1, NiPoint3(1280, -1280, 0));
        ASSERT_TRUE(WaitLoaded(a) && WaitLoaded(b));
        EXPECT_EQ(most.load(), serialise ? 1 : 2) << (serialise ? "serialised" : "parallel");
        EXPECT_EQ(a->GetLoadingPercent(), 100.0f);
        EXPECT_EQ(b->GetRootNode()->GetChildCount(), 14u) << "an empty division has its layers";
        // From here on the quit threads delete the divisions, so every check that uses a or b has
        // to stand above.
        a->RequestQuit();
        b->RequestQuit();
        // Two load threads and two quit threads: a load thread that has finished its work keeps
        // its place in the list until WaitingForThreadExit drains it.
        EXPECT_EQ(CSectionMapDivisionThreadLoader::GetThreadHandleCount(), 4u);
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        EXPECT_EQ(CSectionMapDivisionThreadLoader::GetThreadHandleCount(), 0u);
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SectionMapDivisionTest, AQuitDuringTheReadStopsItAndTheQuitThreadDeletesTheDivision)
{
    std::atomic<bool> reading{false};
    NiNodePtr root;
    CSectionMapDivision::SetLoadObserver([&](CSectionMapDivision* division) {
        // Takes a reference of the test's own, so the root outlives the division and can be
        // examined after the deletion.
        root = division->GetRootNode();
        reading = true;
        // Holds the read open until the quit is requested, so the load cannot have finished when
        // the second load thread is asked for.
        while (!division->IsQuitRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    CSectionMapDivision* division = new CSectionMapDivision;
    division->RequestLoad("", 2, NiPoint3(-1280, 1280, 0));
    division->GetThreadLoader().CreateLoadThread();
    EXPECT_EQ(Reports(), std::vector<std::string>{"0==m_hLoadThread"}) << "a second load thread is refused";
    EXPECT_EQ(CSectionMapDivisionThreadLoader::GetThreadHandleCount(), 1u);
    // The quit has to fall inside the read, and root must have been set by then. After RequestQuit
    // the division pointer may no longer be used.
    while (!reading)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    division->RequestQuit();
    CSectionMapDivisionThreadLoader::WaitingForThreadExit();
    ASSERT_TRUE(root);
    // The one reference left is the test's own. The layers are still there because the root holds
    // them.
    EXPECT_EQ(root->GetRefCount(), 1u) << "the division and its nodes are gone";
    EXPECT_EQ(root->GetChildCount(), 14u);

    // An empty list returns at once and still writes its line.
    g_divisionTraceLines = 0;
    OsSetLogCapture(DivisionTraceCapture);
    CSectionMapDivisionThreadLoader::WaitingForThreadExit();
    OsSetLogCapture(nullptr);
    EXPECT_EQ(g_divisionTraceLines.load(), 1);
}
