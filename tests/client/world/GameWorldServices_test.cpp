// The world's services on objects named by id reach the object itself: each service delivers its
// entity message with the sender, value or record the object reads, besides the recording the
// world keeps for its observers. An id not in sight gets nothing and a debug line.
#include "../game/GameStateFixture.h"
#include "client/objects/GameObject.h"
#include "client/render/Camera.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Guards the captured lines: the log capture appends under it and Logged searches under it.
std::mutex g_servicesLogLock;
std::vector<std::string> g_servicesLog;

// The capture is a plain function pointer without a context argument, so the lines live in
// namespace globals, not in the fixture. The level is dropped: a test can ask what was logged but
// not how severe it was. Each text is copied into a string of its own.
void ServicesLogCapture(OsLogLevel, const char* text)
{
    std::lock_guard<std::mutex> guard(g_servicesLogLock);
    g_servicesLog.push_back(text);
}

// What an object received: the sender, the message, the plain arguments and the bytes of the
// record the first argument points at (as many as the row says the object reads).
struct SReceived
{
    CEntity* sender;
    int32_t message;
    intptr_t arg1;
    intptr_t arg2;
    // Stays empty when the probe was told to read zero bytes or when the pointer argument was
    // null.
    std::vector<uint8_t> record;
};

// A game object that handles no message and only writes down what arrives. The test sets
// m_recordBytes before calling a service, because the message alone does not tell the probe
// whether an argument is a number or an address.
class CServiceProbe : public CGameObject
{
public:
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        SReceived received{sender, id, a1, a2, {}};
        // The colour bytes come with the second argument, every other record with the first.
        const intptr_t record = id == ENTM_SET_LIGHT_TINT ? a2 : a1;
        // Zero bytes means the argument is a plain number and must not be followed. The "action"
        // row sends 4, for example, which would otherwise be read as address 4.
        if (m_recordBytes > 0 && record != 0)
        {
            // The bytes are copied while the message is being handled, since the rows pass
            // temporaries that are gone once the service call has ended. Keeping only the pointer
            // would leave nothing valid to compare.
            received.record.resize(m_recordBytes);
            std::memcpy(received.record.data(), reinterpret_cast<const void*>(record), m_recordBytes);
        }
        m_received.push_back(std::move(received));
        // Only the height question gets an answer other than 0; the screen place test relies on
        // it.
        return id == ENTM_GET_HEIGHT ? m_height : 0;
    }
    const NiPoint3& GetPosition() override { return m_position; }
    void SetPosition(const NiPoint3& position) override { m_position = position; }
    NiPoint3 m_position{0, 0, 0};
    intptr_t m_height = 0;
    size_t m_recordBytes = 0;
    std::vector<SReceived> m_received;
};

// Takes the raw bytes of a value, so T must be trivially copyable. Padding is included, and its
// content is not fixed by the fields, which is why the player form row compares only the head of
// its record.
template <typename T>
std::vector<uint8_t> RecordBytes(const T& record)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &record, sizeof(T));
    return bytes;
}

// The rows name the expected sender by role, because the same row runs against two different
// objects. SenderOf turns the role into a pointer for the object under test.
enum class ESender
{
    None,
    World,
    Object
};

constexpr uint64_t SERVICES_NPC = 7;
constexpr uint64_t SERVICES_PLAYER = 3;
// SetUp registers nothing under this id, so a lookup of it has to fail.
constexpr uint64_t SERVICES_ABSENT = 99;

