// The inventory window's script functions: layout for the granted slots, money, category and
// server dimming, drops by source kind with their exact packets, repair, and the item applied
// to another slot.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueInventory.h"
#include "client/ui/UIItem.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/world/GameWorld.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>

namespace
{
typedef std::vector<uint8_t> Bytes;

class LuaGlueInventoryTest : public LuaGlueTest
{
protected:
    std::string Items() const override
    {
        return "<Item id='111' type='1' name='sword' imageName='sword.dds' durable='5000' sortingType='1' "
               "jobClassType='1' skillId='0'/>"
               "<Item id='901' type='97' name='potion' imageName='potion.dds' sortingType='2' stuffType='4' "
               "skillId='3001'/>"
               "<Item id='950' type='103' name='jewel' imageName='jewel.dds' sortingType='3'/>";
    }
    std::string Layout() const override
    {
        std::string layout = "<UIXmlFrame name='inventory' x='5' y='6' width='100' height='100'>"
                             "<Object class='UIWallpaper' name='UIInven_WP_Middle' x='0' y='0' width='1' height='1'/>"
                             "<Object class='UIWallpaper' name='UIInven_WP_End' x='0' y='0' width='1' height='1'/>"
                             "<Object class='UIRadioButton' name='Tab_All' x='0' y='0' width='10' height='10'/>"
                             "<Object class='UIStaticText' name='pe' x='0' y='0' width='10' height='10'/>"
                             "<Object class='UIStaticText' name='rn' x='0' y='0' width='10' height='10'/>";
        for (int i = 0; i < 6; ++i)
            layout += "<Object class='UIItem' name='" + std::to_string(i) + "' x='" + std::to_string(i * 35) +
                      "' y='80' width='32' height='32'/>";
        // The list box's rows are texts, so only the slot controls answer to the slot names.
        return layout +
               "<Object class='UIItemListBox' name='All' x='0' y='0' width='10' height='10'><UIItemListBox>"
               "<Object class='UIStaticText' name='row' x='0' y='0' width='10' height='10'/></UIItemListBox></Object>"
               "</UIXmlFrame>";
    }
    void SetUp() override
    {
        // The focus of an item being applied is UI animation 0, drawn 2 right and 3 down of
        // where it is placed (without a picture: this harness starts no engine to load one).
        WriteXml("AniImageInfo.xml", "<R><AniImage typeID='0' name='focus' width='32' height='32'><frameinfo "
                                     "offsetX='2' offsetY='3' totalframe='2' interval='0.1'/></AniImage></R>");
        LuaGlueTest::SetUp();
        // Entering the zone clears the interface and the zone's state: the frame is built again.
        EnterZone();
        frame = nullptr;
        LoadFrame(Layout());
        for (int i = 0; i < 6; ++i)
            BindObject(("Item" + std::to_string(i + 1)).c_str(), Slot(i + 1));
        CGameInfo* info = CGameInfo::Get();
        info->SetInventorySlotCount(6);
        // Slot 1 a sword, 2 a potion, 3 a potion the server greyed, 4 to 6 empty.
        info->AddInventoryItem(111, 1, 4000, 5000, 1, 0, 1, SItemOptionBlock());
        info->AddInventoryItem(901, 5, 0, 0, 2, 0, 1, SItemOptionBlock());
        info->AddInventoryItem(901, 2, 0, 0, 3, 0, 0, SItemOptionBlock());
    }
    UIItem* Slot(int slot)
    {
        return dynamic_cast<UIItem*>(frame->FindControl("UIItem", std::to_string(slot - 1).c_str()));
    }
    std::vector<bool> Enabled()
    {
        std::vector<bool> out;
        for (int s = 1; s <= 6; ++s)
            out.push_back(Slot(s)->IsEnable());
        return out;
    }
    const char* Text(const char* name)
    {
        return dynamic_cast<UIStaticText*>(frame->FindControl("UIStaticText", name))->GetText();
    }
    int Calls(const char* call, int a)
    {
        const auto& calls = UIManager::Get()->GetCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const SUiCallRecord& r) { return r.call == call && r.a == a; }));
    }
};

