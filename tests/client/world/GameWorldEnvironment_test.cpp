// The world's environment frame by frame: which music the triggers around the player choose,
// the water volume that counts, the local area's fall-back and the water depth queries.
#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/TimeOfDay.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Put back before each frame: a frame that leaves it chose no music path.
void EnvironmentTestNoMusicPath()
{}

// Turns the callback into a word so that a failed comparison prints a readable name. A callback
// that is none of the three gives "other", which no case expects.
std::string MusicPathName(TimeOfDayCallback callback)
{
    if (callback == &GameProxyPlayMapBgm)
        return "map";
    if (callback == &GameProxyPlayTimeOfDayMusic)
        return "water";
    if (callback == &EnvironmentTestNoMusicPath)
        return "none";
    return "other";
}

// Extents are full widths, not half widths: a size of 100 reaches 50 to each side of the centre.
// The four music ids count up from firstMusic, so 11 fills the bands with 11, 12, 13 and 14, and a
// test can tell from band 0 which volume supplied the table.
SWaterVolumeTriggerInfo MakeWater(NiPoint3 centre, float size, int32_t firstMusic)
{
    SWaterVolumeTriggerInfo water;
    water.m_center[0] = centre.x;
    water.m_center[1] = centre.y;
    water.m_center[2] = centre.z;
    water.m_extent[0] = water.m_extent[1] = size;
    water.m_extent[2] = 40.0f; // the top lies 20 above the centre
    for (int32_t i = 0; i < 4; ++i)
        water.m_musicId[i] = firstMusic + i;
    return water;
}

// A template because the sound and area triggers are separate types with the same centre and
// extent fields. The box is a cube, so unlike the water it reaches size / 2 up and down as well.
template <class TInfo>
TInfo MakeBox(NiPoint3 centre, float size)
{
    TInfo info;
    info.m_center[0] = centre.x;
    info.m_center[1] = centre.y;
    info.m_center[2] = centre.z;
    info.m_extent[0] = info.m_extent[1] = info.m_extent[2] = size;
    return info;
}

class GameWorldEnvironmentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are read as the program reads them: through the archive manager.
        CZipManager::Create();
        CGameInfo::Create();
        CGameWorld::Create();
        // The triggers are added to the seamless world's division, so it has to be switched on
        // before a test calls Seamless().
        World()->SetSeamlessWorld(true);
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        CGameInfo::Destroy();
        CZipManager::Destroy();
        // The callback and the music table are reached through free functions and not through the
        // world, so destroying the world is not relied on to reset them; otherwise a later test
        // could start with this one's music.
        SetTimeOfDayCallback(nullptr);
        const int32_t none[4] = {-1, -1, -1, -1};
        SetTimeOfDayMusic(none);
    }
    static CGameWorld* World() { return CGameWorld::Get(); }
    static CSeamlessWorld3X3Division* Seamless() { return World()->GetSeamlessWorld(); }
};
} // namespace

