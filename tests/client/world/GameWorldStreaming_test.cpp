// The game world streaming the sample world as the program does: the map load reads the nine
// divisions around the start to the end of the loading screen, and the world's frames follow the
// player over a division border: the divisions ahead are read and attached, those behind wait in
// the cache, and walking back takes them from the cache without reading them again.
#include "../game/GameStateFixture.h"
#include "../sound/SoundTestSupport.h"
#include "client/app/GameApp.h"
#include "client/objects/GameObject.h"
#include "client/render/ModelResMgr.h"
#include "client/render/RenderOptions.h"
#include "client/scene/SceneObject.h"
#include "client/scene/ScreenFade.h"
#include "client/sound/FmodSystem.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/Terrain.h"
#include "client/terrain/TimeOfDay.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "client/zip/ZipManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/DivisionReads.h"
#include "support/EngineArray.h"
#include "support/SampleWorldFiles.h"
#include "support/HeadlessWorldFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Frames without a renderer.
class CStreamingFrames : public CHeadlessWorldFrames
{
public:
    void TickFrameClock(float& time, float& delta) override
    {
        time += 0.016f;
        delta = 0.016f;
    }
};

class GameWorldStreamingTest : public GameStateTest
{
protected:
    void SetUp() override
    {
        // The sample music, each with a fade, as the sample sound table has it.
        std::string music = "<R><BGMRoot bLoop='1' bStream='1'>";
        for (int i = 0; i < 8; ++i)
            music += "<LocalBGM BGMIndex='" + std::to_string(i) + "' SoundName='" + MusicName(i) + "' fade='2.0'/>";
        // The sounds of the sample maps' stream and birds areas.
        music += "</BGMRoot><SoundNameRoot><SoundName id='1' name='stream.wav'/>"
                 "<SoundName id='2' name='birds.wav'/></SoundNameRoot>";
        WriteXml("SoundInfo.xml", music + "</R>");
        GameStateTest::SetUp();
        m_bSoundSystemBefore = PeekSoundSystem() != nullptr;
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        NiAnimationLibraryStartup();
        NiPortalLibraryStartup();
        CTerrain::CreateIndexTables();
        ASSERT_TRUE(WriteSampleWorldFiles(m_dir));
        m_bZipCreated = !CZipManager::Exists();
        if (m_bZipCreated)
            CZipManager::Create();
        CDataPath::GetModelPath("", m_savedModels);
        CDataPath::SetMapPath((m_dir.Path().string() + "/maps/").c_str());
        CDataPath::SetModelPath((m_dir.Path().string() + "/models/").c_str());
        m_bCacheCreated = !CModelResMgr::Exists();
        if (m_bCacheCreated)
            CModelResMgr::Create();
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        m_reads.Observe();
        m_info->SetPlayerId(77);
        CGameWorld::Create();
        CGameWorld::Get()->SetFrameServices(&m_frames);
    }
    void TearDown() override
    {
        if (CGameWorld::Exists())
        {
            CGameWorld::Get()->SetFrameServices(nullptr);
            CGameWorld::Destroy();
        }
        // The world's sounds made the sound system on first use: it goes with the test.
        if (!m_bSoundSystemBefore && PeekSoundSystem())
            ShutdownSoundSystem();
        CSectionMapDivision::SetLoadObserver(nullptr);
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        if (m_bCacheCreated)
            CModelResMgr::Destroy();
        CDataPath::SetMapPath("");
        CDataPath::SetModelPath(m_savedModels.c_str());
        if (m_bZipCreated)
            CZipManager::Destroy();
        CTerrain::DestroyIndexTables();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        GameStateTest::TearDown();
    }
    static std::string MusicName(int id) { return "bgm_0" + std::to_string(id) + ".ogg"; }
    int Reads() { return m_reads.Total(); }
    int MostReadsOfOne() { return m_reads.MostOfOne(); }
    // Frames of the world with the player at the position until every slot's division has
    // loaded and attached (or five seconds pass).
    static bool WalkTo(const NiPoint3& position) { return WalkWorldPlayerTo(position, 5000); }

    // The ground's height at the point from the loaded division whose terrain holds it.
    static bool GroundHeight(const CSeamlessWorld3X3Division& world, float x, float y, float& height)
    {
        for (int32_t slot = 0; slot < CSeamlessWorld3X3Division::SLOTS; ++slot)
            if (CSectionMapDivision* division = world.GetMap(slot))
            {
                const CClientTerrainDivision2& terrain = division->GetTerrain();
                if (terrain.IsInitialized() && terrain.Contains(x, y))
                {
                    height = terrain.GetHeight(x, y);
                    return true;
                }
            }
        return false;
    }