TEST_F(LuaGlueInventoryTest, InitSizesTheWindowForTheGrantedSlots)
{
    CGameInfo* info = CGameInfo::Get();
    struct Case
    {
        int slots;
        int middleHeight, endY, frameHeight;
    };
    // A partly filled last row gets its row: 44 slots are six rows.
    const Case cases[] = {{40, 175, 248, 302}, {44, 210, 283, 337}, {1, 35, 108, 162}, {8, 35, 108, 162}};
    auto* middle = frame->FindControl("UIWallpaper", "UIInven_WP_Middle");
    auto* end = frame->FindControl("UIWallpaper", "UIInven_WP_End");
    for (const Case& c : cases)
    {
        info->SetInventorySlotCount(c.slots);
        EXPECT_TRUE(Run("SetInventoryItemInit(Frame)").empty());
        EXPECT_EQ(middle->GetHeight(), c.middleHeight) << c.slots;
        EXPECT_EQ(middle->GetY(), 73);
        EXPECT_EQ(end->GetY(), c.endY) << c.slots;
        EXPECT_EQ(end->GetHeight(), 54);
        EXPECT_EQ(frame->GetWidth(), 336);
        EXPECT_EQ(frame->GetHeight(), c.frameHeight) << c.slots;
        EXPECT_EQ(frame->GetX(), 5);
    }
    EXPECT_TRUE(dynamic_cast<UIRadioButton*>(frame->FindControl("UIRadioButton", "Tab_All"))->GetCheck());
    EXPECT_EQ(Slot(1)->GetItemData()->typeId, 111);
    EXPECT_EQ(Slot(4)->GetItemData()->itemType, 96);
    // Nothing granted yet (or a negative count): nothing is laid out and nothing asserts.
    for (int slots : {0, -3})
    {
        frame->SetRect(5, 6, 100, 100);
        info->SetInventorySlotCount(slots);
        Run("SetInventoryItemInit(Frame)");
        EXPECT_EQ(frame->GetHeight(), 100) << slots;
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueInventoryTest, MoneyIsShownInThousandsAndTheRest)
{
    CGameInfo* info = CGameInfo::Get();
    const struct
    {
        int money;
        const char* thousands;
        const char* rest;
    } cases[] = {{1234567, "1234", "567"}, {0, "0", "0"}, {5, "0", "5"}, {1000, "1", "0"}};
    for (const auto& c : cases)
    {
        // Slot 0 is the money: the last change is the money's.
        info->AddInventoryItem(0, c.money, 0, 0, 0, 0, 1, SItemOptionBlock());
        Run("SetInventoryItem(Frame)");
        EXPECT_STREQ(Text("pe"), c.thousands) << c.money;
        EXPECT_STREQ(Text("rn"), c.rest) << c.money;
    }
}

TEST_F(LuaGlueInventoryTest, CategoriesDimTheOthersButNeverLightWhatTheServerGreyed)
{
    Run("SetInventoryItemInit(Frame)");
    Run("uiInventory_ItemSort(Frame, 2)");
    EXPECT_EQ(LuaGlue::GetInventoryCategoryFilter(), 2);
    // Sword of category 1 dimmed, the potion lit, the greyed potion stays grey, empty slots lit.
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, true, false, true, true, true}));
    // A refreshed sword under the filter stays dimmed.
    CGameInfo::Get()->UpdateInventoryItem(1, 1, 3000, 5000, 0, SItemOptionBlock());
    Run("SetInventoryItem(Frame)");
    EXPECT_FALSE(Slot(1)->IsEnable());
    EXPECT_EQ(Slot(1)->GetItemData()->durability, 3000);
    // Back to all: the records' own flags.
    Run("ResetInventoryEnable(Frame)");
    EXPECT_EQ(LuaGlue::GetInventoryCategoryFilter(), -1);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false, true, true, true}));
    // Material processing without a known processing skill lights nothing of the inventory.
    Run("CheckStuffItem(Frame)");
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueInventoryTest, DropsSendTheRequestOfTheirSourceKind)
{
    Run("SetInventoryItemInit(Frame)");
    CGameInfo::Get()->SetEquipTabMode(1);
    struct Case
    {
        const char* name;
        int kind, slot, count, itemType, extra1;
        const char* target;
        std::vector<Bytes> packets;
    };
    const Case cases[] = {
        {"inventory move", 0, 5, 3, 1, 0, "Item2", {{0x5F, 0x02, 0, 5, 0, 0, 0, 0, 2, 0,
                                                     0,    0,    3, 0, 0, 0, 0, 0, 0, 0}}},
        {"own slot", 0, 2, 3, 1, 0, "Item2", {}},
        {"from the bank", 13, 9, 1, 1, 0, "Item4", {{0x5F, 0x02, 1, 9, 0, 0, 0, 0, 4, 0,
                                                     0,    0,    1, 0, 0, 0, 0, 0, 0, 0}}},
        {"equipment onto an empty slot", 1, 0, 1, 7, 0, "Item4", {{0x8E, 0x02, 7, 4, 0, 0, 0}}},
        {"equipment onto a taken slot", 1, 0, 1, 7, 0, "Item1", {{0x8E, 0x02, 7, 0xFF, 0xFF, 0xFF, 0xFF}}},
        {"trade list", 5, 3, 2, 1, 0, "Item4", {{0x2B, 0x03, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}}},
        {"one looted", 6, 8, 1, 1, 0, "Item5", {{0xC0, 0x02, 8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}}},
        {"a looted stack asks its count", 6, 8, 2, 1, 0, "Item5", {}},
        {"processing list", 7, 4, 6, 1, 0, "Item5", {{0x34, 0x02, 4, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}}},
        {"received mail", 9, 0, 1, 1, 77, "Item5", {{0x75, 0x00, 77, 0, 0, 0}}},
        {"received mail without a count", 9, 0, 0, 1, 77, "Item5", {}},
        {"skill window", 2, 1, 1, 100, 0, "Item5", {}},
    };
    for (const Case& c : cases)
    {
        SDragInfo drag;
        drag.kind = c.kind;
        drag.extra[2] = c.slot;
        drag.count = c.count;
        drag.slot = c.itemType;
        drag.extra[4] = c.extra1;
        UIManager::Get()->StartDrag(&drag);
        EXPECT_TRUE(Run(std::string("ItemDrop(") + c.target + ")").empty()) << c.name;
        EXPECT_EQ(TakePackets(), c.packets) << c.name;
    }
    EXPECT_EQ(CGameInfo::Get()->GetPendingLootSlot(), 5);
    EXPECT_EQ(Calls("OpenWindow", 67), 1);
    // Another tab mode takes nothing off.
    CGameInfo::Get()->SetEquipTabMode(3);
    SDragInfo drag;
    drag.kind = 1;
    UIManager::Get()->StartDrag(&drag);
    Run("ItemDrop(Item4)");
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(LuaGlueInventoryTest, ADropOnItsOwnSlotOnlyWritesALine)
{
    Run("SetInventoryItemInit(Frame)");
    SDragInfo drag;
    drag.kind = 0;
    drag.extra[2] = 2;
    drag.count = 1;
    UIManager::Get()->StartDrag(&drag);
    Run("ItemDrop(Item2)");
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(GetConsoleHistory().back(), "Self drop");
    // A drop on something that is no item control.
    Run("ItemDrop(Frame)");
    EXPECT_EQ(GetConsoleHistory().back(), "!tempItem");
}

TEST_F(LuaGlueInventoryTest, DragsStartOnlyFromKnownItems)
{
    Run("SetInventoryItemInit(Frame)");
    Run("ItemDragStart(Item2)");
    const SDragInfo& drag = *UIManager::Get()->GetDragInfo();
    EXPECT_TRUE(UIManager::Get()->IsDragging());
    EXPECT_EQ(drag.kind, 0);
    EXPECT_EQ(drag.typeId, 901);
    EXPECT_EQ(drag.count, 5);
    EXPECT_EQ(drag.extra[2], 2);
    EXPECT_EQ(Calls("OpenWindow", UIID_DRAG_ICON), 1);
    // An empty slot and an item the table lacks start nothing.
    SDragInfo none;
    UIManager::Get()->StartDrag(&none);
    Slot(6)->GetItemData()->typeId = 4242;
    Slot(6)->GetItemData()->itemType = 1;
    Run("ItemDragStart(Item4); ItemDragStart(Item6)");
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->typeId, 0);
}