TEST_F(GameWorldEnvironmentTest, TriggersChooseTheMusicFrameByFrame)
{
    SWaterVolumeTriggerInfo water = MakeWater(NiPoint3(0, 0, 0), 100.0f, 11);
    SSoundTriggerInfo music = MakeBox<SSoundTriggerInfo>(NiPoint3(500, 0, 0), 100.0f);
    music.m_bgm = 1;
    music.m_soundId = 5;
    SAreaInfoTriggerInfo area = MakeBox<SAreaInfoTriggerInfo>(NiPoint3(-500, 0, 0), 100.0f);
    area.m_nameId = 42;
    // Its name id is left at the default, which the last frame expects to end as local area -1
    // even though the player stands inside the trigger.
    SAreaInfoTriggerInfo unnamedArea = MakeBox<SAreaInfoTriggerInfo>(NiPoint3(0, -500, 0), 100.0f);
    Seamless()->AddTrigger(&water);
    Seamless()->AddTrigger(&music);
    Seamless()->AddTrigger(&area);
    Seamless()->AddTrigger(&unnamedArea);
    // The rows are one continuous walk and their order matters, since a music trigger acts on
    // entry and on leaving. The music trigger spans x 450 to 550, so the step from 500 to 520
    // stays inside it and starts nothing new. The water's top is at z = 20, so 15 is in the water
    // and 25 is above it.
    const struct
    {
        const char* what;
        NiPoint3 position;
        const char* musicPath;
        bool bgmTriggerActive;
        bool inWater;
        int32_t localArea;
    } frames[] = {
        {"in no trigger: the map's music", {2000, 2000, 0}, "map", false, false, -1},
        {"again outside: asked every frame", {2000, 2000, 0}, "map", false, false, -1},
        {"entering a music trigger starts its music", {500, 0, 0}, "none", true, false, -1},
        {"inside it nothing more is asked", {520, 10, 0}, "none", true, false, -1},
        {"the first frame outside: the map's music", {2000, 2000, 0}, "map", false, false, -1},
        {"in a water volume: its band music", {0, 0, 0}, "water", false, true, -1},
        {"still in it: asked again", {10, 0, 15}, "water", false, true, -1},
        {"above the water's top: the map's music", {0, 0, 25}, "map", false, false, -1},
        {"back into the music trigger from water", {500, 0, 0}, "none", true, false, -1},
        {"an area trigger names the local area", {-500, 0, 0}, "map", false, false, 42},
        {"an area trigger without a name: the map's area", {0, -500, 0}, "map", false, false, -1},
    };
    for (const auto& f : frames)
    {
        SCOPED_TRACE(f.what);
        SetTimeOfDayCallback(&EnvironmentTestNoMusicPath);
        World()->UpdateFogAndTrigger(f.position);
        EXPECT_EQ(MusicPathName(GetTimeOfDayCallback()), f.musicPath);
        EXPECT_EQ(World()->IsBgmTriggerActive(), f.bgmTriggerActive);
        EXPECT_EQ(World()->IsInWaterVolume(), f.inWater);
        EXPECT_EQ(GameProxyGetLocalArea().nameID, f.localArea);
        EXPECT_EQ(water.m_bCurrentVolume, 0) << "the world clears the current-volume flag it used";
    }
    // The last water frame was several rows ago, yet the table still holds that volume's ids:
    // leaving the water changes the callback, not the table. Index 4 lies past the four bands and
    // answers -1.
    EXPECT_EQ(GetTimeOfDayMusic(0), 11);
    EXPECT_EQ(GetTimeOfDayMusic(3), 14);
    EXPECT_EQ(GetTimeOfDayMusic(4), -1);
    World()->Clear();
    EXPECT_FALSE(World()->IsBgmTriggerActive());
}

TEST_F(GameWorldEnvironmentTest, TheNearestWaterVolumeHoldingThePlayerGivesTheMusic)
{
    // Two overlapping volumes with centres 100 apart; a third, rotated a quarter turn about z,
    // is long along y in the world.
    SWaterVolumeTriggerInfo west = MakeWater(NiPoint3(0, 0, 0), 200.0f, 10);
    // West covers x from -100 to 100 and east from 0 to 200, so both hold a player between 0 and
    // 100, and the midpoint 50 decides: 40 is nearer west and gives 10, 60 is nearer east and
    // gives 20.
    SWaterVolumeTriggerInfo east = MakeWater(NiPoint3(100, 0, 0), 200.0f, 20);
    SWaterVolumeTriggerInfo turned = MakeWater(NiPoint3(1000, 0, 0), 0.0f, 30);
    turned.m_extent[0] = 400.0f;
    turned.m_extent[1] = 20.0f;
    // A quarter turn in radians, with the axis's z part set two lines below. The 400 side then
    // runs along y from -200 to 200 and the 20 side along x from 990 to 1010. So (1000, 150) is
    // inside, while (1150, 0), which the unturned box would hold, is outside.
    turned.m_rotation[0] = 1.5707964f;
    turned.m_rotation[3] = 1.0f;
    Seamless()->AddTrigger(&west);
    Seamless()->AddTrigger(&east);
    Seamless()->AddTrigger(&turned);
    const struct
    {
        NiPoint3 position;
        int32_t music; // band 0 of the table afterwards
    } cases[] = {
        {{-50, 0, 0}, 10},  {{40, 0, 0}, 10},     {{60, 0, 0}, 20},
        {{190, 0, 0}, 20},  {{1000, 150, 0}, 30}, // along the turned box's long side
        {{1150, 0, 0}, -1},                       // beyond its short side: in no water
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y);
        const int32_t none[4] = {-1, -1, -1, -1};
        // Cleared before each case because the table keeps the last water's ids; otherwise the
        // case outside all water would read the 30 left by the one before it.
        SetTimeOfDayMusic(none);
        World()->UpdateFogAndTrigger(c.position);
        EXPECT_EQ(GetTimeOfDayMusic(0), c.music);
        EXPECT_EQ(World()->IsInWaterVolume(), c.music != -1);
    }
}

