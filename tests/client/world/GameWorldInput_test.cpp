// The world's input step with the keyboard and mouse pushed through the platform's input: a
// right click on the ground walks the local player there (its movement packets on the way), a
// drag or both buttons drop the click, and the window keys toggle their windows under their
// modifier rules.
#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/net/GameProxy.h"
#include "client/objects/Npc.h"
#include "client/objects/Player.h"
#include "client/render/Camera.h"
#include "client/render/Renderer.h"
#include "client/ui/core/ConsoleCommand.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "client/streaming/SeamlessWorld.h"
#include "platform/input/DIKeys.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiCollisionData.h"

#include "../net/NetTestFixture.h"
#include "../objects/CharacterTestSupport.h"
#include "support/net/PacketWriter.h"
#include "support/net/AcceptingStream.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct SWorldInputKey
{
    int32_t dik;
    SDL_Scancode scancode;
};
const SWorldInputKey kWorldInputKeys[] = {
    {DIK_I, SDL_SCANCODE_I},
    {DIK_M, SDL_SCANCODE_M},
    {DIK_K, SDL_SCANCODE_K},
    {DIK_H, SDL_SCANCODE_H},
    {DIK_S, SDL_SCANCODE_S},
    {DIK_N, SDL_SCANCODE_N},
    {DIK_LMENU, SDL_SCANCODE_LALT},
    {DIK_LCONTROL, SDL_SCANCODE_LCTRL},
    {DIK_W, SDL_SCANCODE_W},
    {DIK_ESCAPE, SDL_SCANCODE_ESCAPE},
    {DIK_Z, SDL_SCANCODE_Z},
    {DIK_C, SDL_SCANCODE_C},
    {DIK_F1, SDL_SCANCODE_F1},
    {DIK_F5, SDL_SCANCODE_F5},
    {DIK_R, SDL_SCANCODE_R},
    {DIK_U, SDL_SCANCODE_U},
    {DIK_Y, SDL_SCANCODE_Y},
    {DIK_G, SDL_SCANCODE_G},
    {DIK_1, SDL_SCANCODE_1},
    {DIK_2, SDL_SCANCODE_2},
    {DIK_EQUALS, SDL_SCANCODE_EQUALS},
    {DIK_LSHIFT, SDL_SCANCODE_LSHIFT},
    {DIK_NUMPADMINUS, SDL_SCANCODE_KP_MINUS},
    {DIK_RSHIFT, SDL_SCANCODE_RSHIFT},
    {DIK_NUMPAD1, SDL_SCANCODE_KP_1},
    {DIK_NUMPAD7, SDL_SCANCODE_KP_7},
    {DIK_F9, SDL_SCANCODE_F9},
};
// The bindings the world and the player read, as the application installs them (the debug
// display's 55 on G: R, its default, is the loot key's 70 here).
const int32_t kWorldInputBindings[][3] = {
    {2, DIK_UPARROW, DIK_W}, {3, DIK_DOWNARROW, DIK_S}, {5, DIK_ESCAPE, -1},   {9, DIK_M, -1},
    {14, DIK_H, -1},         {15, DIK_I, -1},           {18, DIK_K, -1},       {19, DIK_S, -1},
    {21, DIK_N, -1},         {30, DIK_LMENU, -1},       {10, DIK_Z, -1},       {40, DIK_C, -1},
    {35, DIK_F1, -1},        {39, DIK_F5, -1},          {70, DIK_R, -1},       {55, DIK_G, -1},
    {66, DIK_U, -1},         {67, DIK_Y, -1},           {41, DIK_1, -1},       {42, DIK_2, -1},
    {52, DIK_EQUALS, -1},    {56, DIK_NUMPADMINUS, -1}, {58, DIK_NUMPAD1, -1}, {64, DIK_NUMPAD7, -1},
};

// The player stands on flat ground at z = 5; the camera looks down on a point 40 units ahead of
// it (toward -y), so the middle of the screen is that point.
const NiPoint3 kWorldInputPlayerAt(10, 20, 5);
const NiPoint3 kWorldInputGroundTarget(10, -20, 5);

class GameWorldInputTest : public NetTest
{
protected:
    static inline std::vector<int> s_types;
    static inline std::vector<uint8_t> s_last; // the last packet sent
    AcceptingStream m_stream;
    CCharacterTestScene* m_scene = nullptr;
    CPlayer* m_player = nullptr;
    CCollisionTestWorld m_world;
    std::unique_ptr<CCamera> m_camera;
    bool m_engineStarted = false;
    float m_time = 0.0f;
    int16_t m_savedBindings[CInputDevice::KEY_BINDING_SIZE][2] = {};

    // An item used on a target the player picks next: its use puts the world into target mode
    // with the item's serial.
    std::string Items() const override
    {
        return "<Item id='902' type='97' name='elixir' imageName='e.dds' userType='1' skillId='3002'/>"
               // Upper-body pieces shown by models 300 and 301.
               "<Item id='5010' type='11' name='coat' imageName='c.dds' modelId='300'/>"
               "<Item id='5011' type='11' name='robe' imageName='r.dds' modelId='301'/>";
    }

    void SetUp() override
    {
        NetTest::SetUp();
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        CNetworkMgr::SetPacketObserver([](const uint8_t* p, uint32_t size) {
            s_types.push_back(p[0] | (p[1] << 8));
            s_last.assign(p, p + size);
        });
        manager->UseStream(&m_stream);
        ASSERT_TRUE(Dispatch(PacketWriter(101).Zeros(332).Finish()));
        // The zone entry's status record of zeros stops the player: the usual speeds instead
        // (run 45, walk 23, back 23, swim 35, swim back 20).
        CGameInfo::Get()->GetPcStatus()->SetDefaultPairs();

        CInputDevice& input = CInputDevice::Get();
        for (int32_t i = 0; i < CInputDevice::KEY_BINDING_SIZE; ++i)
            for (int32_t which = 0; which < 2; ++which)
                m_savedBindings[i][which] = static_cast<int16_t>(input.GetKeyBindingKey(i, which));
        input.GetKeyboard().m_bImmediate = TRUE;
        input.GetMouseData().m_bImmediate = TRUE;
        input.Init(nullptr, 800, 600, FALSE, FALSE);
        for (int32_t i = 0; i < CInputDevice::KEY_BINDING_SIZE; ++i)
            input.SetKeyBinding(i, -1, -1);
        for (const auto& b : kWorldInputBindings)
            input.SetKeyBinding(b[0], b[1], b[2]);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        CGameWorld* world = CGameWorld::Get();
        m_player = new CPlayer;
        m_scene = new CCharacterTestScene;
        NiTransform start;
        start.MakeIdentity();
        start.m_Translate = kWorldInputPlayerAt;
        m_scene->InitSceneObject(start, 0, 0, false);
        m_scene->CreateABVRoot();
        m_scene->SetGameObject(m_player);
        m_player->SetSceneObject(m_scene);
        m_player->InitStates();
        m_scene->SetPosition(kWorldInputPlayerAt);
        world->SetPlayer(m_player, PLAYER_ID);
        ASSERT_EQ(world->GetPlayer(), m_player);

        m_world.terrain.SetFlat(kWorldInputPlayerAt.z);
        const float ground = kWorldInputPlayerAt.z;
        m_world.terrain.ray = [ground](const NiPoint3& o, const NiPoint3& d, NiPoint3& hit) {
            if (d.z >= 0.0f)
                return false;
            hit = o + d * ((ground - o.z) / d.z);
            return true;
        };
        ASSERT_TRUE(m_world.Attach(*world->GetCollisionManager(), m_scene));

        m_camera = std::make_unique<CCamera>();
        m_camera->Init();
        m_camera->SetScreenSize(800.0f, 600.0f);
        m_camera->SetTarget(kWorldInputGroundTarget);
        m_camera->SetPitch(1.2f);
        m_camera->SetDistance(100.0f);
        m_camera->UpdateTransform();
        world->SetCamera(m_camera.get());
        Frame(2);
        s_types.clear();
    }
    void TearDown() override
    {
        CGameWorld* world = CGameWorld::Get();
        world->SetCamera(nullptr);
        m_camera.reset();
        world->DeleteAllGameObjects();
        world->GetCollisionManager()->Reset();
        m_world.Release();
        CInputDevice& input = CInputDevice::Get();
        input.Release();
        for (int32_t i = 0; i < CInputDevice::KEY_BINDING_SIZE; ++i)
            input.SetKeyBinding(i, m_savedBindings[i][0], m_savedBindings[i][1]);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        manager->UseStream(nullptr);
        CNetworkMgr::SetPacketObserver(nullptr);
        s_types.clear();
        // The world's collision group is the engine's: a fresh world before the engine stops.
        CGameWorld::Destroy();
        CGameWorld::Create();
        if (!m_engineStarted)
            NiShutDownEngine();
        NetTest::TearDown();
    }