TEST_F(LuaGlueInventoryTest, RepairModeRepairsEquipmentOnly)
{
    Run("SetInventoryItemInit(Frame)");
    UIManager::Get()->SetAlternateCursor(true);
    Run("uiInventory_ItemClick(Item1); uiInventory_ItemClick(Item2); ItemInfoSelect(Item4)");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x9F, 0x02, 0, 1, 0, 0, 0}}));
    Run("ItemInfoSelect(Item1)");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x9F, 0x02, 0, 1, 0, 0, 0}}));
    UIManager::Get()->SetAlternateCursor(false);
    Run("uiInventory_ItemClick(Item1)");
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(LuaGlueInventoryTest, AnItemAppliedToAnotherSlotShowsOneFocusUntilTheClick)
{
    Run("SetInventoryItemInit(Frame)");
    CGameInfo* info = CGameInfo::Get();
    auto focusCount = [&](int slot) {
        int n = 0;
        for (UIWindow* child : Slot(slot)->GetChildren())
            n += std::string(child->GetName()) == "Focus" ? 1 : 0;
        return n;
    };
    info->SetUsingSlotItem(2, 1);
    Run("uiInventory_StartSlotUserItem(Frame); uiInventory_StartSlotUserItem(Frame)");
    EXPECT_EQ(focusCount(2), 1);
    // The focus sits one pixel up and left of the slot, shifted by its animation's offset.
    UIWindow* focus = Slot(2)->FindControl("UIXmlAniIcon", "Focus");
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ((std::vector<int>{focus->GetX(), focus->GetY()}), (std::vector<int>{-1 + 2, -1 + 3}));
    // The click on the target tells the player and ends the mode.
    CGameWorld::Get()->ClearRecords();
    Run("uiInventory_ItemClick(Item5)");
    bool told = false;
    for (const SEntityMessageRecord& m : CGameWorld::Get()->GetEntityMessages())
        told = told || (m.message == 165 && m.arg1 == 5);
    EXPECT_TRUE(told);
    EXPECT_FALSE(info->IsUsingSlotItem());
    EXPECT_EQ(Calls("SendEvent", UIID_INVENTORY), 1);
    info->SetUsingSlotItem(2, 1);
    Run("uiInventory_CloseSlotUserItem(Frame)");
    EXPECT_EQ(focusCount(2), 0);
    EXPECT_FALSE(info->IsUsingSlotItem());
    // A slot without a control is reported by its pointer.
    TakeReports();
    info->SetUsingSlotItem(30, 1);
    Run("uiInventory_StartSlotUserItem(Frame)");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"pItem"});
}
} // namespace

