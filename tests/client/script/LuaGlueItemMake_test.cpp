// The item-making window's functions: the count that LP and materials afford (in closed form,
// capped), what the inventory holds over every stack, the refresh of product and materials,
// plus, minus, single and run starts, and the bytes of the making packets.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueItemMake.h"
#include "client/ui/UIItem.h"
#include "client/ui/UITreeControl.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "support/net/PacketWriter.h"

namespace
{
// One control as layout XML. Position and size are the same for all, since these tests look at
// state and text and not at placement.
std::string ItemMakeTestObject(const char* cls, const std::string& name, const std::string& body = "")
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='0' width='32' height='16'>" + body +
           "</Object>";
}

// Builds the whole window, or the window less the one control named in without. The empty default
// matches no control name, so it leaves nothing out.
std::string ItemMakeTestLayout(const std::string& without = "")
{
    std::string xml = "<UIXmlFrame name='make' x='0' y='0' width='400' height='400'>";
    auto add = [&](const char* cls, const std::string& name, const std::string& body = "") {
        // The whole name is compared, so leaving out "Icon" keeps "Icon_0" to "Icon_4".
        if (name != without)
            xml += ItemMakeTestObject(cls, name, body);
    };
    add("UIWallpaper", "Content_Alpha_Box");
    for (const char* b : {"Make_Btn", "AllMake_Btn", "Stop_Btn"})
        add("UIImageButton", b);
    add("UIWallpaper", "Production_content");
    // Five material slots, matching the five itemID and count pairs of a recipe. Each is a box
    // with an icon, a name and an amount, tied together by the index at the end of their names.
    for (int i = 0; i < 5; ++i)
    {
        const std::string n = std::to_string(i);
        add("UIWallpaper", "Process_Box_" + n);
        add("UIItem", "Icon_" + n);
        add("UIStaticTextOptional", "Name_" + n, "<UIStaticText/>");
        add("UIStaticText", "Amount_" + n, "<UIStaticText/>");
    }
    add("UIItem", "Icon");
    add("UIStaticTextOptional", "Name", "<UIStaticText/>");
    for (const char* t : {"Amount", "Count", "LPPoint"})
        add("UIStaticText", t, "<UIStaticText/>");
    // The tree is handled apart from add because its markup is nested: a scrollbar and a template
    // item with parts of its own. The item's tag is opened in the string below and closed only
    // where the tree is put together.
    if (without != "ContentTree")
    {
        std::string item = "<UITreeControlItem class='UITreeControlItem' name='item' x='0' y='0' width='200' "
                           "height='20'>";
        for (const char* part : {"markerParent", "boardParent", "markerChild", "boardChild"})
            item += ItemMakeTestObject("UIImageToggleButton", part);
        item += ItemMakeTestObject("UIWallpaper", "markerLine");
        item += ItemMakeTestObject("UIStaticTextOptional", "boardParentText", "<UIStaticText/>");
        item += ItemMakeTestObject("UIStaticTextOptional", "boardChildText", "<UIStaticText/>");
        xml += "<Object class='UITreeControl' name='ContentTree' x='0' y='0' width='200' height='100'>"
               "<Object class='UIScrollbar' name='treeScrollbar' x='186' y='0' width='14' height='100'/>"
               "<UITreeControl>" +
               item + "</UITreeControlItem></UITreeControl></Object>";
    }
    return xml + "</UIXmlFrame>";
}
} // namespace