    // A key goes down or up as the keyboard reports it: an event for the window's messages, and
    // the keyboard state the world's keys read apart from them (a pushed event does not reach it).
    static void Key(int32_t dik, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        for (const SWorldInputKey& k : kWorldInputKeys)
            if (k.dik == dik)
                e.key.keysym.scancode = k.scancode;
        ASSERT_NE(e.key.keysym.scancode, SDL_SCANCODE_UNKNOWN) << dik;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        int count = 0;
        Uint8* held = const_cast<Uint8*>(SDL_GetKeyboardState(&count));
        ASSERT_NE(held, nullptr);
        ASSERT_LT(int(e.key.keysym.scancode), count);
        held[e.key.keysym.scancode] = down ? 1 : 0;
    }
    static void Button(Uint8 button, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void MoveMouse(int x, int y, int dx, int dy)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // A right click on the middle of the screen (the ground the camera looks at): the cursor
    // there, a frame, the press, a frame, the release, then `framesAfter` frames. `whilePressed`
    // runs between the press's frame and the release.
    void RightClickTheMiddle(int framesAfter = 1, const std::function<void()>& whilePressed = {})
    {
        MoveMouse(400, 300, 0, 0);
        Frame();
        Button(SDL_BUTTON_RIGHT, true);
        Frame();
        if (whilePressed)
            whilePressed();
        Button(SDL_BUTTON_RIGHT, false);
        Frame(framesAfter);
    }
    // Frames of 20 ms: the input poll, then the world's steps before the network.
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            CInputDevice::Get().Update();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            s_now += 20;
            m_time += 0.02f;
            CGameWorld::Get()->PreUpdate(m_time, 0.02f, true);
        }
    }
    std::vector<int> TakeTypes()
    {
        std::vector<int> types;
        types.swap(s_types);
        return types;
    }
};

TEST_F(GameWorldInputTest, RightClickOnTheGroundWalksThePlayerThere)
{
    RightClickTheMiddle(1, [] { EXPECT_TRUE(CGameWorld::Get()->GetMouseClickMoveDest().active); });
    ASSERT_TRUE(m_player->IsGoingToDestination());
    // The point under the middle of the screen, where the camera looks.
    EXPECT_NEAR(m_player->GetDestination().x, kWorldInputGroundTarget.x, 0.5f);
    EXPECT_NEAR(m_player->GetDestination().y, kWorldInputGroundTarget.y, 0.5f);
    EXPECT_EQ(m_player->GetDestinationKind(), 0u);
    // The destination is marked on the ground.
    EXPECT_TRUE(CGameWorld::Get()->GetMouseClickMoveDest().decal);
    // The target cancelled (182), then the walk's start reported (151).
    EXPECT_EQ((std::vector<int>{182, 151}), TakeTypes());

    // About 40 units at 45 a second; the walk ends on the point and the stop is reported.
    int frames = 0;
    while (m_player->IsGoingToDestination() && frames < 200)
    {
        Frame();
        ++frames;
    }
    Frame();
    EXPECT_FALSE(m_player->IsGoingToDestination());
    EXPECT_NEAR(frames, 40.0f / (45.0f * 0.02f), 3.0f);
    EXPECT_NEAR(m_player->GetPosition().y, kWorldInputGroundTarget.y, 1.0f);
    std::vector<int> types = TakeTypes();
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(153, types.back());
    EXPECT_EQ(0, m_player->GetMoveVelocity().Length());
}

// An NPC joins the collision group of the player near it: the player walking to a clicked
// point behind the NPC stops at it instead of walking through. The volume sits on the NPC's root
// (a wall facing the player) or, as a loaded model carries it, on the model's own node below the
// root (a box around the body).
class GameWorldNpcBlockTest : public GameWorldInputTest, public testing::WithParamInterface<bool>
{};

// An NPC standing at a place, its collision volume on its root or (as a loaded model carries it)
// on a model node of its own below the root, with a small triangle for its bound; told that its
// model carries a collision object, as the model's load tells it, and added to the world as
// object 900 under the name. Null when the world refuses it.
CNpc* AddNpcWithCollision(const NiPoint3& at, NiBoundingVolume* bound, bool onModelNode, const char* name)
{
    auto* npc = static_cast<CNpc*>(CEntity::Create(&CNpc::CreateEntity));
    if (npc == nullptr)
        return nullptr;
    auto* scene = new CSceneObject;
    NiTransform place;
    place.MakeIdentity();
    place.m_Translate = at;
    scene->InitSceneObject(place, 0, 0, false);
    NiNode* root = scene->GetDynamicModelRootNode();
    NiNode* holder = root;
    if (onModelNode)
    {
        holder = new NiNode;
        root->AttachChild(holder);
    }
    auto* data = new NiCollisionData(holder);
    data->SetModelABV(bound);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    holder->SetCollisionObject(data);
    holder->AttachChild(CollisionTestFloor(0, 0, 0, 0.5f));
    root->Update(0.0f);
    scene->SetGameObject(npc);
    npc->SetSceneObject(scene);
    npc->OnMessage(nullptr, ENTM_SET_PASSABLE_B, 0, 0);
    CGameWorld* world = CGameWorld::Get();
    if (!world->AddObject(900, OBJECT_KIND_MONSTER, name))
        return nullptr;
    world->AddGameObject(npc, 900);
    return npc;
}

