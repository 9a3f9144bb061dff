// The equipment window's script functions: statistic texts by their change, the life status
// points up to 99, putting on by job class with the exact packets, taking off, repair, the
// pages and the missing controls by position.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueEquip.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextToolTip.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"

namespace
{
// Drives the equipment and character-status script functions through Lua and compares control
// texts, tooltips, reports and exact packet bytes. A test sets worn items, statistics, job class
// or tab mode in CGameInfo, runs a view function that carries them into the controls, and then
// calls the function under test on the bound names Sword, Pick, Idea and Left. The order matters,
// because the item functions work on what a control shows and the point functions count from the
// values that the status view took over. Repair mode and the current drag are state of the shared
// UIManager.
typedef std::vector<uint8_t> Bytes;

class LuaGlueEquipTest : public LuaGlueTest
{
protected:
    // A combat sword, a life tool, a ring for both jobs that fits positions 8 and 9.
    std::string Items() const override
    {
        // jobClassType 1 is a combat item, 0 a life item and 2 fits both; the drop cases rely on
        // these three.
        return "<Item id='111' type='1' name='sword' imageName='sword.dds' jobClassType='1'/>"
               "<Item id='121' type='2' name='pick' imageName='pick.dds' jobClassType='0'/>"
               "<Item id='131' type='8' secondType='9' name='ring' imageName='ring.dds' jobClassType='2'/>";
    }
    std::string Layout() const override
    {
        // Item controls are found by name and position: combat position 1 shows in equip1, life
        // position 2 in equipLife2. No other position has a control here, which the list test uses
        // to provoke a report.
        return "<UIXmlFrame name='equip' x='0' y='0' width='300' height='300'>"
               "<Object class='UIRadioButton' name='combatequipButton' x='0' y='0' width='10' height='10'/>"
               "<Object class='UIRadioButton' name='lifeequipButton' x='10' y='0' width='10' height='10'/>"
               "<Object class='UIRadioButton' name='titleequipButton' x='20' y='0' width='10' height='10'/>"
               "<Object class='UIWallpaper' name='Life_Equip' x='0' y='0' width='10' height='10'/>"
               "<Object class='UIWallpaper' name='Combat_Equip' x='0' y='0' width='10' height='10'/>"
               "<Object class='UIWallpaper' name='Title_Equip' x='0' y='0' width='10' height='10'/>"
               "<Object class='UIContainer' name='equipView' x='0' y='0' width='10' height='10'/>"
               "<Object class='UIItem' name='equip1' x='0' y='40' width='32' height='32'/>"
               "<Object class='UIItem' name='equipLife2' x='40' y='40' width='32' height='32'/>"
               "<Object class='UIStaticTextToolTip' name='strtext' x='0' y='80' width='60' height='20'/>"
               "<Object class='UIStaticTextToolTip' name='hitSpeedRatio' x='0' y='100' width='60' height='20'/>"
               "<Object class='UIStaticTextToolTip' name='ideatext' x='0' y='120' width='60' height='20'/>"
               "<Object class='UIStaticText' name='statuslife' x='0' y='140' width='60' height='20'/>"
               "<Object class='UIStaticText' name='combatLevel' x='0' y='160' width='60' height='20'/>"
               "</UIXmlFrame>";
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        // Entering the zone clears the interface and the zone's state: the frame is built again.
        frame = nullptr;
        LoadFrame(Layout());
        // Bound after the frame is loaded, because these names refer to the controls of this very
        // frame. A test that loads another layout has to bind them again before using them.
        BindObject("Sword", frame->FindControl("UIItem", "equip1"));
        BindObject("Pick", frame->FindControl("UIItem", "equipLife2"));
        BindObject("Idea", frame->FindControl("UIStaticTextToolTip", "ideatext"));
        BindObject("Left", frame->FindControl("UIStaticText", "statuslife"));
    }
    UIStaticTextToolTip* Stat(const char* name)
    {
        return dynamic_cast<UIStaticTextToolTip*>(frame->FindControl("UIStaticTextToolTip", name));
    }
    // The default durability, 50 of 100, makes the item one that can be repaired.
    static SEquipItem Worn(int typeId, int position, int durability = 50, int maxDurability = 100)
    {
        SEquipItem item;
        item.typeId = typeId;
        item.equipSlot = static_cast<uint8_t>(position);
        item.durability = durability;
        item.maxDurability = maxDurability;
        return item;
    }
    // The drag's slot field carries the item type, and the inventory slot goes into extra[2]. Kind
    // 0 stands for a drag from the inventory.
    void Drag(int typeId, int itemType, int slot, int kind = 0)
    {
        SDragInfo drag;
        drag.kind = kind;
        drag.typeId = typeId;
        drag.slot = itemType;
        drag.extra[2] = slot;
        UIManager::Get()->StartDrag(&drag);
    }
};

TEST_F(LuaGlueEquipTest, StatisticsShowTheirChangeInColourAndTooltip)
{
    CGameInfo* info = CGameInfo::Get();
    struct Case
    {
        int change;
        const char* text;
        const char* tooltip;
    };
    // The tooltip shows the value before the change: 35 - (-5) is 40, and 35 - 5 is 30. The text
    // is a colour code run together with the number, so "^#ff000035" is colour ff0000 followed by
    // 35. Without a change there is neither colour nor tooltip.
    const Case ints[] = {{-5, "^#ff000035", "40 (-5)"}, {5, "^#00ff0035", "30 (+5)"}, {0, "35", ""}};
    for (const Case& c : ints)
    {
        info->SetStr(35, c.change);
        Run("uiEquip_CharacterStatusView(Frame)");
        EXPECT_STREQ(Stat("strtext")->GetText(), c.text) << c.change;
        EXPECT_EQ(Stat("strtext")->GetToolTipText(), std::string(c.tooltip)) << c.change;
    }
    info->SetHitSpeedRatio(1.2f, 0.1f);
    Run("uiEquip_CharacterStatusView(Frame)");
    // Ratios follow the same rule with two decimals: 1.20 - 0.10 gives the 1.10 of the tooltip.
    EXPECT_STREQ(Stat("hitSpeedRatio")->GetText(), "^#00ff001.20");
    EXPECT_EQ(Stat("hitSpeedRatio")->GetToolTipText(), "1.10 (+0.10)");
    // The last change alone, as the server reported it.
    info->SetStr(20, -3);
    Run("uiEquip_ChangedStatus(Frame)");
    EXPECT_STREQ(Stat("strtext")->GetText(), "^#ff000020");
    EXPECT_EQ(Stat("strtext")->GetToolTipText(), "23 (-3)");
    // A change with no 32-bit size does not overflow the base value.
    info->SetStr(0, INT32_MIN);
    Run("uiEquip_ChangedStatus(Frame)");
    // 0 - (-2147483648) is one more than a 32-bit int can hold, so the base has to be worked out
    // in a wider type.
    EXPECT_EQ(Stat("strtext")->GetToolTipText(), "2147483648 (-2147483648)");
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueEquipTest, LifePointsRaiseAValueTo99AtMost)
{
    CGameInfo* info = CGameInfo::Get();
    info->GetPcStatus()->idea = 97;
    info->GetPcStatus()->lifeStatusPoints = 3;
    // Run after the status is set: the view takes over idea 97 and 3 free points as the granted
    // state from which the calls below count.
    Run("uiEquip_CharacterStatusView(Frame)");
    auto* idea = Stat("ideatext");
    auto* left = dynamic_cast<UIStaticText*>(frame->FindControl("UIStaticText", "statuslife"));
    // Minus with nothing added: refused, nothing shown, 0 (the allocation is as granted).
    EXPECT_EQ(Number("uiEquip_SetIdeaPoint(Idea, Left, false)"), 0);
    EXPECT_STREQ(left->GetText(), "3");
    // The result tells whether any added points are pending, not whether this call succeeded. That
    // is why the refused call at 99 further down still gives 1: two points are pending by then.
    EXPECT_EQ(Number("uiEquip_SetIdeaPoint(Idea, Left, true)"), 1);
    EXPECT_STREQ(idea->GetText(), "98");
    EXPECT_STREQ(left->GetText(), "2");
    EXPECT_EQ(Number("uiEquip_SetIdeaPoint(Idea, Left, true)"), 1);
    EXPECT_STREQ(idea->GetText(), "99");
    // At 99 a point is left but refused.
    EXPECT_EQ(Number("uiEquip_SetIdeaPoint(Idea, Left, true)"), 1);
    EXPECT_STREQ(idea->GetText(), "99");
    EXPECT_STREQ(left->GetText(), "1");
    Run("uiEquip_SendLifeStatusPoint()");
    // The packet carries the points added, 2 for idea in the first pair of bytes, and not the new
    // value 99.
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0xCC, 0x01, 2, 0, 0, 0, 0, 0, 0, 0}}));
    // Taking both back returns to the granted state.
    EXPECT_EQ(Number("uiEquip_SetIdeaPoint(Idea, Left, false)"), 1);
    // Sending did not clear the allocation. Of the two pending points the first call takes one
    // back and gives 1; this one takes the last and gives 0.
    EXPECT_EQ(Number("uiEquip_SetIdeaPoint(Idea, Left, false)"), 0);
    EXPECT_STREQ(left->GetText(), "3");
    // A wrong object for the value text is a script error line and changes nothing.
    EXPECT_EQ(Run("uiEquip_SetMindPoint(Frame, Left, true)").size(), 1u);
    EXPECT_STREQ(left->GetText(), "3");
}