    CStreamingFrames m_frames;
    CDivisionReads m_reads;
    bool m_bSoundSystemBefore = false;
    bool m_bEngineStarted = false;
    bool m_bZipCreated = false;
    bool m_bCacheCreated = false;
    std::string m_savedModels;
};
} // namespace

TEST_F(GameWorldStreamingTest, TheSampleWorldLoadsAndStreamsOverADivisionBorder)
{
    // The 3 x 3 maps are 6 x 6 divisions from -7680 to 7680; the start lies in division 14
    // (column 2, row 2), the next division east is 15.
    const NiPoint3 start(-1280.0f, -1280.0f, 0.0f);
    const NiPoint3 east(1280.0f, -1280.0f, 0.0f);
    CGameWorld* world = CGameWorld::Get();
    world->LoadMap("", start, "world.area", 0);
    CSeamlessWorld3X3Division* seamless = world->GetSeamlessWorld();
    ASSERT_NE(seamless, nullptr);
    ASSERT_TRUE(seamless->IsInitialized());
    // The loading screen ended with every division of the block loaded.
    EXPECT_EQ(seamless->GetCurrentMapIndex(), 14);
    SLoadInfo progress;
    EXPECT_FALSE(seamless->UpdateLoading(progress));
    EXPECT_EQ(progress.total, 100.0f);
    EXPECT_EQ(Reads(), 9);
    ASSERT_TRUE(WalkTo(start)) << "the nine divisions attach";
    EXPECT_EQ(world->GetCollisionManager()->IsInitialized(), true);

    // Over the border: the column ahead is read and attached, the one behind is cached.
    ASSERT_TRUE(WalkTo(east));
    EXPECT_EQ(seamless->GetCurrentMapIndex(), 15);
    EXPECT_EQ(Reads(), 12);
    EXPECT_EQ(seamless->GetCacheSize(), 3u);
    for (int32_t index : {7, 13, 19})
        EXPECT_TRUE(seamless->IsCached(index)) << index;

    // Back again: the divisions behind come from the cache unread; those ahead are cached.
    ASSERT_TRUE(WalkTo(start));
    EXPECT_EQ(seamless->GetCurrentMapIndex(), 14);
    EXPECT_EQ(Reads(), 12);
    EXPECT_EQ(MostReadsOfOne(), 1) << "no division was read twice";
    for (int32_t index : {10, 16, 22})
        EXPECT_TRUE(seamless->IsCached(index)) << index;
    EXPECT_EQ(seamless->GetCacheSize(), 3u);
}

TEST_F(GameWorldStreamingTest, EnteringOrCrossingIntoADivisionPlaysItsMusic)
{
    // The music of a division outside every music trigger is its map's: the centre map plays
    // 1, 2, 3, 1 at noon, dusk, midnight and dawn, the east map 4, 5, 6, 4 (the sample data).
    SoundTestScope sound;
    // The musics made on the sound device, in order, by file name.
    auto musicMade = [&sound] {
        std::vector<std::string> names;
        for (const std::string& call : sound.Device()->CallsStartingWith("create"))
        {
            const size_t begin = call.find(' ') + 1;
            std::string name = call.substr(begin, call.find(' ', begin) - begin);
            name = name.substr(name.find_last_of("/\\") + 1);
            if (name.rfind("bgm_", 0) == 0)
                names.push_back(name);
        }
        return names;
    };
    CScreenFade::Create();
    {
        CGameApp app;
        app.RequestModeChange(CGameApp::MODE_TYPE_GAME);
        while (app.IsModeChangeQueued())
            app.UpdateModeChange(1.0f);
        // Division 21 is the centre map's north-east quadrant, 20 its north-west one, 22 the
        // east map's north-west one; none lies in a music trigger.
        const NiPoint3 start(1280.0f, 1280.0f, 0.0f);
        const NiPoint3 west(-1280.0f, 1280.0f, 0.0f);
        const NiPoint3 east(3840.0f, 1280.0f, 0.0f);
        CGameWorld* world = CGameWorld::Get();
        world->LoadMap("", start, "world.area", 0);
        ASSERT_NE(world->GetSeamlessWorld(), nullptr);
        ASSERT_TRUE(WalkTo(start));
        EXPECT_EQ(world->GetSeamlessWorld()->GetCurrentMapIndex(), 21);
        // The clock stands still: the time of day the first frame took stays.
        const int32_t band = GetTimeOfDayIndex() == 4 ? 0 : GetTimeOfDayIndex();
        const int32_t bandMusic[4] = {1, 2, 3, 1};
        const std::string centre = MusicName(bandMusic[band]);
        const std::string eastMusic = MusicName(bandMusic[band] + 3);
        EXPECT_EQ(musicMade(), (std::vector<std::string>{centre})) << "entering the world";

        ASSERT_TRUE(WalkTo(west));
        EXPECT_EQ(world->GetSeamlessWorld()->GetCurrentMapIndex(), 20);
        EXPECT_EQ(musicMade(), (std::vector<std::string>{centre})) << "a division of the same music: not restarted";

        ASSERT_TRUE(WalkTo(start));
        ASSERT_TRUE(WalkTo(east));
        EXPECT_EQ(world->GetSeamlessWorld()->GetCurrentMapIndex(), 22);
        EXPECT_EQ(musicMade(), (std::vector<std::string>{centre, eastMusic})) << "over the map border";
        world->SetFrameServices(nullptr);
        CGameWorld::Destroy();
    }
    CScreenFade::Destroy();
    SetTimeOfDayCallback(nullptr);
}

