// Descriptions read by a division on its loader thread: lights and the five volume kinds of its
// quadrant with their defaults, the sound and zone files of later revisions, and damaged or
// refused descriptions (one report line per file, the division still finishes).
#include "client/streaming/SectionMapDivision.h"

#include "client/streaming/Trigger.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/SectionMapFiles.h"
#include "datagen/TerrainFiles.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Guards g_descriptionLines. Descriptions are read on loader threads while the test thread checks
// and clears the vector, so both sides take this lock once capture is running.
std::mutex g_descriptionLineLock;
std::vector<std::string> g_descriptionLines;

// The log hook is handed over as a plain function with no context argument, so its results go into
// the globals above rather than into the fixture. Lines without the prefix are dropped, which
// keeps unrelated log output out of the line counts the tests check.
void DescriptionCapture(OsLogLevel, const char* text)
{
    // 12 is the length of "Section map " with its trailing space, so this is a prefix test and not
    // a comparison of the whole line.
    if (std::strncmp(text, "Section map ", 12) == 0)
    {
        std::lock_guard<std::mutex> guard(g_descriptionLineLock);
        g_descriptionLines.push_back(text);
    }
}

// The volumes sit at or near (-200, -200, 0) with different radii, so one query point hits all
// five kinds and a point high above them hits fewer. Two lights are there to be left out of
// quadrant 0: one has type 5, the other lies at x = 100, on the far side of the map's origin.
const char* const g_descriptionSample = R"(<?xml version="1.0" encoding="euc-kr" ?>
<SectionMap revision="8">
  <WorldInfoRoot singleColorSky="1" ignoreAlphaEnterBg="0"/>
  <LightRoot>
    <Light name="lamp" type="2" pos="-100 -100 10" rot="0 0 0 1" dimmer="1" radius="50"
           constAttenu="1" linearAttenu="0" quardAttenu="0"/>
    <Light type="5" pos="-50 -50 0" rot="0 0 0 1" dimmer="1"/>
    <Light type="1" pos="100 -100 0" rot="0 0 0 1" dimmer="1"/>
  </LightRoot>
  <FogVolumeRoot><Fog pos="-200 -200 0" radius="100" fogColor="1 0 0" fogDepth="3"/></FogVolumeRoot>
  <WaterVolumeRoot>
    <Water pos="-200 -200 0" extent="10 10 10" rot="0 0 0 1" boundRadius="80" fogDepthDusk="7"
           waterVolumeBGM="1 2 3 4"/>
  </WaterVolumeRoot>
  <FogBoxRoot>
    <Box pos="-200 -200 0" rot="0 0 0 1" boundRadius="60" interpolationDist="5" fognearAdjustDusk="0.25"/>
  </FogBoxRoot>
  <SoundPropertyRoot>
    <SoundProperty pos="-210 -200 0" rot="0 0 0 1" radius="30" loop="1" third="0" bgm="1"/>
    <Other pos="-200 -200 0"/>
  </SoundPropertyRoot>
  <AreaInfoPropertyRoot><AreaInfoProperty pos="-200 -200 0" rot="0 0 0 1"/></AreaInfoPropertyRoot>
</SectionMap>
)";

