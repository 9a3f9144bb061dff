// The stuff-making window's functions: the recipe tree by group, the material list by stuff
// type, the processing slots and product, the put-in and take-out checks against the stack the
// inventory holds, drops and drags, and the bytes of the processing packets.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueStuffMake.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIItemListBox.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UITreeControl.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "support/net/PacketWriter.h"

namespace
{
// Every control gets the same 32 by 16 box at the origin, since these tests look at state and
// packets and not at places. The body goes inside the element for classes that need a nested part,
// such as the text of a UIStaticTextOptional. Names go in unescaped, so they must be plain XML
// text.
std::string StuffTestObject(const char* cls, const std::string& name, const std::string& body = "")
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='0' width='32' height='16'>" + body +
           "</Object>";
}

// Builds the tree in two layers: the outer object holds the scroll bar, and the nested
// UITreeControl element holds one item template. That template carries the controls for both
// roles, parent and child, so group rows and skill rows come from the same element.
std::string StuffTestTree()
{
    std::string item = "<UITreeControlItem class='UITreeControlItem' name='item' x='0' y='0' width='200' height='20'>";
    for (const char* part : {"markerParent", "boardParent", "markerChild", "boardChild"})
        item += StuffTestObject("UIImageToggleButton", part);
    item += StuffTestObject("UIWallpaper", "markerLine");
    item += StuffTestObject("UIStaticTextOptional", "boardParentText", "<UIStaticText/>");
    item += StuffTestObject("UIStaticTextOptional", "boardChildText", "<UIStaticText/>");
    item += "</UITreeControlItem>";
    return "<Object class='UITreeControl' name='ContentTree' x='0' y='0' width='200' height='200'>"
           "<Object class='UIScrollbar' name='treeScrollbar' x='186' y='0' width='14' height='200'/>"
           "<UITreeControl OnlySelectedItem='1' OffsetX='0' OffsetY='0'>" +
           item + "</UITreeControl></Object>";
}

// The layout of the stuff-making window (without one control when a name is given).
std::string StuffTestLayout(const std::string& without = "")
{
    std::string xml = "<UIXmlFrame name='stuff' x='0' y='0' width='400' height='400'>";
    // Appends a control unless its name is the one to leave out. The default, an empty name,
    // matches no control here, so the layout is then complete.
    auto add = [&](const char* cls, const std::string& name, const std::string& body = "") {
        if (name != without)
            xml += StuffTestObject(cls, name, body);
    };
    add("UIWallpaper", "Content_Alpha_Box");
    add("UIImageButton", "Process_Btn");
    add("UIWallpaper", "Production_content");
    // Five processing slots, 0 to 4, each with a box, an icon, a name and a count sharing the
    // slot's number as suffix. The controls named Icon, Name and Amount without a number, added
    // after the loop, are the product's.
    for (int i = 0; i < 5; ++i)
    {
        const std::string n = std::to_string(i);
        add("UIWallpaper", "Process_Box_" + n);
        add("UIItem", "Icon_" + n);
        add("UIStaticTextOptional", "Name_" + n, "<UIStaticText/>");
        add("UIStaticText", "stuff_Count_" + n, "<UIStaticText/>");
    }
    add("UIItem", "Icon");
    add("UIStaticTextOptional", "Name", "<UIStaticText/>");
    add("UIStaticText", "Amount", "<UIStaticText/>");
    add("UIStaticText", "LPPoint", "<UIStaticText/>");
    add("UIItemListBox", "ItemList",
        "<UIItemListBox><Object class='UIStaticText' name='row' x='0' y='0' width='10' height='10'/></UIItemListBox>");
    // The tree has a builder of its own and does not pass through add, so leaving it out needs its
    // own check.
    if (without != "ContentTree")
        xml += StuffTestTree();
    return xml + "</UIXmlFrame>";
}