TEST_F(LuaGlueEquipTest, DropsPutOnByJobClassAndTabMode)
{
    CGameInfo* info = CGameInfo::Get();
    struct Case
    {
        const char* name;
        // For jobClass and tabMode, 1 is combat and 0 is life. An empty packet list means that the
        // drop is refused.
        int jobClass, tabMode, typeId, itemType, kind;
        std::vector<Bytes> packets;
    };
    // The item must suit the job class; for the ring, which suits both, the open tab chooses
    // between the combat request (0x8C, 0x02) and the life request (0x93, 0x02). Inventory slot 7
    // follows as four bytes, low byte first, then the item type as the position.
    const Case cases[] = {
        {"combat item in the combat job", 1, 1, 111, 1, 0, {{0x8C, 0x02, 7, 0, 0, 0, 1}}},
        {"combat item in the life job", 0, 1, 111, 1, 0, {}},
        {"life item in the life job", 0, 0, 121, 2, 0, {{0x93, 0x02, 7, 0, 0, 0, 2}}},
        {"both jobs, life job, combat tab", 0, 1, 131, 8, 0, {{0x8C, 0x02, 7, 0, 0, 0, 8}}},
        {"both jobs, life job, life tab", 0, 0, 131, 8, 0, {{0x93, 0x02, 7, 0, 0, 0, 8}}},
        {"not from the inventory", 1, 1, 111, 1, 13, {}},
        {"unknown item", 1, 1, 4242, 1, 0, {}},
        {"no item type", 1, 1, 111, 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        info->SetJobClass(static_cast<uint8_t>(c.jobClass));
        info->SetEquipTabMode(c.tabMode);
        Drag(c.typeId, c.itemType, 7, c.kind);
        Run("EquipDrop(Frame)");
        EXPECT_EQ(TakePackets(), c.packets) << c.name;
    }
    // Taking off by double click: -1 lets the server pick the slot; other tab modes send nothing.
    info->AddCombatEquip(Worn(111, 1));
    // Puts the worn sword into its control, which the double clicks below act on.
    Run("EquipListView(Frame)");
    const struct
    {
        int tabMode;
        std::vector<Bytes> packets;
    } offs[] = {
        {1, {{0x8E, 0x02, 1, 0xFF, 0xFF, 0xFF, 0xFF}}}, {0, {{0x95, 0x02, 1, 0xFF, 0xFF, 0xFF, 0xFF}}}, {2, {}}};
    // The tab mode alone picks the request: the same Sword control sends the combat form in mode 1
    // and the life form in mode 0. Position 1 is followed by -1 as four 0xFF bytes.
    for (const auto& o : offs)
    {
        info->SetEquipTabMode(o.tabMode);
        Run("EquipDoubleClick(Sword)");
        EXPECT_EQ(TakePackets(), o.packets) << o.tabMode;
    }
}

TEST_F(LuaGlueEquipTest, ListViewFillsBothSetsAndNamesAMissingPosition)
{
    CGameInfo* info = CGameInfo::Get();
    info->AddCombatEquip(Worn(111, 1));
    info->AddLifeEquip(Worn(121, 2));
    // Position 5 has no control in the layout, so the list view has something to report.
    info->AddCombatEquip(Worn(111, 5));
    info->SetCombatJob(0);
    Run("EquipListView(Frame)");
    auto* sword = dynamic_cast<UIItem*>(frame->FindControl("UIItem", "equip1"));
    auto* pick = dynamic_cast<UIItem*>(frame->FindControl("UIItem", "equipLife2"));
    EXPECT_EQ(sword->GetItemData()->typeId, 111);
    EXPECT_EQ(sword->GetItemData()->itemType, 1);
    EXPECT_EQ(pick->GetItemData()->typeId, 121);
    // No combat job: the combat page cannot be picked.
    EXPECT_TRUE(frame->FindControl("UIRadioButton", "combatequipButton")->IsIgnoreHitTest());
    // One report, for position 5; the two positions that do have controls add none.
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"title"});
    // A taken-off position empties its control.
    info->RemoveCombatEquip(1);
    Run("EquipInvalidate(Frame)");
    // An emptied control is recognised by item type 96, not by 0.
    EXPECT_EQ(sword->GetItemData()->itemType, 96);
    // Position 5 is still worn and still without a control, but EquipInvalidate reports nothing
    // about it.
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueEquipTest, RepairAndRepairCostOnlyInRepairMode)
{
    CGameInfo* info = CGameInfo::Get();
    info->AddCombatEquip(Worn(111, 1, 50, 100));
    Run("EquipListView(Frame)");
    Run("RepairEquipItem(Sword); RequestRepairCost(Sword)");
    EXPECT_TRUE(TakePackets().empty());
    // The alternate cursor is what the repair functions take as repair mode.
    UIManager::Get()->SetAlternateCursor(true);
    // The same item was asked last (even though nothing was sent then): not asked again.
    Run("RequestRepairCost(Sword)");
    EXPECT_TRUE(TakePackets().empty());
    // Pick shows no item and sends nothing, but it replaces Sword as the item asked last. The
    // first Sword request therefore goes out and the second is held back, which leaves one packet.
    Run("RequestRepairCost(Pick); RequestRepairCost(Sword); RequestRepairCost(Sword)");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x9B, 0x02, 1, 1, 0, 0, 0}}));
    Run("RepairEquipItem(Sword)");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x9F, 0x02, 1, 1, 0, 0, 0}}));
    // A whole item needs no repair.
    info->AddCombatEquip(Worn(111, 1, 100, 100));
    info->RemoveCombatEquip(1);
    info->AddCombatEquip(Worn(111, 1, 100, 100));
    // EquipInvalidate brings the control up to 100 of 100 first. Repair mode is still on, so it is
    // the full durability that holds the packet back.
    Run("EquipInvalidate(Frame); RepairEquipItem(Sword)");
    EXPECT_TRUE(TakePackets().empty());
    UIManager::Get()->SetAlternateCursor(false);
}