TEST_F(GameWorldStreamingTest, APlayerOnTheGroundAtASoundAreasCentreIsInIt)
{
    // The sample maps' sound areas (the centre map's, at its own coordinates): the stream by
    // the pond and the birds of the glade play their sounds, the south-west quarter's music
    // area takes over the music.
    SoundTestScope sound;
    struct
    {
        const char* name;
        float x, y;
        int32_t soundId;
        bool music;
    } cases[] = {
        {"stream", 1200.0f, -1300.0f, 1, false},
        {"birds", 1250.0f, 1300.0f, 2, false},
        {"music", -1280.0f, -1280.0f, 3, true},
    };
    CGameWorld* world = CGameWorld::Get();
    world->LoadMap("", NiPoint3(0.0f, 0.0f, 0.0f), "world.area", 0);
    CSeamlessWorld3X3Division* seamless = world->GetSeamlessWorld();
    ASSERT_NE(seamless, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Under the ground at the area's centre the player is outside it.
        ASSERT_TRUE(WalkTo(NiPoint3(c.x, c.y, -1000.0f)));
        EXPECT_FALSE(world->IsBgmTriggerActive());
        const size_t soundsBefore = world->GetTriggerSounds().GetCount();
        float ground = 0.0f;
        ASSERT_TRUE(GroundHeight(*seamless, c.x, c.y, ground));
        EXPECT_GT(ground, 200.0f) << "the sample ground lies high";
        // Standing on the ground there, the world's trigger step finds the area.
        const NiPoint3 standing(c.x, c.y, ground);
        ASSERT_TRUE(WalkTo(standing));
        EXPECT_EQ(world->IsBgmTriggerActive(), c.music);
        EXPECT_EQ(world->GetTriggerSounds().GetCount(), soundsBefore + (c.music ? 0u : 1u));
        // The same step's query of the seamless world names the area.
        bool underWater = false;
        bool fogOn = false;
        NiColor fogColour;
        float blend = 1.0f;
        float depthBelowWaterTop = 0.0f;
        std::vector<STriggerInfo*> triggers;
        seamless->UpdateFogAndTriggers(standing, nullptr, underWater, fogOn, fogColour, blend, triggers,
                                       depthBelowWaterTop);
        bool found = false;
        for (const STriggerInfo* trigger : triggers)
            if (trigger && trigger->m_type == STriggerInfo::TYPE_SOUND)
                found = found || static_cast<const SSoundTriggerInfo*>(trigger)->m_soundId == c.soundId;
        EXPECT_TRUE(found) << "sound " << c.soundId;
    }
}