TEST_P(GameWorldNpcBlockTest, AnNpcInThePathStopsTheWalkingPlayer)
{
    {
        const struct
        {
            bool onModelNode;
        } c{GetParam()};
        const NiPoint3 npcAt(10, 10, 5);
        NiBoundingVolume* bound =
            c.onModelNode
                // 3 across each way and 6 high, standing on the NPC's feet.
                ? static_cast<NiBoundingVolume*>(new NiBoxBV(NiPoint3(3, 3, 6), NiPoint3(0, 0, 6), NiPoint3::UNIT_X,
                                                             NiPoint3::UNIT_Y, NiPoint3::UNIT_Z))
                // Solid on its far side, facing the player (+y).
                : new NiHalfSpaceBV(NiPoint3(0, 0, 0), NiPoint3(0, -1, 0));
        CNpc* npc = AddNpcWithCollision(npcAt, bound, c.onModelNode, "boulder");
        ASSERT_NE(npc, nullptr);
        ASSERT_FALSE(npc->IsPassable());

        RightClickTheMiddle();
        ASSERT_TRUE(m_player->IsGoingToDestination());
        for (int frames = 0; frames < 150 && m_player->IsGoingToDestination(); ++frames)
            Frame();
        // It walked toward the NPC (from y = 20) and stopped short of its face at y = 10.
        EXPECT_LT(m_player->GetPosition().y, 19.0f);
        EXPECT_GT(m_player->GetPosition().y, npcAt.y);
    }
}
INSTANTIATE_TEST_SUITE_P(Volumes, GameWorldNpcBlockTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& volume) {
                             return volume.param ? "BoxOnTheModelsNode" : "WallOnTheRoot";
                         });

// While the player's input is locked (busy) a right click on the ground does not walk it.
TEST_F(GameWorldInputTest, ABusyPlayerDoesNotWalkToARightClick)
{
    m_player->OnMessage(nullptr, ENTM_LOCK_INPUT, 0, 5000);
    ASSERT_NE(m_player->GetInputLockTime(), 0.0f);
    RightClickTheMiddle(3);
    EXPECT_FALSE(m_player->IsGoingToDestination());
}

// The free camera (the camera not following the player) starts over the player and reports its
// place to the server as a stop, at once and then once a second.
TEST_F(GameWorldInputTest, TheFreeCameraStartsAtThePlayerAndReportsItsPlaceOnceASecond)
{
    CGameWorld* world = CGameWorld::Get();
    const uint32_t start = s_now;
    world->UpdateFreeCamera(m_camera.get(), kWorldInputPlayerAt, 0.02f);
    EXPECT_EQ(m_camera->GetTarget(), kWorldInputPlayerAt);
    EXPECT_EQ(world->GetFreeCamera().position, kWorldInputPlayerAt);
    int reports = 0;
    for (int frame = 0; frame < 60; ++frame)
    {
        for (int type : TakeTypes())
            reports += type == 153 ? 1 : 0;
        s_now += 20;
        world->UpdateFreeCamera(m_camera.get(), NiPoint3(0, 0, 0), 0.02f);
    }
    for (int type : TakeTypes())
        reports += type == 153 ? 1 : 0;
    // 1.2 s: the first report and the one a second later.
    EXPECT_EQ(s_now - start, 1200u);
    EXPECT_EQ(reports, 2);
    // It stays where it flew, not where the player is.
    EXPECT_EQ(m_camera->GetTarget(), kWorldInputPlayerAt);
}

// While a ground skill waits, its circle follows the ground point under the cursor, takes a new
// radius when the skill's changes, and a left click uses the skill there.
TEST_F(GameWorldInputTest, TheGroundSelectionCircleFollowsTheCursorUntilTheClick)
{
    CGameWorld* world = CGameWorld::Get();
    MoveMouse(400, 300, 0, 0);
    Frame();
    EXPECT_FALSE(world->GetGroundSelection().decal);
    world->SetGroundSelection(1, 30.0f);
    Frame();
    ASSERT_TRUE(world->GetGroundSelection().decal);
    const float small = world->GetGroundSelection().decal->GetRadius();
    EXPECT_NEAR(world->GetGroundSelection().position.x, kWorldInputGroundTarget.x, 0.5f);
    EXPECT_NEAR(world->GetGroundSelection().position.y, kWorldInputGroundTarget.y, 0.5f);
    EXPECT_EQ(0, world->GetGroundSelection().radiusChanged);
    world->SetGroundSelection(1, 90.0f);
    Frame();
    EXPECT_GT(world->GetGroundSelection().decal->GetRadius(), small);
    EXPECT_EQ(0, world->GetGroundSelection().radiusChanged);
    Button(SDL_BUTTON_LEFT, true);
    Frame();
    EXPECT_EQ(1, world->GetGroundSelection().mode);
    Button(SDL_BUTTON_LEFT, false);
    Frame();
    EXPECT_EQ(0, world->GetGroundSelection().mode);
}

TEST_F(GameWorldInputTest, ADragOrBothButtonsDropTheClickMove)
{
    struct Case
    {
        const char* name;
        int dragX; // cursor movement between press and release
        bool both; // the left button pressed with the right
    };
    const Case cases[] = {
        {"a drag of 101 pixels", 101, false},
        {"both buttons together", 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MoveMouse(400, 300, 0, 0);
        Frame();
        Button(SDL_BUTTON_RIGHT, true);
        if (c.both)
            Button(SDL_BUTTON_LEFT, true);
        Frame();
        if (c.dragX)
        {
            MoveMouse(400 + c.dragX, 300, c.dragX, 0);
            Frame();
        }
        EXPECT_FALSE(CGameWorld::Get()->GetMouseClickMoveDest().active);
        Button(SDL_BUTTON_RIGHT, false);
        Button(SDL_BUTTON_LEFT, false);
        Frame(2);
        EXPECT_FALSE(m_player->IsGoingToDestination());
    }
}

TEST_F(GameWorldInputTest, WindowKeysToggleUnderTheirModifiers)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> held; // modifiers held around the key
        int32_t key;
        int32_t uiid;
        bool shownAfter;
    };
    const Case cases[] = {
        {"I opens the inventory", {}, DIK_I, UIID_INVENTORY, true},
        {"I again closes it", {}, DIK_I, UIID_INVENTORY, false},
        {"I with the left Alt does nothing", {DIK_LMENU}, DIK_I, UIID_INVENTORY, false},
        {"M opens the world map", {}, DIK_M, UIID_WORLDMAP, true},
        {"K opens the skills", {}, DIK_K, UIID_SKILL, true},
        {"H opens the equipment", {}, DIK_H, UIID_EQUIP, true},
        {"S alone is no system menu", {}, DIK_S, UIID_SYSTEM_MENU, false},
        {"Alt and S open the system menu", {DIK_LMENU}, DIK_S, UIID_SYSTEM_MENU, true},
        {"Ctrl and N are no keyboard menu", {DIK_LCONTROL}, DIK_N, UIID_KEYBOARD_MENU, false},
        {"N opens the keyboard menu", {}, DIK_N, UIID_KEYBOARD_MENU, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int32_t dik : c.held)
            Key(dik, true);
        Key(c.key, true);
        Frame();
        Key(c.key, false);
        for (int32_t dik : c.held)
            Key(dik, false);
        Frame(2);
        EXPECT_EQ(c.shownAfter, UIManager::Get()->IsWindowShowed(c.uiid));
    }
}

// A click in the world closes the two collect windows; so does every frame while the left button
// stays down, also for windows opened after the press. Without mouse activity they stay.
TEST_F(GameWorldInputTest, MouseActivityInTheWorldClosesTheCollectWindows)
{
    UIManager* ui = UIManager::Get();
    const auto openBoth = [ui] {
        ui->OpenWindow(UIID_COLLECT);
        ui->OpenWindow(UIID_MONSTER_COLLECT);
        ASSERT_TRUE(ui->IsWindowShowed(UIID_COLLECT));
        ASSERT_TRUE(ui->IsWindowShowed(UIID_MONSTER_COLLECT));
    };
    const auto expectShown = [ui](bool shown) {
        EXPECT_EQ(shown, ui->IsWindowShowed(UIID_COLLECT));
        EXPECT_EQ(shown, ui->IsWindowShowed(UIID_MONSTER_COLLECT));
    };
    MoveMouse(400, 300, 0, 0);
    Frame();
    openBoth();
    Frame(2);
    expectShown(true);

    Button(SDL_BUTTON_LEFT, true);
    Frame();
    expectShown(false);

    openBoth();
    Frame();
    {
        SCOPED_TRACE("opened while the left button is held");
        expectShown(false);
    }
    Button(SDL_BUTTON_LEFT, false);
    Frame();
    openBoth();
    Frame(2);
    expectShown(true);
}

