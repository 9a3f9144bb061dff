// The local player's movement reports: which packets a state update sends for each change of
// state, movement and blocking, the bytes of each packet, the heading reports' period and
// order against the other reports, and the once-a-second repeat of an unchanged move.
#include "client/objects/Player.h"
#include "client/util/StringUtil.h"
#include "engine/main/NiMath.h"

#include "../net/NetTestFixture.h"
#include "CharacterTestSupport.h"
#include "platform/os/ByteOrder.h"
#include "support/net/PacketWriter.h"
#include "support/net/AcceptingStream.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::string PlayerReportHex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char digits[3];
    for (uint8_t b : bytes)
    {
        snprintf(digits, sizeof(digits), "%02x", b);
        text += digits;
    }
    return text;
}

// The player stands at (10, 20, 5) facing heading 0, that is (-0, -1, 0): the sine of -0 keeps
// its sign, so the x of a facing direction is the bytes 00000080.
const NiPoint3 kPlayerReportAt(10, 20, 5);

class PlayerReportsTest : public NetTest
{
protected:
    static inline std::vector<std::vector<uint8_t>> s_packets;
    AcceptingStream m_stream;
    CCharacterTestScene* m_scene = nullptr;
    std::unique_ptr<CPlayer> m_player;
    bool m_engineStarted = false;

    void SetUp() override
    {
        NetTest::SetUp();
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        CNetworkMgr::SetPacketObserver([](const uint8_t* p, uint32_t size) { s_packets.emplace_back(p, p + size); });
        manager->UseStream(&m_stream);
        ASSERT_TRUE(Dispatch(PacketWriter(101).Zeros(332).Finish()));
        ASSERT_TRUE(manager->IsInZone());
        MakePlayer();
        s_packets.clear();
    }
    void TearDown() override
    {
        m_player.reset();
        manager->UseStream(nullptr);
        CNetworkMgr::SetPacketObserver(nullptr);
        s_packets.clear();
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
        start.m_Translate = kPlayerReportAt;
        m_scene->InitSceneObject(start, 0, 0, false);
        m_scene->SetGameObject(m_player.get());
        m_player->SetSceneObject(m_scene);
        m_player->InitStates();
        m_scene->SetPosition(kPlayerReportAt);
    }

    // The packets sent since the last call, as hex, the server time written as TTTTTTTT.
    std::vector<std::string> Sent()
    {
        const uint32_t now = static_cast<uint32_t>(CGameInfo::Get()->GetServerTimeWithLatency());
        std::vector<std::string> out;
        for (const auto& p : s_packets)
        {
            const int type = p[0] | (p[1] << 8);
            const size_t at = type == 151 || type == 156 ? 30 : type == 153 ? 26 : type == 154 ? 14 : 2;
            std::vector<uint8_t> bytes = p;
            if (bytes.size() >= at + 4 && ReadLE32(&bytes[at]) == now)
                bytes.erase(bytes.begin() + at, bytes.begin() + at + 4);
            else
                ADD_FAILURE() << "packet " << type << " does not carry the server time " << now;
            std::string hex = PlayerReportHex(bytes);
            hex.insert(2 * at, "TTTTTTTT");
            out.push_back(hex);
        }
        s_packets.clear();
        return out;
    }
    std::vector<int> SentTypes()
    {
        std::vector<int> types;
        for (const auto& p : s_packets)
            types.push_back(p[0] | (p[1] << 8));
        s_packets.clear();
        return types;
    }

    // One frame of steering: the heading flush, the frame's start, the new values, the reports.
    void Frame(uint32_t ms, const NiPoint3& velocity, float heading)
    {
        s_now += ms;
        m_player->UpdateHeadingReport(ms / 1000.0f);
        m_player->SaveFrameStart();
        m_player->SetMoveVelocity(velocity);
        m_player->SetHeadingValue(heading);
        m_player->UpdateMovementReports();
    }
};

// Flags: B L R F the direction flags (back, left, right, forward), w walking, c the combat
// stance, p blocked at the frame's start, b blocked now.
struct SPlayerReportCase
{
    const char* name;
    int32_t prevState, state;
    NiPoint3 prevVelocity, velocity;
    const char* flags;
    float horz, vert;
    std::vector<std::string> packets;
};

const std::string kRun = "9700000020410000a0410000a04000000000000000000000803f00000000TTTTTTTT0000000001";
const std::string kStop = "9900000020410000a0410000a04000000080000080bf00000000TTTTTTTT00";

