// The skill slot bar's and the window utilities' script functions: pages, rows, moves and
// exchanges between quick slots, refused drops, the usability check every third call, the
// stream gauge request, toggling and closing windows.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIItem.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"

#include <algorithm>

namespace
{
typedef std::vector<uint8_t> Bytes;

class LuaGlueSkillSlotTest : public LuaGlueTest
{
protected:
    std::string Layout() const override
    {
        std::string layout = "<UIXmlFrame name='slots' x='0' y='700' width='600' height='68'>"
                             "<Object class='UIStaticText' name='numSlot_page' x='0' y='0' width='20' height='14'/>"
                             "<Object class='UIStaticText' name='miniMap_text' x='0' y='0' width='20' height='14'/>";
        for (const char* row : {"num", "text", "ctrl"})
            for (int s = 0; s < 12; ++s)
                layout += std::string("<Object class='UIItem' name='") + row + std::to_string(s) + "' x='" +
                          std::to_string(s * 34) + "' y='20' width='32' height='32'/>";
        return layout + "</UIXmlFrame>";
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        // Entering the zone clears the interface and the zone's state: the frame is built again.
        EnterZone();
        frame = nullptr;
        LoadFrame(Layout());
        for (int s = 0; s < 12; ++s)
            BindObject(("Num" + std::to_string(s)).c_str(), Slot("num", s));
    }
    UIItem* Slot(const char* row, int s)
    {
        return dynamic_cast<UIItem*>(frame->FindControl("UIItem", (row + std::to_string(s)).c_str()));
    }
    static SItemData Skill(int skillId, int level, int slot)
    {
        SItemData record;
        record.typeId = skillId;
        record.itemType = 100;
        record.count = level;
        record.quickSlotIndex = slot;
        return record;
    }
    void Drag(int kind, int typeId, int itemType, int count, int extra1 = 0, int extra2 = 0)
    {
        SDragInfo drag;
        drag.kind = kind;
        drag.typeId = typeId;
        drag.slot = itemType;
        drag.count = count;
        drag.extra[2] = 7;
        drag.extra[4] = extra1;
        drag.extra[5] = extra2;
        drag.extra[6] = true;
        UIManager::Get()->StartDrag(&drag);
    }
};

TEST_F(LuaGlueSkillSlotTest, PagesStayWithinTheFourAndShowOnlyTheirOwnSlots)
{
    CGameInfo* info = CGameInfo::Get();
    for (int type = 0; type < 6; ++type)
        info->SetQuickSlotItem(Skill(10, 1, 0), type);
    info->SetQuickSlotItem(Skill(12, 2, 1), 2);
    Run("SetSlotItem(Frame, 2)");
    EXPECT_EQ(Slot("num", 1)->GetItemData()->typeId, 12);
    EXPECT_EQ(Slot("num", 2)->GetItemData()->typeId, -1);
    EXPECT_EQ(Slot("text", 0)->GetItemData()->typeId, 10);
    EXPECT_EQ(Slot("ctrl", 0)->GetItemData()->typeId, 10);
    auto* page = dynamic_cast<UIStaticText*>(frame->FindControl("UIStaticText", "numSlot_page"));
    info->SetQuickSlotTab(3);
    Run("uiSkillSlot_ClickedSlotUp(Frame)");
    EXPECT_STREQ(page->GetText(), "3");
    EXPECT_EQ(Number("GetSlotTab()"), 3);
    info->SetQuickSlotTab(0);
    Run("uiSkillSlot_ClickedSlotDown(Frame)");
    EXPECT_STREQ(page->GetText(), "0");
    Run("uiSkillSlot_ClickedSlotUp(Frame)");
    EXPECT_STREQ(page->GetText(), "1");
    EXPECT_EQ(Slot("num", 1)->GetItemData()->typeId, -1);
    // A slot of page 2 changed while page 1 is shown: the shown row stays as it is.
    Slot("num", 1)->GetItemData()->typeId = 55;
    info->RemoveQuickSlotItem(1, 2);
    Run("UpdateSlotItem(Frame)");
    EXPECT_EQ(Slot("num", 1)->GetItemData()->typeId, 55);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueSkillSlotTest, QuickSlotsMoveExchangeAndRefuseEquipment)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetQuickSlotTab(0);
    info->SetQuickSlotItem(Skill(10, 1, 3), 0);
    Run("SetSlotItem(Frame, 0)");
    // (3, 0) onto the empty (5, 0): moved.
    Drag(3, 10, 100, 1, 3, 0);
    Run("SlotDrop(Num5, Frame, 5, 0)");
    EXPECT_EQ(info->GetQuickSlotItem(3, 0), nullptr);
    ASSERT_NE(info->GetQuickSlotItem(5, 0), nullptr);
    EXPECT_EQ(info->GetQuickSlotItem(5, 0)->typeId, 10);
    EXPECT_EQ(Slot("num", 3)->GetItemData()->typeId, -1);
    EXPECT_EQ(Slot("num", 5)->GetItemData()->typeId, 10);
    // (5, 0) onto the occupied (6, 0): exchanged.
    info->SetQuickSlotItem(Skill(12, 2, 6), 0);
    Run("SetSlotItem(Frame, 0)");
    Drag(3, 10, 100, 1, 5, 0);
    Run("SlotDrop(Num6, Frame, 6, 0)");
    EXPECT_EQ(info->GetQuickSlotItem(5, 0)->typeId, 12);
    EXPECT_EQ(info->GetQuickSlotItem(6, 0)->typeId, 10);
    EXPECT_EQ(Slot("num", 5)->GetItemData()->typeId, 12);
    // A drop on the slot it came from changes nothing.
    Drag(3, 10, 100, 1, 6, 0);
    Run("SlotDrop(Num6, Frame, 6, 0)");
    EXPECT_EQ(info->GetQuickSlotItem(6, 0)->typeId, 10);
    // From the inventory: a sword is refused, a stack of five potions is shown with its count.
    Drag(0, 111, 1, 1);
    Run("SlotDrop(Num8, Frame, 8, 0)");
    EXPECT_EQ(info->GetQuickSlotItem(8, 0), nullptr);
    Drag(0, 901, 97, 5);
    Run("SlotDrop(Num8, Frame, 8, 0)");
    ASSERT_NE(info->GetQuickSlotItem(8, 0), nullptr);
    EXPECT_EQ(info->GetQuickSlotItem(8, 0)->count, 5);
    EXPECT_EQ(info->GetQuickSlotItem(8, 0)->stackFlag, 1);
    EXPECT_EQ(Slot("num", 8)->GetItemData()->typeId, 901);
    // Slots and rows outside the bar are refused before any look-up.
    Drag(3, 10, 100, 1, 40, 9);
    Run("SlotDrop(Num6, Frame, 6, 0); SlotDrop(Num6, Frame, 12, 0); SlotDrop(Num6, Frame, 0, 6); "
        "SlotDoubleClick(Frame, -1, 0); SlotDoubleClick(Frame, 0, 2147483647)");
    EXPECT_EQ(info->GetQuickSlotItem(6, 0)->typeId, 10);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueSkillSlotTest, UsabilityIsCheckedOnEveryThirdCall)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetQuickSlotTab(0);
    // A skill of level 0 cannot be used.
    info->SetQuickSlotItem(Skill(10, 0, 0), 0);
    Run("SetSlotItem(Frame, 0)");
    ASSERT_TRUE(Slot("num", 0)->IsEnable());
    std::vector<bool> enabled;
    for (int call = 1; call <= 6; ++call)
    {
        Slot("num", 0)->SetEnable(true);
        Run("uiSkillSlot_CheckDistance(Frame)");
        enabled.push_back(Slot("num", 0)->IsEnable());
    }
    // The counter lives for the run: whichever call it starts on, one call in three checks.
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), false), 2);
    EXPECT_NE(enabled[0] && enabled[1] && enabled[2], true);
}

