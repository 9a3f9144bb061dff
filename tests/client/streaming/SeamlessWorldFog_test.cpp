// The seamless world's fog step over placed water volumes, fog volumes and fog boxes: the fog
// cases (under water, over water, walking into a fog volume, a fog box's margin and core, later
// records overriding earlier ones), the fog by time of day, the trigger reach of sound and
// area-information zones, when the fog is applied again, the login world's fog, the current
// division's music and the neighbours' background parameters.
#include "client/render/Camera.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/FarTerrain.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/terrain/SkyDomeList.h"
#include "client/terrain/TimeOfDay.h"
#include "client/util/Assert.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace
{
typedef CSeamlessWorld3X3Division SWF;
// Expected depth below the water's top when no water volume is placed.
constexpr float kFogInf = std::numeric_limits<float>::infinity();

void FogSet3(float* to, float a, float b, float c)
{
    to[0] = a;
    to[1] = b;
    to[2] = c;
}

// Four times of day: colours and depths noon, dusk, midnight, dawn.
void FogSetTimes(STimedFog& fog, const float colours[4][3], const float depths[4])
{
    for (int32_t t = 0; t < 4; ++t)
    {
        FogSet3(fog.m_fogColor[t], colours[t][0], colours[t][1], colours[t][2]);
        fog.m_fogDepth[t] = depths[t];
        // The same for every time and not 0, so the 0 that the cases expect as near adjust under
        // water and in boxes cannot have come from the record.
        fog.m_fogNearAdjust[t] = 0.5f;
    }
}

// The placed records every case chooses from.
struct SFogRecords
{
    SWaterVolumeTriggerInfo water;     // (0, 0, 0), 200 x 200 x 100: its top at 50
    SFogVolumeTriggerInfo volume;      // (1000, 0, 0), radius 100
    SFogVolumeTriggerInfo waterVolume; // (0, 0, 0) inside the water, radius 100
    SFogBoxTriggerInfo box;            // (3000, 0, 0), 200 on each side, margin 100
    SFogBoxTriggerInfo wideBox;        // (3000, 0, 0), 400 on each side, no margin
    SFogBoxTriggerInfo boxInWater;     // (0, 0, 0), 100 on each side
    SSoundTriggerInfo everywhere;      // size 0: holds every point
    SSoundTriggerInfo turnedSound;     // (0, 0, 0), 400 x 20 x 20 turned a quarter about z
    SAreaInfoTriggerInfo turnedArea;   // the same box

    // Sets just the fields the cases depend on; the others keep the defaults of their types.
    // Several records start as copies of another, so the order of the assignments counts.
    SFogRecords()
    {
        // Four clearly different colours and depths, so mixing the wrong pair of times gives a
        // visibly wrong result.
        const float waterColours[4][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
        const float waterDepths[4] = {10, 20, 30, 40};
        // Extents are full side lengths about the centre: 100 in z reaches from -50 to 50, and 200
        // in x from -100 to 100.
        FogSet3(water.m_extent, 200, 200, 100);
        FogSetTimes(water.m_fog, waterColours, waterDepths);

        FogSet3(volume.m_center, 1000, 0, 0);
        volume.m_radius = 100.0f;
        FogSet3(volume.m_fogColor, 1, 0, 0);
        volume.m_fogDepth = 5.0f;
        volume.m_fogNearAdjust = 0.5f;
        // Copied after the radius and near adjust are set; only centre, colour and depth then
        // differ, so the result shows which volume was used.
        waterVolume = volume;
        FogSet3(waterVolume.m_center, 0, 0, 0);
        FogSet3(waterVolume.m_fogColor, 0, 1, 1);
        waterVolume.m_fogDepth = 7.0f;

        const float boxColours[4][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}};
        const float boxDepths[4] = {2, 4, 6, 8};
        FogSet3(box.m_center, 3000, 0, 0);
        FogSet3(box.m_extent, 200, 200, 200);
        // The margin lies outside the extent. The core ends 100 from the centre, at x = 3100, and
        // the margin at x = 3200, so 3150 is halfway through it and 3201 is outside.
        box.m_interpolationDistance = 100.0f;
        FogSetTimes(box.m_fog, boxColours, boxDepths);
        const float whites[4][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
        const float nines[4] = {9, 9, 9, 9};
        wideBox = box;
        // Half of 400 is 200, so the core of this box holds x = 3150, a point that lies in the
        // margin of the other box.
        FogSet3(wideBox.m_extent, 400, 400, 400);
        wideBox.m_interpolationDistance = 0.0f;
        FogSetTimes(wideBox.m_fog, whites, nines);
        // Keeps the fog and the margin of box, and would change the result if boxes were taken
        // into account under water.
        boxInWater = box;
        FogSet3(boxInWater.m_center, 0, 0, 0);
        FogSet3(boxInWater.m_extent, 100, 100, 100);

        // Its extent stays at the default, and its centre is far from every tested point, so it
        // can be listed only by the rule for size 0.
        FogSet3(everywhere.m_center, 9000, 9000, 0);
        for (auto* zone : {&turnedSound.m_center[0], &turnedArea.m_center[0]})
            FogSet3(zone, 0, 0, 0);
        FogSet3(turnedSound.m_extent, 400, 20, 20);
        FogSet3(turnedArea.m_extent, 400, 20, 20);
        // Angle first, then the axis: a quarter turn about z. The side of 400 along x then lies
        // along y, so (0, 150, 0) is inside, while (70, 0, 0) is outside a half width of 10.
        const float quarter[4] = {1.5707964f, 0, 0, 1};
        for (int32_t i = 0; i < 4; ++i)
            turnedSound.m_rotation[i] = turnedArea.m_rotation[i] = quarter[i];
    }
};

class SeamlessWorldFogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // Loader threads of a loaded world can report too, so the recorder and Reports() share a
        // lock.
        SetAssertionRecorder([this](const char* expression, const char* text, const char*, int32_t) {
            std::lock_guard<std::mutex> guard(m_reportLock);
            m_reports.push_back(std::string(expression) + (text && *text ? std::string(" | ") + text : ""));
        });
        m_savedCallback = GetTimeOfDayCallback();
        // Removed before the band is changed, so setting times of day here does not call into code
        // that belongs to someone else; TearDown likewise restores the band first and the callback
        // last.
        SetTimeOfDayCallback(nullptr);
        m_savedBand = GetTimeOfDayIndex();
        m_savedBandBlend = GetTimeOfDayBlend();
        // The fog step writes the terrain's and the sky's fog, which are shared by the whole
        // process, so their values are saved for TearDown.
        m_savedTerrainFog = CClientTerrainDivision2::GetFog();
        m_savedTerrainFogColour = GetTerrainFogColor();
        const float* far = GetFarTerrainFogColor();
        FogSet3(m_savedFarFogColour, far[0], far[1], far[2]);
        // Noon toward dusk, halfway.
        SetTimeOfDayIndex(1);
        SetTimeOfDayBlend(0.5f);
    }
    void TearDown() override
    {
        // The world goes first, while the map lock still exists; then both kinds of loader threads
        // are waited for, and only after that may the lock be deleted.
        m_world.reset();
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CFarTerrainMapThreadLoader::WaitingForThreadExit();
        if (m_lockMade)
            CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        SetTimeOfDayIndex(m_savedBand);
        SetTimeOfDayBlend(m_savedBandBlend);
        SetTimeOfDayCallback(m_savedCallback);
        const CClientTerrainDivision2::SFog& fog = m_savedTerrainFog;
        // SetFog takes a depth and the near and far planes, while the saved fog has a start and an
        // end. With near 0 the start is end - depth * end, so the depth is (end - start) / end:
        // start 550 and end 2200 give 0.75, and 2200 - 0.75 * 2200 = 550 again. An end of 0 would
        // divide by zero and gives depth 0.
        const float f = fog.end > 0.0f ? (fog.end - fog.start) / fog.end : 0.0f;
        CClientTerrainDivision2::SetFog(fog.enabled, fog.color, f, 0.0f, fog.end, 0.0f);
        SetTerrainFogColor(m_savedTerrainFogColour);
        SetFarTerrainFogColor(m_savedFarFogColour);
        SetAssertionRecorder(nullptr);
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // A world of a 1 x 1 area whose four divisions have finished loading (empty).
    SWF& MakeLoadedWorld()
    {
        // Must come before Init, which starts the loads; m_lockMade tells TearDown to delete the
        // lock again.
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        m_lockMade = true;
        m_world = std::make_unique<SWF>();
        CAreaInfo area;
        area.InitSingle("one", "map", "", "");
        m_world->Init(area, NiPoint3(-100.0f, -100.0f, 0.0f));
        SLoadInfo info;
        // UpdateLoading returns true while there is more to load. The limit of 5000 calls keeps a
        // stuck load from hanging the test; the check of the total below then fails.
        for (int i = 0; i < 5000 && m_world->UpdateLoading(info); ++i)
        {}
        // EXPECT and not ASSERT, because a fatal check needs a function that returns void.
        EXPECT_EQ(info.total, 100.0f);
        // One update at the starting point, so that the tests find the world in its normal running
        // state with a current division.
        m_world->Update(NiPoint3(-100.0f, -100.0f, 0.0f), nullptr, 0.0f);
        return *m_world;
    }
    // Returns a copy, so callers can look at it without holding the lock.
    std::vector<std::string> Reports()
    {
        std::lock_guard<std::mutex> guard(m_reportLock);
        return m_reports;
    }

    bool m_engineStarted = false;
    // Set only by MakeLoadedWorld; tests that work with bare worlds never create the lock.
    bool m_lockMade = false;
    std::unique_ptr<SWF> m_world;
    std::mutex m_reportLock;
    std::vector<std::string> m_reports;
    TimeOfDayCallback m_savedCallback = nullptr;
    int32_t m_savedBand = 1;
    float m_savedBandBlend = 0.0f;
    CClientTerrainDivision2::SFog m_savedTerrainFog;
    NiColor m_savedTerrainFogColour;
    float m_savedFarFogColour[3] = {0, 0, 0};
};

// The records a case places, in this order.
enum FogRecordPick
{
    FOG_WATER,
    FOG_VOLUME,
    FOG_WATER_VOLUME,
    FOG_BOX,
    FOG_WIDE_BOX,
    FOG_BOX_IN_WATER,
};

// Returns a pointer into the given records, and the world is handed that pointer, so the records
// have to outlive the world.
STriggerInfo* FogRecordOf(SFogRecords& records, FogRecordPick pick)
{
    switch (pick)
    {
    case FOG_WATER: return &records.water;
    case FOG_VOLUME: return &records.volume;
    case FOG_WATER_VOLUME: return &records.waterVolume;
    case FOG_BOX: return &records.box;
    case FOG_WIDE_BOX: return &records.wideBox;
    default: return &records.boxInWater;
    }
}

struct SFogCase
{
    const char* name;
    // The order counts: a later fog box can override an earlier one.
    std::vector<FogRecordPick> placed;
    // Decides which fog volumes and fog boxes apply.
    NiPoint3 player;
    // Decides whether the view is under water, whatever the player's own position.
    NiPoint3 camera;
    bool underWater;
    // 0 where the water's fog or a volume's own fog is used pure, 1 in the other cases, even where
    // the colour is a mixture.
    float blend;
    NiColor colour;
    float depth;
    float nearAdjust;
    // Top of the water less the camera's height: 50 - 20 = 30 inside, 50 - 80 = -30 above it.
    float depthBelowWaterTop;
};
} // namespace