// clang-format off
const SPlayerReportCase kPlayerReportCases[] = {
    {"run forward", CST_STAND, CST_RUN, {0, 0, 0}, {0, 32, 0}, "F", 32, 0, {kRun}},
    {"walk forward and left", CST_STAND, CST_RUN, {0, 0, 0}, {0, 16, 0}, "LFw", 16, 0,
     {"9700000020410000a0410000a040db0f493f000000000000803f00000000TTTTTTTT0000000002"}},
    {"swim back and right", CST_SWIM_BACK, CST_SWIM_BACK, {0, 0, 0}, {0, -16, 0}, "BR", 16, 0,
     {"9700000020410000a0410000a040d1537b4000000000000080bf00000000TTTTTTTT0000000003"}},
    {"stop running", CST_RUN, CST_RUN, {0, 32, 0}, {0, 0, 0}, "", 0, 0, {kStop}},
    {"stop swimming", CST_SWIM_FORWARD, CST_SWIM_FLOAT, {0, 16, 0}, {0, 0, 0}, "", 0, 0,
     {"9900000020410000a0410000a04000000080000080bf00000000TTTTTTTT01"}},
    {"jump while running", CST_RUN, CST_JUMP, {0, 32, 0}, {0, 32, 80}, "F", 32, 80,
     {"9c00000020410000a0410000a04000000000000000000000803f00000000TTTTTTTT0001"}},
    {"jump on the spot", CST_STAND, CST_JUMP, {0, 0, 0}, {0, 0, 80}, "", 0, 80,
     {"9c00000020410000a0410000a0400000000000000080000080bf00000000TTTTTTTT0000"}},
    {"jump backward", CST_WALK_BACK, CST_JUMP, {0, -16, 0}, {0, -16, 80}, "B", 16, 80,
     {"9c00000020410000a0410000a040db0f494000000000000080bf00000000TTTTTTTT00ff"}},
    {"fall off a ledge", CST_RUN, CST_JUMP, {0, 32, 0}, {0, 32, 0}, "F", 32, 0, {}},
    {"knocked while running", CST_RUN, CST_KNOCK_AND_FLOWN, {0, 32, 0}, {0, 0, 0}, "", 0, 0, {}},
    {"moving in a knock state", CST_KNOCK_AND_FLOWN, CST_KNOCK_AND_FLOWN, {0, 0, 0}, {0, 32, 0}, "F", 32, 0, {}},
    {"sit down", CST_STAND, CST_SIT_DOWN, {0, 0, 0}, {0, 0, 0}, "", 0, 0, {"a400TTTTTTTT"}},
    {"stand up", CST_SIT_DOWN, CST_STAND_UP, {0, 0, 0}, {0, 0, 0}, "", 0, 0, {"a500TTTTTTTT"}},
    {"sit down from a run", CST_RUN, CST_SIT_DOWN, {0, 0, 0}, {0, 0, 0}, "", 0, 0, {}},
    {"sit down in the combat stance", CST_STAND, CST_SIT_DOWN, {0, 0, 0}, {0, 0, 0}, "c", 0, 0, {}},
    {"blocked while running", CST_RUN, CST_RUN, {0, 32, 0}, {0, 31, 0}, "Fb", 32, 0, {kStop}},
    {"still blocked", CST_RUN, CST_RUN, {0, 32, 0}, {0, 31, 0}, "Fpb", 32, 0, {}},
    {"free again", CST_RUN, CST_RUN, {0, 31, 0}, {0, 32, 0}, "Fp", 32, 0, {kRun}},
    {"blocked on starting to run", CST_STAND, CST_RUN, {0, 0, 0}, {0, 32, 0}, "Fb", 32, 0, {kStop}},
    {"nothing changed while standing", CST_STAND, CST_STAND, {0, 0, 0}, {0, 0, 0}, "", 0, 0, {}},
};
// clang-format on

bool PlayerReportFlag(const SPlayerReportCase& c, char flag)
{
    return strchr(c.flags, flag) != nullptr;
}

