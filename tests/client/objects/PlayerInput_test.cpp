// The local player steered by keys and the mouse pushed through the platform's input: what each
// script of presses leaves in the player (state, speed, heading, position) and which movement
// packets it sends, on flat ground of the collision manager.
#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/objects/Npc.h"
#include "client/objects/Player.h"
#include "client/ui/core/ConsoleCommand.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMath.h"
#include "platform/input/DIKeys.h"
#include "platform/os/ByteOrder.h"

#include "../net/NetTestFixture.h"
#include "CharacterTestSupport.h"
#include "support/net/PacketWriter.h"
#include "support/net/AcceptingStream.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The keys the scripts press: DIK code and SDL scan code.
struct SPlayerInputKey
{
    int32_t dik;
    SDL_Scancode scancode;
};
const SPlayerInputKey kPlayerInputKeys[] = {
    {DIK_Q, SDL_SCANCODE_Q},           {DIK_E, SDL_SCANCODE_E},
    {DIK_W, SDL_SCANCODE_W},           {DIK_S, SDL_SCANCODE_S},
    {DIK_A, SDL_SCANCODE_A},           {DIK_D, SDL_SCANCODE_D},
    {DIK_SPACE, SDL_SCANCODE_SPACE},   {DIK_HOME, SDL_SCANCODE_HOME},
    {DIK_INSERT, SDL_SCANCODE_INSERT}, {DIK_NUMLOCK, SDL_SCANCODE_NUMLOCKCLEAR},
    {DIK_LSHIFT, SDL_SCANCODE_LSHIFT},
};

// The bindings the player reads, as the application installs them.
struct SPlayerInputBinding
{
    int32_t index, key, secondKey;
};
const SPlayerInputBinding kPlayerInputBindings[] = {
    {0, DIK_Q, -1},
    {1, DIK_E, -1},
    {2, DIK_UPARROW, DIK_W},
    {3, DIK_DOWNARROW, DIK_S},
    {4, DIK_SPACE, -1},
    {7, DIK_HOME, -1},
    {8, DIK_INSERT, -1},
    {12, DIK_LEFTARROW, DIK_A},
    {13, DIK_RIGHTARROW, DIK_D},
    {71, DIK_NUMLOCK, -1},
};

// The player stands on flat ground at z = 5 facing heading 0, that is toward -y.
const NiPoint3 kPlayerInputAt(10, 20, 5);
constexpr float kPlayerInputDt = 0.02f;

class PlayerInputTest : public NetTest
{
protected:
    static inline std::vector<std::vector<uint8_t>> s_inputPackets;
    AcceptingStream m_stream;
    CCharacterTestScene* m_scene = nullptr;
    std::unique_ptr<CPlayer> m_player;
    CCollisionTestWorld m_world;
    bool m_engineStarted = false;
    float m_time = 0.0f;
    int16_t m_savedBindings[CInputDevice::KEY_BINDING_SIZE][2] = {};