// A fog volume mixes by distance over radius: 50 / 100 gives red (1 + 0.4) / 2 = 0.7 and depth (5
// + 0.9) / 2 = 2.95. A box keeps at least 5 % of the map's fog, and its margin covers the
// remaining 95 %: halfway, 0.05 + 0.95 * 0.5 = 0.525, so the depth is 3 - 2.1 * 0.525 = 1.8975. At
// a volume's edge, colour and depth equal the map's, and the near adjust of 0 shows that the
// volume still counts.
TEST_F(SeamlessWorldFogTest, FogCases)
{
    // The map's fog without a loaded division: on, (0.4, 0.5, 0.6), depth 0.9, near adjust 0.9.
    // At noon toward dusk halfway the water's fog is (0, 0.5, 0.5) at depth 15, the box's
    // (0, 0.5, 0.5) at depth 3.
    const NiColor map(0.4f, 0.5f, 0.6f);
    // clang-format off
    const std::vector<SFogCase> cases = {
        {"no volume: the map's fog", {}, {5000, 5000, 0}, {5000, 5000, 0}, false, 1.0f, map, 0.9f, 0.9f, kFogInf},
        {"the camera in the water: the water's fog of the time of day",
         {FOG_WATER}, {0, 0, 0}, {0, 0, 0}, true, 0.0f, NiColor(0, 0.5f, 0.5f), 15.0f, 0.0f, 50.0f},
        {"the camera above the water's top: out of the water",
         {FOG_WATER}, {0, 0, 80}, {0, 0, 80}, false, 1.0f, map, 0.9f, 0.9f, -30.0f},
        {"the camera in the water, the player out of it",
         {FOG_WATER}, {500, 0, 0}, {0, 0, 20}, true, 0.0f, NiColor(0, 0.5f, 0.5f), 15.0f, 0.0f, 30.0f},
        {"under water a fog volume holding the player gives its own fog",
         {FOG_WATER, FOG_WATER_VOLUME}, {50, 0, 0}, {0, 0, 0}, true, 0.0f, NiColor(0, 1, 1), 7.0f,
         0.0f, 50.0f},
        {"under water every fog box is ignored",
         {FOG_WATER, FOG_BOX_IN_WATER}, {0, 0, 0}, {0, 0, 0}, true, 0.0f, NiColor(0, 0.5f, 0.5f), 15.0f,
         0.0f, 50.0f},
        {"a fog volume's edge: the map's fog, blend 1",
         {FOG_VOLUME}, {1100, 0, 0}, {1100, 0, 0}, false, 1.0f, map, 0.9f, 0.0f, kFogInf},
        {"halfway into a fog volume: halfway to the map's fog, blend 1",
         {FOG_VOLUME}, {1050, 0, 0}, {1050, 0, 0}, false, 1.0f, NiColor(0.7f, 0.25f, 0.3f), 2.95f, 0.0f,
         kFogInf},
        {"a fog volume's centre: its own fog, blend 0",
         {FOG_VOLUME}, {1000, 0, 0}, {1000, 0, 0}, false, 0.0f, NiColor(1, 0, 0), 5.0f, 0.0f, kFogInf},
        {"50 outside a fog box's core in a margin of 100: 52.5 % toward the map",
         {FOG_BOX}, {3150, 0, 0}, {3150, 0, 0}, false, 1.0f, NiColor(0.21f, 0.5f, 0.5525f), 1.8975f, 0.0f,
         kFogInf},
        {"in a fog box's core: 5 % toward the map",
         {FOG_BOX}, {3000, 0, 0}, {3000, 0, 0}, false, 1.0f, NiColor(0.02f, 0.5f, 0.505f), 2.895f, 0.0f,
         kFogInf},
        {"outside a fog box's margin: the map's fog",
         {FOG_BOX}, {3201, 0, 0}, {3201, 0, 0}, false, 1.0f, map, 0.9f, 0.9f, kFogInf},
        {"after a fog box's core the later boxes are skipped",
         {FOG_BOX, FOG_WIDE_BOX}, {3000, 0, 0}, {3000, 0, 0}, false, 1.0f,
         NiColor(0.02f, 0.5f, 0.505f), 2.895f, 0.0f, kFogInf},
        {"a later box overrides one whose margin holds the player",
         {FOG_BOX, FOG_WIDE_BOX}, {3150, 0, 0}, {3150, 0, 0}, false, 1.0f,
         NiColor(0.97f, 0.975f, 0.98f), 8.595f, 0.0f, kFogInf},
    };
    // clang-format on
    for (const SFogCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared before the world, so it is destroyed after it; the world works with pointers to
        // these records.
        SFogRecords records;
        // A new world for each case: its fog starts off, so the step has a change to apply and
        // returns true, and no trigger is left over from another case.
        SWF world;
        for (FogRecordPick pick : c.placed)
            world.AddTrigger(FogRecordOf(records, pick));
        CCamera camera;
        camera.Init();
        camera.SetNearFar(3.0f, 2200.0f);
        camera.SetPosition(c.camera);
        // The outputs start with values the case does not expect, so an output that is never
        // written fails its check.
        bool underWater = !c.underWater;
        bool fogOn = false;
        NiColor colour(-1, -1, -1);
        float blend = -1.0f;
        float depthBelowTop = 0.0f;
        std::vector<STriggerInfo*> triggers;
        EXPECT_TRUE(
            world.UpdateFogAndTriggers(c.player, &camera, underWater, fogOn, colour, blend, triggers, depthBelowTop));
        EXPECT_EQ(underWater, c.underWater);
        EXPECT_TRUE(fogOn);
        EXPECT_FLOAT_EQ(blend, c.blend);
        EXPECT_NEAR(colour.r, c.colour.r, 1e-5f);
        EXPECT_NEAR(colour.g, c.colour.g, 1e-5f);
        EXPECT_NEAR(colour.b, c.colour.b, 1e-5f);
        EXPECT_FLOAT_EQ(depthBelowTop, c.depthBelowWaterTop);
        // The fog the world applied, read separately from the outputs, as it also has the depth
        // and the near adjust.
        const SWF::SFogState& applied = world.GetFogState();
        EXPECT_TRUE(applied.on);
        EXPECT_NEAR(applied.depth, c.depth, 1e-5f);
        EXPECT_FLOAT_EQ(applied.nearAdjust, c.nearAdjust);
        // The terrain and the sky got the same fog: the terrain's fog starts depth x (far - near)
        // before the far plane.
        const CClientTerrainDivision2::SFog& terrain = CClientTerrainDivision2::GetFog();
        EXPECT_TRUE(terrain.enabled);
        EXPECT_FLOAT_EQ(terrain.color[1], colour.g);
        EXPECT_FLOAT_EQ(terrain.end, 2200.0f);
        // 2197 is 2200 - 3. The map's depth of 0.9 puts the start at 2200 - 1977.3 = 222.7; a
        // depth above 1 puts it in front of the near plane or behind the camera, so the start can
        // be negative.
        EXPECT_NEAR(terrain.start, 2200.0f - c.depth * 2197.0f, 0.01f);
        EXPECT_FLOAT_EQ(GetTerrainFogColor().b, colour.b);
        EXPECT_FLOAT_EQ(GetFarTerrainFogColor()[0], colour.r);
    }
    EXPECT_TRUE(Reports().empty());
}