// Esc with a target and no skill in use drops the target (the player answers the world's
// queries itself); the cancel reaches the server.
TEST_F(GameWorldInputTest, EscapeDropsTheTarget)
{
    CCharacterTestScene* body = nullptr;
    CPcUnderTest* other = MakeRecordedPc(&body, NiPoint3(10, 0, 5)).release();
    const uint64_t otherId = 0x700000005ull;
    CGameWorld::Get()->AddGameObject(other, otherId);
    uint64_t id = otherId;
    CGameWorld::Get()->SendMessageToPlayer(ENTM_CHOOSE_TARGET, reinterpret_cast<intptr_t>(&id),
                                           reinterpret_cast<intptr_t>(static_cast<CGameObject*>(other)));
    ASSERT_EQ(m_player->GetActionTarget(), other);
    EXPECT_TRUE(CGameWorld::Get()->OnPlayerQuery(ENTM_HAS_TARGET));
    TakeTypes();
    Key(DIK_ESCAPE, true);
    Frame();
    Key(DIK_ESCAPE, false);
    Frame();
    EXPECT_EQ(m_player->GetActionTarget(), nullptr);
    EXPECT_FALSE(CGameWorld::Get()->OnPlayerQuery(ENTM_HAS_TARGET));
    const std::vector<int> types = TakeTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), 182), types.end()) << "the cancel of the target";
}

// The world deletes the player and the target it holds in address order: whichever goes first,
// the other forgets it (ASan reports a read of the one gone).
TEST_F(GameWorldInputTest, ThePlayerAndItsTargetAreDeletedTogether)
{
    for (int round = 0; round < 4; ++round)
    {
        CCharacterTestScene* body = nullptr;
        CPcUnderTest* other = MakeRecordedPc(&body, NiPoint3(10, 0, 5)).release();
        uint64_t id = 0x700000010ull + static_cast<uint64_t>(round);
        CGameWorld::Get()->AddGameObject(other, id);
        CGameWorld::Get()->SendMessageToPlayer(ENTM_CHOOSE_TARGET, reinterpret_cast<intptr_t>(&id),
                                               reinterpret_cast<intptr_t>(static_cast<CGameObject*>(other)));
        ASSERT_EQ(m_player->GetActionTarget(), other);
        if (round % 2 == 0)
        {
            // The target goes first, as it leaves sight.
            CGameWorld::Get()->DropFromObjectList(other, true);
            CGameWorld::Get()->DeleteAllGameObjects();
        }
        else
            CGameWorld::Get()->DeleteAllGameObjects();
        // A new player for the next round.
        m_player = new CPlayer;
        m_scene = new CCharacterTestScene;
        NiTransform start;
        start.MakeIdentity();
        start.m_Translate = kWorldInputPlayerAt;
        m_scene->InitSceneObject(start, 0, 0, false);
        m_scene->CreateABVRoot();
        m_scene->SetGameObject(m_player);
        m_player->SetSceneObject(m_scene);
        m_player->InitStates();
        CGameWorld::Get()->SetPlayer(m_player, PLAYER_ID);
        ASSERT_TRUE(m_world.Attach(*CGameWorld::Get()->GetCollisionManager(), m_scene));
    }
}