    // Skill 11 takes a casting time.
    std::string Skills() const override
    {
        return "<Skill id='10' type='1' name='slash' imageName='slash.dds' chainSkill='-1'/>"
               "<Skill id='11' type='2' name='bolt' imageName='bolt.dds' chainSkill='-1' castingTime='1500'/>";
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
        CNetworkMgr::SetPacketObserver(
            [](const uint8_t* p, uint32_t size) { s_inputPackets.emplace_back(p, p + size); });
        manager->UseStream(&m_stream);
        ASSERT_TRUE(Dispatch(PacketWriter(101).Zeros(332).Finish()));
        // The zone entry's status record of zeros stops the player: the usual speeds instead
        // (run 45, walk 23, back 23, swim 35, swim back 20).
        CGameInfo::Get()->GetPcStatus()->SetDefaultPairs();
        ASSERT_TRUE(manager->IsInZone());

        CInputDevice& input = CInputDevice::Get();
        for (int32_t i = 0; i < CInputDevice::KEY_BINDING_SIZE; ++i)
            for (int32_t which = 0; which < 2; ++which)
                m_savedBindings[i][which] = static_cast<int16_t>(input.GetKeyBindingKey(i, which));
        input.GetKeyboard().m_bImmediate = TRUE;
        input.GetMouseData().m_bImmediate = TRUE;
        input.Init(nullptr, 800, 600, FALSE, FALSE);
        for (int32_t i = 0; i < CInputDevice::KEY_BINDING_SIZE; ++i)
            input.SetKeyBinding(i, -1, -1);
        for (const SPlayerInputBinding& b : kPlayerInputBindings)
            input.SetKeyBinding(b.index, b.key, b.secondKey);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        MakePlayer();
        m_world.terrain.SetFlat(kPlayerInputAt.z);
        ASSERT_TRUE(m_world.Attach(*CGameWorld::Get()->GetCollisionManager(), m_scene));
        // Two quiet frames: every key up, the first state entered.
        Frame(2);
        s_inputPackets.clear();
    }
    void TearDown() override
    {
        m_player.reset();
        CGameWorld::Get()->GetCollisionManager()->Reset();
        m_world.Release();
        CInputDevice& input = CInputDevice::Get();
        input.Release();
        for (int32_t i = 0; i < CInputDevice::KEY_BINDING_SIZE; ++i)
            input.SetKeyBinding(i, m_savedBindings[i][0], m_savedBindings[i][1]);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        manager->UseStream(nullptr);
        CNetworkMgr::SetPacketObserver(nullptr);
        s_inputPackets.clear();
        // The world's collision group is the engine's: a fresh world before the engine stops.
        CGameWorld::Destroy();
        CGameWorld::Create();
        if (!m_engineStarted)
            NiShutDownEngine();
        NetTest::TearDown();
    }

    void MakePlayer()
    {
        m_player = std::make_unique<CPlayer>();
        m_scene = new CCharacterTestScene;
        NiTransform start;
        start.MakeIdentity();
        start.m_Translate = kPlayerInputAt;
        m_scene->InitSceneObject(start, 0, 0, false);
        m_scene->CreateABVRoot();
        m_scene->SetGameObject(m_player.get());
        m_player->SetSceneObject(m_scene);
        m_player->InitStates();
        m_scene->SetPosition(kPlayerInputAt);
    }

    static void Key(int32_t dik, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        for (const SPlayerInputKey& k : kPlayerInputKeys)
            if (k.dik == dik)
                e.key.keysym.scancode = k.scancode;
        ASSERT_NE(e.key.keysym.scancode, SDL_SCANCODE_UNKNOWN) << dik;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void RightButton(bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // Frames of 20 ms as the program runs them: the input poll, then the player's update.
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            CInputDevice::Get().Update();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            s_now += 20;
            m_time += kPlayerInputDt;
            m_player->Update(kPlayerInputDt, m_time);
        }
    }
    std::vector<int> SentTypes()
    {
        std::vector<int> types;
        for (const auto& p : s_inputPackets)
            types.push_back(p[0] | (p[1] << 8));
        return types;
    }
    const std::vector<uint8_t>* FirstSent(int type) const
    {
        for (const auto& p : s_inputPackets)
            if ((p[0] | (p[1] << 8)) == type)
                return &p;
        return nullptr;
    }
};

// One step of a script: keys going down before its first frame and keys going up (before the
// first frame when none goes down, else after it); the right mouse button likewise ('R' down,
// 'r' up). Then what the step sent and left.
struct SPlayerInputStep
{
    std::vector<int32_t> down;
    std::vector<int32_t> up;
    const char* mouse;
    int frames;
    std::vector<int> packets;
    float speed;        // ground speed of the movement vector afterwards
    float moveAngle;    // of the first move report (151) of the step; -1: not looked at
    int32_t reportKind; // its kind byte (1 run, 2 walk); 0: not looked at
};

