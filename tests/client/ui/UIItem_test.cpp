// The item slot: count texts and the durability warning, the drag start once per press, hover
// and the tooltip, right clicks, enabling, reset, the press sound, its layout round trip and its
// script methods.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIItem.h"
#include "client/ui/UIVertexGage.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIStaticText.h"

#include <lua.hpp>

namespace
{
// The nested gauge becomes the slot's cool-time gauge, while the disabled gauge is made from
// imagename3. A slot built in code has neither of them.
constexpr const char* kItemSlotXml =
    "<Object class=\"UIItem\" name=\"slot\" x=\"10\" y=\"10\" width=\"32\" height=\"32\">"
    "<UIItem imagename1=\"frame.tga\" imagename2=\"frame2.tga\" imagename3=\"ui\\disabled.dds\">"
    "<Font fontheight=\"12\" fontname=\"Gulim\"/>"
    "<Object class=\"UIVertexGage\" name=\"gauge\" x=\"0\" y=\"0\" width=\"32\" height=\"32\" ownsurface=\"1\" "
    "renderedTexture=\"1\"><UIVertexGage gageType=\"0\" imageName=\"ui\\cool.dds\"/></Object>"
    "</UIItem></Object>";

SItemData MakeItemRecord(int32_t itemType, int32_t count, int32_t durability = 0, int32_t maxDurability = 0)
{
    SItemData item;
    item.typeId = 1000 + itemType;
    item.imageName = "icon.tga";
    item.itemType = itemType;
    item.count = count;
    item.durability = durability;
    item.maxDurability = maxDurability;
    return item;
}
} // namespace

// Tests choose between a slot read from XML and one built in code, because gauges, pictures and
// the place of the count text depend on it. In both cases the host owns the slot.
class UIItemTest : public UiGameControlsFixture
{
protected:
    UIItem* LayoutSlot()
    {
        TiXmlDocument doc;
        doc.Parse(kItemSlotXml);
        return dynamic_cast<UIItem*>(CreateControlFromXml(host, doc.RootElement()));
    }
    UIItem* CodeSlot()
    {
        auto* slot = new UIItem;
        slot->Create(10, 10, 32, 32, host);
        return slot;
    }
    // The tooltip is one window of the manager, not part of a slot, so its state carries over from
    // one hover to the next.
    static bool TooltipShown() { return UIManager::Get()->IsWindowShowed(UIID_TOOLTIP); }
};

TEST_F(UIItemTest, CountTextAndTheLowDurabilityWarning)
{
    struct Case
    {
        SItemData item;
        const char* count;
        bool warning;
    };
    // A count is written from 2 upwards, and not at all for type 100. For type 3 the warning shows
    // at 39 of 250 but no longer at 40; a maximum of 99 gives none even at 0, and type 50 gives
    // none at 0 of 250.
    const Case cases[] = {
        {MakeItemRecord(50, 1), "", false},         {MakeItemRecord(50, 2), "2", false},
        {MakeItemRecord(50, 0), "", false},         {MakeItemRecord(100, 7), "", false},
        {MakeItemRecord(3, 1, 39, 250), "", true},  {MakeItemRecord(3, 1, 40, 250), "", false},
        {MakeItemRecord(3, 1, 0, 99), "", false},   {MakeItemRecord(3, 1, 0, 0), "", false},
        {MakeItemRecord(50, 1, 0, 250), "", false},
    };
    // One slot runs through all the cases, so each record must also undo the last. The row with 40
    // of 250 follows a warning and expects the gauge hidden again at 0 percent.
    UIItem* slot = LayoutSlot();
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->GetCoolTimeGage(), nullptr);
    for (const Case& c : cases)
    {
        slot->SetItem(&c.item);
        EXPECT_STREQ(slot->GetCountText()->GetText(), c.count) << c.item.itemType << " x" << c.item.count;
        EXPECT_EQ(slot->GetCoolTimeGage()->IsShowed(), c.warning)
            << c.item.itemType << " " << c.item.durability << "/" << c.item.maxDurability;
        EXPECT_EQ(slot->GetCoolTimeGage()->GetPercent(), c.warning ? 100 : 0);
        EXPECT_EQ(slot->GetItemData()->itemType, c.item.itemType);
    }
}

