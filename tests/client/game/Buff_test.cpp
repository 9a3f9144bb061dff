// Buffs of the player and of other objects, their effect slots, and their expiry on the
// replaceable clock.
#include "GameStateFixture.h"

#include "client/world/GameWorld.h"

namespace
{
// Puts a small buff table on disk, then builds the game state and a recording world on top of it.
// Types 1 and 2 are of kind 0, type 3 is of kind 1, and type 9 has kind 5, which the range check
// rejects. The tests move s_now by hand and compare the buff lists with the effects the world was
// told to remove.
class BuffTest : public GameStateTest
{
protected:
    void SetUp() override
    {
        std::string buffs = "<R>";
        for (int id : {1, 2, 3})
            buffs += "<buff id='" + std::to_string(id) + "' buffExp='b' imageName='i' smallImageName='s' buffType='" +
                     std::to_string(id == 3 ? 1 : 0) + "' stun='0'/>";
        WriteXml("BuffInfo.xml", buffs + "<buff id='9' buffExp='b' imageName='i' smallImageName='s' buffType='5' "
                                         "stun='0'/></R>");
        // The table is written before this call so that it is in place when the base fixture sets
        // up.
        GameStateTest::SetUp();
        CGameWorld::Create();
        CGameWorld::Get()->SetRecording(true);
        // 77 is the object id that player buffs carry in expired entries and removed effects.
        m_info->SetPlayerId(77);
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        GameStateTest::TearDown();
    }
};
} // namespace

TEST_F(BuffTest, PlayerBuffsTakeTheNextSlotAndExpireOnTheClock)
{
    EXPECT_EQ(m_info->GetNextBuffSlot(), 101);
    m_info->AddBuff(1, 500, 3000, m_info->GetNextBuffSlot(), 0);
    m_info->AddBuff(2, 501, -1, 105, 0);
    // One past the highest slot in use, not a count: slots 101 and 105 give 106.
    EXPECT_EQ(m_info->GetNextBuffSlot(), 106);
    m_info->AddBuff(1, 502, 9000, 110, 0);
    EXPECT_EQ(m_info->GetPlayerBuffs().at(1).instanceId, 500) << "the first entry of a type stays";
    // Takes an instance id and returns the buff type, here 2, or -1 for an unknown instance.
    EXPECT_EQ(m_info->GetBuffSlot(501), 2);
    EXPECT_EQ(m_info->GetBuffSlot(999), -1);

    // A buff type the table lacks adds nothing (it comes from the server: a debug line, no
    // dialog); a kind outside the two windows is reported.
    m_info->AddBuff(8, 503, 100, 120, 0);
    EXPECT_EQ(m_info->GetPlayerBuffs().count(8), 0u);
    m_info->AddBuff(9, 504, 100, 120, 0);
    EXPECT_EQ(Expressions(),
              (std::vector<std::string>{"buffData->buffType>=0 && buffData->buffType<gameInfo::BUFF_TYPE_SIZE"}));
    // Leaves types 1 and 2 as the only ones for the size checks that follow.
    m_info->RemoveBuff(9);

    s_now += 3000;
    m_info->RemoveExpiredBuffs();
    EXPECT_EQ(m_info->GetPlayerBuffs().size(), 2u) << "3000 ms have not yet run past 3000";
    // Expiry needs more than the duration to have passed: 3000 of 3000 stays, 3001 goes.
    s_now += 1;
    const std::vector<SExpiredBuff> expired = m_info->RemoveExpiredBuffs();
    EXPECT_EQ(m_info->GetPlayerBuffs().count(1), 0u);
    ASSERT_EQ(expired.size(), 1u) << "what ran out is handed back for the world";
    EXPECT_EQ(expired[0].objectId, 77);
    EXPECT_EQ(expired[0].buffTypeId, 1);
    // Slot 101 shows that the first entry was kept; the repeated add had asked for 110.
    EXPECT_EQ(CGameWorld::Get()->GetRemovedEffects(), (std::vector<std::pair<int64_t, int32_t>>{{77, 101}}));
    s_now += 100000000;
    m_info->RemoveExpiredBuffs();
    EXPECT_EQ(m_info->GetPlayerBuffs().count(2), 1u) << "a buff without end stays";
    EXPECT_EQ(CountEvents(69, 0), 3);

    // Hands back the slot the buff occupied, and -1 once the type is gone.
    EXPECT_EQ(m_info->RemoveBuff(2), 105);
    EXPECT_EQ(m_info->RemoveBuff(2), -1);
    m_info->AddBuff(3, 505, 10, 130, 0);
    m_info->RemoveAllBuffs();
    EXPECT_TRUE(m_info->GetPlayerBuffs().empty());
    EXPECT_EQ(CGameWorld::Get()->GetRemovedEffects().back(), (std::pair<int64_t, int32_t>{77, 130}));
}

TEST_F(BuffTest, ObjectBuffsKeepTheirOrderAndExpire)
{
    EXPECT_EQ(m_info->GetNextObjectBuffSlot(5), 100);
    m_info->AddObjectBuff(5, 1, 600, 10000, 120, 0);
    // Objects count differently from the player: an empty list gives 100, and a single buff in
    // slot 120 gives 120 itself.
    EXPECT_EQ(m_info->GetNextObjectBuffSlot(5), 120);
    m_info->AddObjectBuff(5, 2, 601, 0, 121, 0);
    m_info->AddObjectBuff(5, 3, 602, -1, 122, 0);
    EXPECT_EQ(m_info->GetObjectBuffType(5, 601), 2);
    // An unknown instance gives type 0 here, while the player's lookup gives -1.
    EXPECT_EQ(m_info->GetObjectBuffType(5, 999), 0);
    EXPECT_EQ(m_info->RemoveObjectBuff(6, 600), -1) << "an object without a list";

    // One millisecond is past duration 0 but not past 10000, and -1 has no end, so only instance
    // 601 runs out.
    s_now += 1;
    const std::vector<SExpiredBuff> expired = m_info->RemoveExpiredBuffs();
    ASSERT_EQ(m_info->GetObjectBuffs().at(5).size(), 2u) << "duration 0 ends at once";
    ASSERT_EQ(expired.size(), 1u);
    EXPECT_EQ(expired[0].objectId, 5);
    EXPECT_EQ(expired[0].buffTypeId, 2);
    EXPECT_EQ(expired[0].instanceId, 601);
    EXPECT_EQ(m_info->RemoveObjectBuffByType(5, 3), 122);
    EXPECT_EQ(m_info->RemoveObjectBuffByType(5, 3), -1);
    EXPECT_EQ(m_info->GetNextObjectBuffSlot(5), 120);
    m_info->RemoveAllObjectBuffs(5);
    EXPECT_EQ(m_info->GetObjectBuffs().count(5), 0u);
    // Slot 122 is absent: removal by type only returns the slot, while expiry and
    // RemoveAllObjectBuffs also remove the effect from the world.
    EXPECT_EQ(CGameWorld::Get()->GetRemovedEffects(), (std::vector<std::pair<int64_t, int32_t>>{{5, 121}, {5, 120}}));
    m_info->AddObjectBuff(8, 1, 700, 10, 100, 0);
    m_info->ClearObjectBuffs();
    EXPECT_TRUE(m_info->GetObjectBuffs().empty());
    EXPECT_EQ(CountEvents(69, 0), 0) << "the player has no buffs";
}