struct SPlayerInputScript
{
    const char* name;
    std::vector<SPlayerInputStep> steps;
    float heading;  // afterwards; -1: not looked at
    float movedY;   // the change of y; NAN: not looked at
    int32_t state;  // afterwards; -1: not looked at
    bool suspended; // message 216 first
};

const float kPlayerInputPi = NI_PI;

// clang-format off
const SPlayerInputScript kPlayerInputScripts[] = {
    {"W runs forward until it is let go", {
        {{DIK_W}, {}, "", 1, {151}, 45, 0, 1},
        {{}, {}, "", 9, {}, 45, -1, 0},
        {{}, {DIK_W}, "", 1, {153}, 0, -1, 0}},
     0, -9.0f, CST_STAND, false},
    {"Num Lock makes W walk", {
        {{DIK_NUMLOCK}, {DIK_NUMLOCK}, "", 1, {}, 0, -1, 0},
        {{DIK_W}, {}, "", 1, {151}, 23, 0, 2}},
     0, NAN, -1, false},
    {"S walks back", {{{DIK_S}, {}, "", 1, {151}, 23, kPlayerInputPi, 1}}, 0, 23 * 0.02f, -1, false},
    {"W and S together stand still", {{{DIK_W, DIK_S}, {}, "", 3, {}, 0, -1, 0}}, 0, 0, CST_STAND, false},
    {"Q steps sideways to the left", {{{DIK_Q}, {}, "", 1, {151}, 45, kPlayerInputPi / 2, 1}}, 0, 0, -1, false},
    {"W and E run forward to the right", {{{DIK_W, DIK_E}, {}, "", 1, {151}, 45, 7 * kPlayerInputPi / 4, 1}}, 0, NAN, -1, false},
    {"D turns right on the spot", {{{DIK_D}, {}, "", 25, {154, 154, 154}, 0, -1, 0}}, 25 * 2 * 0.02f, 0, CST_STAND, false},
    {"A with the right button held steps left instead of turning", {
        {{DIK_A}, {}, "R", 1, {151}, 45, kPlayerInputPi / 2, 1}},
     0, NAN, -1, false},
    {"Home runs on its own until W is pressed and let go", {
        {{DIK_HOME}, {DIK_HOME}, "", 1, {151}, 45, 0, 1},
        {{}, {}, "", 5, {}, 45, -1, 0},
        {{DIK_W}, {}, "", 1, {}, 45, -1, 0},
        {{}, {DIK_W}, "", 1, {153}, 0, -1, 0}},
     0, NAN, CST_STAND, false},
    {"Space jumps", {{{DIK_SPACE}, {DIK_SPACE}, "", 1, {156}, 0, -1, 0}}, 0, 0, CST_JUMP, false},
    {"Insert sits down", {{{DIK_INSERT}, {DIK_INSERT}, "", 1, {164}, 0, -1, 0}}, 0, 0, CST_SIT_DOWN, false},
    {"suspended control ignores W", {{{DIK_W}, {}, "", 3, {}, 0, -1, 0}}, 0, 0, CST_STAND, true},
};
// clang-format on

