// Movement, chat and action packets written by hand from their offsets: the records handed to
// the objects, the travel to a destination (and a zero velocity that keeps the object in
// place), chat lines by kind with texts bounded by the packet, resurrection and weapon hits.
#include "client/net/PacketBytes.h"

#include <cmath>

#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

namespace
{

constexpr uint64_t PC_ID = 0x0000000300000011ull;

class MovementTest : public NetTest
{
protected:
    void SetUp() override
    {
        // "/wave" is emoticon 4 with effect 1 and motion 2.
        WriteXml("EmoticonInfo.xml", "<R><Emoticon id='4' name='wave' effectId='1' motionID='2'/></R>");
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(PC_ID, OBJECT_KIND_PC, "Alice"));
    }
    CGameWorld* World() { return CGameWorld::Get(); }
    std::vector<uint8_t> ToDestination(float velocity, uint8_t moveType, int32_t target)
    {
        return PacketWriter(167)
            .Id64(PC_ID)
            .Vec3(0, 0, 0)
            .Vec3(3, 4, 10)
            .U32(5000)
            .F32(velocity)
            .I32(target)
            .U8(moveType)
            .Finish();
    }
};

TEST_F(MovementTest, MoveStopAndJumpHandTheirRecordsToTheObject)
{
    EXPECT_TRUE(Dispatch(PacketWriter(166)
                             .Id64(PC_ID)
                             .Vec3(1, 2, 3)
                             .Vec3(0, 1, 0)
                             .F32(5)
                             .U32(777)
                             .F32(60)
                             .F32(3)
                             .F32(4)
                             .F32(2)
                             .U8(9)
                             .Finish()));
    const SMoveRecord* move = World()->GetLastMove(PC_ID);
    ASSERT_NE(nullptr, move);
    EXPECT_EQ(777u, move->time);
    EXPECT_FLOAT_EQ(2.0f, move->position[1]);
    EXPECT_FLOAT_EQ(60.0f, move->mv[0]);
    EXPECT_FLOAT_EQ(2.0f, move->mv[1]);
    EXPECT_FLOAT_EQ(3.0f, move->mv[2]);
    EXPECT_FLOAT_EQ(4.0f, move->mv[3]);
    EXPECT_FLOAT_EQ(5.0f, move->mv[4]);
    EXPECT_EQ(9, move->moveType);
    EXPECT_EQ(
        (std::vector<std::pair<int32_t, int64_t>>{{ENTM_DELAY_START_MOVE_BY_PACKET, 777}, {ENTM_SET_ANI_RATIO, 2000}}),
        MessagesTo(PC_ID));

    World()->ClearRecords();
    EXPECT_TRUE(Dispatch(PacketWriter(169).Id64(PC_ID).Vec3(7, 8, 9).Vec3(1, 0, 0).U32(888).U8(2).Finish()));
    ASSERT_NE(nullptr, World()->GetLastStop(PC_ID));
    EXPECT_EQ(2u, World()->GetLastStop(PC_ID)->stopType);
    EXPECT_FLOAT_EQ(9.0f, World()->GetLastStop(PC_ID)->position[2]);

    for (uint8_t flag : {0, 1})
    {
        SCOPED_TRACE(static_cast<int>(flag));
        World()->ClearRecords();
        EXPECT_TRUE(Dispatch(PacketWriter(170)
                                 .Id64(PC_ID)
                                 .Vec3(1, 1, 1)
                                 .Vec3(0, 0, 1)
                                 .F32(0.5f)
                                 .U32(1500)
                                 .F32(1)
                                 .F32(2)
                                 .F32(3)
                                 .U8(flag)
                                 .Finish()));
        ASSERT_EQ(1u, MessagesTo(PC_ID).size());
        EXPECT_EQ(ENTM_DELAY_JUMP_MOVE_BY_PACKET, MessagesTo(PC_ID)[0].first);
        EXPECT_EQ(flag ? 3 : 1, MessagesTo(PC_ID)[0].second);
        EXPECT_FLOAT_EQ(3.0f, World()->GetLastMove(PC_ID)->mv[1]);
    }
    // An object not in sight: nothing.
    World()->ClearRecords();
    EXPECT_TRUE(Dispatch(PacketWriter(169).Id64(0x999).Vec3(7, 8, 9).Vec3(1, 0, 0).U32(888).U8(2).Finish()));
    EXPECT_TRUE(World()->GetEntityMessages().empty());
}

