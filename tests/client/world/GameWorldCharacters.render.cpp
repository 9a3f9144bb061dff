// The player and another player character in the game frame on the drawing device: the program
// starts in the sample world with the build's data (its own start-up, map load and player), a
// second character enters sight as the server's record would make it, and the game world's own
// frame draws both through the game camera behind the player; the frame without the interface
// matches its reference image, and both bodies cover their places on the screen while the rest of
// the frame stays as it is without them.
#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/objects/GameObject.h"
#include "client/render/DX9Renderer.h"
#include "client/render/RenderReference.h"
#include "client/render/Renderer.h"
#include "client/scene/SceneObject.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "platform/os/FileSystem.h"
#include "support/CapturedWorldFrames.h"
#include "support/HeldTimeOfDay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr int kCharactersWidth = 256;
constexpr int kCharactersHeight = 192;
constexpr uint64_t kOtherPlayerId = 0x700000301ull;

// What the frame hook does and saw.
struct SCharactersRun
{
    CCapturedWorldFrames frames;
    RenderReferenceImage withBodies;
    RenderReferenceImage withoutBodies;
    int frame = 0;
    int loadedFrames = 0; // frames since both bodies were loaded
    bool made = false;
    bool captured = false;
    bool timedOut = false;
    NiPoint3 playerAt;
    NiPoint3 otherAt;
    float cameraDistance = 0.0f;
    float playerScreen[2] = {0, 0};
    float otherScreen[2] = {0, 0};
};
SCharactersRun* g_charactersRun = nullptr;

bool CharactersLoaded(CGameObject* object)
{
    return object && object->GetSceneObject() && object->GetSceneObject()->IsLoaded();
}

void CharactersFrameHook(CAppMode*)
{
    SCharactersRun& run = *g_charactersRun;
    CGameApp* app = CGameApp::Get();
    ++run.frame;
    if (run.frame > 4000)
    {
        run.timedOut = true;
        app->Close();
        return;
    }
    CGameWorld* world = CGameWorld::Get();
    CGameObject* player = world->GetPlayer();
    if (!player)
        return;
    world->SetFrameServices(&run.frames);
    HoldTimeOfDay(*world, 0.0f);
    if (!run.made)
    {
        // Another player character stands ahead of the player and to its right, dressed as the
        // player is, as the enter-sight record makes it.
        run.made = true;
        run.playerAt = player->GetPosition();
        // Ahead is where the camera behind the player looks.
        NiPoint3 ahead = run.playerAt - app->GetCamera()->GetPosition();
        ahead.z = 0.0f;
        ahead.Unitize();
        const NiPoint3 right(ahead.y, -ahead.x, 0.0f);
        run.otherAt = run.playerAt + ahead * 30.0f + right * 18.0f;
        SMakeObjectInfo info;
        info.id = kOtherPlayerId;
        info.name = "Ayla";
        info.position[0] = run.otherAt.x;
        info.position[1] = run.otherAt.y;
        info.position[2] = run.otherAt.z;
        info.direction[0] = -ahead.x;
        info.direction[1] = -ahead.y;
        info.look = *CGameInfo::Get()->GetPlayerAppearance();
        world->MakePc(info);
        return;
    }
    CGameObject* other = dynamic_cast<CGameObject*>(world->FindGameObjectById(kOtherPlayerId));
    if (!CharactersLoaded(player) || !CharactersLoaded(other))
        return;
    // Both bodies loaded: their fade-in ends and the world settles before the frame is read.
    ++run.loadedFrames;
    if (run.loadedFrames == 90)
        run.frames.capture = true;
    if (run.loadedFrames == 91)
    {
        // The same frame once more without the characters.
        run.withBodies = run.frames.frame;
        CGameWorld::ms_bRenderDynamicObject = 0;
        CGameWorld::ms_bShowPlayer = 0;
        run.frames.capture = true;
    }
    if (run.loadedFrames == 92)
    {
        CGameWorld::ms_bRenderDynamicObject = 1;
        CGameWorld::ms_bShowPlayer = 1;
        run.withoutBodies = run.frames.frame;
        run.captured = !run.withBodies.rgba.empty() && !run.withoutBodies.rgba.empty();
        run.playerAt = player->GetPosition();
        run.otherAt = other->GetPosition();
        CGameCamera* camera = app->GetCamera();
        run.cameraDistance = camera->GetDistance();
        const NiPoint3 lift(0.0f, 0.0f, 6.0f); // about the middle of a body
        camera->WorldToScreen(run.playerAt + lift, run.playerScreen[0], run.playerScreen[1]);
        camera->WorldToScreen(run.otherAt + lift, run.otherScreen[0], run.otherScreen[1]);
        world->SetFrameServices(nullptr);
        app->Close();
    }
}