// Holds what a division needs in order to load: engine, zip manager, maps folder, load lock and a
// camera for the queries. Loads happen on other threads, so TearDown must stop those threads
// before it takes any of this away.
class SectionMapDescriptionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Another test in the same process may already have started the engine. The flag records
        // that, so TearDown shuts down only an engine that this fixture started.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        CZipManager::Create();
        CDataPath::SetMapPath((m_dir.Path().string() + "/maps/").c_str());
        // Has to come before the first Load and is paired with DeleteMapLoadLock, which runs after
        // the loader threads have ended.
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        // Keeps just the expression text of an assertion, so tests can compare m_reports with
        // exact strings. The lambda captures this and can be called from a loader thread, hence
        // the lock, and hence its removal in TearDown before the fixture dies.
        SetAssertionRecorder([this](const char* expression, const char*, const char*, int32_t) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_reports.push_back(expression);
        });
        // The vector is a global and outlives a fixture, so lines left by an earlier test are
        // dropped before capture starts again.
        g_descriptionLines.clear();
        OsSetLogCapture(DescriptionCapture);
        m_camera = new NiCamera;
        m_camera->Update(0.0f);
    }
    void TearDown() override
    {
        // Asks all divisions to quit before waiting for any thread, then waits once for all of
        // them. The lock, log hook, assertion recorder and zip manager go after that wait, because
        // a running loader could still use them.
        for (CSectionMapDivision* division : m_divisions)
            division->RequestQuit();
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        OsSetLogCapture(nullptr);
        SetAssertionRecorder(nullptr);
        CDataPath::SetMapPath("");
        CZipManager::Destroy();
        // Releases the camera while the engine is still up. Left to the member's destructor, the
        // release would come after NiShutDownEngine.
        m_camera = nullptr;
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // A division of the map at the origin, loaded on its thread.
    CSectionMapDivision* Load(const char* name, int32_t quadrant)
    {
        CSectionMapDivision* division = new CSectionMapDivision;
        // Recorded before the load is requested, so TearDown can still tell this division to quit
        // if the test stops early at a failed ASSERT.
        m_divisions.push_back(division);
        // Passing the negated quadrant offset puts the map's own origin at the world origin.
        // Positions written in a description can then be used unchanged as query points in the
        // tests.
        const NiPoint3 offset = CSectionMapDivision::GetQuadrantOffset(quadrant);
        division->RequestLoad(name, quadrant, NiPoint3(-offset.x, -offset.y, 0));
        // Polls about once a millisecond, up to 5000 times, so a loader that hangs fails the
        // expectation below after some seconds instead of blocking the whole run.
        for (int i = 0; i < 5000 && !division->IsLoadFinished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(division->IsLoadFinished());
        return division;
    }
    // Returns the kinds in the order the query produced them, without sorting, so a caller's
    // comparison checks the order as well as the set.
    std::vector<int32_t> VolumeKinds(CSectionMapDivision* division, const NiPoint3& point)
    {
        CSectionMapDivision::TriggerList list;
        division->QueryVolumes(point, m_camera, list);
        std::vector<int32_t> kinds;
        for (const STriggerInfo* record : list)
            kinds.push_back(record->m_type);
        return kinds;
    }

    bool m_engineStarted = false;
    TempDir m_dir;
    NiCameraPtr m_camera;
    std::vector<CSectionMapDivision*> m_divisions;
    std::mutex m_lock;
    std::vector<std::string> m_reports;
};
} // namespace

