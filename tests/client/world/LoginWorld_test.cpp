// The login scene: the camera placed from a scene record in radians, the one-map area and its
// seamless world, a second load of the same map, the time-of-day kinds, the select characters
// and the creation preview, and the release of the map.
#include "../scene/SceneTestSupport.h"

#include "client/game/CharacterInfo.h"
#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/objects/SelectPc.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/tables/PcShape.h"
#include "client/terrain/SkyManager.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/LoginWorld.h"
#include "client/world/WorldFrame.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiDirectionalLight.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tinyxml.h>
#include <vector>

namespace
{
// The program's services with the test's camera, no renderer and no input poll.
class CLoginTestFrameServices : public CWorldFrameServices
{
public:
    // Made after and deleted before the engine's shut-down.
    std::unique_ptr<CGameCamera> camera = std::make_unique<CGameCamera>();
    int inputPolls = 0;
    // The test clock's step per poll (each loading frame polls once); 0 keeps it still.
    uint32_t clockStep = 0;
    void UpdateInput() override
    {
        ++inputPolls;
        SceneTestClock() += clockStep;
    }
    void TickFrameClock(float& time, float& delta) override
    {
        delta = 0.016f;
        time += delta;
    }
    CRenderer* GetRenderer() override { return nullptr; }
    CCamera* GetCamera() override { return camera.get(); }
    bool PollNetwork(int& outCode) override
    {
        outCode = 0;
        return false;
    }
};

constexpr float kLoginPi = 3.14159265f;

class LoginWorldTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CGameWorld::Create();
        CGameInfo::Create();
        m_services.camera->Init();
        CLoginWorld::Create();
        CLoginWorld::Get()->SetFrameServices(&m_services);
        m_shape.SetDefault();
        // The game state reports its missing tables; not ours.
        TakeReports();
    }
    void TearDown() override
    {
        CLoginWorld::Destroy();
        CGameInfo::Destroy();
        CGameWorld::Destroy();
        m_services.camera.reset();
        SceneTest::TearDown();
    }
    // A load of the sample's first scene: yaw 90 degrees, pitch 15, distance 80, fov 45.
    void Load(const char* map, int32_t lightType = 0, float radius = 80.0f)
    {
        const float lookAt[3] = {1.0f, 2.0f, 10.0f};
        CLoginWorld::Get()->LoadMap(0, map, lookAt, false, kLoginPi / 2, kLoginPi / 12, radius, kLoginPi / 4,
                                    lightType);
        // Without the sample data a new map's sky dome is missing from the list and the disk,
        // each reported once. (A character removed by the load reports its body's missing
        // animations; not ours.)
        const std::vector<std::string> reports = TakeReports();
        for (const char* dome : {"0: GetSkyDomefileName Error", "bLoaded: skydome.nif no found!!"})
            EXPECT_LE(std::count(reports.begin(), reports.end(), dome), 1) << dome;
        for (const std::string& report : reports)
        {
            if (report.find("SkyDome") == std::string::npos && report.find("skydome") == std::string::npos)
                continue;
            EXPECT_TRUE(report == "0: GetSkyDomefileName Error" || report == "bLoaded: skydome.nif no found!!")
                << report;
        }
    }
    CLoginTestFrameServices m_services;
    SPcShape m_shape;
};
} // namespace

TEST_F(LoginWorldTest, TheCameraLooksAtTheSceneFromTheRecordsAnglesInRadians)
{
    Load("login_main");
    const CGameCamera& camera = *m_services.camera;
    EXPECT_FLOAT_EQ(camera.GetFOV(), kLoginPi / 4);
    EXPECT_NEAR(camera.GetYaw(), kLoginPi / 2, 1e-5f);
    EXPECT_NEAR(camera.GetPitch(), kLoginPi / 12, 1e-5f);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 80.0f);
    EXPECT_FLOAT_EQ(camera.GetDesiredDistance(), 80.0f);
    // Yaw 90 degrees puts the eye on the +x side of the look-at point, 80 cos 15 = 77.27 away,
    // and 80 sin 15 = 20.71 above it.
    EXPECT_NEAR(camera.GetPosition().x, 1.0f + 77.274f, 0.01f);
    EXPECT_NEAR(camera.GetPosition().y, 2.0f, 0.01f);
    EXPECT_NEAR(camera.GetPosition().z, 10.0f + 20.706f, 0.01f);
    ASSERT_NE(camera.GetEngineCamera(), nullptr);
    EXPECT_NEAR(camera.GetEngineCamera()->GetWorldTranslate().x, 78.274f, 0.01f);
}