class LuaGlueItemMakeTest : public LuaGlueTest
{
protected:
    // The recipes are written in the constructor, which runs before SetUp, so the file is there by
    // the time the harness sets itself up. An itemID of -1 with count 0 marks a material slot the
    // recipe does not use.
    LuaGlueItemMakeTest()
    {
        // 3001: 3 ore a sword; 3002: 1 ore and 2 coal; 3003: nothing needed.
        WriteXml("ItemMakeInfo.xml",
                 "<R><MakeItemSkill skillID='3001' motionID='1' groupId='1' itemID1='801' count1='3' itemID2='-1' "
                 "count2='0' itemID3='-1' count3='0' itemID4='-1' count4='0' itemID5='-1' count5='0'/>"
                 "<MakeItemSkill skillID='3002' motionID='1' groupId='1' itemID1='801' count1='1' itemID2='804' "
                 "count2='2' itemID3='-1' count3='0' itemID4='-1' count4='0' itemID5='-1' count5='0'/>"
                 "<MakeItemSkill skillID='3003' motionID='1' groupId='2' itemID1='-1' count1='0' itemID2='-1' "
                 "count2='0' itemID3='-1' count3='0' itemID4='-1' count4='0' itemID5='-1' count5='0'/>"
                 "<Group groupId='1' stringId='1012'/><Group groupId='2' stringId='1013'/></R>");
    }
    std::string Skills() const override
    {
        // The three making skills carry skillStatusType 5 and have a recipe in ItemMakeInfo.xml;
        // skill 10 has neither.
        return "<Skill id='3001' name='forge' imageName='s.dds' chainSkill='-1' skillStatusType='5'/>"
               "<Skill id='3002' name='alloy' imageName='s.dds' chainSkill='-1' skillStatusType='5'/>"
               "<Skill id='3003' name='whittle' imageName='s.dds' chainSkill='-1' skillStatusType='5'/>"
               "<Skill id='10' name='slash' imageName='slash.dds' chainSkill='-1'/>";
    }
    std::string Items() const override
    {
        // The ore's durable value of 7 comes back as the durability of the material icon in the
        // refresh test.
        return "<Item id='801' type='1' name='ore' imageName='ore.dds' durable='7'/>"
               "<Item id='804' type='1' name='coal' imageName='coal.dds'/>"
               "<Item id='111' type='1' name='sword' imageName='sword.dds' durable='5000'/>";
    }
    std::vector<std::pair<int, std::string>> Messages() const override { return {{24, "no recipe yet"}}; }
    std::string Layout() const override { return ItemMakeTestLayout(); }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // Drops the reports raised while entering the zone, so that a test sees its own.
        ClearReports();
        // Plenty of LP by default, so that in a test that sets none the materials decide the
        // count.
        SetLp(1000);
        EXPECT_TRUE(Run("ItemMakeing_Init(Frame)").empty());
    }
    void SetLp(uint32_t lp) { m_info->GetPcStatus()->lp = lp; }
    // The server's answer for a recipe, then the window's refresh.
    void Recipe(int32_t skillId, int32_t lpCost)
    {
        // Of the values after the LP cost, 111 is the type of the product and the 1 that follows
        // it is the amount the window shows. The other numbers are the same in every test and none
        // of them checks them.
        m_info->SetItemMakeInfo(skillId, lpCost, 100, 2000, 111, 1, 5000, 5000);
        // Starts from a run of one, so the count does not carry over from an earlier recipe in the
        // same test.
        m_info->SetItemMakeRepeatCount(1);
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_TRUE(Run("ItemMaking_RefreshItemMake(Frame)").empty());
        // Discards whatever is queued up to here, so the next TakePackets shows just what the test
        // itself caused.
        TakePackets();
    }
    template <typename T>
    T* Control(const char* cls, const std::string& name)
    {
        return dynamic_cast<T*>(frame->FindControl(cls, name.c_str()));
    }
    // Finds controls of class UIStaticText: the amounts, the count and the LP. The names are
    // UIStaticTextOptional and are not reached this way. The control must exist, since the result
    // is used unchecked.
    std::string Text(const std::string& name) { return Control<UIStaticText>("UIStaticText", name)->GetText(); }
    // Wraps one packet in a list, so that comparing it with TakePackets also proves that nothing
    // else was sent.
    static std::vector<std::vector<uint8_t>> One(std::vector<uint8_t> p) { return {std::move(p)}; }
};