TEST_F(GameWorldEnvironmentTest, WaterDepthIsMeasuredToTheTopOfTheFirstVolumeHoldingThePoint)
{
    SWaterVolumeTriggerInfo shallow = MakeWater(NiPoint3(0, 0, 0), 100.0f, 0);
    SWaterVolumeTriggerInfo deep = MakeWater(NiPoint3(0, 0, 30), 40.0f, 0); // top at 50
    // The order of these two calls is part of the test. Shallow spans z from -20 to 20 and deep
    // from 10 to 50, so at z = 15 both hold the point: shallow, placed first, gives 20 - 15 = 5,
    // where deep would give 35.
    Seamless()->AddTrigger(&shallow);
    Seamless()->AddTrigger(&deep);
    const struct
    {
        NiPoint3 point;
        bool found;
        float depth;
    } cases[] = {
        {{0, 0, 0}, true, 20.0f},  // only the wide volume reaches down here
        {{0, 0, 15}, true, 5.0f},  // both: the first one placed counts
        {{0, 0, 30}, true, 20.0f}, // only the narrow one reaches up here
        {{40, 0, 15}, true, 5.0f}, // outside the narrow one
        {{0, 0, 60}, false, 0.0f}, // above both
        {{80, 0, 0}, false, 0.0f}, // beside both
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.z);
        // Starts at a depth no case expects, so a miss has to write 0 itself and cannot pass by
        // leaving the variable alone.
        float depth = -1.0f;
        EXPECT_EQ(World()->GetWaterDepthAt(c.point, depth), c.found);
        EXPECT_FLOAT_EQ(depth, c.depth);
        // The characters' own water query finds the same volumes.
        EXPECT_EQ(World()->GetWaterDepth(c.point, depth), c.found);
        EXPECT_FLOAT_EQ(depth, c.depth);
    }
}

TEST_F(GameWorldEnvironmentTest, TriggerSoundsStartOnlyForSoundTriggersWithASound)
{
    SSoundTriggerInfo noSound;
    SWaterVolumeTriggerInfo water;
    SSoundTriggerInfo unknownSound; // no sound table entry: nothing to play
    unknownSound.m_soundId = 12345;
    TriggerSoundHolder& holder = World()->GetTriggerSounds();
    // Each entry fails for a different reason: no trigger at all, a sound trigger with its default
    // sound id, a trigger of another kind, and an id the sound table lacks.
    const STriggerInfo* triggers[] = {nullptr, &noSound, &water, &unknownSound};
    for (const STriggerInfo* trigger : triggers)
        holder.Play(trigger);
    EXPECT_EQ(holder.GetCount(), 0u);
    // With nothing playing, a message about a null sound and a stop of everything must both leave
    // the holder empty.
    holder.OnSoundMessage(nullptr, ISoundManaged::MESSAGE_OWNED);
    holder.StopAll();
    EXPECT_EQ(holder.GetCount(), 0u);
}

TEST_F(GameWorldEnvironmentTest, WithTriggerProcessingSwitchedOffAMusicTriggerStartsNothing)
{
    SSoundTriggerInfo music = MakeBox<SSoundTriggerInfo>(NiPoint3(500, 0, 0), 100.0f);
    music.m_bgm = 1;
    music.m_soundId = 5;
    Seamless()->AddTrigger(&music);
    // The switched-off case comes first, while no music trigger is active yet; after the other one
    // the trigger would already be running, and the check could not show that nothing was started.
    const struct
    {
        bool processing;
        bool bgmTriggerActive;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.processing);
        CSeamlessWorld3X3Division::ms_layerSwitches.processTrigger = c.processing;
        World()->UpdateFogAndTrigger(NiPoint3(500, 0, 0));
        EXPECT_EQ(World()->IsBgmTriggerActive(), c.bgmTriggerActive);
    }
    // The switch is static and outlives this world, so it is turned on again for the tests that
    // follow.
    CSeamlessWorld3X3Division::ms_layerSwitches.processTrigger = true;
    // The last case leaves the music trigger active; clearing ends that before the fixture
    // destroys the world.
    World()->Clear();
}