// The bytes expected for a put-in (562) or take-out (564): the slot, four zero bytes, then the
// 64-bit count as its low and high halves. A count of 7 is written as 7 and then 0; a negative
// count would show up as set bits in the high half.
std::vector<uint8_t> StuffPacket(uint16_t id, int32_t slot, int64_t count)
{
    return PacketWriter(id)
        .I32(slot)
        .Zeros(4)
        .U32(static_cast<uint32_t>(count))
        .U32(static_cast<uint32_t>(count >> 32))
        .Finish();
}
} // namespace

// Fixture with a small making table, matching skills and items, and the whole window as its frame.
// Tests put state into m_info, run one script function and compare the packets, reports or
// controls that result.
class LuaGlueStuffMakeTest : public LuaGlueTest
{
protected:
    LuaGlueStuffMakeTest()
    {
        // Skills 2001 and 2003 share group 2 and stuff type 3, while 2002 stands alone in group 1
        // with type 4. Group 2 is listed first by skill 2001, so a tree in table order would
        // differ from one in ascending group order. The file is written in the constructor, which
        // runs before SetUp.
        WriteXml("ItemMakeInfo.xml", "<R><MakeStuffSkill skillID='2001' motionID='1' groupId='2' stuffType='3'/>"
                                     "<MakeStuffSkill skillID='2002' motionID='1' groupId='1' stuffType='4'/>"
                                     "<MakeStuffSkill skillID='2003' motionID='1' groupId='2' stuffType='3'/>"
                                     "<Group groupId='1' stringId='1010'/><Group groupId='2' stringId='1011'/></R>");
    }
    std::string Skills() const override
    {
        // Two skills must stay out of the tree for different reasons: 2004 has the same
        // skillStatusType as the processing skills but no row in the making table, and 10 has no
        // skillStatusType at all.
        return "<Skill id='2001' name='smelt' imageName='s.dds' chainSkill='-1' skillStatusType='6'/>"
               "<Skill id='2002' name='saw' imageName='s.dds' chainSkill='-1' skillStatusType='6'/>"
               "<Skill id='2003' name='refine' imageName='s.dds' chainSkill='-1' skillStatusType='6'/>"
               "<Skill id='2004' name='unlisted' imageName='s.dds' chainSkill='-1' skillStatusType='6'/>"
               "<Skill id='10' name='slash' imageName='slash.dds' chainSkill='-1'/>";
    }
    std::string Items() const override
    {
        // Ore (801) and coal (804) both fit recipe 2001 by stuff type 3. The log (802) has type 4
        // and must be filtered out; the ingot (803) serves as the product.
        return "<Item id='801' type='1' name='ore' imageName='ore.dds' stuffType='3'/>"
               "<Item id='802' type='1' name='log' imageName='log.dds' stuffType='4'/>"
               "<Item id='803' type='1' name='ingot' imageName='ingot.dds' stuffType='0'/>"
               "<Item id='804' type='1' name='coal' imageName='coal.dds' stuffType='3'/>";
    }
    // Message 24 is the text expected in the box when processing is started with no recipe shown.
    std::vector<std::pair<int, std::string>> Messages() const override { return {{24, "no recipe yet"}}; }
    std::string Layout() const override { return StuffTestLayout(); }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // Reports from building the frame and entering the zone are dropped, so a test sees only
        // those its own calls cause.
        ClearReports();
    }

    // Finds by the class name used in the layout but casts to T, which may be a base class: the
    // start button is looked up as UIImageButton and used as UIButton. The result is null when the
    // control is missing or is not a T.
    template <typename T>
    T* Control(const char* cls, const std::string& name)
    {
        return dynamic_cast<T*>(frame->FindControl(cls, name.c_str()));
    }
    // Wraps a single packet as the list TakePackets returns, so the comparison also fails when a
    // second packet was sent.
    static std::vector<std::vector<uint8_t>> One(std::vector<uint8_t> p) { return {std::move(p)}; }

    // A recipe shown: 10 ore (slot 1) of which `in` units are in the processing list.
    void Prepared(int32_t stack, int32_t in, int32_t startFlag = 1)
    {
        // Arguments are the item type, the inventory slot and the count; packets and drags later
        // name the stack by that slot, not by its type.
        AddItem(801, 1, stack);
        // The 40 is what the LPPoint text shows, and startFlag decides whether the start button is
        // enabled.
        m_info->SetStuffMakeInfo(2001, 40, startFlag, 3000);
        if (in > 0)
            m_info->AddStuffItem(1, in);
        // The product is two of item 803, shown in the Icon, Name and Amount controls.
        m_info->AddStuffResult(803, 2);
        // A fatal assertion leaves only the function it stands in, so a failure here ends this
        // helper while the calling test goes on.
        ASSERT_TRUE(Run("StuffMake_RefreshStuffMake(Frame)").empty());
        // Emptied so that the next TakePackets holds only what the call under test sends.
        TakePackets();
    }
    // Starts a drag as if from the given source. In these tests kind 0 is the inventory, 4 a
    // merchant, 7 the processing list and 12 the material list. The slot travels in extra[2]. The
    // type stays 801 even when the slot holds another item, so the expected packets rest on the
    // slot alone.
    void Drag(int32_t kind, int32_t slot, int32_t count)
    {
        SDragInfo drag;
        drag.m_bDrag = true;
        drag.kind = kind;
        drag.typeId = 801;
        drag.count = count;
        drag.extra[2] = slot;
        UIManager::Get()->StartDrag(&drag);
    }
};