TEST_F(LoginWorldTest, AMapIsOneAreaOfOneSectionMapInItsSeamlessWorld)
{
    CLoginWorld* world = CLoginWorld::Get();
    EXPECT_EQ(world->GetSeamlessWorld(), nullptr);
    Load("login_main");
    ASSERT_NE(world->GetSeamlessWorld(), nullptr);
    EXPECT_TRUE(world->GetSeamlessWorld()->IsInitialized());
    EXPECT_EQ(world->GetMapName(), "login_main");
    EXPECT_EQ(world->GetAreaInfo().GetName(), "area 88");
    EXPECT_EQ(world->GetWorldInfo().GetNumAreas(), 1);
    EXPECT_NE(world->GetDynamicObjRoot(), nullptr);
    const NiPoint3& start = world->GetSeamlessWorld()->GetStartPosition();
    EXPECT_EQ(start, NiPoint3(1.0f, 2.0f, 10.0f));

    // The same map again keeps its world but places the camera and the time again.
    CSeamlessWorld3X3Division* first = world->GetSeamlessWorld();
    m_services.camera->SetYaw(0.0f);
    Load("login_main", 2);
    EXPECT_EQ(world->GetSeamlessWorld(), first);
    EXPECT_NEAR(m_services.camera->GetYaw(), kLoginPi / 2, 1e-5f);
    EXPECT_FLOAT_EQ(world->GetSkyManager()->GetTimeOfDay(), 0.5f);

    // Another map replaces the world; the frame streams around the camera's look-at point.
    Load("login_select");
    EXPECT_EQ(world->GetMapName(), "login_select");
    world->Update();
    EXPECT_EQ(world->GetSeamlessWorld()->GetViewerPosition(), NiPoint3(1.0f, 2.0f, 10.0f));

    world->ReleaseMap();
    EXPECT_EQ(world->GetSeamlessWorld(), nullptr);
    EXPECT_EQ(world->GetDynamicObjRoot(), nullptr);
    // A released map loads again under the same name.
    Load("login_select");
    EXPECT_NE(world->GetSeamlessWorld(), nullptr);
}

// A section whose load never ends (held here, let go after five seconds at the latest) does not
// hold the login scene: the wait stops once the progress has stood still for the time-out, with
// a report, and the scene goes on.
TEST_F(LoginWorldTest, AMapLoadThatMakesNoProgressStopsWaitingAfterTheTimeOut)
{
    static std::mutex s_logLock;
    static std::vector<std::string> s_log;
    {
        std::lock_guard<std::mutex> guard(s_logLock);
        s_log.clear();
    }
    OsSetLogCapture([](OsLogLevel, const char* text) {
        std::lock_guard<std::mutex> guard(s_logLock);
        s_log.push_back(text);
    });
    std::atomic<bool> release{false};
    CSectionMapDivision::SetLoadObserver([&release](CSectionMapDivision* division) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!release.load() && !division->IsQuitRequested() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    CLoginWorld* world = CLoginWorld::Get();
    world->SetLoadStallTimeout(50);
    m_services.clockStep = 10;
    const auto start = std::chrono::steady_clock::now();
    Load("login_main");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_EQ(world->GetMapName(), "login_main");
    bool reported = false;
    {
        std::lock_guard<std::mutex> guard(s_logLock);
        for (const std::string& line : s_log)
            reported = reported || line.find("made no progress for 50 ms") != std::string::npos;
    }
    EXPECT_TRUE(reported);
    release = true;
    world->ReleaseMap();
    CSectionMapDivision::SetLoadObserver(nullptr);
    OsSetLogCapture(nullptr);
    world->SetLoadStallTimeout(MAP_LOAD_STALL_TIMEOUT);
    m_services.clockStep = 0;
}

TEST_F(LoginWorldTest, TimeOfDayKindsAreQuartersOfTheDay)
{
    const struct
    {
        int32_t kind;
        float fraction;
    } cases[] = {{0, 0.0f}, {1, 0.25f}, {2, 0.5f}, {3, 0.75f}, {4, 0.0f}, {7, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_FLOAT_EQ(CLoginWorld::GetTimeOfDayFraction(c.kind), c.fraction);
        CLoginWorld::Get()->SetTimeOfDay(c.kind);
        EXPECT_FLOAT_EQ(CLoginWorld::Get()->GetSkyManager()->GetTimeOfDay(), c.fraction);
    }
}

TEST_F(LoginWorldTest, TheSelectionSceneHoldsOneCharacterUnderItsRoot)
{
    CLoginWorld* world = CLoginWorld::Get();
    Load("login_select");
    world->AddSelectCharacter(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), m_shape);
    m_shape.tribe = 2;
    world->AddSelectCharacter(NiPoint3(5, 0, 0), NiPoint3(0, 1, 0), m_shape);
    TakeReports();
    ASSERT_EQ(world->GetSelectCharacterCount(), 1u);
    CSelectPc* pc = world->GetSelectCharacter(0);
    EXPECT_EQ(pc->GetTribeGenderType(), 4 + m_shape.gender) << "the second character stays";
    NiNode* root = world->GetDynamicObjRoot();
    ASSERT_NE(pc->GetDynamicModelRootNode(), nullptr);
    EXPECT_EQ(pc->GetDynamicModelRootNode()->GetParent(), root);
    EXPECT_EQ(root->GetChildCount(), 1u);

    // An index equal to the count removes nothing.
    world->RemoveSelectCharacter(1);
    EXPECT_EQ(world->GetSelectCharacterCount(), 1u);
    // A frame updates it (its body has no animations here); a load of the same map removes it.
    world->Update();
    TakeReports();
    Load("login_select");
    EXPECT_EQ(world->GetSelectCharacterCount(), 0u);
    EXPECT_EQ(world->GetDynamicObjRoot()->GetChildCount(), 0u);
}

TEST_F(LoginWorldTest, ThePreviewCharacterIsReplacedAndStaysOffTheScene)
{
    CLoginWorld* world = CLoginWorld::Get();
    Load("login_create");
    CSelectPc* first = world->SetCustomizeCharacter(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), m_shape);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world->GetCustomizeCharacter(), first);
    m_shape.gender = 1;
    CSelectPc* second = world->SetCustomizeCharacter(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), m_shape);
    EXPECT_EQ(world->GetCustomizeCharacter(), second);
    EXPECT_EQ(second->GetTribeGenderType(), m_shape.tribe * 2 + 1);
    EXPECT_EQ(world->GetDynamicObjRoot()->GetChildCount(), 0u);
    // A new look reaches the preview.
    m_shape.hairColorType += 1;
    world->ApplyCustomizeAppearance(m_shape);
    world->Update();
    const SPcShape* shape = second->GetPcShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->hairColorType, m_shape.hairColorType);
    TakeReports();
}