TEST_F(PlayerReportsTest, PacketsOfEachChange)
{
    for (const SPlayerReportCase& c : kPlayerReportCases)
    {
        SCOPED_TRACE(c.name);
        MakePlayer();
        CFsm& fsm = m_player->GetFsm();
        ASSERT_TRUE(fsm.SetNextState(c.prevState));
        m_player->SetMoveVelocity(c.prevVelocity);
        m_player->SetBlocked(PlayerReportFlag(c, 'p'));
        m_player->SaveFrameStart();
        ASSERT_TRUE(fsm.SetNextState(c.state));
        m_player->SetMoveVelocity(c.velocity);
        m_player->SetBlocked(PlayerReportFlag(c, 'b'));
        m_player->SetHorzVelocity(c.horz);
        m_player->SetVertVelocity(c.vert);
        m_player->SetMoveDirectionFlags(PlayerReportFlag(c, 'B'), PlayerReportFlag(c, 'L'), PlayerReportFlag(c, 'R'),
                                        PlayerReportFlag(c, 'F'));
        m_player->SetWalkMode(PlayerReportFlag(c, 'w'));
        m_player->OnMessage(nullptr, ENTM_COMBAT_MODE, PlayerReportFlag(c, 'c') ? 1 : 0, 0);
        s_packets.clear();
        const uint32_t before = m_player->GetLastReportTime();
        m_player->UpdateMovementReports();
        EXPECT_EQ(c.packets, Sent());
        if (c.state == CST_KNOCK_AND_FLOWN && c.prevState != c.state)
        {
            EXPECT_EQ(static_cast<uint32_t>(CGameInfo::Get()->GetServerTimeWithLatency()),
                      m_player->GetLastReportTime())
                << "a knock sends nothing but stamps the report time";
        }
        else if (c.packets.empty())
        {
            EXPECT_EQ(before, m_player->GetLastReportTime());
        }
    }
}

TEST_F(PlayerReportsTest, MoveDirectionAngles)
{
    const float pi = NI_PI;
    struct
    {
        bool back, left, right, forward;
        float angle;
    } cases[] = {
        {false, false, false, false, 0},        {false, false, false, true, 0},
        {false, true, false, true, pi / 4},     {false, true, true, false, pi / 2},
        {false, false, true, true, 7 * pi / 4}, {false, false, true, false, 3 * pi / 2},
        {true, true, true, true, 3 * pi / 4},   {true, false, true, false, 5 * pi / 4},
        {true, false, false, true, pi},
    };
    for (const auto& c : cases)
    {
        m_player->SetMoveDirectionFlags(c.back, c.left, c.right, c.forward);
        EXPECT_FLOAT_EQ(c.angle, m_player->GetMoveDirectionAngle()) << c.back << c.left << c.right << c.forward;
    }
}

// Turning on the spot for a second at 60 frames a second: one heading report per 0.2 s, each
// the newest facing of its period.
TEST_F(PlayerReportsTest, TurningSendsAtMostFiveHeadingsASecond)
{
    std::vector<std::vector<uint8_t>> headings;
    float heading = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        heading += 2.0f / 60.0f;
        Frame(frame % 3 == 0 ? 16 : 17, NiPoint3(0, 0, 0), heading);
        for (const auto& p : s_packets)
        {
            ASSERT_EQ(154, p[0] | (p[1] << 8));
            ASSERT_EQ(18u, p.size());
            // The facing of the frame that queued it: the last heading before this flush.
            NiPoint3 facing;
            memcpy(&facing.x, &p[2], 4);
            memcpy(&facing.y, &p[6], 4);
            float expectedX = 0, expectedY = 0;
            AngleToDirection(-(heading - 2.0f / 60.0f), expectedX, expectedY);
            EXPECT_FLOAT_EQ(expectedX, facing.x) << "frame " << frame;
            EXPECT_FLOAT_EQ(expectedY, facing.y) << "frame " << frame;
            headings.push_back(p);
        }
        s_packets.clear();
    }
    EXPECT_GE(headings.size(), 4u);
    EXPECT_LE(headings.size(), 5u);
}