// Loads one description into two quadrants. The first load checks values given in the text,
// defaults for values left out and the single report line; the second checks that content is
// filtered by quadrant.
TEST_F(SectionMapDescriptionTest, TheQuadrantsLightsAndVolumesWithTheirDefaults)
{
    m_dir.Write("maps/m.xml", g_descriptionSample);
    CSectionMapDivision* division = Load("m.xml", 0);
    EXPECT_EQ(division->GetRevision(), 8);
    EXPECT_TRUE(division->IsSingleColorSky());
    EXPECT_EQ(division->GetLoadingPercent(), 100.0f);

    // The light of the quadrant, placed relative to the division's centre.
    ASSERT_EQ(division->GetLights().size(), 1u);
    const SEditLight& lamp = division->GetLights()[0];
    EXPECT_EQ(lamp.m_name, "lamp");
    EXPECT_EQ(lamp.m_range, 50.0f);
    // The centre of quadrant 0 is at (-1280, -1280), so the lamp's x of -100 becomes -100 + 1280 =
    // 1180, and y likewise. Height is not shifted and stays 10.
    EXPECT_EQ(lamp.m_position, NiPoint3(1180, 1180, 10));
    EXPECT_TRUE(NiIsKindOf(NiPointLight, lamp.m_spLight));
    CSectionMapDivision::TriggerList lights;
    // The query takes the world position from the file, (-100, -100, 10), although m_position of
    // the same light is relative to the centre.
    EXPECT_TRUE(division->QueryLights(NiPoint3(-100, -100, 10), m_camera, lights));
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(static_cast<const SLightTriggerInfo*>(lights[0])->m_spLight, lamp.m_spLight);

    // Every kind in kind order at a point inside all of them.
    EXPECT_EQ(VolumeKinds(division, NiPoint3(-200, -200, 0)),
              (std::vector<int32_t>{STriggerInfo::TYPE_FOG_VOLUME, STriggerInfo::TYPE_WATER, STriggerInfo::TYPE_FOG_BOX,
                                    STriggerInfo::TYPE_SOUND, STriggerInfo::TYPE_AREA_INFO}));
    CSectionMapDivision::TriggerList list;
    division->QueryWaterVolumes(NiPoint3(-200, -200, 0), m_camera, list);
    ASSERT_EQ(list.size(), 1u);
    const auto* water = static_cast<const SWaterVolumeTriggerInfo*>(list[0]);
    // The time index is 0 for Noon and 1 for Dusk. The sample gives just fogDepthDusk="7", so
    // index 1 is 7, index 0 holds the default 2.5 and index 3 copies index 0.
    EXPECT_EQ(water->m_fog.m_fogDepth[0], 2.5f);
    EXPECT_EQ(water->m_fog.m_fogDepth[1], 7.0f);
    EXPECT_EQ(water->m_fog.m_fogDepth[3], 2.5f) << "the other times take the Noon values";
    EXPECT_EQ(water->m_fog.m_fogColor[2][1], 0.8f);
    EXPECT_EQ(water->m_musicId[3], 4);
    EXPECT_EQ(water->m_center[0], -200.0f) << "a world position";
    list.clear();
    division->QueryFogBoxes(NiPoint3(-200, -200, 0), m_camera, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(static_cast<const SFogBoxTriggerInfo*>(list[0])->m_fog.m_fogNearAdjust[1], 0.25f);
    list.clear();
    // The sound is centred at x = -210 with radius 30, so the query point 10 units away is inside.
    // The neighbouring Other element has a matching position and would raise the count to 2 if
    // element names were ignored.
    division->QuerySounds(NiPoint3(-200, -200, 0), m_camera, list);
    ASSERT_EQ(list.size(), 1u) << "only SoundProperty children count";
    const auto* sound = static_cast<const SSoundTriggerInfo*>(list[0]);
    EXPECT_EQ(sound->m_loop, 1);
    EXPECT_EQ(sound->m_bgm, 1);
    EXPECT_EQ(sound->m_volume, 1.0f);
    EXPECT_EQ(sound->m_soundId, -1);
    // 200 units above the centres, the radii 100, 80, 60 and 30 of the other four volumes fall
    // short. The area gives no radius in the file, so its default is what reaches this far.
    EXPECT_TRUE(VolumeKinds(division, NiPoint3(-200, -200, 200)).size() == 1u) << "only the wide area reaches";

    // The damaged parts: one line for the file, the light of unknown type skipped, the missing
    // required value read as 0.
    {
        // The guard lives in its own block so that the lock is free before the next Load. The
        // loader's log hook takes the same lock, and holding it here would stall the loader until
        // Load gave up.
        std::lock_guard<std::mutex> guard(g_descriptionLineLock);
        ASSERT_EQ(g_descriptionLines.size(), 1u);
        // Problems in one file are folded into a single line: the first is spelled out and the
        // rest are counted, so two problems read as one text plus "(and 1 more)".
        EXPECT_NE(g_descriptionLines[0].find("a local light of type 5 (and 1 more)"), std::string::npos)
            << g_descriptionLines[0];
    }

    // Another quadrant of the same map sees none of it.
    CSectionMapDivision* above = Load("m.xml", 1);
    // The light at (100, -100) is missing here too, so it belongs to neither quadrant 0 nor
    // quadrant 1.
    EXPECT_TRUE(above->GetLights().empty());
    EXPECT_TRUE(VolumeKinds(above, NiPoint3(-200, -200, 0)).empty());
    EXPECT_TRUE(m_reports.empty());
}

// At revision 9 sounds and areas come from files that share the description's stem, r9.sound and
// r9.zone, and the sound block inside the xml is ignored. The query points are chosen to tell
// radius and boundRadius apart.
TEST_F(SectionMapDescriptionTest, LaterRevisionsReadTheSoundAndZoneFiles)
{
    m_dir.Write("maps/r9.xml", R"(<SectionMap revision="9">
  <SoundPropertyRoot><SoundProperty pos="-10 -10 0" rot="0 0 0 1" loop="0" third="0"/></SoundPropertyRoot>
</SectionMap>)");
    m_dir.Write("maps/r9.sound", R"(<Sounds>
  <SoundProperty pos="-100 -100 0" rot="0 0 0 1" radius="40" boundRadius="0" loop="1" third="1"
                 minDist="2" soundID="7" volume="0.5"/>
</Sounds>)");
    m_dir.Write("maps/r9.zone", R"(<Zones>
  <AreaInfoProperty pos="-100 -100 0" rot="0 0 0 1" radius="400" boundRadius="10" nameID="3"/>
</Zones>)");
    CSectionMapDivision* division = Load("r9.xml", 0);
    CSectionMapDivision::TriggerList list;
    // This is the exact centre of the sound in the xml. The one from r9.sound is about 127 units
    // away with radius 40, so an empty list shows that neither was found here.
    division->QuerySounds(NiPoint3(-10, -10, 0), m_camera, list);
    EXPECT_TRUE(list.empty()) << "the description's own block is not read";
    // 39.5 units from the centre, just inside the radius of 40. A bound radius of 0 taken
    // literally would miss this point.
    division->QuerySounds(NiPoint3(-139.5f, -100, 0), m_camera, list);
    ASSERT_EQ(list.size(), 1u) << "a bound radius of 0 means the radius";
    const auto* sound = static_cast<const SSoundTriggerInfo*>(list[0]);
    EXPECT_EQ(sound->m_soundId, 7);
    EXPECT_EQ(sound->m_minDistance, 2.0f);
    EXPECT_EQ(sound->m_volume, 0.5f);
    list.clear();
    // 20 units from the centre: inside the radius of 400 but outside the bound radius of 10. The
    // next query, 5 units away, is inside both.
    division->QueryAreaInfos(NiPoint3(-120, -100, 0), m_camera, list);
    EXPECT_TRUE(list.empty()) << "the zone's trigger has its bound radius 10";
    division->QueryAreaInfos(NiPoint3(-105, -100, 0), m_camera, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(static_cast<const SAreaInfoTriggerInfo*>(list[0])->m_nameId, 3);
}

// Whatever is wrong with a description, the load must still reach 100 percent with the full set of
// child nodes under the root. What varies is whether a report line is written.
TEST_F(SectionMapDescriptionTest, RefusedMissingAndDamagedDescriptionsFinishEmpty)
{
    // Written beside the maps folder, not in it. It is the full sample, so if the path "../x.xml"
    // were followed, a light and a report line would appear and fail the case.
    m_dir.Write("x.xml", g_descriptionSample);
    m_dir.Write("maps/ab", R"(<SectionMap revision="9"/>)");
    m_dir.Write("maps/broken.xml", "<SectionMap revision=\"3\"><LightRoot><Light ");
    m_dir.Write("maps/nan.xml", R"(<SectionMap><FogVolumeRoot>
  <Fog pos="-5 -5 0" radius="nan" fogDepth="1" fogNearAdjst="0"/></FogVolumeRoot></SectionMap>)");
    struct
    {
        const char* name;
        // Number of report lines expected for the file. Names that are refused or cannot be
        // opened, and text that does not parse, count 0; a line appears for a bad value inside a
        // readable description.
        size_t lines;
    } cases[] = {
        {"../x.xml", 0},    // outside the maps folder: not read
        {"/x.xml", 0},      //
        {"missing.xml", 0}, // no file
        {"ab", 0},          // too short a name for companions
        {"broken.xml", 0},  // not XML: nothing to read
        {"nan.xml", 1},     // a radius that is not a number keeps its preset
    };
    for (const auto& c : cases)
    {
        {
            // Clears the lines of the previous case and lets go of the lock before Load, whose
            // loader thread may need it to log.
            std::lock_guard<std::mutex> guard(g_descriptionLineLock);
            g_descriptionLines.clear();
        }
        CSectionMapDivision* division = Load(c.name, 0);
        EXPECT_EQ(division->GetLoadingPercent(), 100.0f) << c.name;
        ASSERT_NE(division->GetRootNode(), nullptr) << c.name;
        // The same 14 children are expected for refused, absent and readable files alike, so code
        // that walks the root's children need not know whether the description was read.
        EXPECT_EQ(division->GetRootNode()->GetChildCount(), 14u) << c.name;
        EXPECT_TRUE(division->GetLights().empty()) << c.name;
        std::lock_guard<std::mutex> guard(g_descriptionLineLock);
        EXPECT_EQ(g_descriptionLines.size(), c.lines) << c.name;
    }
    CSectionMapDivision::TriggerList list;
    // The last case is nan.xml, so back() is its division. The query is at the centre of the fog
    // volume, where even a radius of 1 is enough to hit.
    m_divisions.back()->QueryFogVolumes(NiPoint3(-5, -5, 0), m_camera, list);
    EXPECT_EQ(list.size(), 1u) << "the volume is kept with its preset radius 1";
    EXPECT_TRUE(m_reports.empty());
}

// Covers two things a description pulls in for its models and ground: the vertex colour file it
// names and one floor style per LayerTexture element. Bad styles are reported at load and again
// when they are asked for.
TEST_F(SectionMapDescriptionTest, VertexColoursAndTerrainFloorStyles)
{
    datagen::SMvcModel model;
    model.key = 4;
    model.meshes = {{1, 0, 0, 1}};
    ASSERT_TRUE(datagen::WriteSectionMapFile(m_dir.File("maps/m.mvc"), datagen::MvcBytes({model})));
    m_dir.Write("maps/m.xml", R"(<SectionMap revision="10">
  <ModelVertexColorRoot fileName="m.mvc"/>
  <Terrain terrainFileName="m.trn">
    <LayerTexture floorStyle="3"/><LayerTexture/><Other floorStyle="5"/><LayerTexture floorStyle="12"/>
  </Terrain>
</SectionMap>)");
    m_dir.Write("maps/refused.xml",
                R"(<SectionMap><ModelVertexColorRoot fileName="../m.mvc"/><Terrain/></SectionMap>)");
    CSectionMapDivision* division = Load("m.xml", 0);
    NiNodePtr shape = new NiNode;
    // The same key and node give false for the refused description further down, so true here
    // shows that the entry for key 4 was loaded from m.mvc.
    EXPECT_TRUE(division->GetModelVertexColors().ApplyVertexColors(4, shape));
    // Three LayerTexture elements give three entries. The Other element between them takes no
    // index, so the style 12 sits at layer 2.
    ASSERT_EQ(division->GetFloorStyleCount(), 3u);
    struct
    {
        int32_t layer;
        // Layer 0 has its style 3 and layer 1, with no attribute, has 0. Layer 2 holds the
        // out-of-range 12, and layers 3 and -1 do not exist; those three return 0 and raise one
        // assertion apiece, in that order.
        int32_t style;
    } styles[] = {{0, 3}, {1, 0}, {2, 0}, {3, 0}, {-1, 0}};
    for (const auto& c : styles)
        EXPECT_EQ(division->GetFloorStyle(c.layer), c.style) << c.layer;
    EXPECT_EQ(m_reports,
              (std::vector<std::string>{
                  "m_terrainLayerFloorStyles[layerIndex] >= 0 && m_terrainLayerFloorStyles[layerIndex] < TFS_SIZE",
                  "layerIndex>=0 && layerIndex<int(m_terrainLayerFloorStyles.size())",
                  "layerIndex>=0 && layerIndex<int(m_terrainLayerFloorStyles.size())",
              }));
    {
        std::lock_guard<std::mutex> guard(g_descriptionLineLock);
        ASSERT_EQ(g_descriptionLines.size(), 1u);
        EXPECT_NE(g_descriptionLines[0].find("floorStyle>=0 && floorStyle<TFS_SIZE (12)"), std::string::npos);
        // Drops the line of m.xml so that the count after the next load covers refused.xml alone.
        g_descriptionLines.clear();
    }

    CSectionMapDivision* refused = Load("refused.xml", 0);
    EXPECT_FALSE(refused->GetModelVertexColors().ApplyVertexColors(4, shape));
    std::lock_guard<std::mutex> guard(g_descriptionLineLock);
    ASSERT_EQ(g_descriptionLines.size(), 1u);
    EXPECT_NE(g_descriptionLines[0].find("refused file name \"../m.mvc\" (and 1 more)"), std::string::npos)
        << g_descriptionLines[0];
}

// A node's index inside GlobalLightRoot picks its slot, and comments and foreign elements use up
// an index as well. Here sun is 0, sky 1, the comment 2, shadow 3, lamp 4, a to d are 5 to 8, and
// tenth is 9, one past the last slot.
TEST_F(SectionMapDescriptionTest, GlobalLightsTakeTheirSlotsByPosition)
{
    const std::string lights = R"(
  <GlobalLightRoot>
    <Light name="sun" type="1" pos="0 0 100" rot="1.5 1 0 0" ambient="0.1 0.2 0.3" diffuse="0.5 0.5 0.5" dimmer="0.5"/>
    <Light name="sky" type="0" pos="0 0 0" dimmer="1"/>
    <!-- position 2 -->
    <Light name="shadow" type="TYPE3" pos="0 0 0" rot="0 0 0 1" dimmer="1"/>
    <Light name="lamp" type="2" pos="1 2 3" dimmer="1" radius="40" constAttenu="1" linearAttenu="0" quardAttenu="0"/>
    <a/><b/><c/><d/>
    <Light name="tenth" type="0" pos="0 0 0" dimmer="1"/>
  </GlobalLightRoot>)";
    // Returns a fresh copy with the placeholder replaced, 5 being the length of "TYPE3". The
    // template itself is not changed, so it can be filled in several times.
    auto withType3 = [&lights](const char* type) {
        std::string text = lights;
        text.replace(text.find("TYPE3"), 5, type);
        return text;
    };
    m_dir.Write("maps/g0.xml", "<SectionMap revision=\"0\">" + withType3("0") + "</SectionMap>");
    m_dir.Write("maps/g5.xml", "<SectionMap revision=\"5\">" + withType3("1") + "</SectionMap>");
    // Differs from g5.xml in nothing but the revision number, so any difference between the two
    // divisions comes from the revision rule.
    m_dir.Write("maps/g6.xml", "<SectionMap revision=\"6\">" + withType3("1") + "</SectionMap>");

    CSectionMapDivision* division = Load("g0.xml", 0);
    const auto& slots = division->GetGlobalLights();
    EXPECT_EQ(slots[0].m_name, "sun");
    EXPECT_EQ(slots[0].m_spLight->GetDimmer(), 0.5f);
    EXPECT_EQ(slots[0].m_spLight->GetAmbientColor(), NiColor(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(slots[0].m_spLight->GetTranslate(), NiPoint3(0, 0, 100));
    EXPECT_EQ(slots[CSectionMapDivision::GL_AMBIENT].m_spLight->GetAmbientColor(), NiColor(1, 1, 1))
        << "a black ambient light is white";
    EXPECT_EQ(slots[2].m_name, "Global Character Directional Light") << "a comment takes position 2";
    EXPECT_EQ(slots[3].m_name, "shadow");
    EXPECT_EQ(slots[4].m_name, "lamp") << "the type differs from the slot's: reported, the name taken";
    // The file gives lamp a radius of 40. The range stays 0 because slot 4 holds a directional
    // light, whatever type the element states.
    EXPECT_EQ(slots[4].m_range, 0.0f) << "a point light's range is not set on a directional slot";
    EXPECT_EQ(slots[8].m_name, "Global Character Ambient Light") << "a tenth node is past the slots";
    {
        std::lock_guard<std::mutex> guard(g_descriptionLineLock);
        ASSERT_EQ(g_descriptionLines.size(), 1u);
        EXPECT_NE(g_descriptionLines[0].find("LIGHT_TYPE(lightType) == editLight.m_lightType (light 4, type 2)"),
                  std::string::npos)
            << g_descriptionLines[0];
        g_descriptionLines.clear();
    }

    // Before revision 6 a directional fourth light ends the block; colours come from elsewhere.
    CSectionMapDivision* older = Load("g5.xml", 0);
    EXPECT_EQ(older->GetGlobalLights()[0].m_name, "sun");
    // The file says 0.5, as revision 0 showed above. At revision 5 the light's own dimmer
    // attribute is not applied, and with no StepLight in this file the value is 1.
    EXPECT_EQ(older->GetGlobalLights()[0].m_spLight->GetDimmer(), 1.0f);
    // Slots 3 and 4 keep their preset names: the block ended at the directional light in position
    // 3, so lamp after it was not read either.
    EXPECT_EQ(older->GetGlobalLights()[3].m_name, "Global Lightmap Shadow Ambient Light");
    EXPECT_EQ(older->GetGlobalLights()[4].m_name, "Global Indoor Directional Light");
    CSectionMapDivision* newer = Load("g6.xml", 0);
    EXPECT_EQ(newer->GetGlobalLights()[3].m_name, "shadow") << "from revision 6 it is one more light";
    EXPECT_EQ(newer->GetGlobalLights()[4].m_name, "lamp");
    EXPECT_TRUE(m_reports.empty());
}

// Follows the terrain, fog, light steps and music from the files into the division, then checks
// two revision rules: who supplies light 3's steps, and how a terrain split by quadrant finds its
// file.
TEST_F(SectionMapDescriptionTest, TerrainFogLightStepsAndMusicOfTheDescription)
{
    datagen::STrnContent flat;
    flat.shift = 4;
    datagen::TrnDeriveFromHeights(
        flat, [](int, int, void*) { return 5.0f; }, nullptr);
    ASSERT_TRUE(datagen::WriteSectionMapFile(m_dir.File("maps/t.trn"), datagen::TrnBytes(flat)));
    // The same terrain under the name for quadrant 0. No q.trn1 is written, which is what the last
    // load of this test depends on.
    ASSERT_TRUE(datagen::WriteSectionMapFile(m_dir.File("maps/q.trn0"), datagen::TrnBytes(flat)));
    // Shared by both descriptions, so they differ just in revision and Terrain element. Steps are
    // listed by time, Noon first and then Dusk; sun has one step and sky has two.
    const char* const body = R"(
  <GlobalLightRoot>
    <Light name="sun" type="1" pos="0 0 100" rot="0 0 0 1">
      <StepLight ambient="0.5 0.5 0.5" diffuse="1 1 1" specular="0 0 0" dimmer="0.75"/>
    </Light>
    <Light name="sky" type="0" pos="0 0 0">
      <StepLight ambient="0.2 0.4 0.6" dimmer="0.5"/><StepLight ambient="0.1 0.1 0.1" dimmer="1"/>
    </Light>
  </GlobalLightRoot>
  <FogParam bFog="1">
    <StepFog fogColor="0 0 1" fogDepth="0.25"/><StepFog fogDepth="0.5"/><StepFog/><StepFog/>
  </FogParam>)";
    m_dir.Write("maps/t.xml", std::string("<SectionMap revision=\"11\"><Terrain terrainFileName=\"t.trn\"/>") + body +
                                  "</SectionMap>");
    m_dir.Write("maps/t.bgm", R"(<GlobalBgmData><Noon bgm="7"/><Dusk bgm="8"/></GlobalBgmData>)");
    m_dir.Write("maps/q.xml", std::string("<SectionMap revision=\"6\"><Terrain terrainFileName=\"q.trn\" "
                                          "quadrant=\"\"/>") +
                                  body + "</SectionMap>");

    CSectionMapDivision* division = Load("t.xml", 0);
    EXPECT_TRUE(division->GetTerrain().IsInitialized());
    EXPECT_EQ(division->GetTerrainLoadingPercent(), 100.0f);
    EXPECT_TRUE(division->GetFogSwitch());
    // The fog has steps of 0.25 and 0.5; the first one, Noon, is what the property holds right
    // after loading.
    EXPECT_EQ(division->GetFogProperty()->GetDepth(), 0.25f) << "the Noon step sets the fog";
    EXPECT_EQ(division->GetFogProperty()->GetFogColor(), NiColor(0, 0, 1));
    EXPECT_EQ(division->GetBgmId(CBackGroundParam::TIME_NOON), 7);
    EXPECT_EQ(division->GetBgmId(CBackGroundParam::TIME_DUSK), 8);
    // From revision 1 the global lights take the Noon step of light 0.
    NiLight* sun = division->GetGlobalLights()[0].m_spLight;
    EXPECT_EQ(sun->GetDimmer(), 0.75f);
    EXPECT_EQ(sun->GetAmbientColor(), NiColor(0.5f, 0.5f, 0.5f));
    const CBackGroundParam& steps = division->GetBackGroundParam();
    // Light 1 is sky, the second element, and index 1 is its Dusk step with dimmer 1.
    EXPECT_EQ(steps.m_light1Steps[1].dimmer, 1.0f);
    EXPECT_EQ(steps.m_light3Steps[1].dimmer, 1.0f) << "revision 7 and later keep light 3's own steps";

    // The background's current values reach the global lights.
    division->GetBackGroundParam().BlendLights(0.0f, CBackGroundParam::TIME_NOON, CBackGroundParam::TIME_DUSK);
    // Blending comes first, because this call passes on the values that BlendLights has just
    // computed. A weight of 0 between Noon and Dusk gives pure Noon, so sky's ambient is (0.2,
    // 0.4, 0.6) and not the 0.1 of Dusk.
    division->ApplyGlobalLights();
    EXPECT_EQ(division->GetGlobalLights()[CSectionMapDivision::GL_AMBIENT].m_spLight->GetAmbientColor(),
              NiColor(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(division->GetLightmapShadowLight().m_spLight->GetDimmer(),
              division->GetGlobalLights()[CSectionMapDivision::GL_LIGHTMAP_SHADOW_AMBIENT].m_spLight->GetDimmer());

    // A terrain split by quadrant reads this quadrant's file whole; revision 6 makes light 3's
    // steps from light 1's.
    CSectionMapDivision* quadrant0 = Load("q.xml", 0);
    EXPECT_TRUE(quadrant0->GetTerrain().IsInitialized());
    // Light 1's Dusk dimmer of 1 gives light 3 a dimmer of 0.65, where revision 11 kept 1 for the
    // same body. The ambient colour is carried over as it is, so the Noon blue stays 0.6.
    EXPECT_FLOAT_EQ(quadrant0->GetBackGroundParam().m_light3Steps[1].dimmer, 0.65f);
    EXPECT_EQ(quadrant0->GetBackGroundParam().m_light3Steps[0].ambient.b, 0.6f);
    {
        // Earlier loads in this test may have logged, so the lines are cleared to make the count
        // below cover quadrant 1 alone.
        std::lock_guard<std::mutex> guard(g_descriptionLineLock);
        g_descriptionLines.clear();
    }
    CSectionMapDivision* quadrant1 = Load("q.xml", 1);
    // A terrain file that is not there leaves the terrain uninitialised, yet Load has already
    // checked that the division finished.
    EXPECT_FALSE(quadrant1->GetTerrain().IsInitialized());
    std::lock_guard<std::mutex> guard(g_descriptionLineLock);
    ASSERT_EQ(g_descriptionLines.size(), 1u);
    // The name in brackets is the file that was looked for: the terrain name q.trn with the
    // quadrant number 1 appended.
    EXPECT_NE(g_descriptionLines[0].find("NiFile::Access(CDataPath::GetMapPath(quadrantFileName.c_str()), "
                                         "NiFile::READ_ONLY) (q.trn1)"),
              std::string::npos)
        << g_descriptionLines[0];
}