// The weight runs from the first time of a band to the second. Band 0 at 0.25 goes a quarter of
// the way from dawn to noon: depth 40 - 0.25 * 30 = 32.5, red 1 - 0.25 = 0.75. Weights 0 and 1
// must give exactly one of the two times.
TEST_F(SeamlessWorldFogTest, WaterAndBoxFogFollowTheTimeOfDay)
{
    // The water's four times: noon (0, 0, 1) 10, dusk (0, 1, 0) 20, midnight (1, 0, 0) 30,
    // dawn (1, 1, 1) 40; each band blends two of them.
    const struct
    {
        int32_t band;
        float weight;
        NiColor colour;
        float depth;
    } cases[] = {
        {0, 0.25f, NiColor(0.75f, 0.75f, 1.0f), 32.5f}, // dawn toward noon
        {1, 0.0f, NiColor(0, 0, 1), 10.0f},             // noon toward dusk
        {2, 0.5f, NiColor(0.5f, 0.5f, 0), 25.0f},       // dusk toward midnight
        {3, 1.0f, NiColor(1, 1, 1), 40.0f},             // midnight toward dawn
        {4, 0.5f, NiColor(0.5f, 0.5f, 1.0f), 25.0f},    // dawn toward noon again
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "band " << c.band << " at " << c.weight);
        SetTimeOfDayIndex(c.band);
        SetTimeOfDayBlend(c.weight);
        SFogRecords records;
        SWF world;
        world.AddTrigger(&records.water);
        bool underWater = false;
        bool fogOn = false;
        NiColor colour;
        float blend = 1.0f;
        float depthBelowTop = 0.0f;
        std::vector<STriggerInfo*> triggers;
        // No camera is passed, which the step accepts: with the player at the water's centre it
        // still finds itself under water.
        world.UpdateFogAndTriggers(NiPoint3(0, 0, 0), nullptr, underWater, fogOn, colour, blend, triggers,
                                   depthBelowTop);
        // Fatal, since the colours below mean something only if the water's fog was taken.
        ASSERT_TRUE(underWater);
        EXPECT_NEAR(colour.r, c.colour.r, 1e-5f);
        EXPECT_NEAR(colour.g, c.colour.g, 1e-5f);
        EXPECT_NEAR(colour.b, c.colour.b, 1e-5f);
        EXPECT_NEAR(world.GetFogState().depth, c.depth, 1e-4f);
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldFogTest, TriggerReach)
{
    SFogRecords records;
    SWaterVolumeTriggerInfo far = records.water;
    // This water spans x from 50 to 250 and the first from -100 to 100, so both hold x from 50 to
    // 100. At x = 70 the centres are 70 and 80 away, at x = 80 they are 80 and 70 away, which
    // swaps the nearer one.
    FogSet3(far.m_center, 150, 0, 0);
    SWF world;
    // Placed with the kinds mixed, so the listed order cannot be the order of placing. Within one
    // kind the order of placing is kept: everywhere before turnedSound, water before far.
    for (STriggerInfo* placed : std::initializer_list<STriggerInfo*>{&records.turnedArea, &records.everywhere,
                                                                     &records.turnedSound, &records.water, &far})
        world.AddTrigger(placed);
    // The turned box is long along y in the world; the listed order is the passes' kinds:
    // water, then sounds, then area information. The camera stays above the water's top.
    const struct
    {
        const char* name;
        NiPoint3 player;
        // Both waters are in every list, even with the player thousands of units away: water is
        // listed without regard to reach, while sound and area zones must hold the player.
        std::vector<const STriggerInfo*> listed;
        // The water expected to carry the mark, or null when the player is in neither.
        const SWaterVolumeTriggerInfo* playerWater;
    } cases[] = {
        {"inside the turned box",
         {0, 150, 0},
         {&records.water, &far, &records.everywhere, &records.turnedSound, &records.turnedArea},
         nullptr},
        {"in both waters, nearer the first one's centre",
         {70, 0, 0},
         {&records.water, &far, &records.everywhere},
         &records.water},
        {"in both waters, nearer the second one's centre",
         {80, 0, 0},
         {&records.water, &far, &records.everywhere},
         &far},
        {"far away: the zone of size 0 still holds the player",
         {5000, 5000, 0},
         {&records.water, &far, &records.everywhere},
         nullptr},
    };
    CCamera camera;
    camera.Init();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 80 is above the top of both waters at 50, so underWater has to become false although the
        // player may be inside one.
        camera.SetPosition(NiPoint3(c.player.x, c.player.y, 80.0f));
        bool underWater = true;
        bool fogOn = false;
        NiColor colour;
        float blend = 1.0f;
        float depthBelowTop = 0.0f;
        std::vector<STriggerInfo*> triggers;
        world.UpdateFogAndTriggers(c.player, &camera, underWater, fogOn, colour, blend, triggers, depthBelowTop);
        EXPECT_FALSE(underWater);
        EXPECT_EQ(std::vector<const STriggerInfo*>(triggers.begin(), triggers.end()), c.listed);
        // Of the water holding the player, the one with the nearest centre is marked.
        EXPECT_EQ(records.water.m_bCurrentVolume, c.playerWater == &records.water ? 1 : 0);
        EXPECT_EQ(far.m_bCurrentVolume, c.playerWater == &far ? 1 : 0);
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldFogTest, TheFogIsAppliedOnlyWhenItChanges)
{
    SFogRecords records;
    SWF world;
    world.AddTrigger(&records.volume);
    bool underWater = false;
    bool fogOn = false;
    NiColor colour;
    float blend = 1.0f;
    float depthBelowTop = 0.0f;
    std::vector<STriggerInfo*> triggers;
    // Returns whether the fog was applied again. The outputs are shared by all calls, as in a loop
    // that keeps them from one step to the next.
    auto step = [&](const NiPoint3& at) {
        return world.UpdateFogAndTriggers(at, nullptr, underWater, fogOn, colour, blend, triggers, depthBelowTop);
    };
    // A fresh world starts with the fog off, black, depth 1: the map's fog differs.
    EXPECT_FALSE(world.GetFogState().on);
    EXPECT_TRUE(step(NiPoint3(5000, 0, 0)));
    EXPECT_FALSE(step(NiPoint3(5000, 0, 0))) << "the same place again";
    // What counts is the resulting fog and not the position: both points lie outside the volume
    // and give the map's fog.
    EXPECT_FALSE(step(NiPoint3(6000, 0, 0))) << "elsewhere with the same fog";
    // Halfway in, the colour and depth are mixed with the volume's, so they differ from the fog
    // applied last.
    EXPECT_TRUE(step(NiPoint3(1050, 0, 0))) << "into the fog volume";
    EXPECT_FALSE(step(NiPoint3(1050, 0, 0)));
    EXPECT_TRUE(step(NiPoint3(5000, 0, 0))) << "back out";
    EXPECT_TRUE(Reports().empty());
}