TEST_F(LuaGlueItemMakeTest, TheAffordableCountIsTheLeastOfLpAndEveryMaterial)
{
    struct SCase
    {
        int32_t skill;
        uint32_t lp;
        int32_t cost;
        std::vector<std::pair<int32_t, int32_t>> stacks; // {type id, count}
        int32_t expected;
    };
    // The result is the smallest of LP / cost and, for each material, held / needed, in whole
    // numbers and capped. For skill 3002 that is 9 / 1 = 9 ore, 7 / 2 = 3 coal and 1000 / 1 LP, so
    // 3. A cost of 0 sets no limit through LP. The two huge stacks add up to 4294967294, which
    // would be negative in a signed 32-bit sum and turn the 5 into none.
    const SCase cases[] = {
        {3001, 50, 10, {{801, 10}}, 3},                            // 3 ore per item: 3; LP for 5
        {3001, 20, 10, {{801, 10}}, 2},                            // LP for 2
        {3001, 50, 10, {{801, 2}}, 0},                             // not even one
        {3001, 50, 10, {{801, 2}, {801, 2}}, 1},                   // two stacks count together: 4 ore
        {3001, 50, 10, {{801, 3}, {804, 30}}, 1},                  // other items do not count
        {3001, 50, 0, {{801, 30}}, 10},                            // no LP cost
        {3001, 0, 10, {{801, 30}}, 0},                             // no LP
        {3002, 1000, 1, {{801, 9}, {804, 7}}, 3},                  // the scarcest material decides
        {3003, 1000, 0, {}, LuaGlue::kItemMakeMaxCount},           // nothing needed: capped
        {3003, 1000, 1, {}, LuaGlue::kItemMakeMaxCount},           // LP for 1000: capped
        {3001, 50, 10, {{801, 2147483647}, {801, 2147483647}}, 5}, // huge stacks do not wrap
        {0, 50, 10, {}, LuaGlue::kItemMakeMaxCount},               // no recipe: the server judges
    };
    for (const SCase& c : cases)
    {
        m_info->ClearInventory();
        int32_t serial = 1;
        // Each stack gets a serial of its own, so two stacks of the same type stay two inventory
        // items.
        for (const auto& s : c.stacks)
            AddItem(s.first, serial++, s.second);
        SetLp(c.lp);
        m_info->SetItemMakeInfo(c.skill, c.cost, 100, 2000, 111, 1, 5000, 5000);
        // Asks the C++ function directly, without a window refresh, so the result rests on the
        // inventory, the LP and the recipe just set.
        EXPECT_EQ(LuaGlue::ItemMakeAffordableCount(), c.expected) << c.skill << " lp " << c.lp << " cost " << c.cost;
    }
    // Empties the report list without judging it; this test is about the counts alone.
    TakeReports();
}

TEST_F(LuaGlueItemMakeTest, RunsAndPlusStopAtWhatTheMaterialsAfford)
{
    // Ten ore at 3 each are enough for 3 swords and 50 LP at 10 each for 5, so the ore sets the
    // limit.
    AddItem(801, 1, 10);
    SetLp(50);
    Recipe(3001, 10);
    EXPECT_EQ(Text("Count"), "1");
    EXPECT_EQ(Text("LPPoint"), "10");
    // Five clicks from a count of 1 would reach 6; the count stops at 3. The LP shown is that of
    // the whole run, 3 * 10 = 30.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Run("ItemMakeing_PlusMakingClicked(Frame)").empty());
    EXPECT_EQ(LuaGlue::ItemMakeCount(), 3);
    EXPECT_EQ(Text("Count"), "3");
    EXPECT_EQ(Text("LPPoint"), "30");
    EXPECT_TRUE(Run("ItemMakeing_MakingStart(Frame)").empty());
    // With a count above 1 the start button sends packet 558 and the count; with exactly 1 it
    // sends 554 with no body, as the next test shows.
    EXPECT_EQ(TakePackets(), One(PacketWriter(558).I32(3).Finish()));
    // Two clicks bring 3 down to 1 and the other three change nothing: the count does not fall
    // below 1.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Run("ItemMakeing_MinusMakingClicked(Frame)").empty());
    EXPECT_EQ(LuaGlue::ItemMakeCount(), 1);
    // Starting all ignores the chosen count of 1. It works out the affordable 3 again, sends it
    // and shows it in the window.
    EXPECT_TRUE(Run("ItemMakeing_AllMakingStart(Frame)").empty());
    EXPECT_EQ(TakePackets(), One(PacketWriter(558).I32(3).Finish()));
    EXPECT_EQ(Text("Count"), "3");
}