TEST_F(LuaGlueEquipTest, PagesShowTheirParts)
{
    struct Case
    {
        int kind;
        bool life, combat, title, view;
        const char* checked;
    };
    // Kinds 0, 1 and 2 are the life, combat and title pages. The shared equipView goes with the
    // first two and is hidden on the title page.
    const Case cases[] = {{0, true, false, false, true, "lifeequipButton"},
                          {1, false, true, false, true, "combatequipButton"},
                          {2, false, false, true, false, "titleequipButton"}};
    for (const Case& c : cases)
    {
        Run("uiEquip_CheckJobEquip(Frame, " + std::to_string(c.kind) + ")");
        EXPECT_EQ(frame->FindControl("UIWallpaper", "Life_Equip")->IsShowed(), c.life) << c.kind;
        EXPECT_EQ(frame->FindControl("UIWallpaper", "Combat_Equip")->IsShowed(), c.combat) << c.kind;
        EXPECT_EQ(frame->FindControl("UIWallpaper", "Title_Equip")->IsShowed(), c.title) << c.kind;
        EXPECT_EQ(frame->FindControl("UIContainer", "equipView")->IsShowed(), c.view) << c.kind;
        EXPECT_TRUE(dynamic_cast<UIRadioButton*>(frame->FindControl("UIRadioButton", c.checked))->GetCheck());
    }
    // Any other kind changes nothing after its look-ups.
    Run("uiEquip_CheckJobEquip(Frame, 3); uiEquip_CheckJobEquip(Frame, -1)");
    // The title page of the last case is still showing after both unknown kinds.
    EXPECT_TRUE(frame->FindControl("UIWallpaper", "Title_Equip")->IsShowed());
    EXPECT_TRUE(TakeReports().empty());
    LoadFrame("");
    Run("uiEquip_CheckJobEquip(Frame, 1)");
    // All seven look-ups are made and reported in this order; a missing control does not stop the
    // ones after it.
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"pLifeRadiobutton", "pCombatRadiobutton", "pTitleRadiobutton",
                                                       "pLifeEquip", "pCombatEquip", "pTitleEquip", "pEquipView"}));
}
} // namespace