TEST_F(LuaGlueStuffMakeTest, TheTreeGroupsTheLearnedProcessingSkillsByGroupInAscendingOrder)
{
    // Learned in mixed order, so the ascending order expected below cannot simply be the order of
    // learning.
    for (int32_t id : {2003, 10, 2001, 2002, 2004})
        m_info->AddLearnedSkill(id, 1);
    EXPECT_TRUE(Run("StuffMake_Init(Frame)").empty());
    auto* tree = Control<UITreeControl>("UITreeControl", "ContentTree");
    ASSERT_NE(tree, nullptr);
    std::vector<std::pair<std::string, std::vector<int>>> seen;
    for (UITreeControlItem* root : tree->GetRootItems())
    {
        auto* title = dynamic_cast<UIStaticText*>(root->FindControl("UIStaticTextOptional", "boardParentText"));
        std::vector<int> values;
        for (UITreeControlItem* child : root->GetChildItems())
            values.push_back(child->GetUserValue());
        // A missing title becomes "?", which fails the comparison below with a readable difference
        // and avoids a null dereference.
        seen.emplace_back(title ? title->GetText() : "?", values);
    }
    // Group 1 ("text 10") holds 2002; group 2 ("text 11") 2001 and 2003 in key order; the
    // skill the making table lacks is left out with one debug line, no report box.
    const std::vector<std::pair<std::string, std::vector<int>>> expected = {{"text 10", {2002}},
                                                                            {"text 11", {2001, 2003}}};
    EXPECT_EQ(seen, expected);
    // The two closed groups are the tree's rows: the scroll bar counts from them.
    EXPECT_EQ(tree->GetTotalRows(), 2);
    EXPECT_TRUE(TakeReports().empty());
    // Init fills the tree but chooses no recipe, so the product area and all five slots stay
    // hidden and the start button stays disabled.
    EXPECT_FALSE(Control<UIWallpaper>("UIWallpaper", "Production_content")->IsShowed());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Control<UIWallpaper>("UIWallpaper", "Process_Box_" + std::to_string(i))->IsShowed()) << i;
    EXPECT_FALSE(Control<UIButton>("UIImageButton", "Process_Btn")->IsEnabled());
}