TEST_F(UIItemTest, ADragStartsOncePerPressWhenThePointerLeaves)
{
    UIItem* slot = CodeSlot();
    Handle(slot, {"OnClick", "OnDragStart"});
    slot->OnLButtonDown(5, 5);
    EXPECT_TRUE(slot->HasCapture());
    // The pointer is given relative to the slot, which is 32 wide, so 10 is still inside and 40 is
    // outside. Leaving starts the drag and gives up the capture; the second way out, at -1,
    // belongs to the same press and must not start another.
    slot->OnMouseMove(10, 10);
    slot->OnMouseMove(40, 10);
    EXPECT_FALSE(slot->HasCapture());
    slot->OnMouseMove(10, 10);
    slot->OnMouseMove(-1, 10);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick", "OnDragStart"}));
    slot->OnLButtonUp(5, 5);
    slot->OnLButtonDown(40, 5);
    EXPECT_TRUE(TakeRuns().empty()) << "a press outside runs no OnClick";
}

TEST_F(UIItemTest, HoverShowsTheTooltipOfAFilledSlotAndRunsOnEventOncePerVisit)
{
    UIItem* slot = CodeSlot();
    Handle(slot, {"OnEvent"});
    slot->OnMouseHover(5, 5);
    EXPECT_FALSE(TooltipShown()) << "an empty slot";
    // Throws away what the first hover ran, so the next check counts from an empty list.
    TakeRuns();
    const SItemData item = MakeItemRecord(50, 3);
    slot->SetItem(&item);
    // Leaving ends the first visit. Without it the next hover would count as the same visit, and
    // OnEvent would not run again.
    slot->OnMouseLeave();
    slot->OnMouseHover(5, 5);
    EXPECT_TRUE(TooltipShown());
    slot->OnMouseHover(6, 6);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnEvent"}));
    // An x of 40 is past the right edge, and such a hover must close the tooltip even before a
    // leave arrives.
    slot->OnMouseHover(40, 6);
    EXPECT_FALSE(TooltipShown()) << "outside closes it";
    slot->OnMouseLeave();
    slot->OnMouseHover(5, 5);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnEvent"}));
    slot->OnMouseLeave();
    slot->ResetItem();
    slot->OnMouseHover(5, 5);
    EXPECT_FALSE(TooltipShown()) << "a reset slot is empty (item type 96)";
    EXPECT_EQ(slot->GetItemData()->itemType, UIItem::ITEM_TYPE_EMPTY);
}

TEST_F(UIItemTest, RightClicksRunAtTheReleaseAndHideTheTooltipMeanwhile)
{
    UIItem* slot = CodeSlot();
    Handle(slot, {"OnRClick"});
    const SItemData item = MakeItemRecord(50, 3);
    slot->SetItem(&item);
    slot->OnRButtonDown(5, 5);
    slot->OnMouseHover(5, 5);
    EXPECT_FALSE(TooltipShown()) << "not while the right button is down";
    slot->OnRButtonUp(5, 5);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnRClick"}));
    // Here the release never reaches the slot, because the pointer leaves first. If the leave did
    // not clear the flag, the tooltip would stay shut on later visits.
    slot->OnRButtonDown(5, 5);
    slot->OnMouseLeave();
    slot->OnMouseHover(5, 5);
    EXPECT_TRUE(TooltipShown()) << "the leave cleared the right-button flag";
}