TEST_F(LuaGlueItemMakeTest, MaterialsForOneItemStartOneOrARunOfOne)
{
    // Three ore make exactly one sword, so 1 is both the smallest count and the largest.
    AddItem(801, 1, 3);
    Recipe(3001, 10);
    EXPECT_TRUE(Run("ItemMakeing_MakingStart(Frame)").empty());
    EXPECT_EQ(TakePackets(), One(PacketWriter(554).Finish()));
    EXPECT_TRUE(Run("ItemMakeing_AllMakingStart(Frame)").empty());
    // Starting all keeps to packet 558 even for a single item, unlike the plain start above.
    EXPECT_EQ(TakePackets(), One(PacketWriter(558).I32(1).Finish()));
    EXPECT_TRUE(Run("ItemMakeing_PlusMakingClicked(Frame)").empty());
    EXPECT_EQ(LuaGlue::ItemMakeCount(), 1);
}

TEST_F(LuaGlueItemMakeTest, TheRefreshShowsProductAndMaterialsCountedOverEveryStack)
{
    struct SCase
    {
        std::vector<int32_t> stacks;
        std::string amount;
        bool ready;
    };
    const SCase cases[] = {
        {{2, 2}, "4/3", true}, // two stacks of 2 hold the 3 needed
        {{2}, "2/3", false},   // one stack of 2 does not
        {{}, "0/3", false},
    };
    for (const SCase& c : cases)
    {
        // A fresh window for each case, so that the icons and buttons checked below were set by
        // this refresh and not left by the case before.
        LoadFrame(Layout());
        m_info->ClearInventory();
        int32_t serial = 1;
        for (int32_t count : c.stacks)
            AddItem(801, serial++, count);
        Recipe(3001, 10);
        // The amount reads held/needed, with the held part summed over the stacks: 2 + 2 gives
        // "4/3".
        EXPECT_EQ(Text("Amount_0"), c.amount);
        EXPECT_EQ(Control<UIItem>("UIItem", "Icon_0")->IsEnable(), c.ready) << c.amount;
        EXPECT_EQ(Control<UIItem>("UIItem", "Icon_0")->GetItemData()->typeId, 801);
        EXPECT_EQ(Control<UIItem>("UIItem", "Icon_0")->GetItemData()->durability, 7);
        EXPECT_EQ(Control<UIButton>("UIImageButton", "Make_Btn")->IsEnabled(), c.ready) << c.amount;
        EXPECT_EQ(Control<UIButton>("UIImageButton", "AllMake_Btn")->IsEnabled(), c.ready) << c.amount;
        // The refresh flag follows the materials, whereas the busy flag checked further down is
        // set even when they fall short.
        EXPECT_EQ(m_info->IsItemMakeRefresh() != 0, c.ready);
        EXPECT_TRUE(Control<UIWallpaper>("UIWallpaper", "Process_Box_0")->IsShowed());
        for (int i = 1; i < 5; ++i)
        {
            // The recipe needs one material, so slots 1 to 4 are hidden and their icons emptied.
            // An itemType of 96 marks an icon without an item.
            EXPECT_FALSE(Control<UIWallpaper>("UIWallpaper", "Process_Box_" + std::to_string(i))->IsShowed());
            EXPECT_EQ(Control<UIItem>("UIItem", "Icon_" + std::to_string(i))->GetItemData()->itemType, 96);
        }
        EXPECT_EQ(Control<UIItem>("UIItem", "Icon")->GetItemData()->typeId, 111);
        EXPECT_EQ(Text("Amount"), "1");
        EXPECT_TRUE(m_info->IsItemMakeBusy());
        EXPECT_EQ(CountEvents(UIID_INVENTORY, EVENT_RESET_ITEM_ENABLE) > 0, true);
    }
    // Short of a material, starting gives the box and nothing is sent.
    UIManager::Get()->ClearCalls();
    // The last case left the inventory without ore, so both starts are refused, and each has to
    // show a box of its own: hence 2 below.
    EXPECT_TRUE(Run("ItemMakeing_MakingStart(Frame) ItemMakeing_AllMakingStart(Frame)").empty());
    EXPECT_TRUE(TakePackets().empty());
    int boxes = 0;
    // The comparison adds 1 for each matching box and 0 for other calls.
    for (const SUiCallRecord& r : UIManager::Get()->GetCalls())
        boxes += r.call == "ShowMessageBox" && r.text == "no recipe yet";
    EXPECT_EQ(boxes, 2);
}