// The action keys act only when their state allows: Z with a full stream gauge, C with a combat job
// (the line flips: life 0 asks for 1, combat 1 for 0), F5 selects the player itself, R loots the
// selected target once it is lootable and the target window shows.
TEST_F(GameWorldInputTest, ActionKeysUnderTheirConditions)
{
    CGameInfo* info = CGameInfo::Get();
    const uint64_t deadId = 0x700000020ull;
    CGameWorld* world = CGameWorld::Get();
    ASSERT_TRUE(world->AddObject(deadId, 0, "dead monster"));
    struct Case
    {
        const char* name;
        int32_t key;
        int32_t gauge;      // stream gauge state
        uint8_t combatJob;  // 0: none
        uint8_t jobClass;   // 0 life, 1 combat
        bool lootable;      // the selected object
        bool targetShown;   // the target window
        int expectedPacket; // -1: none
        int expectedByte;   // the packet's third byte, -1: not checked
        bool selfTarget;    // the player targets itself afterwards
        bool lootRequested; // the auto-loot request names the selected object
    };
    const Case cases[] = {
        {"Z with a full gauge", DIK_Z, 1, 0, 0, false, false, 308, -1, false, false},
        {"Z with a filling gauge", DIK_Z, 0, 0, 0, false, false, -1, -1, false, false},
        {"C from the life line", DIK_C, 0, 3, 0, false, false, 190, 1, false, false},
        {"C from the combat line", DIK_C, 0, 3, 1, false, false, 190, 0, false, false},
        {"C without a combat job", DIK_C, 0, 0, 0, false, false, -1, -1, false, false},
        {"C in an unknown job class", DIK_C, 0, 3, 7, false, false, -1, -1, false, false},
        {"F5 selects the player", DIK_F5, 0, 0, 0, false, false, -1, -1, true, false},
        {"R on a lootable target", DIK_R, 0, 0, 0, true, true, -1, -1, false, true},
        {"R without the target window", DIK_R, 0, 0, 0, true, false, -1, -1, false, false},
        {"R on a target not lootable", DIK_R, 0, 0, 0, false, true, -1, -1, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        info->SetStreamGaugeState(c.gauge);
        info->SetCombatJob(c.combatJob);
        info->SetJobClass(c.jobClass);
        info->SetAutoLootOption(true);
        info->SetAutoLoot(0, 0);
        info->SetSelectedObjectId(static_cast<int64_t>(deadId));
        world->SetLootable(deadId, c.lootable);
        // Dropping the target closes the target window: shown or not after that.
        m_player->OnMessage(m_player, ENTM_CANCEL_TARGET, 0, 0);
        UIManager::Get()->ShowWindow(UIID_TARGET, c.targetShown);
        TakeTypes();
        s_last.clear();
        Key(c.key, true);
        Frame();
        Key(c.key, false);
        Frame();
        const std::vector<int> types = TakeTypes();
        for (int type : {308, 190})
            EXPECT_EQ(type == c.expectedPacket, std::count(types.begin(), types.end(), type) == 1) << type;
        if (c.expectedByte >= 0)
        {
            ASSERT_EQ(s_last.size(), 3u);
            EXPECT_EQ(c.expectedByte, s_last[2]);
        }
        EXPECT_EQ(c.selfTarget, m_player->GetActionTarget() == m_player);
        EXPECT_EQ(c.lootRequested, info->GetAutoLootTarget() == static_cast<int64_t>(deadId));
    }
    UIManager::Get()->ShowWindow(UIID_TARGET, false);
    info->SetAutoLoot(0, 0);
    info->SetAutoLootOption(false);
    info->SetStreamGaugeState(0);
    info->SetCombatJob(0);
    info->SetJobClass(0);
    m_player->OnMessage(m_player, ENTM_CANCEL_TARGET, 0, 0);
}

// The character under the cursor is chosen by drawing (see GameWorldPick.render.cpp): with no
// renderer to draw in, and so no colour picker (a report), a model under the cursor is not picked
// and the click goes on as over the ground.
TEST_F(GameWorldInputTest, WithoutARendererNoCharacterIsPicked)
{
    CGameWorld* world = CGameWorld::Get();
    ASSERT_EQ(world->GetColorPicker(), nullptr);
    CCharacterTestScene* body = nullptr;
    auto pc = MakeRecordedPc(&body, NiPoint3(0, -20, 5));
    body->GetDynamicModelRootNode()->AttachChild(CollisionTestFloor(0, 0, 1.0f, 2.0f));
    body->GetDynamicModelRootNode()->Update(0.0f);
    world->AddGameObject(pc.release(), 0x700000101ull);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(m_camera->WorldToScreen(NiPoint3(0, -20, 6), x, y));
    MoveMouse(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 0, 0);
    Frame();
    const uint32_t reports = GetAssertionReportCount();
    uint64_t id = 1;
    EXPECT_EQ(world->PickObjectUnderCursor(id), nullptr);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(GetAssertionReportCount(), reports + 1) << "the missing picker";
}

// A character body whose model root stands where the body was placed, so that the tab step
// finds it in view.
class CInputRootedScene : public CCharacterTestScene
{
public:
    explicit CInputRootedScene(const NiPoint3& at)
    {
        m_spRoot = new NiNode;
        m_spRoot->SetTranslate(at);
        m_spRoot->SetWorldBound(NiBound(at, 1.0f));
    }
    NiNode* GetModelRoot() override { return m_spRoot; }
    NiNodePtr m_spRoot;
};

// Tab on a monster in view and the sub-menu's follow hand the player the object id by address,
// as a click does: the player targets the monster and sends its id with the attack request
// (packet 301), and follows the current target.
TEST_F(GameWorldInputTest, TabAndTheFollowChoiceHandThePlayerTheTargetsId)
{
    CGameWorld* world = CGameWorld::Get();
    const uint64_t monsterId = 0x700000031ull;
    // Above the ground, so that the ground behind it hides nothing.
    const NiPoint3 at(kWorldInputGroundTarget.x, kWorldInputGroundTarget.y, kWorldInputGroundTarget.z + 2.0f);
    auto* monster = new CPcUnderTest;
    auto* body = new CInputRootedScene(at);
    NiTransform start;
    start.MakeIdentity();
    start.m_Translate = at;
    body->InitSceneObject(start, 0, 0, false);
    body->SetGameObject(monster);
    monster->SetSceneObject(body);
    monster->InitStates();
    ASSERT_TRUE(world->AddObject(monsterId, 0, "monster"));
    world->AddGameObject(monster, monsterId);
    TakeTypes();
    s_last.clear();
    world->SelectNextTarget();
    EXPECT_EQ(m_player->GetActionTarget(), monster);
    const std::vector<int> types = TakeTypes();
    ASSERT_FALSE(types.empty());
    ASSERT_EQ(types.back(), 301) << "the attack request is the last packet";
    uint64_t sent = 0;
    ASSERT_GE(s_last.size(), 2u + sizeof(sent));
    std::memcpy(&sent, s_last.data() + 2, sizeof(sent));
    EXPECT_EQ(sent, monsterId);

    CGameInfo::Get()->SetTargetId(static_cast<int64_t>(monsterId));
    ASSERT_FALSE(m_player->IsFollowing());
    UIManager::Get()->ExecuteMenuCommand(17);
    EXPECT_TRUE(m_player->IsFollowing());
    EXPECT_EQ(m_player->GetFollowTargetId(), monsterId);
    m_player->OnMessage(m_player, ENTM_CANCEL_TARGET, 0, 0);
}

// The number keys use their quick slot on the current page, on the Alt row with Alt and on the
// Ctrl row with Ctrl (Ctrl first); the slot's serial shows which record was used.
TEST_F(GameWorldInputTest, NumberKeysUseTheirQuickSlotOfTheRowTheModifiersChoose)
{
    CGameInfo* info = CGameInfo::Get();
    const int32_t page = 2;
    info->SetQuickSlotTab(page);
    // Serial = 100 * row + slot; slot 1 of the page is left empty.
    for (int32_t row : {page, 4, 5})
        for (int32_t slot : {0, 1, 11})
        {
            if (row == page && slot == 1)
                continue;
            SItemData record;
            record.typeId = 902;
            record.itemType = 97;
            record.serial = 100 * row + slot;
            record.quickSlotIndex = slot;
            info->SetQuickSlotItem(record, row);
        }
    struct Case
    {
        const char* name;
        int32_t key;
        bool ctrl, alt;
        int32_t serial; // -1: nothing used
    };
    const Case cases[] = {
        {"1 on the page", DIK_1, false, false, 200}, {"= is the twelfth slot", DIK_EQUALS, false, false, 211},
        {"an empty slot", DIK_2, false, false, -1},  {"Alt+1", DIK_1, false, true, 400},
        {"Ctrl+=", DIK_EQUALS, true, false, 511},    {"Ctrl wins over Alt", DIK_2, true, true, 501},
    };
    CGameWorld* world = CGameWorld::Get();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world->SetSkillTargetMode(false, -1);
        info->SetAutoLoot(1, 77);
        if (c.ctrl)
            Key(DIK_LCONTROL, true);
        if (c.alt)
            Key(DIK_LMENU, true);
        Key(c.key, true);
        Frame();
        Key(c.key, false);
        if (c.ctrl)
            Key(DIK_LCONTROL, false);
        if (c.alt)
            Key(DIK_LMENU, false);
        Frame();
        EXPECT_EQ(c.serial >= 0, world->IsSkillTargetMode());
        if (c.serial >= 0)
        {
            EXPECT_EQ(c.serial, world->GetGroundSelection().pendingId);
        }
        EXPECT_EQ(0, info->GetAutoLootTarget());
    }
    world->SetSkillTargetMode(false, -1);
    for (int32_t row : {page, 4, 5})
        for (int32_t slot : {0, 1, 11})
            info->RemoveQuickSlotItem(slot, row);
    info->SetQuickSlotTab(0);
}