TEST_F(LuaGlueSkillSlotTest, ASkillLevelOutsideItsLevelTableStillHasItsTargetChecked)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetQuickSlotTab(0);
    // Skill 10 lists no levels: level 1 skips only the resource test; without a target an
    // object skill can be used.
    info->SetQuickSlotItem(Skill(10, 1, 0), 0);
    Run("SetSlotItem(Frame, 0)");
    bool enabled = false;
    for (int call = 1; call <= 3; ++call)
    {
        Slot("num", 0)->SetEnable(false);
        Run("uiSkillSlot_CheckDistance(Frame)");
        enabled = enabled || Slot("num", 0)->IsEnable();
    }
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(TakeReports().empty()) << "an unlisted level has no range to look up";
}

TEST_F(LuaGlueSkillSlotTest, StreamGaugeAndSubGauges)
{
    CGameInfo* info = CGameInfo::Get();
    for (int state : {0, 2, 3})
    {
        info->SetStreamGaugeState(state);
        EXPECT_EQ(Number("StramOver()"), 0);
        Run("UseStreamGaugeClick()");
        EXPECT_TRUE(TakePackets().empty()) << state;
    }
    info->SetStreamGaugeState(1);
    EXPECT_EQ(Number("StramOver()"), 1);
    Run("UseStreamGaugeClick()");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x34, 0x01}}));
    info->GetPcStatus()->combatExp = 40;
    info->GetPcStatus()->lifeExp = 9;
    info->SetJobClass(1);
    EXPECT_EQ(Number("GetSubGage()"), 40);
    info->SetJobClass(0);
    EXPECT_EQ(Number("GetSubGage()"), 9);
    info->SetJobClass(4);
    EXPECT_EQ(Number("GetSubGage()"), 0);
    EXPECT_EQ(Number("GetSubMaxGage()"), 0);
}