TEST_F(LuaGlueItemMakeTest, WithoutARecipeTheCountStaysCappedAndNothingIsSent)
{
    // No recipe has been set here, so no material or LP limits the count and it goes to the cap.
    // The count is stored even though nothing is sent.
    EXPECT_TRUE(Run("ItemMakeing_AllMakingStart(Frame)").empty());
    EXPECT_EQ(LuaGlue::ItemMakeCount(), LuaGlue::kItemMakeMaxCount);
    // The plus button at the cap leaves the count where it is.
    EXPECT_TRUE(Run("ItemMakeing_PlusMakingClicked(Frame)").empty());
    EXPECT_EQ(LuaGlue::ItemMakeCount(), LuaGlue::kItemMakeMaxCount);
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(LuaGlueItemMakeTest, ChoosingStoppingAndClosing)
{
    // Skills of two different groups, so the tree gets two root items with one recipe under each.
    m_info->AddLearnedSkill(3001, 1);
    m_info->AddLearnedSkill(3003, 1);
    // The tree is rebuilt now that the skills are known. Nothing is selected yet, so choosing
    // sends nothing.
    EXPECT_TRUE(Run("ItemMakeing_Init(Frame) ItemMakeing_SelectMaking(Frame)").empty());
    EXPECT_TRUE(TakePackets().empty());
    auto* tree = Control<UITreeControl>("UITreeControl", "ContentTree");
    // An ASSERT, because back() and front() on the next line need the items to be there.
    ASSERT_EQ(tree->GetRootItems().size(), 2u);
    UITreeControlItem* child = tree->GetRootItems().back()->GetChildItems().front();
    // Sends the tree the selection message a click would cause. The child belongs to the last
    // group, that of skill 3003, and that id is what packet 551 then carries.
    tree->SendUIMessage(child, UIMSG_TREE_SELECT, 1, 0);
    EXPECT_TRUE(Run("ItemMakeing_SelectMaking(Frame)").empty());
    EXPECT_EQ(TakePackets(), One(PacketWriter(551).I32(3003).Finish()));
    EXPECT_EQ(m_info->GetCurrentMakingId(), 3003u);

    // Closing right after opening sends nothing; after a refresh it cancels.
    EXPECT_TRUE(Run("ItemMakeing_MakeingClose()").empty());
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_ITEM_MAKE));
    LoadFrame(Layout());
    EXPECT_TRUE(Run("ItemMakeing_Init(Frame)").empty());
    // The refresh inside Recipe marks the making as busy, and closing goes by that mark when it
    // decides whether to cancel.
    Recipe(3003, 1);
    EXPECT_TRUE(Run("ItemMakeing_MakingStop()").empty());
    EXPECT_EQ(TakePackets(), One(PacketWriter(557).Finish()));
    // Stopping does not clear the busy mark, so closing afterwards sends 557 once more and then
    // clears it.
    EXPECT_TRUE(Run("ItemMakeing_MakeingClose()").empty());
    EXPECT_EQ(TakePackets(), One(PacketWriter(557).Finish()));
    EXPECT_FALSE(m_info->IsItemMakeBusy());
}