TEST_F(LoginWorldTest, DeletingTheLastCharacterLeavesTheSelectionSceneEmpty)
{
    CLoginWorld* world = CLoginWorld::Get();
    Load("login_select");
    uint8_t record[SCharacterInfo::SIZE] = {};
    CGameInfo::Get()->AddCharacter(record);
    CGameInfo::Get()->SetSelectedCharacterIndex(0);
    world->AddSelectCharacter(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), m_shape);
    TakeReports();
    ASSERT_EQ(world->GetSelectCharacterCount(), 1u);
    // The server confirms the deletion of slot 0: the deleted character no longer stands there.
    GameProxyApplyCharacterDeleted(0);
    EXPECT_TRUE(CGameInfo::Get()->GetCharacterList().empty());
    EXPECT_EQ(CGameInfo::Get()->GetSelectedCharacterIndex(), -1);
    EXPECT_EQ(world->GetSelectCharacterCount(), 0u);
    EXPECT_EQ(world->GetDynamicObjRoot()->GetChildCount(), 0u);
    TakeReports();
}

TEST_F(LoginWorldTest, TheSampleLoginScenesLightTheirCharacters)
{
    // The scenes the sample's tables name (login steps and selection slots), loaded from the
    // build's data as the program loads them: the creation model and the selection character
    // take the scene's character light, which must not leave them black.
    std::vector<std::string> scenes;
    for (const char* table : {"loginModeCamerInfo.xml", "PcSelectSlotInfo.xml"})
    {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile((std::string(KESTRAVA_SOURCE_DIR) + "/data/xmls/" + table).c_str())) << table;
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
            if (const char* name = e->Attribute("mapName"))
                if (std::find(scenes.begin(), scenes.end(), name) == scenes.end())
                    scenes.push_back(name);
    }
    ASSERT_FALSE(scenes.empty());
    CDataPath::SetMapPath((std::string(KESTRAVA_BINARY_DIR) + "/src/data/maps/").c_str());
    CZipManager::Create();
    CLoginWorld* world = CLoginWorld::Get();
    for (const std::string& scene : scenes)
    {
        Load(scene.c_str());
        CSelectPc* pc = world->SetCustomizeCharacter(NiPoint3(0, 0, 0), NiPoint3(0, -1, 0), m_shape);
        ASSERT_NE(pc, nullptr);
        for (int frame = 0; frame < 3; ++frame)
            world->Update();
        TakeReports();
        const NiDirectionalLight* light = pc->GetSceneObject()->GetLight();
        ASSERT_NE(light, nullptr);
        const NiColor& ambient = light->GetAmbientColor();
        const NiColor& diffuse = light->GetDiffuseColor();
        const float brightest =
            light->GetDimmer() * std::max({ambient.r, ambient.g, ambient.b, diffuse.r, diffuse.g, diffuse.b});
        EXPECT_GT(brightest, 0.3f) << scene << ": the characters stand in the dark";
    }
    CZipManager::Destroy();
    CDataPath::SetMapPath("");
}