TEST_F(UIItemTest, EnablingTogglesTheDisabledGaugeOnlyOnAChange)
{
    UIItem* slot = LayoutSlot();
    ASSERT_NE(slot, nullptr);
    UIVertexGage* disabled = slot->GetDisableGage();
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->GetImageName(), "ui\\disabled.dds");
    EXPECT_FALSE(disabled->IsShowed());
    slot->SetEnable(false);
    EXPECT_TRUE(disabled->IsShowed());
    EXPECT_EQ(disabled->GetPercent(), 100);
    // The 40 is a marker: if the repeated SetEnable(false) did its work again, the gauge would be
    // back at 100.
    disabled->SetPercent(40.0f);
    slot->SetEnable(false);
    EXPECT_EQ(disabled->GetPercent(), 40) << "the same flag changes nothing";
    slot->SetEnable(true);
    EXPECT_FALSE(disabled->IsShowed());
    EXPECT_EQ(disabled->GetPercent(), 0);
    EXPECT_TRUE(slot->IsEnable());
}

TEST_F(UIItemTest, APressPlaysTheSoundOfItsKindWhenTheIconLoads)
{
    // The picture must exist before the slot gets its record, since a press is silent while no
    // icon is loaded.
    WriteTga("data/ui/icon.tga", 4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
    UIItem* slot = CodeSlot();
    slot->OnLButtonDown(5, 5);
    EXPECT_TRUE(ManagerCalls("PlaySound").empty()) << "no icon";
    slot->OnLButtonUp(5, 5);
    for (int32_t itemType : {50, 100})
    {
        const SItemData item = MakeItemRecord(itemType, 1);
        slot->SetItem(&item);
        slot->OnLButtonDown(5, 5);
        slot->OnLButtonUp(5, 5);
    }
    // Two entries for two presses show that the releases play nothing. Type 50 asks for sound 7
    // and type 100 for sound 6, in the order of the loop.
    EXPECT_EQ(ManagerCalls("PlaySound"), (std::vector<std::string>{"7,0,,0", "6,0,,0"}));
}

TEST_F(UIItemTest, DrawsFrameThenIconAndPlacesTheCountByHowItWasBuilt)
{
    WriteTga("data/ui/frame.tga", 4, 4, std::vector<uint32_t>(16, 0xFF0000FF));
    WriteTga("data/ui/icon.tga", 4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
    UIItem* slot = LayoutSlot();
    ASSERT_NE(slot, nullptr);
    const SItemData item = MakeItemRecord(50, 2);
    slot->SetItem(&item);
    // The icon is drawn after the frame and so lies on top of it. The gauges are hidden for this
    // enabled slot and add nothing to the list.
    EXPECT_EQ(Paint(slot), (std::vector<std::string>{"slot: image frame.tga 0,0", "slot: image icon.tga 0,0"}));
    UIStaticText* count = slot->GetCountText();
    EXPECT_EQ((std::vector<int>{count->GetX(), count->GetY(), count->GetWidth(), count->GetHeight()}),
              (std::vector<int>{2, 20, 28, 14}));
    EXPECT_EQ(count->GetFont().m_faceName, "Gulim");
    // Both slots measure 32 by 32, so the other place, size and font of the count text come from
    // how the slot was built, not from its size.
    UIItem* coded = CodeSlot();
    count = coded->GetCountText();
    EXPECT_EQ((std::vector<int>{count->GetX(), count->GetY(), count->GetWidth(), count->GetHeight()}),
              (std::vector<int>{0, 16, 30, 30}));
    EXPECT_EQ(count->GetFont().m_faceName, "Morvath2002L");
    EXPECT_EQ(coded->GetCoolTimeGage(), nullptr);
    // This slot has no gauges, so both calls must manage without them, and the enabled flag must
    // still change.
    coded->SetCoolTime(50.0f);
    coded->SetEnable(false);
    EXPECT_FALSE(coded->IsEnable());
}

TEST_F(UIItemTest, ASavedSlotReadsBackWithItsGauges)
{
    UIItem* slot = LayoutSlot();
    ASSERT_NE(slot, nullptr);
    const auto [first, second] = SaveReloadIn(host, slot);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("imagename3=\"ui\\disabled.dds\""), std::string::npos) << first;
    EXPECT_EQ(first.find("UIStaticText"), std::string::npos) << "the count text is not saved: " << first;
    // Two equal texts could both lack the gauges, so the saved text is read once more and the
    // gauges are looked up in the new slot.
    TiXmlDocument doc;
    doc.Parse(first.c_str());
    auto* again = dynamic_cast<UIItem*>(CreateControlFromXml(host, doc.RootElement()));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->GetCoolTimeGage(), nullptr);
    ASSERT_NE(again->GetDisableGage(), nullptr);
    EXPECT_EQ(again->GetCoolTimeGage()->GetImageName(), "ui\\cool.dds");
    EXPECT_EQ(again->GetDisableGage()->GetImageName(), "ui\\disabled.dds");
    EXPECT_STREQ(again->GetFrameImage().GetFileName(), "frame.tga");
}

