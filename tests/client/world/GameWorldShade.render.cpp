// Characters in the light of the map, in the program's own game frame: the program starts in the
// sample world with the build's data, another character, dressed as the player is, stands in the
// shade of the centre map's great rock and the player in the sun beside the shade. The terrain's
// lightmap marks the shade: the character there is lit by the map's character ambient light
// alone, the player by its character directional light, and on the screen the body in the shade
// is darker than the one in the sun.
#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/objects/GameObject.h"
#include "client/render/DX9Renderer.h"
#include "client/render/RenderReference.h"
#include "client/render/Renderer.h"
#include "client/render/SceneUtil.h"
#include "client/scene/SceneObject.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/world/CollisionManager.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "datagen/SampleWorld.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiGeometry.h"
#include "platform/os/FileSystem.h"
#include "support/CapturedWorldFrames.h"
#include "support/HeldTimeOfDay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int kShadeWidth = 256;
constexpr int kShadeHeight = 192;
constexpr uint64_t kShadeOtherId = 0x700000302ull;

// What a body's lighting came to: the light code on its geometry ("ls") and its light's colours.
struct SShadeLighting
{
    int32_t code = -100;
    NiColor ambient, diffuse;
};

SShadeLighting ShadeLightingOf(CGameObject* object)
{
    SShadeLighting lighting;
    CSceneObject* scene = object ? object->GetSceneObject() : nullptr;
    if (!scene)
        return lighting;
    if (NiDirectionalLight* light = scene->GetLight())
    {
        const float dimmer = light->GetDimmer();
        const NiColor& a = light->GetAmbientColor();
        const NiColor& d = light->GetDiffuseColor();
        lighting.ambient = NiColor(a.r * dimmer, a.g * dimmer, a.b * dimmer);
        lighting.diffuse = NiColor(d.r * dimmer, d.g * dimmer, d.b * dimmer);
    }
    std::vector<NiGeometry*> geometries;
    CollectChildGeometries(scene->GetDynamicModelRootNode(), geometries);
    for (NiGeometry* geometry : geometries)
        if (auto* data = NiDynamicCast(NiBinaryExtraData, geometry->GetExtraData(NiFixedString("ls"))))
            if (data->GetSize() == 8)
            {
                int16_t code = 0;
                std::memcpy(&code, static_cast<const char*>(data->GetValue()) + 4, sizeof(code));
                lighting.code = code;
                break;
            }
    return lighting;
}

struct SShadeRun
{
    CCapturedWorldFrames frames;
    RenderReferenceImage withBodies;
    RenderReferenceImage withoutBodies;
    NiPoint3 sunAt, shadeAt; // where the two stand
    float yaw = 0.0f;        // the camera looks from the sun towards the house
    int frame = 0;
    int loadedFrames = 0;
    bool made = false;
    bool captured = false;
    bool timedOut = false;
    bool sunMarked = true, shadeMarked = false; // what the lightmap search finds near each
    SShadeLighting player, other;
    // Where each body's upper half shows: its middle and a little above its head.
    float playerScreen[2] = {0, 0}, playerTop[2] = {0, 0};
    float otherScreen[2] = {0, 0}, otherTop[2] = {0, 0};
};
SShadeRun* g_shadeRun = nullptr;

bool ShadeLoaded(CGameObject* object)
{
    return object && object->GetSceneObject() && object->GetSceneObject()->IsLoaded();
}

float ShadeGround(CGameWorld* world, const NiPoint3& at)
{
    float height = at.z;
    int32_t tile = 0;
    world->GetCollisionManager()->GetTerrainHeightAndTile(at.x, at.y, height, tile);
    return height;
}

bool ShadeMarked(CGameWorld* world, const NiPoint3& at)
{
    int32_t value = 0;
    return world->GetCollisionManager()->GetTerrainAreaValue(NiBound(at, 0.0f), value);
}