namespace
{
TEST_F(LuaGlueInventoryTest, TheBankHasTheInventorysRulesOverItsOwnSlotsAndFilter)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetBankSlotCount(24);
    info->AddBankItem(901, 3, 0, 0, 2, 0, 1, SItemOptionBlock());
    Run("uiBank_Init(Frame)");
    EXPECT_EQ(frame->FindControl("UIWallpaper", "UIInven_WP_Middle")->GetHeight(), 105);
    EXPECT_EQ(frame->GetHeight(), 232);
    EXPECT_EQ(Slot(2)->GetItemData()->typeId, 901);
    // Sorting the bank leaves the inventory's filter alone.
    Run("uiInventory_ItemSort(Frame, -1); uiBank_ItemSort(Frame, 1)");
    EXPECT_EQ(LuaGlue::GetBankCategoryFilter(), 1);
    EXPECT_EQ(LuaGlue::GetInventoryCategoryFilter(), -1);
    // A bank item on its own slot: a line, nothing sent. An inventory item on the bank slot of
    // the same number moves into the bank; a bank item within the bank stays in the bank.
    SDragInfo drag;
    drag.kind = 13;
    drag.extra[2] = 2;
    drag.count = 3;
    UIManager::Get()->StartDrag(&drag);
    Run("uiBank_Drop(Item2)");
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(GetConsoleHistory().back(), "Self drop 2 2");
    drag.kind = 0;
    UIManager::Get()->StartDrag(&drag);
    Run("uiBank_Drop(Item2)");
    drag.kind = 13;
    drag.extra[2] = 5;
    UIManager::Get()->StartDrag(&drag);
    Run("uiBank_Drop(Item2)");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x5F, 0x02, 0, 2, 0, 0, 0, 1, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0},
                                                 {0x5F, 0x02, 1, 5, 0, 0, 0, 1, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}}));
    // A bank drag starts from bank items only.
    Run("uiBank_DragStart(Item2)");
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 13);
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->typeId, 901);
}