// "SetItem" from a script takes the record of another item slot; any other argument is refused
// before the slot changes, and "ResetItem" empties the slot.
TEST_F(UIItemTest, ScriptsSetAndResetTheSlotFromAnotherSlot)
{
    UIItem* source = CodeSlot();
    UIItem* target = CodeSlot();
    UIItem* gone = CodeSlot();
    auto* text = new UIStaticText;
    text->Create(0, 0, 50, 10, host);
    const SItemData record = MakeItemRecord(50, 5);
    source->SetItem(&record);
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    BindWindowObject(L, "source", "UIItem", source);
    BindWindowObject(L, "target", "UIItem", target);
    BindWindowObject(L, "gone", "UIItem", gone);
    BindWindowObject(L, "text", "UIStaticText", text);
    host->RemoveChild(gone); // deleted: its object outlives it
    struct Case
    {
        const char* chunk;
        const char* error; // a part of the error text, or null when the chunk runs
        const char* count; // the target's count text afterwards
        int32_t itemType;
    };
    // The cases run in this order on one target and build on each other. The refused calls must
    // leave it empty, source then fills it with 5, setting it from itself must keep that record,
    // and the reset empties it. With the dot in target.SetItem(source), source is taken as the
    // object itself, so the first argument is missing.
    const Case cases[] = {
        {"target:SetItem(text)", "not a UIStaticText object", "", UIItem::ITEM_TYPE_EMPTY},
        {"target:SetItem(nil)", "no class at first argument", "", UIItem::ITEM_TYPE_EMPTY},
        {"target:SetItem(5)", "no class at first argument", "", UIItem::ITEM_TYPE_EMPTY},
        {"target:SetItem(gone)", "has no window", "", UIItem::ITEM_TYPE_EMPTY},
        {"target:SetItem(UIItem())", "has no window", "", UIItem::ITEM_TYPE_EMPTY},
        {"target.SetItem(source)", "no class at first argument", "", UIItem::ITEM_TYPE_EMPTY},
        {"target:SetItem(source)", nullptr, "5", 50},
        {"target:SetItem(target)", nullptr, "5", 50},
        {"target:ResetItem()", nullptr, "", UIItem::ITEM_TYPE_EMPTY},
    };
    // Starts the target as a reset slot, so the refused calls have a known state to leave
    // unchanged.
    target->ResetItem();
    for (const Case& c : cases)
    {
        const bool failed = luaL_dostring(L, c.chunk) != 0;
        // The message is copied before the pop, as Lua's pointer holds good only while the value
        // is on the stack.
        const std::string error = failed ? lua_tostring(L, -1) : "";
        if (failed)
            lua_pop(L, 1);
        if (c.error)
        {
            EXPECT_TRUE(failed) << c.chunk;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.chunk << ": " << error;
        }
        else
            EXPECT_FALSE(failed) << c.chunk << ": " << error;
        EXPECT_STREQ(target->GetCountText()->GetText(), c.count) << c.chunk;
        EXPECT_EQ(target->GetItemData()->itemType, c.itemType) << c.chunk;
    }
    // Setting and resetting the target must not reach back into the slot its record came from.
    EXPECT_EQ(source->GetItemData()->count, 5);
    lua_close(L);
}