TEST_F(LuaGlueStuffMakeTest, ChoosingARecipeSendsItsIdAndChoosingNothingSendsNothing)
{
    // With no skill learned the tree is empty, so nothing can be selected and the choice has no id
    // to send.
    EXPECT_TRUE(Run("StuffMake_Init(Frame) StuffMake_SelectStuffMaking(Frame)").empty());
    EXPECT_TRUE(TakePackets().empty());
    m_info->AddLearnedSkill(2001, 1);
    EXPECT_TRUE(Run("StuffMake_Init(Frame)").empty());
    auto* tree = Control<UITreeControl>("UITreeControl", "ContentTree");
    ASSERT_EQ(tree->GetRootItems().size(), 1u);
    UITreeControlItem* child = tree->GetRootItems().front()->GetChildItems().front();
    // Stands in for the player's click on the child row. The row's user value is the skill id,
    // which packet 560 then carries.
    tree->SendUIMessage(child, UIMSG_TREE_SELECT, 0, 0);
    EXPECT_TRUE(Run("StuffMake_SelectStuffMaking(Frame)").empty());
    EXPECT_EQ(TakePackets(), One(PacketWriter(560).I32(2001).Finish()));
}

TEST_F(LuaGlueStuffMakeTest, TheRefreshShowsMaterialsOfTheStuffTypeSlotsProductAndStartFlag)
{
    // Coal goes into slot 3 and the log into slot 2 before Prepared puts ore into slot 1. The list
    // must still begin with ore, so its order follows the slots and not the order of adding.
    AddItem(804, 3, 4);
    AddItem(802, 2, 5);
    // Start flag 0 with everything else in place: the recipe is fully shown, yet the start button
    // must stay disabled.
    Prepared(10, 3, 0);
    auto* list = Control<UIItemListBox>("UIItemListBox", "ItemList");
    ASSERT_NE(list, nullptr);
    std::vector<int> types;
    for (int i = 0; i < list->GetItemCount(); ++i)
        types.push_back(list->GetItem(i)->typeId);
    EXPECT_EQ(types, (std::vector<int>{801, 804})); // inventory key order, stuff type 3 only
    EXPECT_EQ(std::string(Control<UIStaticText>("UIStaticText", "LPPoint")->GetText()), "40");
    EXPECT_FALSE(Control<UIButton>("UIImageButton", "Process_Btn")->IsEnabled());
    EXPECT_EQ(Control<UIItem>("UIItem", "Icon_0")->GetItemData()->typeId, 801);
    EXPECT_EQ(std::string(Control<UIStaticText>("UIStaticText", "stuff_Count_0")->GetText()), "3");
    // All five boxes appear once a recipe is shown, although only slot 0 has an entry.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Control<UIWallpaper>("UIWallpaper", "Process_Box_" + std::to_string(i))->IsShowed()) << i;
    // A slot without an entry still has item data; it is marked by itemType 96 and not by a null
    // pointer.
    EXPECT_EQ(Control<UIItem>("UIItem", "Icon_1")->GetItemData()->itemType, 96);
    EXPECT_EQ(Control<UIItem>("UIItem", "Icon")->GetItemData()->typeId, 803);
    EXPECT_EQ(std::string(Control<UIStaticText>("UIStaticText", "Amount")->GetText()), "2");
    EXPECT_TRUE(Control<UIWallpaper>("UIWallpaper", "Production_content")->IsShowed());
    EXPECT_TRUE(m_info->IsStuffMakeRefresh());

    // Same recipe and values with only the start flag turned to 1, so the button's change can come
    // from nothing else.
    m_info->SetStuffMakeInfo(2001, 40, 1, 3000);
    EXPECT_TRUE(Run("StuffMake_RefreshStuffMake(Frame)").empty());
    EXPECT_TRUE(Control<UIButton>("UIImageButton", "Process_Btn")->IsEnabled());
}