// The login world's fog: the water the camera is in, or else the fog volume at the look-at
// point, mixed toward the map's fog by the blend the call before left, the new blend the
// distance from the volume's centre over its radius. A water volume in reach that does not
// hold the camera gives the map's fog, and the fog volumes are not asked.
TEST_F(SeamlessWorldFogTest, TheLoginFogTakesTheWaterOrTheVolumeWithTheBlendOfTheCallBefore)
{
    const NiColor map(0.4f, 0.5f, 0.6f);
    // The steps build on each other: blend is the value left for the following step, so they
    // cannot be reordered or run singly.
    struct Step
    {
        const char* name;
        bool water; // the water volume placed beside the fog volume
        NiPoint3 at;
        NiPoint3 camera;
        bool underWater;
        float depth;
        NiColor colour;
        float blend; // left for the next call
    };
    // At noon toward dusk halfway the water's fog is (0, 0.5, 0.5) at depth 15.
    // clang-format off
    const Step steps[] = {
        {"halfway into the volume, blend 1 left: the map's fog", false, {1050, 0, 0}, {1050, 0, 0}, false, 0.9f, map,
         0.5f},
        {"again with blend 0.5: halfway to the volume's", false, {1050, 0, 0}, {1050, 0, 0}, false, 2.95f,
         NiColor(0.7f, 0.25f, 0.3f), 0.5f},
        {"at its centre, still with blend 0.5", false, {1000, 0, 0}, {1000, 0, 0}, false, 2.95f,
         NiColor(0.7f, 0.25f, 0.3f), 0.0f},
        {"at its centre with blend 0: the volume's own", false, {1000, 0, 0}, {1000, 0, 0}, false, 5.0f,
         NiColor(1, 0, 0), 0.0f},
        {"the camera in the water: the water's fog", true, {1000, 0, 0}, {0, 0, 0}, true, 15.0f,
         NiColor(0, 0.5f, 0.5f), 0.0f},
        {"the camera over the water's top: the map's fog, not the volume's", true, {1000, 0, 0}, {0, 0, 80}, false,
         0.9f, map, 1.0f},
    };
    // clang-format on
    SFogRecords records;
    // Two worlds, because a water volume that is merely placed changes the outcome: in the last
    // step the look-at point is at the fog volume's centre, and the map's fog is still used.
    SWF volumeOnly;
    volumeOnly.AddTrigger(&records.volume);
    SWF withWater;
    withWater.AddTrigger(&records.water);
    withWater.AddTrigger(&records.volume);
    // Kept outside the loop, because UpdateFog reads the value of the call before and then
    // replaces it. Starting at 1, the first step uses the map's fog alone and leaves 50 / 100 =
    // 0.5; the third still mixes by 0.5 at the centre and leaves 0, and only the fourth shows the
    // volume's own fog.
    float blend = 1.0f;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        SWF& world = step.water ? withWater : volumeOnly;
        CCamera camera;
        camera.Init();
        camera.SetNearFar(3.0f, 2200.0f);
        camera.SetPosition(step.camera);
        bool underWater = !step.underWater;
        bool fogOn = false;
        NiColor colour(-1, -1, -1);
        world.UpdateFog(step.at, &camera, underWater, fogOn, colour, blend);
        EXPECT_EQ(underWater, step.underWater);
        EXPECT_TRUE(fogOn);
        EXPECT_NEAR(colour.r, step.colour.r, 1e-5f);
        EXPECT_NEAR(colour.g, step.colour.g, 1e-5f);
        EXPECT_NEAR(colour.b, step.colour.b, 1e-5f);
        EXPECT_NEAR(world.GetFogState().depth, step.depth, 1e-5f);
        EXPECT_FLOAT_EQ(blend, step.blend);
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldFogTest, LoadedDivisionsGiveTheMapFogAndTakeTheFogApplied)
{
    SWF& world = MakeLoadedWorld();
    CSectionMapDivision* current = world.GetCurrentMap();
    ASSERT_NE(current, nullptr);
    // A reference into the loaded division, so these assignments change what the world reads as
    // the map's fog.
    SFogRecord& own = current->GetBackGroundParam().m_fog;
    own.fogColor = {0.1f, 0.2f, 0.3f};
    own.fogDepth = 0.5f;
    own.nearAdjust = 0.25f;
    current->GetBackGroundParam().m_bFog = true;
    CCamera camera;
    camera.Init();
    // A range of exactly 1000, so a depth of 0.5 puts the terrain's fog start at 1003 - 500 = 503.
    camera.SetNearFar(3.0f, 1003.0f);
    camera.SetPosition(NiPoint3(-100, -100, 10));
    bool underWater = false;
    bool fogOn = false;
    NiColor colour;
    float blend = 0.0f;
    float depthBelowTop = 0.0f;
    std::vector<STriggerInfo*> triggers;
    EXPECT_TRUE(world.UpdateFogAndTriggers(NiPoint3(-100, -100, 0), &camera, underWater, fogOn, colour, blend, triggers,
                                           depthBelowTop));
    EXPECT_TRUE(fogOn);
    EXPECT_FLOAT_EQ(blend, 1.0f);
    EXPECT_FLOAT_EQ(colour.g, 0.2f);
    EXPECT_FLOAT_EQ(world.GetFogState().nearAdjust, 0.25f);
    // Every loaded division and the world's fog property show it.
    for (int32_t slot = 0; slot < SWF::SLOTS; ++slot)
    {
        // Slots without a division are null: the area has one map with four divisions, fewer than
        // the slots.
        CSectionMapDivision* division = world.GetMap(slot);
        if (!division)
            continue;
        SCOPED_TRACE(slot);
        ASSERT_NE(division->GetFogProperty(), nullptr);
        EXPECT_TRUE(division->GetFogProperty()->GetFog());
        // The neighbours show the current division's blue of 0.3 although their own parameters
        // were not changed.
        EXPECT_FLOAT_EQ(division->GetFogProperty()->GetFogColor().b, 0.3f);
        EXPECT_FLOAT_EQ(division->GetFogProperty()->GetDepth(), 0.5f);
    }
    ASSERT_NE(world.GetFogProperty(), nullptr);
    EXPECT_TRUE(world.GetFogProperty()->GetFog());
    EXPECT_FLOAT_EQ(world.GetFogProperty()->GetFogColor().r, 0.1f);
    EXPECT_NEAR(CClientTerrainDivision2::GetFog().start, 1003.0f - 0.5f * 1000.0f, 1e-3f);
    // The division's fog switched off: the fog goes off.
    current->GetBackGroundParam().m_bFog = false;
    // Switching off is a change too, so the step returns true and passes it on to the fog property
    // and the terrain.
    EXPECT_TRUE(world.UpdateFogAndTriggers(NiPoint3(-100, -100, 0), &camera, underWater, fogOn, colour, blend, triggers,
                                           depthBelowTop));
    EXPECT_FALSE(fogOn);
    EXPECT_FALSE(world.GetFogProperty()->GetFog());
    EXPECT_FALSE(CClientTerrainDivision2::GetFog().enabled);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldFogTest, TheCurrentDivisionsMusicByBand)
{
    SWF unloaded;
    // Without a current division the answer is 0, and it comes without a report, as the check
    // further down confirms.
    EXPECT_EQ(unloaded.GetGlobalBgm(0), 0) << "nothing loaded";
    SWF& world = MakeLoadedWorld();
    CSectionMapDivision* current = world.GetCurrentMap();
    ASSERT_NE(current, nullptr);
    // Four different ids, so a band that reads the wrong time is noticed.
    const int32_t ids[4] = {101, 102, 103, 104};
    for (int32_t t = 0; t < 4; ++t)
        current->GetBackGroundParam().m_backgroundSteps[t].bgm = ids[t];
    // Band 0 reads noon's id, 1 dusk's, 2 midnight's, 3 dawn's.
    for (int32_t band = 0; band < 4; ++band)
    {
        EXPECT_EQ(world.GetGlobalBgm(band), ids[band]) << band;
        EXPECT_EQ(world.GetAreaBgm(band), ids[band]) << "the current area's music is the division's, " << band;
    }
    EXPECT_TRUE(Reports().empty());
    // The two values just outside the valid bands 0 to 3.
    for (int32_t band : {4, -1})
    {
        SCOPED_TRACE(band);
        m_reports.clear();
        // A band out of range is reported once and gives 0, without reading past the four steps.
        EXPECT_EQ(world.GetGlobalBgm(band), 0);
        ASSERT_EQ(Reports().size(), 1u);
        // rfind with position 0 tests for a prefix. The recorder puts " | " between expression and
        // text, and the text must begin with the rejected band, so for 4 the report starts with
        // the expression, " | 4 ".
        EXPECT_EQ(Reports()[0].rfind("(iIndex >= 0 && iIndex < 4) | " + std::to_string(band) + " ", 0), 0u)
            << Reports()[0];
    }
}

