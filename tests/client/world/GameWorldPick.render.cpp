// The world's pick on the drawing device: the characters whose models the cursor ray crosses are
// drawn in colours of their own and the one under the cursor is picked, so of two overlapping
// models the one in front wins; a character without triangles, one under the ground and the bare
// ground give nothing. The pick shaders are the program's own (its shader set-up over the build's
// shaders).
#include "../render/SampleShaderSystem.h"
#include "client/game/GameInfo.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/render/Camera.h"
#include "client/render/ColorPicker.h"
#include "client/input/InputFrameState.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/ui/core/UIManager.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include "../scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr unsigned int kWorldPickScreen = 256;

// The cursor the world reads.
SInputFrameState& WorldPickCursor()
{
    static SInputFrameState state;
    return state;
}
SInputFrameState WorldPickReadCursor()
{
    return WorldPickCursor();
}

class GameWorldPickRender : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiNSBShaderLibraryStartup();
        NiD3DXEffectShaderLibraryStartup();
        NiStartUpEngine();
        // One device and one shader set-up for the suite: the shader programs the set-up makes
        // belong to the device they were made on, as in the program.
        ms_renderer =
            NiDX9Renderer::Create(kWorldPickScreen, kWorldPickScreen, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0,
                                  NiDX9Renderer::DEVDESC_HAL_HWVERTEX, 0, 0, NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE,
                                  NiDX9Renderer::SWAPEFFECT_DEFAULT, 1);
        if (!ms_renderer)
            return;
        ms_dir = new TempDir;
        ms_shadersReady = ms_shaders.SetUp(ms_dir->Path(), ms_shadersError);
    }
    static void TearDownTestSuite()
    {
        ms_shaders.TearDown();
        ms_renderer = nullptr;
        delete ms_dir;
        ms_dir = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
    void SetUp() override
    {
        m_renderer = ms_renderer;
        if (!m_renderer)
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        ASSERT_TRUE(ms_shadersReady) << ms_shadersError;
        SampleShaderSystem::Reports().clear();
        // The world made now has a picker of the renderer's size, with the pick shaders.
        m_hadWorld = CGameWorld::Exists();
        if (m_hadWorld)
            CGameWorld::Destroy();
        CGameWorld::Create();
        ColorPicker* picker = CGameWorld::Get()->GetColorPicker();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->GetMaterial()->IsProgrammable()) << "the device runs shader model 2.0 or later";
        ASSERT_TRUE(picker->GetMaterial()->IsReady()) << "both pick shaders are in the libraries";

        // Flat ground at z = 0 under the collision manager.
        m_collision.terrain.SetFlat(0.0f);
        m_collision.terrain.ray = [](const NiPoint3& o, const NiPoint3& d, NiPoint3& hit) {
            if (d.z >= 0.0f)
                return false;
            hit = o + d * (-o.z / d.z);
            return true;
        };
        ASSERT_TRUE(m_collision.Attach(*CGameWorld::Get()->GetCollisionManager()));

        m_camera = std::make_unique<CCamera>();
        m_camera->Init();
        m_camera->SetScreenSize(static_cast<float>(kWorldPickScreen), static_cast<float>(kWorldPickScreen));
        m_camera->SetTarget(NiPoint3(0, 0, 0));
        m_camera->SetPitch(1.2f);
        m_camera->SetDistance(60.0f);
        m_camera->UpdateTransform();
        CGameWorld::Get()->SetCamera(m_camera.get());
        SetInputFrameSource(&WorldPickReadCursor);
    }
    void TearDown() override
    {
        SetInputFrameSource(nullptr);
        if (CGameWorld::Exists() && m_renderer)
        {
            CGameWorld* world = CGameWorld::Get();
            world->SetCamera(nullptr);
            world->DeleteAllGameObjects();
            world->GetCollisionManager()->Reset();
            m_collision.Release();
            CGameWorld::Destroy();
            if (m_hadWorld)
                CGameWorld::Create();
        }
        m_camera.reset();
        m_renderer = nullptr;
    }

    // A character standing at the point whose model is a square of half-size s at height h
    // above it (s = 0: no triangles), listed under the id.
    void AddCharacter(uint64_t id, const NiPoint3& at, float h, float s)
    {
        auto* character = new CCharacter;
        auto* body = new CRecordingSceneObject;
        NiTransform start;
        start.MakeIdentity();
        start.m_Translate = at;
        body->InitSceneObject(start, 0, 0, false);
        body->SetGameObject(character);
        character->SetSceneObject(body);
        body->SetPosition(at);
        NiNode* root = body->GetDynamicModelRootNode();
        if (s > 0.0f)
            root->AttachChild(CollisionTestFloor(0, 0, h, s));
        root->Update(0.0f);
        CGameWorld::Get()->AddGameObject(character, id);
    }

    static NiDX9RendererPtr ms_renderer;
    static TempDir* ms_dir;
    static SampleShaderSystem ms_shaders;
    static bool ms_shadersReady;
    static std::string ms_shadersError;
    NiDX9RendererPtr m_renderer;
    CCollisionTestWorld m_collision;
    std::unique_ptr<CCamera> m_camera;
    bool m_hadWorld = false;
};
NiDX9RendererPtr GameWorldPickRender::ms_renderer;
TempDir* GameWorldPickRender::ms_dir = nullptr;
SampleShaderSystem GameWorldPickRender::ms_shaders;
bool GameWorldPickRender::ms_shadersReady = false;
std::string GameWorldPickRender::ms_shadersError;
} // namespace