TEST_F(LuaGlueStuffMakeTest, PutInAndTakeOutStayWithinTheStack)
{
    struct SCase
    {
        int32_t stack;
        int32_t in;
        const char* call;
        std::vector<std::vector<uint8_t>> sent;
    };
    // What may still go in is the stack less the units already in the list: 10 - 3 leaves 7, and
    // 10 - 10 leaves none. Putting in sends 562, taking out sends 564, and both name inventory
    // slot 1 even though the script call passes processing slot 0.
    const SCase cases[] = {
        // 10 in the inventory, all 10 in the list: nothing more goes in.
        {10, 10, "StuffMake_UpStuffItem(Frame, 0)", {}},
        {10, 10, "StuffMake_AllStuffItem(Frame, 0)", {}},
        {10, 10, "StuffMake_ItemClick(Item)", {}},
        // 3 of 10 in: one more, the other 7, one by click.
        {10, 3, "StuffMake_UpStuffItem(Frame, 0)", {StuffPacket(562, 1, 1)}},
        {10, 3, "StuffMake_AllStuffItem(Frame, 0)", {StuffPacket(562, 1, 7)}},
        {10, 3, "StuffMake_ItemClick(Item)", {StuffPacket(562, 1, 1)}},
        // Taking out one, or the whole entry by right click.
        {10, 3, "StuffMake_DownStuffItem(Frame, 0)", {StuffPacket(564, 1, 1)}},
        {10, 3, "StuffMake_StuffItemRClick(Slot)", {StuffPacket(564, 1, 3)}},
        // An empty slot sends nothing.
        {10, 3, "StuffMake_UpStuffItem(Frame, 1)", {}},
        {10, 3, "StuffMake_DownStuffItem(Frame, 1)", {}},
        {10, 3, "StuffMake_AllStuffItem(Frame, 1)", {}},
    };
    for (const SCase& c : cases)
    {
        // Prepared adds to the inventory and to the processing list, so both are cleared and the
        // frame is rebuilt for each case; entries of an earlier case would otherwise change the
        // remainder.
        LoadFrame(Layout());
        m_info->ClearInventory();
        m_info->ClearStuffItems();
        Prepared(c.stack, c.in);
        // The material list's slot of the stack, and the processing slot of the entry.
        auto* list = Control<UIItemListBox>("UIItemListBox", "ItemList");
        ASSERT_TRUE(list && list->GetItemCount() > 0);
        // The script globals are bound again in each pass, because the row and the slot belong to
        // the frame just loaded.
        BindObject("Item", list->GetItemControl(0));
        BindObject("Slot", Control<UIItem>("UIItem", "Icon_0"));
        EXPECT_TRUE(Run(c.call).empty()) << c.call;
        EXPECT_EQ(TakePackets(), c.sent) << c.stack << " " << c.in << " " << c.call;
    }
}