void ShadeFrameHook(CAppMode*)
{
    SShadeRun& run = *g_shadeRun;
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
    app->GetCamera()->SetYaw(run.yaw);
    if (!run.made)
    {
        run.made = true;
        run.shadeAt.z = ShadeGround(world, run.shadeAt);
        SMakeObjectInfo info;
        info.id = kShadeOtherId;
        info.name = "Ayla";
        info.position[0] = run.shadeAt.x;
        info.position[1] = run.shadeAt.y;
        info.position[2] = run.shadeAt.z;
        info.direction[0] = -0.70710678f;
        info.direction[1] = 0.70710678f;
        info.look = *CGameInfo::Get()->GetPlayerAppearance();
        world->MakePc(info);
        return;
    }
    CGameObject* other = dynamic_cast<CGameObject*>(world->FindGameObjectById(kShadeOtherId));
    if (!ShadeLoaded(player) || !ShadeLoaded(other))
        return;
    ++run.loadedFrames;
    if (run.loadedFrames == 90)
        run.frames.capture = true;
    if (run.loadedFrames == 91)
    {
        run.withBodies = run.frames.frame;
        run.player = ShadeLightingOf(player);
        run.other = ShadeLightingOf(other);
        run.sunAt = player->GetPosition();
        run.shadeAt = other->GetPosition();
        run.sunMarked = ShadeMarked(world, run.sunAt);
        run.shadeMarked = ShadeMarked(world, run.shadeAt);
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
        CGameCamera* camera = app->GetCamera();
        const NiPoint3 middle(0.0f, 0.0f, 6.0f), top(0.0f, 0.0f, 14.0f); // a body is about 12 high
        camera->WorldToScreen(run.sunAt + middle, run.playerScreen[0], run.playerScreen[1]);
        camera->WorldToScreen(run.sunAt + top, run.playerTop[0], run.playerTop[1]);
        camera->WorldToScreen(run.shadeAt + middle, run.otherScreen[0], run.otherScreen[1]);
        camera->WorldToScreen(run.shadeAt + top, run.otherTop[0], run.otherTop[1]);
        world->SetFrameServices(nullptr);
        app->Close();
    }
}

// The mean brightness (0-255, the three channels) of a body's upper half, between the screen
// points of its middle and above its head (its shadow on the ground stays below): the pixels
// where the frame with the bodies differs much from the one without (the whole frame shifts a
// little between the two); -1 when there are too few.
float ShadeBodyBrightness(const SShadeRun& run, const float middle[2], const float top[2], int& pixels)
{
    double sum = 0.0;
    pixels = 0;
    for (int y = std::max(0, int(top[1])); y <= std::min(kShadeHeight - 1, int(middle[1])); ++y)
        for (int x = std::max(0, int(middle[0]) - 8); x <= std::min(kShadeWidth - 1, int(middle[0]) + 8); ++x)
        {
            const uint32_t a = run.withBodies.Argb(x, y), b = run.withoutBodies.Argb(x, y);
            int difference = 0;
            for (int shift = 0; shift < 24; shift += 8)
                difference += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
            if (difference <= 70)
                continue;
            ++pixels;
            sum += (((a >> 16) & 0xff) + ((a >> 8) & 0xff) + (a & 0xff)) / 3.0;
        }
    return pixels < 8 ? -1.0f : float(sum / pixels);
}

class GameWorldShadeRender : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path built = std::filesystem::path(KESTRAVA_BINARY_DIR) / "src" / "data";
        ASSERT_TRUE(std::filesystem::is_directory(built / "maps")) << built;
        std::filesystem::create_directories(m_dir.Path() / "data");
        for (const auto& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != "config.ini")
                std::filesystem::create_directory_symlink(entry.path(),
                                                          m_dir.Path() / "data" / entry.path().filename());
        std::ifstream in(built / "config.ini");
        std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string window = "<resolution width='" + std::to_string(kShadeWidth) + "' height='" +
                                   std::to_string(kShadeHeight) + "' fullscreen='0' desktopFullscreen='0'/>\n</config>";
        const size_t end = config.rfind("</config>");
        ASSERT_NE(end, std::string::npos) << config;
        config.replace(end, std::string("</config>").size(), window);
        // No shadows on the ground, which would darken the ground about the bodies.
        const size_t shadow = config.find("shadow=\"1\"");
        ASSERT_NE(shadow, std::string::npos) << config;
        config.replace(shadow, std::string("shadow=\"1\"").size(), "shadow=\"0\"");
        m_dir.Write("data/config.ini", config);
        m_cwd = std::filesystem::current_path();
        OsSetModuleFileName((m_dir.Path() / "kestrava").string());
    }
    void TearDown() override
    {
        CAppMode::SetFrameHook(nullptr);
        g_shadeRun = nullptr;
        OsSetModuleFileName("");
        std::filesystem::current_path(m_cwd);
    }
    TempDir m_dir;
    std::filesystem::path m_cwd;
};
} // namespace