class GameWorldCharactersRender : public testing::Test
{
protected:
    void SetUp() override
    {
        // The program beside a data folder of the build's own, with a small window.
        const std::filesystem::path built = std::filesystem::path(KESTRAVA_BINARY_DIR) / "src" / "data";
        ASSERT_TRUE(std::filesystem::is_directory(built / "maps")) << built;
        std::filesystem::create_directories(m_dir.Path() / "data");
        for (const auto& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != "config.ini")
                std::filesystem::create_directory_symlink(entry.path(),
                                                          m_dir.Path() / "data" / entry.path().filename());
        std::ifstream in(built / "config.ini");
        std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string window = "<resolution width='" + std::to_string(kCharactersWidth) + "' height='" +
                                   std::to_string(kCharactersHeight) +
                                   "' fullscreen='0' desktopFullscreen='0'/>\n</config>";
        const size_t end = config.rfind("</config>");
        ASSERT_NE(end, std::string::npos) << config;
        config.replace(end, std::string("</config>").size(), window);
        m_dir.Write("data/config.ini", config);
        m_cwd = std::filesystem::current_path();
        OsSetModuleFileName((m_dir.Path() / "kestrava").string());
    }
    void TearDown() override
    {
        CAppMode::SetFrameHook(nullptr);
        g_charactersRun = nullptr;
        OsSetModuleFileName("");
        std::filesystem::current_path(m_cwd);
    }
    TempDir m_dir;
    std::filesystem::path m_cwd;
};
} // namespace

TEST_F(GameWorldCharactersRender, ThePlayerAndAnotherCharacterThroughTheGameCamera)
{
    SCharactersRun run;
    g_charactersRun = &run;
    CAppMode::SetFrameHook(&CharactersFrameHook);
    {
        CGameApp app;
        ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-s sample_11.xml 0 0 294 world.area 0"));
        app.Run();
    }
    ASSERT_FALSE(run.timedOut) << "frames " << run.frame << ", made " << run.made;
    if (!run.made)
        GTEST_SKIP() << "no drawing device";
    ASSERT_TRUE(run.captured);
    // The camera stays where the player's creation put it (it once eased out to the farthest
    // distance allowed, 168.1).
    EXPECT_NEAR(run.cameraDistance, 120.1f, 0.5f);
    const RenderReferenceImage& frame = run.withBodies;
    ASSERT_EQ(frame.width, kCharactersWidth);
    ASSERT_EQ(frame.height, kCharactersHeight);
    ASSERT_EQ(run.withoutBodies.rgba.size(), frame.rgba.size());
    // A pixel whose colour differs between the frames with and without the bodies.
    const auto differs = [&](int x, int y) {
        const uint32_t a = frame.Argb(x, y), b = run.withoutBodies.Argb(x, y);
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 12)
                return true;
        return false;
    };
    // Both bodies stand on the screen, the other one right of the player, and each covers the
    // ground behind it around its middle.
    for (const float* at : {run.playerScreen, run.otherScreen})
    {
        SCOPED_TRACE(at == run.playerScreen ? "the player" : "the other character");
        ASSERT_GT(at[0], 4.0f);
        ASSERT_LT(at[0], float(kCharactersWidth - 5));
        ASSERT_GT(at[1], 4.0f);
        ASSERT_LT(at[1], float(kCharactersHeight - 5));
        int covered = 0;
        for (int y = int(at[1]) - 4; y <= int(at[1]) + 4; ++y)
            for (int x = int(at[0]) - 4; x <= int(at[0]) + 4; ++x)
                covered += differs(x, y) ? 1 : 0;
        EXPECT_GT(covered, 20) << "of 81 pixels around the body's middle";
    }
    // Above the bodies the two frames are the same picture: the sky does not change with whether
    // characters are drawn (the post effect once kept the unprocessed picture in the frame
    // without them, and every pixel differed).
    const int skyRows = kCharactersHeight / 8;
    for (const float* at : {run.playerScreen, run.otherScreen})
        ASSERT_GT(at[1], float(skyRows + 20)) << "a body reaches into the sky rows";
    int changed = 0;
    for (int y = 0; y < skyRows; ++y)
        for (int x = 0; x < kCharactersWidth; ++x)
            changed += differs(x, y) ? 1 : 0;
    EXPECT_LT(changed, kCharactersWidth * skyRows / 100) << "of " << kCharactersWidth * skyRows << " sky pixels";
    EXPECT_GT(run.otherScreen[0], run.playerScreen[0]);
    // The bodies' idle motion starts when each has loaded, so their poses may differ by a few
    // pixels from run to run.
    EXPECT_TRUE(MatchesRenderReference(frame, "game_world_characters", 6, 120));
}