TEST_F(PlayerInputTest, KeysMoveThePlayerAndReportEachChange)
{
    for (const SPlayerInputScript& script : kPlayerInputScripts)
    {
        SCOPED_TRACE(script.name);
        // Each script starts from a player standing at the start with every key up.
        MakePlayer();
        ASSERT_TRUE(m_world.Attach(*CGameWorld::Get()->GetCollisionManager(), m_scene));
        if (script.suspended)
            m_player->OnMessage(nullptr, ENTM_SUSPEND_CONTROL, 0, 0);
        Frame(2);
        s_inputPackets.clear();
        int stepIndex = 0;
        for (const SPlayerInputStep& step : script.steps)
        {
            SCOPED_TRACE(stepIndex++);
            // Keys let go in a step that presses keys go up after its first frame.
            auto release = [&step]() {
                for (int32_t dik : step.up)
                    Key(dik, false);
                if (strchr(step.mouse, 'r'))
                    RightButton(false);
            };
            for (int32_t dik : step.down)
                Key(dik, true);
            if (strchr(step.mouse, 'R'))
                RightButton(true);
            if (step.down.empty())
                release();
            Frame();
            if (!step.down.empty())
                release();
            Frame(step.frames - 1);
            EXPECT_EQ(step.packets, SentTypes());
            const NiPoint3 v = m_player->GetMoveVelocity();
            EXPECT_NEAR(step.speed, std::sqrt(v.x * v.x + v.y * v.y), 1e-3f);
            if (const std::vector<uint8_t>* move = FirstSent(151))
            {
                ASSERT_EQ(39u, move->size());
                if (step.moveAngle >= 0)
                {
                    EXPECT_NEAR(step.moveAngle, ReadLEF32(&(*move)[14]), 1e-5f);
                }
                if (step.reportKind != 0)
                {
                    EXPECT_EQ(step.reportKind, (*move)[38]);
                }
            }
            s_inputPackets.clear();
        }
        for (const SPlayerInputKey& k : kPlayerInputKeys)
            Key(k.dik, false);
        RightButton(false);
        if (script.heading >= 0)
        {
            EXPECT_NEAR(script.heading, m_player->GetHeadingValue(), 1e-4f);
        }
        if (!std::isnan(script.movedY))
        {
            EXPECT_NEAR(script.movedY, m_player->GetPosition().y - kPlayerInputAt.y, 0.05f);
        }
        if (script.state >= 0)
        {
            EXPECT_EQ(script.state, m_player->GetFsm().GetStateId());
        }
        Frame(2);
        s_inputPackets.clear();
    }
}

} // namespace