TEST_F(GameWorldPickRender, TheCharacterDrawnUnderTheCursorIsPicked)
{
    // The back one lies low and wide; the front one, higher and nearer the camera, covers part
    // of it; the ray through the front one goes on to cross the back one.
    const uint64_t back = 0x700000201ull, front = 0x700000202ull, bare = 0x700000203ull, buried = 0x700000204ull;
    AddCharacter(back, NiPoint3(0, 0, 0), 1.0f, 10.0f);
    AddCharacter(front, NiPoint3(3, 0, 0), 10.0f, 3.0f);
    AddCharacter(bare, NiPoint3(20, 0, 0), 0.0f, 0.0f);
    AddCharacter(buried, NiPoint3(-20, 0, -20), 1.0f, 2.0f);
    struct Case
    {
        const char* name;
        NiPoint3 cursorOn; // the world point under the cursor
        uint64_t expected; // 0: nothing
    };
    const Case cases[] = {
        {"the back model alone", NiPoint3(-6, 0, 1), back},
        {"the front model over the back one", NiPoint3(3, 0, 10), front},
        {"the back model beside the front one", NiPoint3(7, -7, 1), back},
        {"a character without triangles", NiPoint3(20, 0, 0), 0},
        {"a model under the ground", NiPoint3(-20, 0, -19), 0},
        {"the bare ground", NiPoint3(0, 20, 0), 0},
    };
    CGameWorld* world = CGameWorld::Get();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(m_camera->WorldToScreen(c.cursorOn, x, y));
        WorldPickCursor().cursorX = static_cast<int32_t>(std::lround(x));
        WorldPickCursor().cursorY = static_cast<int32_t>(std::lround(y));
        ASSERT_GE(WorldPickCursor().cursorX, 0);
        ASSERT_LT(WorldPickCursor().cursorX, static_cast<int32_t>(kWorldPickScreen));
        uint64_t id = 1;
        CGameObject* picked = world->PickObjectUnderCursor(id);
        EXPECT_EQ(c.expected, id);
        EXPECT_EQ(c.expected == 0 ? nullptr : world->FindGameObjectById(c.expected), picked);
        EXPECT_EQ(m_renderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME) << "the pick's frame is closed";
    }
    EXPECT_EQ(SampleShaderSystem::Reports(), std::vector<std::string>{}) << "nothing reported missing or failed";
}