TEST_F(LuaGlueItemMakeTest, AbleUnableAndMissingControls)
{
    // Unable lays the alpha box over the window's content and disables the button; able undoes
    // both.
    EXPECT_TRUE(Run("ItemMaking_SelectUnable(Frame)").empty());
    EXPECT_TRUE(Control<UIWallpaper>("UIWallpaper", "Content_Alpha_Box")->IsShowed());
    EXPECT_FALSE(Control<UIButton>("UIImageButton", "AllMake_Btn")->IsEnabled());
    EXPECT_TRUE(Run("ItemMaking_SelectAble(Frame)").empty());
    EXPECT_FALSE(Control<UIWallpaper>("UIWallpaper", "Content_Alpha_Box")->IsShowed());
    EXPECT_TRUE(Control<UIButton>("UIImageButton", "Make_Btn")->IsEnabled());
    struct SCase
    {
        const char* without;
        const char* call;
        const char* expression;
    };
    // Each row leaves out one control and calls a function that needs it; the report must name the
    // pointer that came back null. Process_Box_3 is reported by the init, which goes through the
    // slots without regard to how many a recipe uses.
    const SCase cases[] = {
        {"Content_Alpha_Box", "ItemMaking_SelectAble(Frame)", "pSelectWallpaper"},
        {"Make_Btn", "ItemMaking_SelectAble(Frame)", "pMakeBtn"},
        {"AllMake_Btn", "ItemMaking_SelectAble(Frame)", "pAllStartButton"},
        {"Stop_Btn", "ItemMakeing_Init(Frame)", "pStopBtn"},
        {"ContentTree", "ItemMakeing_Init(Frame)", "pContentTree"},
        {"Production_content", "ItemMakeing_Init(Frame)", "pContent"},
        {"Process_Box_3", "ItemMakeing_Init(Frame)", "pWallpaper"},
        {"Count", "ItemMakeing_PlusMakingClicked(Frame)", "pCountText"},
        {"LPPoint", "ItemMakeing_MinusMakingClicked(Frame)", "pLPPointText"},
        {"Icon", "ItemMaking_RefreshItemMake(Frame)", "pMakeItem"},
        {"Icon_0", "ItemMaking_RefreshItemMake(Frame)", "pSlotItem"},
        {"Amount_0", "ItemMaking_RefreshItemMake(Frame)", "pNumeralText"},
        {"Name_0", "ItemMaking_RefreshItemMake(Frame)", "pItemText"},
    };
    // Recipe 3001 has a material in its first slot, so the refresh gets as far as Icon_0, Amount_0
    // and Name_0.
    m_info->SetItemMakeInfo(3001, 1, 100, 2000, 111, 1, 5000, 5000);
    for (const SCase& c : cases)
    {
        LoadFrame(ItemMakeTestLayout(c.without));
        // Clears what loading the incomplete layout may have reported, so that the list below
        // stems from the call.
        TakeReports();
        Run(c.call);
        const std::vector<std::string> reports = TakeReports();
        // Looks for the expected report among all of them, since one missing control may lead to
        // more than one.
        EXPECT_NE(std::find(reports.begin(), reports.end(), c.expression), reports.end()) << c.without;
    }
}