class GameWorldServicesTest : public GameStateTest
{
protected:
    // The engine is started before the world is created, and the player's id is set before the
    // player's object is handed over under that same id. Recording is switched on here; the last
    // test switches it itself.
    void SetUp() override
    {
        GameStateTest::SetUp();
        // Remembers whether the engine was already running, so that TearDown shuts down only an
        // engine this fixture started.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        m_info = CGameInfo::Get();
        m_info->SetPlayerId(SERVICES_PLAYER);
        CGameWorld::Create();
        World()->SetRecording(true);
        ASSERT_TRUE(World()->AddObject(SERVICES_NPC, OBJECT_KIND_MONSTER, "mob"));
        m_npc = new CServiceProbe;
        World()->AddGameObject(m_npc, SERVICES_NPC);
        m_player = new CServiceProbe;
        World()->SetPlayer(m_player, SERVICES_PLAYER);
        // The list is emptied and the capture installed last, so lines logged while the world was
        // being set up cannot satisfy a later Logged check.
        g_servicesLog.clear();
        OsSetLogCapture(&ServicesLogCapture);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the capture goes first, so lines from the world's destruction are
        // not collected, and the world goes before the engine it was created on.
        OsSetLogCapture(nullptr);
        CGameWorld::Destroy();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        GameStateTest::TearDown();
    }
    static CGameWorld* World() { return CGameWorld::Get(); }
    // Matches part of a line, among the lines captured since the list was last cleared. A test
    // that wants the line of one particular call has to clear the list before that call.
    static bool Logged(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(g_servicesLogLock);
        for (const std::string& line : g_servicesLog)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    CEntity* SenderOf(ESender sender, CServiceProbe* object) const
    {
        switch (sender)
        {
        case ESender::World: return World();
        case ESender::Object: return object;
        case ESender::None: break;
        }
        return nullptr;
    }
    CServiceProbe* m_npc = nullptr;
    CServiceProbe* m_player = nullptr;
    bool m_bEngineStarted = false;
};

// One service on an id and the one message the object must receive.
struct SServiceCase
{
    const char* name;
    // Takes the id as its argument, so one row serves the monster, the player and the absent id
    // alike.
    std::function<void(uint64_t)> call;
    // The rows give this as a literal number, so renumbering a message makes its row fail.
    int32_t message;
    ESender sender;
    intptr_t arg1; // compared when no record is read (and for the colour, whose bytes come second)
    intptr_t arg2;
    std::vector<uint8_t> record; // the bytes the object reads through the first argument
};

// Called once to make the argument and again to make the expected bytes, so it must return the
// same values each time. Position, direction and mv each have a different component set, so
// swapping two of them changes the bytes. The times and values 900 to 904 keep the records of the
// different services apart.
SMoveRecord ServicesMove()
{
    SMoveRecord move;
    move.time = 900;
    move.position[0] = 1.5f;
    move.direction[1] = -1.0f;
    move.mv[2] = 3.0f;
    move.moveType = 4;
    return move;
}

SStopRecord ServicesStop()
{
    SStopRecord stop;
    stop.time = 901;
    stop.position[2] = 8.0f;
    stop.stopType = 2;
    return stop;
}

// The jump row expects only the bytes of the move inside this record; the delay of 250 is not part
// of what is compared.
SJumpRecord ServicesJump()
{
    SJumpRecord jump;
    jump.move = ServicesMove();
    jump.delay = 250;
    return jump;
}

// Sets the first and the fourth value of knock, so a copy that loses the end of the array is
// noticed.
SServerKnockRecord ServicesKnock()
{
    SServerKnockRecord knock;
    knock.value = 902;
    knock.position[0] = 4.0f;
    knock.direction[0] = 1.0f;
    knock.knock[0] = 30.0f;
    knock.knock[3] = 5.0f;
    return knock;
}

SKnockReleaseRecord ServicesRelease()
{
    SKnockReleaseRecord release;
    release.value = 903;
    release.position[1] = 6.0f;
    return release;
}

SDirectionRecord ServicesDirection()
{
    SDirectionRecord direction;
    direction.value = 904;
    direction.direction[0] = 0.5f;
    return direction;
}

SPcShape ServicesLook()
{
    SPcShape look;
    look.tribe = 2;
    look.gender = 1;
    return look;
}

// The look's tribe and gender, the head of the record the object reads (the rest has padding).
std::vector<uint8_t> ServicesLookHead()
{
    const SPcShape look = ServicesLook();
    // Two 32-bit values, 2 and 1, give eight expected bytes. The probe then reads just eight
    // bytes, which relies on tribe and gender standing first in SPcShape, in this order.
    const int32_t head[2] = {look.tribe, look.gender};
    return RecordBytes(head);
}

// The calls hold the world's pointer as it is when the table is built, so build the table after
// SetUp and do not keep it beyond the test.
std::vector<SServiceCase> ServiceCases()
{
    CGameWorld* w = CGameWorld::Get();
    // The colour calls capture these arrays by value, since the locals are gone by the time a row
    // runs. The first argument is expected to be 0 for {0, 0, 5} and 1 for {1, 0, 5}.
    const uint8_t plainColour[3] = {0, 0, 5};
    const uint8_t tintColour[3] = {1, 0, 5};
    return {
        {"combat stance", [w](uint64_t id) { w->SetCombatStance(id, true); }, 172, ESender::None, 1, 0, {}},
        {"making result", [w](uint64_t id) { w->ShowMakingResult(id, true); }, 108, ESender::None, 1, 0, {}},
        {"direction", [w](uint64_t id) { w->SetDirectionByPacket(id, ServicesDirection()); }, 167, ESender::World, 0, 0,
         RecordBytes(ServicesDirection())},
        {"move", [w](uint64_t id) { w->StartMoveByPacket(id, ServicesMove()); }, 17, ESender::World, 0, 0,
         RecordBytes(ServicesMove())},
        {"stop", [w](uint64_t id) { w->StopMoveByPacket(id, ServicesStop()); }, 18, ESender::World, 0, 0,
         RecordBytes(ServicesStop())},
        {"jump", [w](uint64_t id) { w->JumpByPacket(id, ServicesJump()); }, 20, ESender::World, 0, 0,
         RecordBytes(ServicesMove())},
        {"push", [w](uint64_t id) { w->PushByPacket(id, ServicesKnock()); }, 128, ESender::World, 0, 0,
         RecordBytes(ServicesKnock())},
        {"knock ended", [w](uint64_t id) { w->EndKnockByPacket(id, ServicesRelease()); }, 153, ESender::World, 0, 0,
         RecordBytes(ServicesRelease())},
        {"action", [w](uint64_t id) { w->PlayActionById(id, 4); }, 102, ESender::World, 4, 0, {}},
        {"size", [w](uint64_t id) { w->SetModelSize(id, 1.5f, false); }, 132, ESender::World, 0, 0, RecordBytes(1.5f)},
        {"size faded", [w](uint64_t id) { w->SetModelSize(id, 0.25f, true); }, 133, ESender::World, 0, 0,
         RecordBytes(0.25f)},
        {"player form", [w](uint64_t id) { w->SetModelToPcForm(id, ServicesLook()); }, 127, ESender::None, 0, 0,
         ServicesLookHead()},
        {"npc form", [w](uint64_t id) { w->SetModelToNpcForm(id, 12); }, 126, ESender::None, 12, 0, {}},
        {"transparency", [w](uint64_t id) { w->SetTransparency(id, 0.5f, false); }, 103, ESender::None, 0, 0,
         RecordBytes(0.5f)},
        {"transparency faded", [w](uint64_t id) { w->SetTransparency(id, 0.75f, true); }, 104, ESender::None, 0, 0,
         RecordBytes(0.75f)},
        // Only the third colour byte set: no tint.
        {"colour plain",
         [w, plainColour](uint64_t id) { w->SetModelColour(id, plainColour); },
         208,
         ESender::None,
         0,
         0,
         {0, 0, 5}},
        {"colour tinted",
         [w, tintColour](uint64_t id) { w->SetModelColour(id, tintColour); },
         208,
         ESender::None,
         1,
         0,
         {1, 0, 5}},
        {"looting ended", [w](uint64_t id) { w->EndLooting(id); }, 106, ESender::World, 0, 0, {}},
        {"resurrected", [w](uint64_t id) { w->NotifyResurrected(id); }, 54, ESender::World, 0, 0, {}},
        {"sit", [w](uint64_t id) { w->SitDown(id, 33); }, 151, ESender::World, 33, 0, {}},
        {"stand", [w](uint64_t id) { w->StandUp(id, 34); }, 152, ESender::World, 34, 0, {}},
        {"mount", [w](uint64_t id) { w->SetVehicle(id, true, 3); }, 89, ESender::World, 3, 0, {}},
        {"dismount", [w](uint64_t id) { w->SetVehicle(id, false, 3); }, 90, ESender::World, 0, 0, {}},
        {"sound", [w](uint64_t id) { w->PlaySoundById(id, 8); }, 190, ESender::Object, 8, 0, {}},
        {"stream gauge", [w](uint64_t id) { w->SetStreamGaugeState(id, 1); }, 183, ESender::None, 1, 0, {}},
        {"remove effect",
         [w](uint64_t id) { w->RemoveObjectEffect(static_cast<int64_t>(id), 4); },
         60,
         ESender::Object,
         4,
         1,
         {}},
        {"helmet", [w](uint64_t id) { w->SetHelmetDisplay(id, 1); }, 201, ESender::None, 1, 0, {}},
        {"speed", [w](uint64_t id) { w->SetCharacterSpeed(id, 2.0f); }, 1, ESender::World, 0, 0, RecordBytes(2.0f)},
    };
}
} // namespace