TEST_F(SeamlessWorldFogTest, TheNeighboursFollowTheTimeOfDayWithTheirOwnParameters)
{
    SWF& world = MakeLoadedWorld();
    // Set after the world has loaded and been updated, so the values checked below come from
    // UpdateBackgroundParams and not from loading.
    SetTimeOfDayIndex(2);
    SetTimeOfDayBlend(0.25f);
    CSectionMapDivision* current = world.GetCurrentMap();
    ASSERT_NE(current, nullptr);
    std::vector<CSectionMapDivision*> neighbours;
    // Starts at 1 because slot 0 is the current division; the other three of the four divisions
    // are the neighbours.
    for (int32_t slot = 1; slot < SWF::SLOTS; ++slot)
        if (CSectionMapDivision* division = world.GetMap(slot))
            neighbours.push_back(division);
    ASSERT_EQ(neighbours.size(), 3u);
    // Each division its own ambient light at dusk and midnight.
    float base = 0.1f;
    // The reds are 0.1, 0.2 and 0.3 at dusk and 0.5, 0.6 and 0.7 at midnight, so a neighbour that
    // took over another division's parameters would show a different value.
    for (CSectionMapDivision* division : neighbours)
    {
        CBackGroundParam& param = division->GetBackGroundParam();
        param.m_light1Steps[CBackGroundParam::TIME_DUSK].ambient = {base, 0.0f, 0.0f};
        param.m_light1Steps[CBackGroundParam::TIME_MIDNIGHT].ambient = {base + 0.4f, 0.0f, 0.0f};
        base += 0.1f;
    }
    // Gives the current division a dusk colour that would show if the update touched it; the value
    // in force is kept on the next line for comparison.
    current->GetBackGroundParam().m_light1Steps[CBackGroundParam::TIME_DUSK].ambient = {0.9f, 0.9f, 0.9f};
    const SColor3 currentBefore = current->GetBackGroundParam().m_light1.ambient;
    world.UpdateBackgroundParams();
    for (CSectionMapDivision* division : neighbours)
    {
        // A copy, so applying the time to it leaves the division alone. The result comes from the
        // stored steps, the band and the weight, so it equals the division's own value if the
        // world has applied the same time.
        CBackGroundParam expected = division->GetBackGroundParam();
        ApplyBackgroundParamByTime(expected, 2, 0.25f);
        const CBackGroundParam& param = division->GetBackGroundParam();
        EXPECT_FLOAT_EQ(param.m_light1.ambient.r, expected.m_light1.ambient.r);
        // The parameter alone is not enough: the engine light that lights the division must have
        // received the same ambient colour.
        NiLight* ambient = division->GetGlobalLights()[CSectionMapDivision::GL_AMBIENT].m_spLight;
        ASSERT_NE(ambient, nullptr);
        EXPECT_FLOAT_EQ(ambient->GetAmbientColor().r, param.m_light1.ambient.r);
    }
    // The sky and background code of the worlds keep the current division.
    EXPECT_FLOAT_EQ(current->GetBackGroundParam().m_light1.ambient.r, currentBefore.r);
    EXPECT_TRUE(Reports().empty());
}