// The developer keys need developer mode and Ctrl; each press flips its switch once. F9 is read
// from the keyboard as it is, apart from the bindings.
TEST_F(GameWorldInputTest, DeveloperKeysFlipTheirSwitchesInDeveloperModeOnly)
{
    const bool savedCheat = g_enableCheat;
    const bool savedFirstGeometryOnly = CRenderer::ms_firstGeometryOnly;
    const bool savedHorizonBuffer = CRenderer::ms_renderHorizonBuffer;
    CRenderer::ms_firstGeometryOnly = false;
    CRenderer::ms_renderHorizonBuffer = false;
    struct Case
    {
        const char* name;
        bool developer;
        bool ctrl;
        int32_t key;
        int32_t toggle1, toggle2; // the switches afterwards
        bool debugDisplay;
        bool firstGeometryOnly; // the renderer's horizon-culled geometry: the first one only
    };
    const Case cases[] = {
        {"Ctrl+U outside developer mode", false, true, DIK_U, 0, 0, false, false},
        {"U without Ctrl", true, false, DIK_U, 0, 0, false, false},
        {"Ctrl+U", true, true, DIK_U, 1, 0, false, false},
        {"Ctrl+Y", true, true, DIK_Y, 1, 1, false, false},
        {"Ctrl+U again", true, true, DIK_U, 0, 1, false, false},
        {"Ctrl+debug display outside developer mode", false, true, DIK_G, 0, 1, false, false},
        {"Ctrl+debug display", true, true, DIK_G, 0, 1, true, false},
        {"Ctrl+debug display again", true, true, DIK_G, 0, 1, false, false},
        {"Ctrl+F9 outside developer mode", false, true, DIK_F9, 0, 1, false, false},
        {"F9 without Ctrl", true, false, DIK_F9, 0, 1, false, false},
        {"Ctrl+F9", true, true, DIK_F9, 0, 1, false, true},
        {"Ctrl+F9 again", true, true, DIK_F9, 0, 1, false, false},
    };
    const CGameWorld* world = CGameWorld::Get();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_enableCheat = c.developer;
        if (c.ctrl)
            Key(DIK_LCONTROL, true);
        Key(c.key, true);
        Frame();
        // Held keys do not act again.
        Frame(2);
        Key(c.key, false);
        if (c.ctrl)
            Key(DIK_LCONTROL, false);
        Frame();
        EXPECT_EQ(c.toggle1, world->GetDeveloperToggles()[0]);
        EXPECT_EQ(c.toggle2, world->GetDeveloperToggles()[1]);
        EXPECT_EQ(c.debugDisplay, world->IsDebugDisplayOn());
        EXPECT_EQ(c.firstGeometryOnly, CRenderer::ms_firstGeometryOnly);
        EXPECT_FALSE(CRenderer::ms_renderHorizonBuffer) << "the outline keeps its console command";
    }
    g_enableCheat = savedCheat;
    CRenderer::ms_firstGeometryOnly = savedFirstGeometryOnly;
    CRenderer::ms_renderHorizonBuffer = savedHorizonBuffer;
}