TEST_F(GameWorldServicesTest, EachServiceDeliversItsMessageToTheObjectOfTheId)
{
    struct STarget
    {
        uint64_t id;
        CServiceProbe* object;
    };
    for (const STarget target : {STarget{SERVICES_NPC, m_npc}, STarget{SERVICES_PLAYER, m_player}})
    {
        for (const SServiceCase& c : ServiceCases())
        {
            SCOPED_TRACE(std::string(c.name) + (target.id == SERVICES_PLAYER ? " (player)" : " (npc)"));
            m_npc->m_received.clear();
            m_player->m_received.clear();
            // Must come before the call. The size of the expected record decides how much the
            // probe copies, and an empty one resets it to 0 after a row that had a record.
            target.object->m_recordBytes = c.record.size();
            World()->ClearRecords();
            c.call(target.id);
            // An assertion that ends the test, because the next line takes the first element. It
            // also catches a service that delivers its message twice.
            ASSERT_EQ(1u, target.object->m_received.size());
            const SReceived& got = target.object->m_received[0];
            EXPECT_EQ(c.message, got.message);
            EXPECT_EQ(SenderOf(c.sender, target.object), got.sender);
            // For the colour message the arguments change places: the first is a number to compare
            // and the second an address. In the other rows with a record the first is the address,
            // so its value is not compared.
            const bool colour = c.message == ENTM_SET_LIGHT_TINT;
            if (c.record.empty() || colour)
            {
                EXPECT_EQ(c.arg1, got.arg1);
            }
            if (!c.record.empty())
            {
                EXPECT_EQ(c.record, got.record);
            }
            if (!colour)
            {
                EXPECT_EQ(c.arg2, got.arg2);
            }
            // The other object hears nothing; the observers still see the message.
            EXPECT_TRUE((target.object == m_npc ? m_player : m_npc)->m_received.empty());
            // An entity message must match both id and message number; in the two other lists the
            // id is enough.
            bool recorded = false;
            for (const SEntityMessageRecord& r : World()->GetEntityMessages())
                recorded = recorded || (r.objectId == target.id && r.message == c.message);
            // Actions are recorded as calls, removed effects in their own list.
            for (const SWorldCallRecord& r : World()->GetCalls())
                recorded = recorded || r.objectId == target.id;
            for (const auto& r : World()->GetRemovedEffects())
                recorded = recorded || static_cast<uint64_t>(r.first) == target.id;
            EXPECT_TRUE(recorded);
        }
    }
}