TEST_F(GameWorldShadeRender, ACharacterInTheShadeIsLitByTheAmbientLightAlone)
{
    // The centre map's great rock in the south-east, as the sample world places it, far from the
    // map's lamps; the sun stands in the south-west.
    const std::vector<SModelInstanceInfo> models =
        datagen::SampleMapModels(1, 1, std::string(KESTRAVA_SOURCE_DIR) + "/data/maps/sample_heights.png");
    const auto rock = std::find_if(models.begin(), models.end(), [](const SModelInstanceInfo& r) {
        return r.resName == "rock.nif" && r.scale > 2.0f && r.pos[0] > 0.0f;
    });
    ASSERT_NE(rock, models.end());
    const NiPoint3 at(rock->pos[0], rock->pos[1], rock->pos[2]);
    const NiPoint3 northEast(0.70710678f, 0.70710678f, 0.0f);
    const NiPoint3 northWest(-0.70710678f, 0.70710678f, 0.0f);
    SShadeRun run;
    run.shadeAt = at + northEast * 130.0f;
    run.sunAt = run.shadeAt + northWest * 110.0f;
    // Looking south-east, at the sides the map's character light (from the west, above) falls on.
    run.yaw = std::atan2(northWest.x, -northWest.y);
    g_shadeRun = &run;
    CAppMode::SetFrameHook(&ShadeFrameHook);
    {
        std::ostringstream start;
        start << "-s sample_11.xml " << run.sunAt.x << ' ' << run.sunAt.y << ' ' << at.z << " world.area 0";
        const std::string text = start.str();
        CGameApp app;
        ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, std::u16string(text.begin(), text.end()).c_str()));
        app.Run();
    }
    ASSERT_FALSE(run.timedOut) << "frames " << run.frame << ", made " << run.made;
    if (!run.made)
        GTEST_SKIP() << "no drawing device";
    ASSERT_TRUE(run.captured);
    // The lightmap's search finds the shade's mark near the character in the shade, none near
    // the player.
    EXPECT_FALSE(run.sunMarked) << run.sunAt.x << ", " << run.sunAt.y;
    EXPECT_TRUE(run.shadeMarked) << run.shadeAt.x << ", " << run.shadeAt.y;
    // The player: the character directional light (code 12), with its diffuse colour; the one in
    // the shade: the character ambient light alone (code 14), no diffuse colour.
    EXPECT_EQ(run.player.code, 12);
    EXPECT_EQ(run.other.code, 14);
    EXPECT_GT(run.player.diffuse.r + run.player.diffuse.g + run.player.diffuse.b, 1.0f);
    EXPECT_EQ(run.other.diffuse.r + run.other.diffuse.g + run.other.diffuse.b, 0.0f);
    // On the screen: both bodies stand there, the one in the shade darker.
    int sunPixels = 0, shadePixels = 0;
    const float sun = ShadeBodyBrightness(run, run.playerScreen, run.playerTop, sunPixels);
    const float shade = ShadeBodyBrightness(run, run.otherScreen, run.otherTop, shadePixels);
    EXPECT_GT(sun, 0.0f) << sunPixels << " pixels of the player's body";
    EXPECT_GT(shade, 0.0f) << shadePixels << " pixels of the other body";
    // The names stand above the boxes measured. The far body in the shade, lit by the ambient
    // light alone, reads about nine tenths of the near one in the sun (65 and 72).
    EXPECT_LT(shade, sun * 0.95f) << "brightness in the shade " << shade << ", in the sun " << sun;
    EXPECT_TRUE(MatchesRenderReference(run.withBodies, "game_world_shade", 6, 120));
}