// Numpad minus with Ctrl steps the developer monster's model up, with Shift down, wrapping over
// the model table's ids; the first step makes the monster (attackable) at the player.
TEST_F(GameWorldInputTest, NumpadMinusStepsTheDeveloperMonsterThroughTheModels)
{
    const bool savedCheat = g_enableCheat;
    const int32_t savedLargest = CModelsInfo::ms_maxModelId;
    const int32_t savedIndex = CGameWorld::ms_developerModelIndex;
    const bool savedToMake = CGameWorld::ms_bDeveloperMonsterToMake;
    CModelsInfo::ms_maxModelId = 2;
    CGameWorld::ms_developerModelIndex = -1;
    CGameWorld::ms_bDeveloperMonsterToMake = true;
    CGameWorld* world = CGameWorld::Get();
    world->SetRecording(true);
    struct Case
    {
        const char* name;
        bool developer, ctrl, shift;
        int32_t model; // the model index afterwards; -1: no step yet
    };
    const Case cases[] = {
        {"outside developer mode", false, true, false, -1},
        {"without a modifier", true, false, false, -1},
        {"the first step makes the monster", true, true, false, 0},
        {"up", true, true, false, 1},
        {"up to the largest id", true, true, false, 2},
        {"past the largest id wraps to 0", true, true, false, 0},
        {"down from 0 wraps to the largest id", true, false, true, 2},
        {"down", true, false, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_enableCheat = c.developer;
        world->ClearRecords();
        if (c.ctrl)
            Key(DIK_LCONTROL, true);
        if (c.shift)
            Key(DIK_LSHIFT, true);
        Key(DIK_NUMPADMINUS, true);
        Frame();
        Key(DIK_NUMPADMINUS, false);
        if (c.ctrl)
            Key(DIK_LCONTROL, false);
        if (c.shift)
            Key(DIK_LSHIFT, false);
        Frame();
        EXPECT_EQ(c.model, CGameWorld::ms_developerModelIndex);
        const SWorldObject* monster = world->FindGameObject(CGameWorld::DEVELOPER_MONSTER_ID);
        ASSERT_EQ(c.model >= 0, monster != nullptr);
        if (!monster)
            continue;
        EXPECT_EQ(0, world->GetObjectType(CGameWorld::DEVELOPER_MONSTER_ID));
        EXPECT_EQ(-2, world->GetRelation(CGameWorld::DEVELOPER_MONSTER_ID));
        // The model change went to the monster once.
        int changes = 0;
        for (const SEntityMessageRecord& m : world->GetEntityMessages())
            if (m.objectId == CGameWorld::DEVELOPER_MONSTER_ID && m.message == ENTM_CHANGE_MODEL)
            {
                ++changes;
                EXPECT_EQ(c.model, m.arg1);
            }
        EXPECT_EQ(1, changes);
    }
    world->SetRecording(false);
    world->ClearRecords();
    g_enableCheat = savedCheat;
    CModelsInfo::ms_maxModelId = savedLargest;
    CGameWorld::ms_developerModelIndex = savedIndex;
    CGameWorld::ms_bDeveloperMonsterToMake = savedToMake;
}

// The developer appearance keys act on their release in developer mode: numpad 1 steps the
// upper body through the shape table's models (from the first, wrapping after the last) and
// shows the item of that model, numpad 7 the hair by the model id itself; each goes to the
// player as message 32 with a copy of its appearance and the part.
TEST_F(GameWorldInputTest, AppearanceKeysStepThePlayersPartsThroughTheShapeTable)
{
    const bool savedCheat = g_enableCheat;
    const SPcShape before = *CGameInfo::Get()->GetPlayerAppearance();
    const int32_t tgt = before.GetTribeGenderType();
    ASSERT_TRUE(tgt >= 0 && tgt < SPcShape::TGT_SIZE);
    std::vector<SPcModelInfo>& uppers = SPcShape::ms_modelNames[tgt][SPcShape::MODEL_UPPER];
    std::vector<SPcModelInfo>& hairs = SPcShape::ms_modelNames[tgt][SPcShape::MODEL_HAIR];
    const std::vector<SPcModelInfo> savedUppers = uppers, savedHairs = hairs;
    uppers.assign(2, SPcModelInfo());
    uppers[0].id = 300;
    uppers[1].id = 301;
    hairs.assign(2, SPcModelInfo());
    hairs[0].id = 2;
    hairs[1].id = 5;
    struct Case
    {
        const char* name;
        bool developer;
        int32_t key;
        int32_t part;  // of message 32; 0: none sent
        int32_t value; // the part's field in the record sent
    };
    const Case cases[] = {
        {"outside developer mode", false, DIK_NUMPAD1, 0, 0},
        {"the first upper body", true, DIK_NUMPAD1, 9, 5010},
        {"the next one", true, DIK_NUMPAD1, 9, 5011},
        {"after the last, the first again", true, DIK_NUMPAD1, 9, 5010},
        {"the hair by its model id", true, DIK_NUMPAD7, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_enableCheat = c.developer;
        m_scene->shapes.clear();
        Key(c.key, true);
        Frame();
        EXPECT_TRUE(m_scene->shapes.empty()) << "nothing on the press";
        Key(c.key, false);
        Frame();
        ASSERT_EQ(m_scene->shapes.size(), c.part ? 1u : 0u);
        if (!c.part)
            continue;
        const SPcShape& sent = m_scene->shapes[0];
        EXPECT_EQ(c.part == 9 ? sent.upperEquip : sent.hairType, c.value);
        // The rest is the player's record; the game state keeps its own.
        EXPECT_EQ(c.part == 9 ? sent.hairType : sent.upperEquip, c.part == 9 ? before.hairType : before.upperEquip);
        EXPECT_EQ(CGameInfo::Get()->GetPlayerAppearance()->upperEquip, before.upperEquip);
        bool partSent = false;
        for (const auto& m : m_scene->seen)
            partSent = partSent || (m.id == ENTM_SET_SHAPE_PART && m.a2 == c.part);
        EXPECT_TRUE(partSent);
    }
    g_enableCheat = savedCheat;
    uppers = savedUppers;
    hairs = savedHairs;
}

// The ping goes out once 20 s of frame time have added up (the fixture's first frames count),
// then after every further 20 s; one long frame counts once.
TEST_F(GameWorldInputTest, ThePingFollowsTwentySecondsOfFrameTime)
{
    CGameWorld* world = CGameWorld::Get();
    TakeTypes();
    const struct
    {
        float dt;
        int pings;
    } steps[] = {{19.0f, 0}, {0.5f, 0}, {0.6f, 1}, {19.0f, 0}, {1.5f, 1}, {45.0f, 1}, {19.0f, 0}, {1.5f, 1}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.dt);
        world->ProcessKeepAlive(step.dt);
        const std::vector<int> types = TakeTypes();
        EXPECT_EQ(step.pings, std::count(types.begin(), types.end(), 106));
    }
}

// The world's look-ups read the live objects: where the walking player stands, where it faces,
// which border of the map it nears, and where its target and the characters in sight are.
TEST_F(GameWorldInputTest, ThePositionHeadingAndBorderSideFollowTheWalkingPlayer)
{
    CGameWorld* world = CGameWorld::Get();
    EXPECT_NEAR(world->GetPlayerPosition()->y, kWorldInputPlayerAt.y, 1e-3f);
    RightClickTheMiddle();
    ASSERT_TRUE(m_player->IsGoingToDestination());
    Frame(20);
    const NiPoint3 at = m_player->GetPosition();
    ASSERT_LT(at.y, kWorldInputPlayerAt.y - 5.0f) << "the player walks toward -y";
    EXPECT_FLOAT_EQ(world->GetPlayerPosition()->x, at.x);
    EXPECT_FLOAT_EQ(world->GetPlayerPosition()->y, at.y);
    EXPECT_FLOAT_EQ(world->GetCharacterPosition(PLAYER_ID)->y, at.y);
    float x = 0.0f;
    float y = 0.0f;
    AngleToDirection(-world->GetPlayerHeading(), x, y);
    EXPECT_NEAR(x, 0.0f, 0.05f);
    EXPECT_NEAR(y, -1.0f, 0.05f) << "the heading faces the walk";

    // A map centre 1239 units north of the player: no border yet; a few steps on, the south one.
    const NiPoint3 centre(at.x, at.y + 1239.0f, 0.0f);
    const auto border = [&](float& weight) {
        world->SetSeamlessWorld(true);
        world->GetSeamlessWorld()->SetCurrentMapCenter(centre);
        const int32_t side = world->GetMapBorderSide();
        weight = world->GetBorderBlendFactor(4);
        world->SetSeamlessWorld(false);
        return side;
    };
    float before = 0.0f;
    EXPECT_EQ(CGameWorld::MAP_BORDER_NONE, border(before));
    Frame(5);
    ASSERT_LT(m_player->GetPosition().y, at.y - 2.0f);
    float after = 0.0f;
    EXPECT_EQ(4, border(after));
    EXPECT_LT(after, before) << "the current map weighs less nearer the border";

    // The target the player keeps, wherever it moves; nothing once it is dropped.
    CCharacterTestScene* body = nullptr;
    CPcUnderTest* other = MakeRecordedPc(&body, NiPoint3(40, 0, 5)).release();
    uint64_t otherId = 0x700000021ull;
    world->AddGameObject(other, otherId);
    EXPECT_FLOAT_EQ(world->GetPlayerTargetPosition()->x, 0.0f) << "no target yet";
    world->SendMessageToPlayer(ENTM_CHOOSE_TARGET, reinterpret_cast<intptr_t>(&otherId),
                               reinterpret_cast<intptr_t>(static_cast<CGameObject*>(other)));
    body->SetPosition(NiPoint3(70, 3, 5));
    EXPECT_FLOAT_EQ(world->GetPlayerTargetPosition()->x, 70.0f);
    EXPECT_FLOAT_EQ(world->GetCharacterPosition(otherId)->y, 3.0f);
    const NiPoint3* unknown = world->GetCharacterPosition(0x700000099ull);
    ASSERT_NE(unknown, nullptr);
    EXPECT_FLOAT_EQ(unknown->Length(), 0.0f);
    world->SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
    EXPECT_FLOAT_EQ(world->GetPlayerTargetPosition()->x, 0.0f);
}

// Talking to an NPC turns it to the player and the player into its talk motion; the end of the
// talk turns the NPC back to the heading it had.
TEST_F(GameWorldInputTest, AnNpcTalkedToTurnsToThePlayerAndBackAtTheEnd)
{
    constexpr uint64_t npcId = 0x700000031ull;
    CGameWorld* world = CGameWorld::Get();
    auto* npc = new CNpc;
    auto* body = new CCharacterTestScene;
    NiTransform start;
    start.MakeIdentity();
    start.m_Translate = NiPoint3(kWorldInputPlayerAt.x, kWorldInputPlayerAt.y + 40.0f, 5.0f);
    body->InitSceneObject(start, 0, 0, false);
    body->SetGameObject(npc);
    npc->SetSceneObject(body);
    npc->InitStates();
    body->SetPosition(start.m_Translate);
    body->SetCurrentAndTargetHeading(1.0f);
    ASSERT_TRUE(world->AddObject(npcId, OBJECT_KIND_VILLAGER, "elder"));
    world->AddGameObject(npc, npcId);
    m_scene->seen.clear();

    GameProxyShowNpcTalk(npcId, "hello");
    // The player stands south of the NPC: the NPC faces -y.
    const NiPoint3 facing = body->GetTargetDirection();
    EXPECT_NEAR(facing.x, 0.0f, 1e-4f);
    EXPECT_NEAR(facing.y, -1.0f, 1e-4f);
    const std::vector<int32_t> ids = m_scene->Ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), ENTM_RESTART_ANIMATION), ids.end()) << "the talk motion";

    GameProxyEndNpcTalk();
    EXPECT_NEAR(body->GetTargetHeading(), 1.0f, 1e-4f) << "back to the heading before the talk";
}

// The console's developer monster stands at the player, facing the way the player faces.
TEST_F(GameWorldInputTest, TheDeveloperMonsterStandsAtThePlayer)
{
    CGameWorld* world = CGameWorld::Get();
    const uint64_t id = CGameWorld::ms_nextDeveloperMonsterId;
    world->MakeDeveloperMonster(0);
    EXPECT_EQ(CGameWorld::ms_nextDeveloperMonsterId, id + 1);
    EXPECT_EQ(0, world->GetObjectType(id));
    EXPECT_EQ(-2, world->GetRelation(id));
    EXPECT_EQ("몬스터", world->GetCharacterName(id));
    ASSERT_NE(world->FindCharacter(id), nullptr);
    EXPECT_NEAR(world->GetCharacterPosition(id)->x, kWorldInputPlayerAt.x, 1e-3f);
    EXPECT_NEAR(world->GetCharacterPosition(id)->y, kWorldInputPlayerAt.y, 1e-3f);
}

} // namespace

