// Cool times and casting, advanced on the replaceable clock.
#include "GameStateFixture.h"

namespace
{
// Sets up quick slots whose percentages the tests read after moving s_now and calling
// UpdateCoolTimes, which both refreshes the slots and drops finished entries. The clock starts at
// 50000, and cool times are keyed by skill id even when an item starts them.
class CoolTimeTest : public GameStateTest
{
protected:
    void SlotSkills()
    {
        for (int32_t skill : {10, 11, 12})
        {
            m_info->AddLearnedSkill(skill, 1);
            // Skills 10, 11 and 12 land in slots 0, 1 and 2 of bar 0.
            Slot(m_info->GetLearnedSkill(skill), skill - 10, 0);
        }
    }
    // The share still to wait, or -1 when no cool time is shown. The slot must be filled, since
    // the item is dereferenced unchecked.
    int32_t Percent(int32_t index, int32_t bar = 0) { return m_info->GetQuickSlotItem(index, bar)->coolTimePercent; }
};
} // namespace

TEST_F(CoolTimeTest, ASkillStartsItsOwnAndTheGlobalCoolTime)
{
    SlotSkills();
    m_info->SetCoolTime(12, 8000, 0, false, 1);
    s_now += 1000;
    // The fourth argument asks for the global cool time, which gives skill 11 an entry of 1000 but
    // leaves the running one of skill 12 alone.
    m_info->SetCoolTime(10, 5000, 0, true, 1);
    // A reference to the live map, so the later checks see what UpdateCoolTimes erases.
    const auto& cool = m_info->GetCoolTimes();
    ASSERT_EQ(cool.size(), 3u);
    EXPECT_EQ(cool.at(10).duration, 5000);
    EXPECT_EQ(cool.at(11).duration, 1000) << "the global cool time";
    EXPECT_EQ(cool.at(12).duration, 8000) << "a running cool time is kept";
    EXPECT_EQ(cool.at(12).startTick, 50000u);

    UIManager::Get()->OpenWindow(31);
    s_now += 500;
    m_info->UpdateCoolTimes();
    // At 51500, skill 10 has run 500 of 5000 and skill 11 500 of 1000.
    EXPECT_EQ(Percent(0), 90);
    EXPECT_EQ(Percent(1), 50);
    EXPECT_EQ(Percent(2), 82); // 100 - 1500 * 100 / 8000
    EXPECT_EQ(CountEvents(31, 23), 1);
    EXPECT_EQ(CountEvents(11, 23), 0) << "the inventory is not shown";

    // The global one ends first; the entry's quick slot shows no cool time again.
    s_now += 600;
    m_info->UpdateCoolTimes();
    EXPECT_EQ(cool.count(11), 0u);
    EXPECT_EQ(Percent(1), -1);
    // At 56100, skill 10 has run 5100 of 5000 and ends, while skill 12 has run only 6100 of 8000.
    s_now += 4000;
    m_info->UpdateCoolTimes();
    EXPECT_EQ(cool.count(10), 0u);
    EXPECT_EQ(cool.size(), 1u);
    s_now += 3000;
    m_info->UpdateCoolTimes();
    EXPECT_TRUE(cool.empty());
    EXPECT_EQ(Percent(2), -1);
}

TEST_F(CoolTimeTest, ItemsShareTheCoolTimeOfTheirSkill)
{
    AddItem(901, 7);
    AddItem(902, 8);
    AddItem(903, 9);
    Slot(m_info->GetInventoryItem(7), 0, 1);
    Slot(m_info->GetInventoryItem(8), 1, 1);
    Slot(m_info->GetInventoryItem(9), 2, 1);
    m_info->SetCoolTime(901, 3000, 0, true, 0);
    const auto& cool = m_info->GetCoolTimes();
    ASSERT_EQ(cool.size(), 2u);
    EXPECT_EQ(cool.at(3001).duration, 3000) << "both potions share skill 3001";
    EXPECT_EQ(cool.at(3002).duration, 1000) << "the tonic gets the global cool time";

    // Using an item whose skill is already cooling does not restart it.
    s_now += 1000;
    m_info->SetCoolTime(902, 3000, 0, false, 0);
    EXPECT_EQ(cool.at(3001).startTick, 50000u);
    m_info->UpdateCoolTimes();
    // 1000 * 100 / 3000 truncates to 33, leaving 67 on both potions, although only 901 started the
    // cool time.
    EXPECT_EQ(Percent(0, 1), 67);
    EXPECT_EQ(Percent(1, 1), 67);

    // Kinds other than item and skill start nothing; a zero duration starts nothing either.
    m_info->SetCoolTime(11, 3000, 0, false, 2);
    m_info->SetCoolTime(11, 0, 0, false, 1);
    EXPECT_EQ(cool.count(11), 0u);
}

TEST_F(CoolTimeTest, ARemainingTimeShowsAtOnceAndEndsOnTime)
{
    SlotSkills();
    // With 2000 of 10000 remaining, the entry counts as if 8000 had already passed, hence 20
    // percent at once.
    m_info->SetCoolTime(10, 10000, 2000, false, 1);
    m_info->UpdateCoolTimes();
    EXPECT_EQ(Percent(0), 20);
    s_now += 1999;
    m_info->UpdateCoolTimes();
    EXPECT_EQ(m_info->GetCoolTimes().count(10), 1u);
    // Elapsed time equal to the duration is enough to end a cool time, unlike a buff, which needs
    // one millisecond more.
    s_now += 1;
    m_info->UpdateCoolTimes();
    EXPECT_EQ(m_info->GetCoolTimes().count(10), 0u);

    // A long cool time keeps a sound percentage: elapsed x 100 does not wrap.
    m_info->SetCoolTime(11, 40000000, 0, false, 1);
    // 30000000 * 100 is 3000000000, more than a signed 32-bit value holds; the result must still
    // be 100 - 75.
    s_now += 30000000;
    m_info->UpdateCoolTimes();
    EXPECT_EQ(Percent(1), 25);
    // The tick wraps around zero in the middle of a cool time.
    m_info->RemoveCoolTime(11);
    s_now = 0xFFFFFF00u;
    m_info->SetCoolTime(12, 1000, 0, false, 1);
    // The tick goes from 0xFFFFFF00 to 0x100. The unsigned difference is still 512, so 51 percent
    // has passed and 49 remains.
    s_now += 0x200;
    m_info->UpdateCoolTimes();
    EXPECT_EQ(Percent(2), 49);
}

TEST_F(CoolTimeTest, CastingRestartsTheBar)
{
    UIManager* ui = UIManager::Get();
    m_info->SetCastingSkill(10, 2000);
    EXPECT_EQ(m_info->GetCastingAttr(), 3);
    EXPECT_TRUE(ui->IsWindowShowed(32));
    m_info->AddCastingTime(500);
    EXPECT_EQ(m_info->GetCastingTime(), 2500);
    // Covers two edge cases in one call: the unknown skill yields attribute 0, and the zero time
    // is reported yet leaves the bar open.
    m_info->SetCastingSkill(77, 0);
    EXPECT_EQ(m_info->GetCastingAttr(), 0) << "a skill the table lacks";
    EXPECT_EQ(Expressions(), std::vector<std::string>{"castingTime != 0"});
    EXPECT_TRUE(ui->IsWindowShowed(32));
    m_info->CloseCastingBar();
    EXPECT_FALSE(ui->IsWindowShowed(32));
    // Setting a time is enough to reopen the bar that was just closed.
    m_info->SetCastingTime(900);
    EXPECT_TRUE(ui->IsWindowShowed(32));
    EXPECT_EQ(m_info->GetCastingTime(), 900);
}