TEST_F(GameWorldServicesTest, AnIdNotInSightGetsNothingAndADebugLine)
{
    for (const SServiceCase& c : ServiceCases())
    {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so the line has to come from this service and not from an earlier
        // one.
        g_servicesLog.clear();
        World()->ClearRecords();
        c.call(SERVICES_ABSENT);
        EXPECT_TRUE(World()->GetEntityMessages().empty());
        EXPECT_TRUE(Logged("not in sight"));
    }
    EXPECT_TRUE(m_npc->m_received.empty());
    EXPECT_TRUE(m_player->m_received.empty());
}

TEST_F(GameWorldServicesTest, EdgeCasesOfTheServices)
{
    // Handle -1 removes nothing.
    World()->RemoveObjectEffect(static_cast<int64_t>(SERVICES_NPC), -1);
    EXPECT_TRUE(m_npc->m_received.empty());
    // Continuous actions go to characters only.
    World()->StartContinuousAction(SERVICES_NPC, 5);
    World()->EndContinuousAction(SERVICES_NPC);
    EXPECT_TRUE(m_npc->m_received.empty());
    EXPECT_EQ(nullptr, World()->FindCharacter(SERVICES_NPC));
    EXPECT_EQ(nullptr, World()->FindCharacter(SERVICES_ABSENT));
    // The end of looting clears the pending automatic loot.
    m_info->SetAutoLootOption(true);
    // Stores kind 1 for the monster, so that the 0 read back below differs from what was stored.
    m_info->SetAutoLoot(1, static_cast<int64_t>(SERVICES_NPC));
    World()->EndLooting(SERVICES_NPC);
    EXPECT_EQ(0, m_info->GetAutoLootKind());
}