namespace
{
// A monster's body lying where the player has walked to loot it.
class CAutoLootCorpse : public CGameObject
{
public:
    const NiPoint3& GetPosition() override { return CGameObject::GetPosition(); }
};
} // namespace

TEST_F(GameWorldInputTest, ArrivingWhereAnAutomaticLootWaitsRightClicksTheBodyAndEndsTheRequest)
{
    CGameInfo* info = CGameInfo::Get();
    CGameWorld* world = CGameWorld::Get();
    const uint64_t corpseId = 0x700000031ull;
    ASSERT_TRUE(world->AddObject(corpseId, 0, "dead monster"));
    world->UpdateRelation(corpseId, 0); // a neutral monster, as it entered sight
    auto* corpse = new CAutoLootCorpse;
    world->AddGameObject(corpse, corpseId);
    world->SetObjectDead(corpseId);
    info->SetAutoLootOption(true);
    const struct
    {
        int32_t kind;
        std::vector<int32_t> messages; // to the player
        bool lootAll;
        bool requestEnds;
    } cases[] = {
        {0, {}, false, false},
        {1, {ENTM_HALT, ENTM_CHOOSE_TARGET, ENTM_LOOT}, false, true},
        {2, {ENTM_HALT, ENTM_CHOOSE_TARGET, ENTM_LOOT}, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        info->SetLootAll(false);
        info->SetAutoLoot(c.kind, static_cast<int64_t>(corpseId));
        world->ClearRecords();
        world->SetRecording(true);
        world->OnMessage(nullptr, ENTM_MOVE_TO_ARRIVED, 0, 0);
        world->SetRecording(false);
        std::vector<int32_t> messages;
        for (const SEntityMessageRecord& record : world->GetEntityMessages())
            if (record.objectId == PLAYER_ID)
                messages.push_back(record.message);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(info->IsLootAll(), c.lootAll);
        EXPECT_EQ(info->GetAutoLootTarget() == 0, c.requestEnds);
        if (c.requestEnds)
        {
            EXPECT_EQ(m_player->GetActionTarget(), corpse);
        }
        m_player->OnMessage(m_player, ENTM_CANCEL_TARGET, 0, 0);
    }
    info->SetAutoLoot(0, 0);
    info->SetAutoLootOption(false);
    info->SetLootAll(false);
}

TEST_F(GameWorldInputTest, ClearingThePlayersTargetClearsTheGameStatesTargetOnlyWithAPlayer)
{
    CGameInfo* info = CGameInfo::Get();
    CGameWorld* world = CGameWorld::Get();
    info->SetTargetId(77);
    world->SetPlayer(nullptr, 0);
    EXPECT_EQ(world->SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0), 0);
    EXPECT_EQ(info->GetTargetId(), 77) << "without a player nothing is cleared";
    world->SetPlayer(m_player, PLAYER_ID);
    world->SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
    EXPECT_EQ(info->GetTargetId(), -1);
}

// A right click on a villager walks the player to him (176) and asks to talk (67): from within
// his reach (his model's radius and 19) the player only turns to him and the talk is asked (351);
// from farther the player walks and the talk is not asked while it walks (the arrival asks it again
// only for an automatic-loot request, whose option a new player's options leave off).
TEST_F(GameWorldInputTest, ATalkIsAskedOnlyFromWithinTheVillagersReach)
{
    CGameWorld* world = CGameWorld::Get();
    const uint64_t elderId = 0x700000041ull;
    ASSERT_TRUE(world->AddObject(elderId, OBJECT_KIND_VILLAGER, "elder"));
    const float radius = 3.75f; // the sample villager's model radius
    const struct
    {
        float distance;
        bool walks;
        bool asked;
    } cases[] = {
        {18.4f, false, true},
        {22.5f, false, true},
        {23.0f, true, false},
        {40.0f, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.distance);
        m_player->OnMessage(nullptr, ENTM_HALT, 0, 0);
        Frame();
        TakeTypes();
        const NiPoint3 at = m_player->GetPosition() + NiPoint3(0.0f, -c.distance, 0.0f);
        float record[4] = {at.x, at.y, at.z, radius};
        uint64_t id = elderId;
        world->SendMessageToPlayer(ENTM_MOVE_TO, reinterpret_cast<intptr_t>(record), reinterpret_cast<intptr_t>(&id));
        world->SendMessageToPlayer(ENTM_TALK_TO, reinterpret_cast<intptr_t>(&id), 0);
        EXPECT_EQ(m_player->IsGoingToDestination(), c.walks);
        const std::vector<int> types = TakeTypes();
        EXPECT_EQ(std::count(types.begin(), types.end(), 351) == 1, c.asked);
    }
}

// The same NPC (the sample villager's box: 6 across, 13.5 high) met in long frames: a frame's step
// at the run speed (45 a second) is up to 13.5 units, longer than the box and the player's capsule
// together (6 + 2 x 2), and the collision test sweeps the capsule along the whole step, so the player
// stops in front of his face (within one step of it), then pressing on keeps it there.
class GameWorldNpcLongFrameTest : public GameWorldInputTest, public testing::WithParamInterface<int>
{
protected:
    void FrameOf(int ms)
    {
        CInputDevice::Get().Update();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        s_now += ms;
        m_time += static_cast<float>(ms) / 1000.0f;
        CGameWorld::Get()->PreUpdate(m_time, static_cast<float>(ms) / 1000.0f, true);
    }
};

TEST_P(GameWorldNpcLongFrameTest, TheWalkStopsAtTheNpcsFace)
{
    const int ms = GetParam();
    // 24 in front of the player (at y = 20, walking toward -y); his face at y = -1.
    const NiPoint3 npcAt(10, -4, 5);
    const float face = npcAt.y + 3.0f;
    CNpc* npc = AddNpcWithCollision(
        npcAt,
        new NiBoxBV(NiPoint3(3, 3, 6.75f), NiPoint3(0, 0, 6.75f), NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z),
        true, "villager");
    ASSERT_NE(npc, nullptr);

    // A right click on the ground behind him walks the player at him (the walk gives up pressed
    // against him), then W presses on for two seconds more.
    RightClickTheMiddle();
    ASSERT_TRUE(m_player->IsGoingToDestination());
    const float step = 45.0f * static_cast<float>(ms) / 1000.0f;
    float nearest = m_player->GetPosition().y;
    for (int t = 0; t < 4000 && m_player->IsGoingToDestination(); t += ms)
    {
        FrameOf(ms);
        nearest = std::min(nearest, m_player->GetPosition().y);
    }
    Key(DIK_W, true);
    for (int t = 0; t < 2000; t += ms)
    {
        FrameOf(ms);
        nearest = std::min(nearest, m_player->GetPosition().y);
    }
    Key(DIK_W, false);
    FrameOf(ms);
    const NiPoint3 end = m_player->GetPosition();
    // Never nearer than his face and the capsule's radius; stopped within a step of it.
    EXPECT_GE(nearest, face + 2.0f - 0.05f) << ms << " ms frames";
    EXPECT_LE(end.y, face + 2.0f + step + 0.05f) << ms << " ms frames";
    EXPECT_NEAR(end.x, kWorldInputPlayerAt.x, 1.0f) << ms << " ms frames";
}
INSTANTIATE_TEST_SUITE_P(Frames, GameWorldNpcLongFrameTest, testing::Values(16, 100, 200, 300),
                         [](const testing::TestParamInfo<int>& frame) { return std::to_string(frame.param) + "ms"; });