TEST_F(LuaGlueStuffMakeTest, DropsTakeInventoryAndMaterialDragsOnly)
{
    // With 8 of 10 ore in the list, 2 units remain, so a single dropped unit of slot 1 still fits.
    Prepared(10, 8);
    AddItem(804, 2, 1);
    struct SCase
    {
        int32_t kind;
        int32_t slot;
        int32_t count;
        std::vector<std::vector<uint8_t>> sent;
        bool countWindow;
    };
    // The drag's count picks the path: 1 is sent at once, while 3 sends nothing yet and opens the
    // count window. Kinds 4 and 7 do neither, even with a count of 1.
    const SCase cases[] = {
        {0, 2, 1, {StuffPacket(562, 2, 1)}, false},  // a single item not in the list yet
        {12, 2, 1, {StuffPacket(562, 2, 1)}, false}, // the same from the material list
        {0, 1, 1, {StuffPacket(562, 1, 1)}, false},  // 8 of 10 in: one more fits
        {0, 1, 3, {}, true},                         // a stack asks for the count
        {4, 1, 1, {}, false},                        // from a merchant: ignored
        {7, 1, 1, {}, false},                        // from the processing list itself
    };
    for (const SCase& c : cases)
    {
        // Earlier calls are forgotten, so a count window opened by one case is not taken for the
        // next one's.
        UIManager::Get()->ClearCalls();
        Drag(c.kind, c.slot, c.count);
        EXPECT_TRUE(Run("StuffMake_Drop(Frame)").empty());
        EXPECT_EQ(TakePackets(), c.sent) << c.kind << " " << c.count;
        EXPECT_EQ(UiCalled("OpenWindow", UIID_ITEM_COUNT), c.countWindow) << c.kind << " " << c.count;
        if (c.countWindow)
        {
            // The drag that began as kind 0 is now kind 7. The count window's confirmation, tested
            // with DropSelectItemCount below, works on a drag of that kind.
            EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 7);
        }
    }
    // Taken back out by a drop of a processing-list drag on the window's list.
    Drag(7, 1, 8);
    // The whole dragged count of 8 is taken out in one packet. The same drop with an inventory
    // drag, next, sends nothing, as those units were never in the list.
    EXPECT_TRUE(Run("StuffMake_ItemDrop(Frame)").empty());
    EXPECT_EQ(TakePackets(), One(StuffPacket(564, 1, 8)));
    Drag(0, 1, 8);
    EXPECT_TRUE(Run("StuffMake_ItemDrop(Frame)").empty());
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(LuaGlueStuffMakeTest, TheCountWindowSendsOnlyWhatTheStackStillHolds)
{
    Prepared(5, 3);
    struct SCase
    {
        int32_t count;
        std::vector<std::vector<uint8_t>> sent;
    };
    // With 3 of 5 in the list, 2 remain. A count of 3 is refused outright and not cut down to 2.
    // The last case still passes after 2 were sent, so sending a packet does not itself raise the
    // entry's count.
    const SCase cases[] = {{0, {}}, {3, {}}, {2, {StuffPacket(562, 1, 2)}}, {1, {StuffPacket(562, 1, 1)}}};
    for (const SCase& c : cases)
    {
        Drag(7, 1, 5);
        EXPECT_TRUE(Run("DropSelectItemCount(" + std::to_string(c.count) + ")").empty());
        EXPECT_EQ(TakePackets(), c.sent) << c.count;
    }
}

TEST_F(LuaGlueStuffMakeTest, DragsCarryTheirSourceKindAndSlot)
{
    Prepared(10, 3);
    BindObject("Slot", Control<UIItem>("UIItem", "Icon_0"));
    EXPECT_TRUE(Run("StuffMake_DragStart(Slot, Frame)").empty());
    const SDragInfo* drag = UIManager::Get()->GetDragInfo();
    EXPECT_EQ(drag->kind, 7);
    EXPECT_EQ(drag->typeId, 801);
    // A drag from a processing slot carries the entry's 3 units, while the drag from the material
    // list below carries the full stack of 10, not the 7 still free.
    EXPECT_EQ(drag->count, 3);
    EXPECT_EQ(drag->extra[2], 1);
    EXPECT_EQ(drag->extra[0], 0);
    UIManager::Get()->EndDrag();
    BindObject("Item", Control<UIItemListBox>("UIItemListBox", "ItemList")->GetItemControl(0));
    EXPECT_TRUE(Run("StuffMake_ItemDragStart(Item)").empty());
    drag = UIManager::Get()->GetDragInfo();
    EXPECT_EQ(drag->kind, 12);
    EXPECT_EQ(drag->count, 10);
    EXPECT_EQ(drag->extra[0], 100);
    EXPECT_EQ(drag->extra[2], 1);
    UIManager::Get()->EndDrag();
    // An empty slot starts no drag; a wrong class is the script's error.
    BindObject("Empty", Control<UIItem>("UIItem", "Icon_4"));
    // Only slot 0 has an entry, so Icon_4 is empty: the call passes without an error and simply
    // starts nothing.
    EXPECT_TRUE(Run("StuffMake_DragStart(Empty, Frame)").empty());
    EXPECT_FALSE(UIManager::Get()->IsDragging());
    EXPECT_EQ(Run("StuffMake_ItemDragStart(Frame)").size(), 1u);
}