TEST_F(MovementTest, MoveToDestinationTravelsAndAZeroVelocityStaysInPlace)
{
    CGameInfo::Get()->SetServerTime(5000);
    const struct
    {
        const char* name;
        float velocity;
        uint8_t moveType;
        int32_t target;
        bool moves;
        float dirZ;
        uint32_t arrival;
    } cases[] = {
        {"flat", 5.0f, 0, -1, true, 0.0f, 6000},
        {"keeps z", 5.0f, 3, 12, true, 10.0f / std::sqrt(125.0f),
         5000 + static_cast<uint32_t>(std::sqrt(125.0f) / 5.0f * 1000.0f)},
        {"zero velocity", 0.0f, 0, 12, false, 0.0f, 5000},
        {"negative velocity", -5.0f, 0, -1, false, 0.0f, 5000},
        {"velocity too small for the clock", 1e-9f, 0, -1, false, 0.0f, 5000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        World()->ClearRecords();
        EXPECT_TRUE(Dispatch(ToDestination(c.velocity, c.moveType, c.target)));
        const SStopRecord* stop = World()->GetLastStop(PC_ID);
        ASSERT_NE(nullptr, stop);
        EXPECT_EQ(c.arrival, stop->time);
        EXPECT_FLOAT_EQ(c.dirZ, stop->direction[2]);
        EXPECT_FLOAT_EQ(c.moves ? 4.0f : 0.0f, stop->position[1]);
        EXPECT_EQ(c.moves, HasMessage(PC_ID, ENTM_DELAY_START_MOVE_BY_PACKET));
        EXPECT_EQ(c.moves && c.target != -1, HasMessage(PC_ID, ENTM_NEXT_RUN_ANIMATION));
        EXPECT_EQ(c.moves ? 1u : 0u, Calls("ScheduleObjectEvent").size());
        if (c.moves && c.moveType == 0)
        {
            EXPECT_FLOAT_EQ(0.6f, stop->direction[0]);
            EXPECT_TRUE(std::find(MessagesTo(PC_ID).begin(), MessagesTo(PC_ID).end(),
                                  std::make_pair(int32_t(ENTM_SET_ANI_RATIO), EntityFloatArg(5.0f / 45.0f))) !=
                        MessagesTo(PC_ID).end());
        }
    }
}

TEST_F(MovementTest, ChatByKindWithTextsBoundedByThePacket)
{
    const struct
    {
        const char* name;
        uint32_t kind;
        std::string text;
        bool balloon;
        bool line;
        bool emotion;
    } cases[] = {
        {"balloon and line", 0, "hello", true, true, false},
        {"line only", 1, "hello", false, true, false},
        {"balloon only", 2, "hello", true, false, false},
        {"unknown kind", 7, "hello", false, false, false},
        {"an emotion command", 0, "/wave now", false, false, true},
        {"an unknown command is text", 0, "/dance", true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        World()->ClearRecords();
        UIManager::Get()->ClearCalls();
        EXPECT_TRUE(Dispatch(PacketWriter(171, true).Id64(PC_ID).U32(3).U32(c.kind).CString(c.text).Finish()));
        EXPECT_EQ(c.balloon, !Calls("ShowChatBalloon").empty());
        EXPECT_EQ(c.line ? 1u : 0u, ChatLines().size());
        EXPECT_EQ(c.emotion, !Calls("SetTalkExpression").empty());
    }
    // A tail without its terminator ends at the packet's end; the head's name field at its own.
    UIManager::Get()->ClearCalls();
    EXPECT_TRUE(Dispatch(PacketWriter(177, true).Id64(PC_ID).Text(std::string(26, 'N'), 26).Text("loud", 4).Finish()));
    EXPECT_TRUE(Dispatch(PacketWriter(176, true)
                             .Text(std::string(40, 'W'), 26)
                             .Text(std::string(64 * 1024 - 40, 'x'), 64 * 1024 - 40)
                             .Finish()));
    EXPECT_EQ(0u, Refused());
    EXPECT_TRUE(UiCalled("PlaySound", 18));
}

TEST_F(MovementTest, ResurrectionAndHitsOfThePlayerAndOfOthers)
{
    CGameInfo* info = CGameInfo::Get();
    info->GetPcStatus()->hp = 0;
    info->GetPcStatus()->maxHp = 500;
    EXPECT_TRUE(Dispatch(PacketWriter(186).Id64(PC_ID).U32(300).Finish()));
    EXPECT_EQ(0, info->GetPcStatus()->hp);
    EXPECT_FALSE(UiCalled("SendEvent", UIID_STATE, EVENT_REFRESH_HP));
    EXPECT_EQ(1u, Calls("PlayEventEffect").size());
    EXPECT_TRUE(Dispatch(PacketWriter(186).Id64(PLAYER_ID).U32(300).Finish()));
    EXPECT_EQ(300, info->GetPcStatus()->hp);
    EXPECT_TRUE(HasMessage(PLAYER_ID, ENTM_REVIVED));
    EXPECT_EQ(2u, Calls("PlayEventEffect").size());

    auto hit = [&](uint32_t secondWord) {
        return PacketWriter(306)
            .Id64(PLAYER_ID)
            .Id64(PC_ID)
            .U8(1)
            .F32(0.5f)
            .U32(11)
            .U32(12)
            .Zeros(8)
            .U32(secondWord)
            .U32(0)
            .Zeros(8)
            .U8(2)
            .U32(99)
            .Zeros(4)
            .Finish();
    };
    EXPECT_TRUE(Dispatch(hit(0)));
    EXPECT_EQ(1u, Calls("ApplyAttackResult").size());
    EXPECT_TRUE(Dispatch(hit(21)));
    EXPECT_EQ(1u, Calls("ApplyDoubleAttackResult").size());
    EXPECT_EQ(1u, Calls("ApplyAttackResult").size());
}

} // namespace