// The sample inventory answers the events the game sends it: material processing lights only what
// it takes, the reset and a level change light the rest again, a slot count change lays the bag
// out anew and a deleted item's slot is emptied.
TEST_F(LuaGlueInventoryTest, TheSampleInventoryAnswersTheGamesEvents)
{
    ASSERT_TRUE(StartSampleFrame("UIInventory.xml"));
    EXPECT_EQ(frame->GetHeight(), 162);
    Run("uiInventory_ItemSort(Frame, 2)");
    EXPECT_FALSE(Slot(1)->IsEnable());
    frame->ProcessEvent(30); // ResetItemEnable
    EXPECT_EQ(LuaGlue::GetInventoryCategoryFilter(), -1);
    EXPECT_TRUE(Slot(1)->IsEnable());
    frame->ProcessEvent(29); // CheckStuff: no processing kind takes a sword or a potion
    EXPECT_FALSE(Slot(1)->IsEnable());
    EXPECT_FALSE(Slot(2)->IsEnable());
    frame->ProcessEvent(36); // UpdateInvenCheckUseItem: the potion is usable again
    EXPECT_TRUE(Slot(2)->IsEnable());
    CGameInfo::Get()->SetInventorySlotCount(16);
    frame->ProcessEvent(41); // ViewRefresh
    EXPECT_EQ(frame->GetHeight(), 197);
    CGameInfo::Get()->RemoveInventoryItem(2);
    frame->ProcessEvent(48); // DeleteItem
    EXPECT_EQ(Slot(2)->GetItemData()->itemType, 96);
    EXPECT_STREQ(Slot(2)->GetIconImage().GetFileName(), "");
    EXPECT_EQ(Slot(1)->GetItemData()->typeId, 111);
    EXPECT_TRUE(TakeReports().empty());
}

// The bag's and the bank's "all" tabs sort by the windows' hidden list: each sample window has it,
// and its rows, item controls named by number as the slots are, never take a slot's place: the
// slot a number finds is the window's own, shown where the player drags from.
TEST_F(LuaGlueInventoryTest, TheSampleBagAndBankTabsSortWithoutAReportAndFillTheirOwnSlots)
{
    CGameInfo::Get()->SetBankSlotCount(24);
    const std::pair<const char*, const char*> cases[] = {
        {"UIInventory.xml", "uiInventory_ItemSort(Frame, -1)"},
        {"UIBank.xml", "uiBank_ItemSort(Frame, -1)"},
    };
    for (const auto& [layout, click] : cases)
    {
        ASSERT_TRUE(StartSampleFrame(layout));
        TakeReports();
        EXPECT_TRUE(Run(click).empty()) << layout;
        const std::vector<std::string> reports = TakeReports();
        EXPECT_TRUE(reports.empty()) << layout << ": " << (reports.empty() ? "" : reports.front());
        for (int slot : {1, 2, 16})
        {
            UIItem* item = Slot(slot);
            ASSERT_NE(item, nullptr) << layout << " " << slot;
            EXPECT_EQ(item->GetParent(), frame) << layout << " " << slot;
            EXPECT_EQ(item->GetWidth(), 32) << layout << " " << slot;
        }
    }
}
} // namespace
