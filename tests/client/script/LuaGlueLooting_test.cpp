// The looting window's script functions: auto-looting takes everything at once, one item by
// double click, the scroll never below 0, and the collect choice only on props.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/UILootingListBox.h"
#include "client/ui/core/UIManager.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

class LuaGlueLootingTest : public LuaGlueTest
{
protected:
    std::string Layout() const override
    {
        return "<UIXmlFrame name='looting' x='0' y='0' width='200' height='200'>"
               "<Object class='UILootingListBox' name='lootingList' x='0' y='0' width='180' height='180'/>"
               "</UIXmlFrame>";
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        frame = nullptr;
        LoadFrame(Layout());
        CGameInfo::Get()->AddLootItem(3, 901, 2);
        CGameInfo::Get()->AddLootItem(5, 111, 1);
    }
    static Bytes Loot(uint8_t slot, uint8_t count)
    {
        return {0xC0, 0x02, slot, 0, 0, 0, count, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    }
};

TEST_F(LuaGlueLootingTest, AutoLootingAlwaysTakesEverythingThenEnds)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetAutoLootOption(false);
    Run("SetLootingItem(Frame)");
    EXPECT_TRUE(TakePackets().empty());
    info->SetAutoLootOption(true);
    info->SetAutoLootShiftOnly(true);
    Run("SetLootingItem(Frame)");
    EXPECT_TRUE(TakePackets().empty());
    info->SetAutoLootShiftOnly(false);
    Run("SetLootingItem(Frame)");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{Loot(3, 2), Loot(5, 1), {0xC3, 0x02}}));
    Run("ExitLooting()");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0xC3, 0x02}}));
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueLootingTest, AShiftHeldAutoLootTakesEverythingOnceInShiftMode)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetAutoLootOption(true);
    info->SetAutoLootShiftOnly(true);
    // The world marks a kind-2 auto-loot (Shift held) when the player reaches the object.
    info->SetLootAll(true);
    Run("SetLootingItem(Frame)");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{Loot(3, 2), Loot(5, 1), {0xC3, 0x02}}));
    EXPECT_FALSE(info->IsLootAll());
    // The next list, opened without it, is only shown.
    Run("SetLootingItem(Frame)");
    EXPECT_TRUE(TakePackets().empty());
    // The flag takes everything with the option off too.
    info->SetAutoLootOption(false);
    info->SetLootAll(true);
    Run("SetLootingItem(Frame)");
    EXPECT_EQ(TakePackets().size(), 3u);
}

TEST_F(LuaGlueLootingTest, ScrollAndCollectChoice)
{
    Run("ClickLootingUpButton()");
    EXPECT_EQ(CGameInfo::Get()->GetLootScroll(), 0);
    Run("ClickLootingDownButton(); ClickLootingDownButton(); ClickLootingUpButton()");
    EXPECT_EQ(CGameInfo::Get()->GetLootScroll(), 1);
    // The selected target is no prop: nothing is used and nothing closes.
    const size_t calls = UIManager::Get()->GetCalls().size();
    Run("LootingSelect(0, 200000); LootingSelect(5, 0)");
    EXPECT_EQ(UIManager::Get()->GetCalls().size(), calls);
}
} // namespace