// While a frame is open no secondary frame can begin: nothing is picked, and the open frame is
// left as it was.
TEST_F(GameWorldPickRender, NothingIsPickedWhileAFrameIsOpen)
{
    AddCharacter(0x700000211ull, NiPoint3(0, 0, 0), 1.0f, 10.0f);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(m_camera->WorldToScreen(NiPoint3(0, 0, 1), x, y));
    WorldPickCursor().cursorX = static_cast<int32_t>(std::lround(x));
    WorldPickCursor().cursorY = static_cast<int32_t>(std::lround(y));
    uint64_t id = 0;
    ASSERT_NE(CGameWorld::Get()->PickObjectUnderCursor(id), nullptr);
    ASSERT_TRUE(m_renderer->BeginFrame());
    EXPECT_EQ(CGameWorld::Get()->PickObjectUnderCursor(id), nullptr);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(m_renderer->GetFrameState(), NiRenderer::FRAMESTATE_INSIDE_FRAME);
    EXPECT_TRUE(m_renderer->EndFrame());
    EXPECT_TRUE(m_renderer->DisplayFrame());
}

namespace
{
// The local player as a probe: the entity messages it is sent, by id.
class CWorldPickPlayerProbe : public CGameObject
{
public:
    intptr_t OnMessage(CEntity*, int32_t id, intptr_t, intptr_t) override
    {
        messages.push_back(id);
        return 0;
    }
    std::vector<int32_t> messages;
};
} // namespace

// The left-button attack option: the first left click on a monster clears the player's target
// before the click selects it; a second left click on the same monster does not clear it again;
// without the option no click clears it.
TEST_F(GameWorldPickRender, TheLeftButtonAttackOptionClearsTheTargetOnTheFirstClickOfAMonster)
{
    const bool ownState = !CGameInfo::Exists();
    if (ownState)
    {
        UIManager::Create();
        CGameInfo::Create();
    }
    CGameWorld* world = CGameWorld::Get();
    const uint64_t monster = 0x700000221ull;
    ASSERT_TRUE(world->AddObject(monster, OBJECT_KIND_MONSTER, "wolf"));
    world->UpdateRelation(monster, 0); // a neutral monster, as it entered sight
    AddCharacter(monster, NiPoint3(0, 0, 0), 1.0f, 10.0f);
    auto* player = new CWorldPickPlayerProbe;
    world->SetPlayer(player, 0x700000220ull);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(m_camera->WorldToScreen(NiPoint3(0, 0, 1), x, y));
    WorldPickCursor().cursorX = static_cast<int32_t>(std::lround(x));
    WorldPickCursor().cursorY = static_cast<int32_t>(std::lround(y));
    // A press over the monster, then its release; the messages the player got.
    auto click = [&]() {
        player->messages.clear();
        WorldPickCursor().left = 2;
        world->ProcessInput(false, false, false);
        WorldPickCursor().left = 1;
        world->ProcessInput(false, true, false);
        WorldPickCursor().left = 0;
        return std::count(player->messages.begin(), player->messages.end(), ENTM_CANCEL_TARGET);
    };
    struct SCase
    {
        const char* name;
        uint8_t option;
        long cleared;
    };
    const SCase cases[] = {
        {"the option off", 0, 0},
        {"the first click with the option", 1, 1},
        {"the second click on the same monster", 1, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGameInfo::Get()->SetLeftClickAttack(c.option);
        EXPECT_EQ(click(), c.cleared);
        EXPECT_NE(std::find(player->messages.begin(), player->messages.end(), ENTM_CHOOSE_TARGET),
                  player->messages.end())
            << "the click selects the monster";
    }
    CGameInfo::Get()->SetLeftClickAttack(0);
    if (ownState)
    {
        CGameInfo::Destroy();
        UIManager::Destroy();
    }
}