namespace
{

// A lock of the input (message 219) holds W for its time, after its delay; suspending (216)
// holds it until the player is revived (54).
TEST_F(PlayerInputTest, LocksAndSuspensionHoldTheKeys)
{
    struct Case
    {
        const char* name;
        int32_t message;
        intptr_t delayMs, durationMs;
        int firstMoving; // the first frame (from 1) of held W that moves the player; 0: none
        int firstLocked; // the first frame that stands again; 0: none
    };
    const Case cases[] = {
        {"a lock now for 0.1 s", ENTM_LOCK_INPUT, 0, 100, 5, 0},
        {"a lock after 0.1 s for 0.1 s", ENTM_LOCK_INPUT, 100, 100, 1, 5},
        {"suspended control", ENTM_SUSPEND_CONTROL, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakePlayer();
        ASSERT_TRUE(m_world.Attach(*CGameWorld::Get()->GetCollisionManager(), m_scene));
        Frame(2);
        EXPECT_EQ(0, m_player->OnMessage(nullptr, c.message, c.delayMs, c.durationMs)) << "never passed on";
        Key(DIK_W, true);
        int firstMoving = 0;
        int firstLocked = 0;
        for (int frame = 1; frame <= 12; ++frame)
        {
            Frame();
            const bool moving = m_player->GetMoveVelocity() != NiPoint3(0, 0, 0);
            if (moving && firstMoving == 0)
                firstMoving = frame;
            if (!moving && firstMoving != 0 && firstLocked == 0)
                firstLocked = frame;
        }
        // The lock's end falls on a frame boundary: one frame either way is the clock's rounding.
        EXPECT_NEAR(c.firstMoving, firstMoving, c.firstMoving ? 1 : 0);
        EXPECT_NEAR(c.firstLocked, firstLocked, c.firstLocked ? 1 : 0);
        if (c.message == ENTM_SUSPEND_CONTROL)
        {
            m_player->OnMessage(nullptr, ENTM_REVIVED, 0, 0);
            Frame();
            EXPECT_NE(NiPoint3(0, 0, 0), m_player->GetMoveVelocity()) << "revived, W moves again";
        }
        Key(DIK_W, false);
        Frame(2);
        s_inputPackets.clear();
    }
}

// A launched skill with a casting time holds the player where it stands; one without leaves its
// walk alone.
TEST_F(PlayerInputTest, ALaunchedSkillWithACastingTimeStopsTheWalk)
{
    const NiPoint3 walk(3, 4, 0);
    for (const auto& [skillId, stops] : {std::pair{10, false}, std::pair{11, true}, std::pair{999, false}})
    {
        SCOPED_TRACE(skillId);
        m_player->SetMoveVelocity(walk);
        SSkillHitRecord launch;
        launch.skillId = skillId;
        m_player->OnMessage(nullptr, ENTM_LAUNCH_SKILL, reinterpret_cast<intptr_t>(&launch), 1);
        EXPECT_EQ(m_player->GetMoveVelocity(), stops ? NiPoint3(0, 0, 0) : walk);
    }
}

// The job line changed (message 160): the player lets its action target go and tells the server
// (packet 182); without a target nothing is sent.
TEST_F(PlayerInputTest, AJobLineChangeLetsTheActionTargetGo)
{
    CNpc target;
    m_player->SetActionTarget(&target, false);
    s_sent.clear();
    m_player->OnMessage(CGameWorld::Get(), ENTM_PLAY_EVENT_EFFECT_2, 0, 0);
    EXPECT_EQ(m_player->GetActionTarget(), nullptr);
    EXPECT_EQ(std::count(s_sent.begin(), s_sent.end(), 182), 1);
    s_sent.clear();
    m_player->OnMessage(CGameWorld::Get(), ENTM_PLAY_EVENT_EFFECT_2, 0, 0);
    EXPECT_EQ(std::count(s_sent.begin(), s_sent.end(), 182), 0);
}

// A jump rises at 80 a second under gravity of 196 and comes down on the ground it left: the
// jump report, then the fall report with the speed of the landing, then a landing state.
TEST_F(PlayerInputTest, AJumpLandsAndReportsTheFall)
{
    Key(DIK_SPACE, true);
    Frame();
    Key(DIK_SPACE, false);
    EXPECT_EQ(std::vector<int>{156}, SentTypes());
    EXPECT_FLOAT_EQ(80.0f, m_player->GetVertVelocity());
    int frames = 0;
    while (!FirstSent(200) && frames < 100)
    {
        Frame();
        ++frames;
    }
    // 2 x 80 / 196 s in the air.
    EXPECT_NEAR(frames, 2.0f * 80.0f / 196.0f / kPlayerInputDt, 2.0f);
    const std::vector<uint8_t>* fall = FirstSent(200);
    ASSERT_NE(fall, nullptr);
    ASSERT_EQ(6u, fall->size());
    EXPECT_NEAR(80.0f, ReadLEF32(&(*fall)[2]), 4.0f);
    EXPECT_EQ(CST_LANDING, m_player->GetFsm().GetStateId());
    EXPECT_NEAR(kPlayerInputAt.z, m_player->GetPosition().z, 0.5f);
}

// Message 176 walks to a ground point; a point within reach of the object it names only turns
// the player toward it.
TEST_F(PlayerInputTest, MoveToWalksOrOnlyTurns)
{
    struct Case
    {
        const char* name;
        NiPoint3 point;
        uint64_t target;
        bool walks;
        float heading;
    };
    const Case cases[] = {
        {"a ground point ahead", NiPoint3(10, 0, 5), 0, true, 0.0f},
        // An object 10 units to the +x side: within the reach of 19 of an object.
        {"an object within reach", NiPoint3(20, 20, 5), 0x700000009ull, false, 3.0f * NI_PI / 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakePlayer();
        ASSERT_TRUE(m_world.Attach(*CGameWorld::Get()->GetCollisionManager(), m_scene));
        Frame(2);
        s_inputPackets.clear();
        float record[4] = {c.point.x, c.point.y, c.point.z, 0.0f};
        uint64_t target = c.target;
        m_player->OnMessage(nullptr, ENTM_MOVE_TO, reinterpret_cast<intptr_t>(record),
                            c.target ? reinterpret_cast<intptr_t>(&target) : 0);
        EXPECT_EQ(c.walks, m_player->IsGoingToDestination());
        EXPECT_NEAR(c.heading, m_player->GetHeadingValue(), 1e-4f);
        int frames = 0;
        while (m_player->IsGoingToDestination() && frames < 100)
        {
            Frame();
            ++frames;
        }
        Frame();
        if (c.walks)
        {
            EXPECT_NEAR(frames, 20.0f / (45.0f * kPlayerInputDt), 2.0f);
            EXPECT_NEAR(c.point.y, m_player->GetPosition().y, 1.0f);
            const std::vector<int> types = SentTypes();
            ASSERT_EQ(2u, types.size());
            EXPECT_EQ(151, types.front());
            EXPECT_EQ(153, types.back());
        }
        else
        {
            EXPECT_TRUE(SentTypes().empty()) << "the player only turned";
        }
        s_inputPackets.clear();
    }
}

} // namespace

namespace
{

// The player's own set-up: standing at once (not pending), facing the given direction, and a
// body with the collision volumes the world registers as its collider.
TEST_F(PlayerInputTest, InitStandsFacesAndGivesTheBodyItsCollisionVolumes)
{
    struct Case
    {
        NiPoint3 direction;
        float heading;
    };
    const Case cases[] = {
        {NiPoint3(0, -1, 0), 0.0f},
        {NiPoint3(1, 0, 0), 3.0f * NI_PI / 2.0f},
        {NiPoint3(0, 2, 5), NI_PI}, // only the ground part counts
    };
    for (const Case& c : cases)
    {
        CPlayer player;
        SPcShape shape;
        shape.SetDefault();
        shape.tribe = 1;
        shape.gender = 1;
        player.Init(NiPoint3(1, 2, 3), c.direction, shape);
        ASSERT_NE(player.GetSceneObject(), nullptr);
        EXPECT_NE(player.GetSceneObject()->GetABVRoot(), nullptr);
        EXPECT_NE(player.GetSceneObject()->GetCollisionA(), nullptr);
        EXPECT_EQ(CST_STAND, player.GetFsm().GetCurrentStateId());
        EXPECT_EQ(-1, player.GetFsm().GetNextStateId());
        EXPECT_NEAR(c.heading, player.GetHeadingValue(), 1e-5f);
        EXPECT_NEAR(c.heading, player.GetSceneObject()->GetTargetHeading(), 1e-5f);
    }
}

// The developer boost: left Shift held multiplies the walk by 8 (4 on a vehicle), only in
// developer mode.
TEST_F(PlayerInputTest, TheDeveloperBoostSpeedsThePlayerOnlyInDeveloperMode)
{
    const bool cheatBefore = g_enableCheat;
    const struct
    {
        const char* name;
        bool developer;
        bool shift;
        bool riding;
        float speed;
    } cases[] = {
        {"W alone", true, false, false, 45.0f},
        {"W with Shift in developer mode", true, true, false, 360.0f},
        {"W with Shift outside developer mode", false, true, false, 45.0f},
        // The status record's run speed holds on a vehicle too.
        {"riding, W with Shift in developer mode", true, true, true, 45.0f * 4.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_enableCheat = c.developer;
        MakePlayer();
        ASSERT_TRUE(m_world.Attach(*CGameWorld::Get()->GetCollisionManager(), m_scene));
        if (c.riding)
            m_player->RideVehicle(1);
        Frame(2);
        if (c.shift)
            Key(DIK_LSHIFT, true);
        Key(DIK_W, true);
        Frame(2);
        const NiPoint3 v = m_player->GetMoveVelocity();
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), c.speed, 1e-2f);
        Key(DIK_W, false);
        Key(DIK_LSHIFT, false);
        Frame(2);
        s_inputPackets.clear();
    }
    g_enableCheat = cheatBefore;
    ClearReports();
}

} // namespace