TEST_F(LuaGlueStuffMakeTest, StartingNeedsAShownRecipeAndClosingCancelsOnlyAfterOne)
{
    // Init alone shows no recipe, so starting opens the message box and sends nothing. Closing
    // then still closes the window but has nothing to cancel.
    EXPECT_TRUE(Run("StuffMake_Init(Frame) StuffMake_StuffMakingStart(Frame)").empty());
    EXPECT_TRUE(TakePackets().empty());
    bool boxed = false;
    // The recorded calls are searched by text as well as by name, so a box with some other message
    // does not count.
    for (const SUiCallRecord& r : UIManager::Get()->GetCalls())
        boxed = boxed || (r.call == "ShowMessageBox" && r.text == "no recipe yet");
    EXPECT_TRUE(boxed);
    EXPECT_TRUE(Run("StuffMake_StuffMakeClose()").empty());
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_STUFF_MAKE));

    LoadFrame(Layout());
    Prepared(10, 3);
    EXPECT_TRUE(Run("StuffMake_StuffMakingStart(Frame)").empty());
    // Start (566) and cancel (569) are packets without a body; the server is told no recipe id
    // here.
    EXPECT_EQ(TakePackets(), One(PacketWriter(566).Finish()));
    EXPECT_TRUE(Run("StuffMake_StuffMakeClose()").empty());
    EXPECT_EQ(TakePackets(), One(PacketWriter(569).Finish()));
}

TEST_F(LuaGlueStuffMakeTest, AbleAndUnableMoveTheCoverAndTheStartButton)
{
    // Unable comes first so that the able call has something to undo: the cover must go from shown
    // to hidden and the button from disabled to enabled.
    EXPECT_TRUE(Run("StuffMake_SelectUnable(Frame)").empty());
    EXPECT_TRUE(Control<UIWallpaper>("UIWallpaper", "Content_Alpha_Box")->IsShowed());
    EXPECT_FALSE(Control<UIButton>("UIImageButton", "Process_Btn")->IsEnabled());
    EXPECT_TRUE(Run("StuffMake_SelectAble(Frame)").empty());
    EXPECT_FALSE(Control<UIWallpaper>("UIWallpaper", "Content_Alpha_Box")->IsShowed());
    EXPECT_TRUE(Control<UIButton>("UIImageButton", "Process_Btn")->IsEnabled());
}

TEST_F(LuaGlueStuffMakeTest, MissingControlsAreReportedByTheirPointers)
{
    struct SCase
    {
        const char* without;
        const char* call;
        const char* expression;
    };
    // Each case drops one control and names the expression its absence must report. The same
    // control can have two names: Process_Btn is pProcessBtn to StuffMake_SelectAble and
    // pStartButton to StuffMake_RefreshStuffMake. Process_Box_2 and Name_1 check that the loops
    // over the slots look beyond slot 0.
    const SCase cases[] = {
        {"Content_Alpha_Box", "StuffMake_SelectAble(Frame)", "pSelectWallpaper"},
        {"Process_Btn", "StuffMake_SelectAble(Frame)", "pProcessBtn"},
        {"Process_Btn", "StuffMake_RefreshStuffMake(Frame)", "pStartButton"},
        {"ContentTree", "StuffMake_Init(Frame)", "pContentTree"},
        {"Production_content", "StuffMake_Init(Frame)", "pContent"},
        {"Process_Box_2", "StuffMake_Init(Frame)", "pWallpaper"},
        {"Icon_0", "StuffMake_UpStuffItem(Frame, 0)", "pItem"},
        {"Name_1", "StuffMake_RefreshStuffMake(Frame)", "pItemText"},
        {"stuff_Count_1", "StuffMake_RefreshStuffMake(Frame)", "pNumeralText"},
        {"ItemList", "StuffMake_RefreshStuffMake(Frame)", "pItemListBox"},
        {"LPPoint", "StuffMake_RefreshStuffMake(Frame)", "pLpPointText"},
    };
    for (const SCase& c : cases)
    {
        LoadFrame(StuffTestLayout(c.without));
        // Clears what loading the incomplete frame may have reported, so that only the call's own
        // reports are searched.
        TakeReports();
        Run(c.call);
        const std::vector<std::string> reports = TakeReports();
        // Searched and not compared as a whole, since one call may report further pointers besides
        // the expected one.
        EXPECT_NE(std::find(reports.begin(), reports.end(), c.expression), reports.end()) << c.without;
    }
}