TEST_F(GameWorldStreamingTest, AModelStandingInAMapsLightIsLitAndFoggedByIt)
{
    CGameWorld* world = CGameWorld::Get();
    world->LoadMap("", NiPoint3(0.0f, 0.0f, 0.0f), "world.area", 0);
    CSeamlessWorld3X3Division* seamless = world->GetSeamlessWorld();
    ASSERT_NE(seamless, nullptr);
    const NiPoint3 place(-1280.0f, -1280.0f, 5000.0f);
    ASSERT_TRUE(WalkTo(place));
    CSectionMapDivision* division = seamless->GetCurrentMap();
    ASSERT_NE(division, nullptr);
    // The division's character light, given colours and a direction of its own.
    NiLight* mapLight = division->GetGlobalLights()[CSectionMapDivision::GL_CHARACTER_DIRECTIONAL].m_spLight;
    ASSERT_NE(mapLight, nullptr);
    mapLight->SetDiffuseColor(NiColor(0.9f, 0.2f, 0.1f));
    mapLight->SetAmbientColor(NiColor(0.1f, 0.3f, 0.2f));
    NiMatrix3 turn;
    turn.MakeZRotation(0.7f);
    mapLight->SetRotate(turn);

    NiTransform start;
    start.MakeIdentity();
    start.m_Translate = place;
    CSceneObject model;
    model.InitSceneObject(start, 0, 0, false);
    NiNode* root = model.GetDynamicModelRootNode();
    ASSERT_NE(root, nullptr);
    auto* shape = new NiTriShape(3, EngineArray<NiPoint3>({{-10, 0, 0}, {10, 0, 0}, {0, 10, 0}}), nullptr, nullptr,
                                 nullptr, 0, 0, 1, EngineArray<unsigned short>({0, 1, 2}));
    root->AttachChild(shape);
    root->Update(0.0f);
    model.Update(0.0f, 0.0f);

    NiDirectionalLight* light = model.GetLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetDiffuseColor(), NiColor(0.9f, 0.2f, 0.1f));
    EXPECT_EQ(light->GetAmbientColor(), NiColor(0.1f, 0.3f, 0.2f));
    EXPECT_EQ(light->GetRotate(), turn);
    // The shaders read the light set: the division and the character light's code.
    auto* set = NiDynamicCast(NiBinaryExtraData, shape->GetExtraData("ls"));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetSize(), 8u);
    int32_t setIndex = 0;
    uint16_t setValue = 0;
    std::memcpy(&setIndex, set->GetValue(), 4);
    std::memcpy(&setValue, set->GetValue() + 4, 2);
    EXPECT_EQ(setIndex, static_cast<int32_t>(division->GetId()));
    EXPECT_EQ(setValue, CSeamlessWorld3X3Division::LIGHT_CODE_CHARACTER);
    // Lit again, the geometry keeps one "ls", rewritten.
    model.Update(0.0f, 0.0f);
    EXPECT_EQ(shape->GetExtraDataSize(), 1u);

    // The model's fog follows the world's: on, with the world fog's colour and depth.
    NiFogProperty* worldFog = seamless->GetFogProperty();
    ASSERT_NE(worldFog, nullptr);
    worldFog->SetFog(true);
    worldFog->SetFogColor(NiColor(0.3f, 0.4f, 0.5f));
    worldFog->SetDepth(0.75f);
    world->ApplyFogToModel(&model);
    ASSERT_NE(model.GetFogProperty(), nullptr);
    EXPECT_TRUE(model.GetFogProperty()->GetFog());
    EXPECT_EQ(model.GetFogProperty()->GetFogColor(), NiColor(0.3f, 0.4f, 0.5f));
    EXPECT_FLOAT_EQ(model.GetFogProperty()->GetDepth(), 0.75f);
    worldFog->SetFog(false);
    world->ApplyFogToModel(&model);
    EXPECT_FALSE(model.GetFogProperty()->GetFog());
}

TEST_F(GameWorldStreamingTest, NearADivisionBorderTheShadersLightIntensityIsTheBlendOfBothMaps)
{
    CGameWorld* world = CGameWorld::Get();
    world->LoadMap("", NiPoint3(-1280.0f, -1280.0f, 0.0f), "world.area", 0);
    CSeamlessWorld3X3Division* seamless = world->GetSeamlessWorld();
    ASSERT_NE(seamless, nullptr);
    CSeamlessWorld3X3Division::SLightConstants& constants = CSeamlessWorld3X3Division::ms_lightConstants;
    const CSeamlessWorld3X3Division::SLightConstants saved = constants;
    // 10 units west of the border to the east: the blend of the two divisions' lights.
    ASSERT_TRUE(WalkTo(NiPoint3(-10.0f, -1280.0f, 5000.0f)));
    ASSERT_TRUE(world->IsBorderBlendActive());
    EXPECT_TRUE(constants.overridden);
    const NiColorA& blended = world->GetBorderLightColour();
    EXPECT_EQ(constants.intensity[0], blended.r);
    EXPECT_EQ(constants.intensity[1], blended.g);
    EXPECT_EQ(constants.intensity[2], blended.b);
    EXPECT_EQ(constants.intensity[3], 1.0f);
    // Back at the division's centre the current map's own light rules again.
    ASSERT_TRUE(WalkTo(NiPoint3(-1280.0f, -1280.0f, 5000.0f)));
    EXPECT_FALSE(world->IsBorderBlendActive());
    EXPECT_FALSE(constants.overridden);
    constants = saved;
}