TEST_F(GameWorldServicesTest, AScreenPlaceIsTheObjectRaisedByItsHeightThroughTheCamera)
{
    // Starting from -1 shows that a failed lookup writes 0 to both coordinates and does not leave
    // them untouched.
    int32_t x = -1;
    int32_t y = -1;
    EXPECT_FALSE(World()->GetObjectScreenPos(SERVICES_NPC, x, y)) << "no camera yet";
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    // Looking along +y at (10, 20, 0) from 100 units: that point is the screen's centre.
    CCamera camera;
    camera.Init();
    camera.SetScreenSize(800.0f, 600.0f);
    camera.SetTarget(NiPoint3(10, 20, 0));
    camera.SetYaw(0.0f);
    camera.SetPitch(0.0f);
    camera.SetDistance(100.0f);
    // Comes after the screen size, target, angles and distance, so the transform is worked out
    // from all of them.
    camera.UpdateTransform();
    World()->SetCamera(&camera);
    m_npc->SetPosition(NiPoint3(10, 20, -5));
    // The answer to the height question: with the object at z -5, a height of 5 brings the point
    // to z 0, the camera's target.
    m_npc->m_height = 5;
    struct SScreenCase
    {
        const char* name;
        NiPoint3 position;
        bool useMessageHeight;
        float height;
        bool found;
        int32_t x;
        int32_t y;
    };
    // The second row passes 100 as well, which must be ignored in favour of the object's 5; using
    // it would raise the point to z 95, far off the centre. In the third row the camera stands at
    // y -80, 100 units back from y 20, so y -200 lies 120 units behind it.
    const SScreenCase cases[] = {
        {"raised by the given height", NiPoint3(10, 20, -5), false, 5.0f, true, 400, 300},
        {"raised by the object's answer", NiPoint3(10, 20, -5), true, 100.0f, true, 400, 300},
        {"behind the camera", NiPoint3(10, -200, 0), false, 0.0f, false, 0, 0},
    };
    for (const SScreenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_npc->SetPosition(c.position);
        x = -1;
        y = -1;
        EXPECT_EQ(c.found, World()->GetObjectScreenPos(SERVICES_NPC, x, y, c.useMessageHeight, c.height));
        // One pixel of tolerance leaves room for rounding in the projection.
        EXPECT_NEAR(c.x, x, 1);
        EXPECT_NEAR(c.y, y, 1);
    }
    // The camera is set by now, so this failure comes from the id and not from a missing camera.
    EXPECT_FALSE(World()->GetObjectScreenPos(SERVICES_ABSENT, x, y));
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    // The camera is a local of this test, so the world must let go of its address before the test
    // returns; TearDown destroys the world only afterwards.
    World()->SetCamera(nullptr);
}

// The removed effects and the name requests are kept only while recording is on: a buff
// running in the release program asks for them every frame.
TEST_F(GameWorldServicesTest, RemovedEffectsAndNameRequestsAreKeptOnlyWhileRecording)
{
    // Runs with recording off first, then on, to show that the switch works on a living world.
    for (bool recording : {false, true})
    {
        SCOPED_TRACE(recording ? "recording" : "not recording");
        World()->SetRecording(recording);
        // Sizes are taken before the frames and subtracted afterwards, so entries already in the
        // lists do not count. With recording on, 50 frames must add 50 entries to each list, one
        // for each call.
        const size_t effects = World()->GetRemovedEffects().size();
        const size_t names = World()->GetNameRequests().size();
        for (int frame = 0; frame < 50; ++frame)
        {
            World()->RemoveObjectEffect(static_cast<int64_t>(SERVICES_NPC), 101);
            World()->RefreshNamesOfKind(OBJECT_KIND_MONSTER, true);
        }
        EXPECT_EQ(World()->GetRemovedEffects().size() - effects, recording ? 50u : 0u);
        EXPECT_EQ(World()->GetNameRequests().size() - names, recording ? 50u : 0u);
    }
}