namespace
{
// The character-status window hands out life points by the same rule; its combat stats hand
// out nothing.
TEST_F(LuaGlueEquipTest, StatusWindowPointsAndTheCombatStatsThatSendNothing)
{
    CGameInfo* info = CGameInfo::Get();
    info->GetPcStatus()->sense = 10;
    info->GetPcStatus()->lifeStatusPoints = 0;
    Run("uiEquip_CharacterStatusView(Frame)");
    // No points left and none granted: refused, 0.
    EXPECT_EQ(Number("SetSencePoint(Idea, Left, true)"), 0);
    info->GetPcStatus()->lifeStatusPoints = 3;
    // The view has to run again, because the new 3 points count only once it has taken them over.
    Run("uiEquip_CharacterStatusView(Frame)");
    // The value is written to whichever text control is passed, so the idea control serves for
    // sense here.
    EXPECT_EQ(Number("SetSencePoint(Idea, Left, true)"), 1);
    EXPECT_EQ(Number("SetSencePoint(Idea, Left, true)"), 1);
    EXPECT_EQ(Number("SetSencePoint(Idea, Left, false)"), 1);
    // Taking back what was never added to craft: refused, but another change is pending.
    EXPECT_EQ(Number("SetCraftPoint(Idea, Left, false)"), 1);
    Run("SendLifeStatusPoint()");
    // Two points added and one taken back leave 1 for sense, in the second pair of bytes; the
    // refused craft call adds nothing.
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0xCC, 0x01, 0, 0, 1, 0, 0, 0, 0, 0}}));
    // The result 1 does not mean that a point was given.
    for (const char* f : {"SetStrPoint", "SetIntPoint", "SetDexPoint", "SetAgiPoint", "SetVitPoint", "SetSpiPoint"})
        EXPECT_EQ(Number(std::string(f) + "(Idea, Left, true)"), 1) << f;
    Run("SendCombStatusPoint()");
    EXPECT_TRUE(TakePackets().empty());
}
} // namespace