// A heading queued before a move report and flushed after it is older than the move: dropped.
TEST_F(PlayerReportsTest, HeadingOlderThanAMoveIsDropped)
{
    // The first heading goes out at the next flush, which starts the 0.2 s period.
    Frame(10, NiPoint3(0, 0, 0), 0.3f);
    Frame(10, NiPoint3(0, 0, 0), 0.3f);
    EXPECT_EQ(std::vector<int>{154}, SentTypes());
    Frame(10, NiPoint3(0, 0, 0), 0.5f);
    EXPECT_EQ(1u, m_player->GetQueuedHeadingReports());
    m_player->SetHorzVelocity(32);
    m_player->SetMoveDirectionFlags(false, false, false, true);
    Frame(10, NiPoint3(0, 32, 0), 0.5f);
    EXPECT_EQ(std::vector<int>{151}, SentTypes());
    s_now += 250;
    m_player->UpdateHeadingReport(0.25f);
    EXPECT_EQ(0u, m_player->GetQueuedHeadingReports());
    EXPECT_TRUE(s_packets.empty()) << "the stale heading went out";

    // Queued after the move, the heading goes out.
    m_player->SetHorzVelocity(0);
    Frame(10, NiPoint3(0, 0, 0), 0.5f);
    EXPECT_EQ(std::vector<int>{153}, SentTypes());
    Frame(10, NiPoint3(0, 0, 0), 1.0f);
    s_now += 250;
    m_player->UpdateHeadingReport(0.25f);
    EXPECT_EQ(std::vector<int>{154}, SentTypes());
}

// Running straight ahead repeats the move report once its last one is over a second old; in
// the air it is not repeated.
TEST_F(PlayerReportsTest, UnchangedRunRepeatsOnceASecond)
{
    m_player->SetHorzVelocity(32);
    m_player->SetMoveDirectionFlags(false, false, false, true);
    ASSERT_TRUE(m_player->GetFsm().SetNextState(CST_RUN));
    std::vector<uint32_t> sentAt;
    for (int frame = 0; frame < 210; ++frame)
    {
        Frame(frame % 3 == 0 ? 16 : 17, NiPoint3(0, 32, 0), 0.0f);
        for (const auto& p : s_packets)
        {
            ASSERT_EQ(151, p[0] | (p[1] << 8));
            sentAt.push_back(s_now);
        }
        s_packets.clear();
    }
    ASSERT_EQ(4u, sentAt.size()) << "the start and three repeats in 3.5 s";
    for (size_t i = 1; i < sentAt.size(); ++i)
    {
        EXPECT_GT(sentAt[i] - sentAt[i - 1], 1000u);
        EXPECT_LE(sentAt[i] - sentAt[i - 1], 1017u);
    }

    ASSERT_TRUE(m_player->GetFsm().SetNextState(CST_JUMP));
    m_player->SetVertVelocity(0);
    for (int frame = 0; frame < 120; ++frame)
        Frame(17, NiPoint3(0, 32, 0), 0.0f);
    EXPECT_TRUE(s_packets.empty()) << "repeated in the air";
}

// A move report closes the menus and ends the looting; the jump report ends the looting only.
TEST_F(PlayerReportsTest, MoveReportClosesMenusAndEndsLooting)
{
    UIManager* ui = UIManager::Get();
    ui->ShowWindow(UIID_MENU, true);
    ui->ShowWindow(UIID_LOOTING, true);
    ui->ShowWindow(UIID_NPC_INFO_MENU, true);
    m_player->SetHorzVelocity(32);
    m_player->SendMoveReport(false);
    EXPECT_EQ((std::vector<int>{151, 707}), SentTypes());
    EXPECT_FALSE(ui->IsWindowShowed(UIID_MENU));
    EXPECT_FALSE(ui->IsWindowShowed(UIID_NPC_INFO_MENU));
    ui->ShowWindow(UIID_MENU, true);
    m_player->SendJumpReport(false);
    EXPECT_EQ((std::vector<int>{156, 707}), SentTypes());
    EXPECT_TRUE(ui->IsWindowShowed(UIID_MENU));
}

// Every report sent here has a unit direction where the network manager checks it, so none
// raises an assertion; a moving player whose vector is zero reports its facing.
TEST_F(PlayerReportsTest, ReportsRaiseNoAssertion)
{
    std::vector<std::string> reports;
    SetAssertionRecorder([&](const char* e, const char*, const char*, int32_t) { reports.push_back(e); });
    m_player->SetHeadingValue(1.0f);
    m_player->QueueHeadingReport();
    s_now += 300;
    m_player->UpdateHeadingReport(0.3f);
    m_player->SendStopReport(true);
    m_player->SetHorzVelocity(32);
    m_player->SendMoveReport(false);
    m_player->SendJumpReport(false);
    SetAssertionRecorder(nullptr);
    EXPECT_EQ((std::vector<int>{154, 153, 151, 156}), SentTypes());
    EXPECT_TRUE(reports.empty()) << reports.front();
}

} // namespace