TEST_F(LuaGlueStuffMakeTest, AnEntryCountFromTheServerBeyondTheStackSendsNoWrappedCount)
{
    AddItem(801, 1, 2147483647);
    m_info->SetStuffMakeInfo(2001, 40, 1, 3000);
    // The lowest 32-bit value, written as a difference because 2147483648 does not fit an int
    // literal. The remainder is 2147483647 + 2147483648 = 4294967295, which would wrap to -1 in 32
    // bits. The entry is added directly because Prepared skips counts that are not positive.
    m_info->AddStuffItem(1, -2147483647 - 1);
    EXPECT_TRUE(Run("StuffMake_RefreshStuffMake(Frame)").empty());
    TakePackets();
    EXPECT_TRUE(Run("StuffMake_AllStuffItem(Frame, 0) StuffMake_UpStuffItem(Frame, 0)").empty());
    // Putting all in is held to the stack's 2147483647, so the packet's high half stays zero;
    // putting one in still sends 1.
    EXPECT_EQ(TakePackets(),
              (std::vector<std::vector<uint8_t>>{StuffPacket(562, 1, 2147483647), StuffPacket(562, 1, 1)}));
}

// The sample window's material list: a click on a material puts one more in, while the stack still
// has one not in the list; dragging it takes the stack as a material drag.
TEST_F(LuaGlueStuffMakeTest, TheSampleMaterialListPutsOneInByClickAndDragsTheStack)
{
    const std::string layout = LuaGlueSampleLayout("UIStuffMake.xml");
    // Without the sample's text there is no window to test, so the test stops here.
    ASSERT_FALSE(layout.empty());
    LoadFrame(layout);
    TakeReports();
    Prepared(10, 3);
    EXPECT_TRUE(TakeReports().empty()) << "the list has a row for each material";
    auto* list = Control<UIItemListBox>("UIItemListBox", "ItemList");
    ASSERT_TRUE(list && list->GetItemCount() == 1);
    auto* material = dynamic_cast<UIControl*>(list->GetItemControl(0));
    ASSERT_NE(material, nullptr);
    // Runs the handler named in the sample layout itself, which checks the layout's wiring to the
    // script function as well as the function.
    material->RunHandler("OnClick");
    EXPECT_EQ(TakePackets(), One(StuffPacket(562, 1, 1)));
    material->RunHandler("OnDragStart");
    const SDragInfo* drag = UIManager::Get()->GetDragInfo();
    ASSERT_TRUE(UIManager::Get()->IsDragging());
    EXPECT_EQ(drag->kind, 12);
    EXPECT_EQ(drag->typeId, 801);
    EXPECT_EQ(drag->count, 10);
    UIManager::Get()->EndDrag();
    // All ten in the list: a click sends nothing more.
    m_info->ClearStuffItems();
    // The entry now equals the stack, so nothing remains to put in. The window is not refreshed in
    // between, so the click has to count from the current list and not from what the controls
    // show.
    m_info->AddStuffItem(1, 10);
    material->RunHandler("OnClick");
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_TRUE(TakeReports().empty());
}