TEST_F(LuaGlueSkillSlotTest, WindowsToggleAndCloseWithTheirSideEffects)
{
    CGameInfo* info = CGameInfo::Get();
    UIManager* ui = UIManager::Get();
    // The making windows open only in the life job.
    info->SetJobClass(1);
    EXPECT_FALSE(Bool("CheckButtonClose(UIID_ITEM_MAKE)"));
    EXPECT_FALSE(ui->IsWindowShowed(UIID_ITEM_MAKE));
    const bool first = Bool("CheckButtonClose(UIID_INVENTORY)");
    EXPECT_EQ(Bool("CheckButtonClose(UIID_INVENTORY)"), !first);
    // The talk window tells the server the talk was cancelled; with the distance check and the
    // player beside its object nothing happens.
    Run("CheckWindowClose(Frame, UIID_TALK, false)");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x62, 0x01}}));
    Run("CheckWindowClose(Frame, UIID_TALK, true)");
    EXPECT_TRUE(TakePackets().empty());
    // Server 0 is no server; the others go to the login window.
    const size_t lines = GetConsoleHistory().size();
    Run("OnAccess(0)");
    EXPECT_EQ(GetConsoleHistory().size(), lines);
    Run("OnAccess(3)");
    const auto& history = GetConsoleHistory();
    EXPECT_NE(std::find(history.begin() + static_cast<std::ptrdiff_t>(lines), history.end(), "SelectServer 3"),
              history.end());
    // Commands without a window, and commands beyond the list, do nothing.
    Run("CommandToggleButton(8); CommandToggleButton(-1); CommandToggleButton(14); CommandToggleButton(2147483647)");
    Run("uiSkillSlot_ClickedCommandmenu(0); uiSkillSlot_ClickedCommandmenu(6); uiSkillSlot_CommandDragStart(-1)");
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
