// The quest dialog: the experience and money lines, item slots side by side, the choice slots
// (the template and reused copies), the modes' buttons and Enter, the completion and accept
// packets, the dimmed part of a reward item and a quest the table lacks.
#include "LuaGlueQuestSupport.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueQuestDialog.h"
#include "client/ui/UIImageRadioButton.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIPixelScrollPage.h"
#include "client/ui/UIVertexGage.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "support/net/PacketWriter.h"

namespace
{
// Seven quests, each isolating one reward shape. A reward pair is {type id, count}; type
// 2100000000 is money and its count is the amount, so it stands first in every non-empty basic
// list here. The three trailing numbers of 714 fill rewardExp, rewardCombatExp and rewardLifeExp
// in that order: 0, 50 and 40.
std::vector<SQuestTestQuest> QuestDialogTestQuests()
{
    return {
        {710, "Money only", 1, 3, "", {{2100000000, 12345}}, {}, {}},
        {711, "Rant only", 1, 3, "", {{2100000000, 500}}, {}, {}},
        {712, "Peder only", 1, 3, "", {{2100000000, 1000}}, {}, {}},
        {713, "Three items", 1, 3, "", {{2100000000, 0}, {111, 1}, {901, 2}, {902, 3}}, {}, {}},
        {714, "Two choices", 1, 3, "", {}, {{901, 1}, {902, 4}}, {}, 0, 50, 40},
        {715, "Nothing", 1, 3, "", {}, {}, {}},
        {716, "Four choices", 1, 3, "", {}, {{901, 1}, {902, 1}, {903, 1}, {950, 1}}, {}},
    };
}

// Builds one reward slot of class cls: a 32x32 window whose child RewardItem fills it and carries
// its own gauge. The class's own element, passed in own, goes before the item; the choice slot
// uses it for its radio settings.
std::string QuestDialogSlot(const char* cls, const std::string& name, int x, const std::string& own = "")
{
    const std::string gauge = "<UIItem><Object class='UIVertexGage' name='gauge' x='0' y='0' width='32' height='32' "
                              "ownsurface='1' renderedTexture='1'><UIVertexGage gageType='0' imageName='d.dds'/>"
                              "</Object></UIItem>";
    return QuestTestObject(cls, name, own + QuestTestObject("UIItem", "RewardItem", gauge, 0, 0, 32, 32), x, 0, 32, 32);
}

// The expected positions below rest on these sizes: both section headers are 20 high, a slot is 32
// wide, and the page starts at 20 in a frame 260 high. Changing one of them shifts the numbers in
// the tests.
std::string QuestDialogTestLayout()
{
    std::string page =
        QuestTestObject("UIScrollbar", "PageScrollBar", "", 280, 0, 14, 200) +
        QuestTestObject("UIStaticTextMultilineOptionalDynamicSize", "dialogText", "<UIStaticText/>", 0, 0, 260, 40) +
        QuestTestObject("UIWallpaper", "DialogSeparator", "", 0, 0, 260, 10) +
        QuestTestObject("UIWallpaper", "BasicReward", "", 0, 0, 260, 20);
    // The icons and texts all start at y 0, so the line positions checked later come from the
    // builder and not from the layout.
    for (const char* icon : {"IconLifeEXP", "IconCombatEXP", "IconPeder", "IconRant"})
        page += QuestTestObject("UIWallpaper", icon, "", 0, 0, 16, 14);
    for (const char* text : {"TextLifeEXP", "TextCombatEXP", "valuePeder", "valueRant"})
        page += QuestTestObject("UIStaticTextOptional", text, "<UIStaticText/>", 20, 0, 60, 12);
    // Basic rewards get three ready slots, named by index and all at x 10; the builder has to
    // spread them.
    for (int n = 0; n < 3; ++n)
        page += QuestDialogSlot("UIWallpaper", "BasicReward_Slot_" + std::to_string(n), 10);
    page += QuestTestObject("UIWallpaper", "ChoiceReward", "", 0, 0, 260, 20);
    // Choice rewards get a single slot. It serves the first choice and is the template from which
    // the slots of further choices are copied.
    page += QuestDialogSlot("UIImageRadioButton", "ChoiceReward_Slot", 10,
                            "<UIImageRadioButton StoreMakeInfo='1' GroupIndex='0'/>");
    return "<UIXmlFrame name='questselect' x='100' y='50' width='300' height='260'>" +
           QuestTestObject("UIPixelScrollPage", "MainView", page, 0, 20, 300, 200) +
           QuestTestObject("UIImageButton", "QuestComplete") + QuestTestObject("UIImageButton", "QuestAccept") +
           QuestTestObject("UIImageButton", "QuestCancel") +
           QuestTestObject("UIStaticTextOptional", "QuestLevel", "<UIStaticText/>") +
           QuestTestObject("UIStaticTextOptional", "QuestTitle", "<UIStaticText/>") +
           QuestTestObject("UIWallpaper", "FuctionButtonWP") + "</UIXmlFrame>";
}

// The tables are written in the constructor, so they are on disk before SetUp runs. Each test sets
// the quest through Build and then reads the page's controls, the recorded packets and the message
// boxes.
class LuaGlueQuestDialogTest : public LuaGlueTest
{
protected:
    LuaGlueQuestDialogTest() { WriteQuestTestTables(m_dir, QuestDialogTestQuests()); }
    std::string Layout() const override { return QuestDialogTestLayout(); }
    std::vector<std::pair<int, std::string>> Messages() const override { return {{20, "choose"}, {128, "give up?"}}; }
    // Reports raised while entering the zone are dropped here, so a later TakeReports holds those
    // of the test itself.
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        ClearReports();
    }
    UIPixelScrollPage* Page()
    {
        return dynamic_cast<UIPixelScrollPage*>(frame->FindControl("UIPixelScrollPage", "MainView"));
    }
    // Looks below the page and not in the whole frame. Shown uses the result at once, so the name
    // must exist in the layout.
    UIWindow* In(const char* cls, const std::string& name) { return Page()->FindControl(cls, name.c_str()); }
    bool Shown(const char* cls, const std::string& name) { return In(cls, name)->IsShowed(); }
    std::string Text(const char* name) { return QuestTestDrawnText(In("UIStaticTextOptional", name)); }
    bool ButtonShown(const char* name) { return frame->FindControl("UIImageButton", name)->IsShowed(); }
    // Returns the choice slots in child order, hidden ones included: index 0 is the template and
    // the copies follow it. After a build with fewer choices the list is therefore longer than
    // what the player sees.
    std::vector<UIImageRadioButton*> Choices()
    {
        std::vector<UIImageRadioButton*> out;
        for (UIWindow* child : Page()->GetChildren())
            if (auto* radio = dynamic_cast<UIImageRadioButton*>(child))
                out.push_back(radio);
        return out;
    }
    // The builder gets just the frame and reads quest and text from the game info, so both must be
    // set before the script call. The quest's text is the same for each mode; builder picks
    // complete, accept or information.
    void Build(int32_t questId, const char* builder = "MakeUIQuestCompleteDialog")
    {
        m_info->SetQuestDialogText(questId, "Well done.");
        EXPECT_TRUE(Run(std::string(builder) + "(Frame)").empty());
    }
    static std::vector<std::vector<uint8_t>> One(std::vector<uint8_t> p) { return {std::move(p)}; }
};

TEST_F(LuaGlueQuestDialogTest, MoneyIsOneLineOfThousandsAndRest)
{
    struct Case
    {
        int32_t quest;
        const char* peder; // nullptr: its line is hidden
        const char* rant;
    };
    // The amount is split at 1000: 12345 gives 12 and 345, 500 has no thousands and 1000 has no
    // rest. A part that is zero hides its icon instead of showing "0".
    const Case cases[] = {{710, "12", "345"}, {711, nullptr, "500"}, {712, "1", nullptr}};
    for (const Case& c : cases)
    {
        Build(c.quest);
        EXPECT_TRUE(Shown("UIWallpaper", "DialogSeparator")) << "the header comes with the first basic reward";
        EXPECT_EQ(Shown("UIWallpaper", "IconPeder"), c.peder != nullptr) << c.quest;
        EXPECT_EQ(Shown("UIWallpaper", "IconRant"), c.rant != nullptr) << c.quest;
        if (c.peder)
        {
            EXPECT_EQ(Text("valuePeder"), c.peder);
        }
        if (c.rant)
        {
            EXPECT_EQ(Text("valueRant"), c.rant);
        }
        if (c.peder && c.rant)
        {
            EXPECT_EQ(In("UIWallpaper", "IconPeder")->GetY(), In("UIWallpaper", "IconRant")->GetY());
        }
        const UIWindow* title = In("UIWallpaper", "BasicReward");
        // The money line starts 5 pixels under the header: with a header 20 high, its y is the
        // header's y plus 25. The value that is shown in this case is the one measured.
        EXPECT_EQ(In("UIStaticTextOptional", c.rant ? "valueRant" : "valuePeder")->GetY(),
                  title->GetY() + title->GetHeight() + 5);
        // The reward slot is -1 when the quest offers no choice, unlike 0, which means a choice is
        // still open.
        EXPECT_EQ(m_info->GetQuestRewardSlot(), -1);
    }
    EXPECT_EQ(TakeReports(), std::vector<std::string>{});
}

TEST_F(LuaGlueQuestDialogTest, ItemRewardsSitSideBySideAndChoiceSlotsFollow)
{
    Build(713);
    std::vector<int> xs;
    for (int n = 0; n < 3; ++n)
    {
        UIWindow* slot = In("UIWallpaper", "BasicReward_Slot_" + std::to_string(n));
        EXPECT_TRUE(slot->IsShowed());
        EXPECT_EQ(slot->GetY(), In("UIWallpaper", "BasicReward_Slot_0")->GetY());
        xs.push_back(slot->GetX());
        const SItemData* item = dynamic_cast<UIItem*>(slot->FindControl("UIItem", "RewardItem"))->GetItemData();
        EXPECT_EQ(item->itemType, 102);
        // The counts 1, 2 and 3 in the table follow the slot index, so this also proves that the
        // items keep the table's order and that the money entry takes no slot.
        EXPECT_EQ(item->count, n + 1);
    }
    // Each slot moves on by its width of 32 plus a gap of 3: 10, 45, 80.
    EXPECT_EQ(xs, (std::vector<int>{10, 45, 80}));
    EXPECT_FALSE(Shown("UIWallpaper", "IconPeder")) << "money 0 shows no line";
    Build(714);
    EXPECT_EQ(Text("TextLifeEXP"), "40");
    EXPECT_EQ(Text("TextCombatEXP"), "50");
    // The life job line stands above the combat job line, 15 pixels apart.
    EXPECT_EQ(In("UIStaticTextOptional", "TextCombatEXP")->GetY(),
              In("UIStaticTextOptional", "TextLifeEXP")->GetY() + 15);
    const std::vector<UIImageRadioButton*> choices = Choices();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[1]->GetX(), choices[0]->GetX() + 35);
    EXPECT_EQ(choices[1]->GetY(), choices[0]->GetY());
    // A slot's data is the index of its choice reward, here the second one, type 902.
    EXPECT_EQ(choices[1]->GetData(), 1);
    const UIWindow* header = In("UIWallpaper", "ChoiceReward");
    EXPECT_EQ(choices[0]->GetY(), header->GetY() + header->GetHeight() + 3);
    // With choices on offer the value starts at 0: a reward is needed and none is picked.
    EXPECT_EQ(m_info->GetQuestRewardSlot(), 0);
    // The chosen reward follows the clicked slot's state.
    BindObject("Slot", choices[1]);
    // The handler is run directly and without a mouse click, so the test sets the toggle state
    // that the handler reads.
    choices[1]->SetToggle(true);
    Run("RewardSlotClick(Frame, Slot)");
    EXPECT_EQ(m_info->GetQuestRewardSlot(), 902);
    Run("QuestCompleteClick()");
    // The completion packet carries the chosen type id, then nine 32-bit values of -1, which are
    // 36 bytes of 0xFF appended behind the finished part.
    std::vector<uint8_t> done = PacketWriter(415).I32(902).Finish();
    for (int i = 0; i < 9; ++i)
        done.insert(done.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(TakePackets(), One(done));
    // Releasing the slot takes the choice back from 902 to 0, and completing then shows message 20
    // instead of sending a packet.
    choices[1]->SetToggle(false);
    Run("RewardSlotClick(Frame, Slot)");
    EXPECT_EQ(m_info->GetQuestRewardSlot(), 0);
    Run("QuestCompleteClick()");
    EXPECT_TRUE(TakePackets().empty()) << "a choice is required";
    EXPECT_EQ(UIManager::Get()->GetMessageBoxes(), std::vector<std::string>{"choose"});
}

// Without choice rewards the slot value is -1, which does not block completion; the packet then
// carries 0 as reward and not -1. Enter must act as the complete button in this mode.
TEST_F(LuaGlueQuestDialogTest, AQuestWithoutRewardsCompletesWithNoChoice)
{
    Build(715);
    EXPECT_FALSE(Shown("UIWallpaper", "DialogSeparator"));
    EXPECT_FALSE(Shown("UIWallpaper", "ChoiceReward"));
    EXPECT_EQ(m_info->GetQuestRewardSlot(), -1);
    EXPECT_TRUE(ButtonShown("QuestComplete"));
    EXPECT_FALSE(ButtonShown("QuestAccept"));
    Run("QuestUIPressEnterKey()");
    std::vector<uint8_t> done = PacketWriter(415).I32(0).Finish();
    for (int i = 0; i < 9; ++i)
        done.insert(done.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(TakePackets(), One(done));
}

TEST_F(LuaGlueQuestDialogTest, ChoiceCopiesAreReusedAcrossBuilds)
{
    Build(716);
    // Quest 716 has the most choices of the table, four, so the first build already creates every
    // copy that the loop can need. From here the child count must stand still.
    const size_t children = Page()->GetChildren().size();
    // Even rounds build two choices and odd rounds four, so the loop ends on 716 and leaves four
    // slots shown for the build that follows.
    for (int i = 0; i < 100; ++i)
        Build(i % 2 ? 716 : 714);
    EXPECT_EQ(Page()->GetChildren().size(), children);
    Build(714);
    const std::vector<UIImageRadioButton*> choices = Choices();
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_TRUE(choices[1]->IsShowed());
    EXPECT_FALSE(choices[2]->IsShowed()) << "copies of earlier builds stay hidden";
    // Copies are flagged as not saved, checked here on the last one.
    EXPECT_TRUE(choices[3]->IsNotSaved());
}

// Accept mode is 1, and its choice slots are visible but locked, since a reward is picked at
// completion. The mode also decides what Enter does.
TEST_F(LuaGlueQuestDialogTest, ModesShowTheirButtonsAndLockTheChoices)
{
    Build(714, "MakeUIQusetAcceptDialog");
    EXPECT_EQ(LuaGlue::QuestDialogModeValue(), 1);
    EXPECT_TRUE(ButtonShown("QuestAccept"));
    EXPECT_FALSE(ButtonShown("QuestComplete"));
    EXPECT_FALSE(ButtonShown("QuestCancel"));
    for (UIImageRadioButton* radio : Choices())
        EXPECT_EQ(radio->GetInputLock(), 1);
    // Accepting sends the talk's answer cut to 16 bits, then closes; without an answer it only closes.
    m_info->SetQuestDialogChoice(70001);
    Run("QuestUIPressEnterKey()");
    // 70001 does not fit 16 bits: 70001 - 65536 leaves 4465 in the packet.
    EXPECT_EQ(TakePackets(), One(PacketWriter(357).U16(70001 & 0xFFFF).Finish()));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_QUEST_SELECT));
    // An answer of -1 stands for none, so no packet may go out.
    m_info->SetQuestDialogChoice(-1);
    Run("QuestAcceptClick()");
    EXPECT_TRUE(TakePackets().empty());
    Build(714);
    for (UIImageRadioButton* radio : Choices())
        EXPECT_EQ(radio->GetInputLock(), 0) << "a complete build opens reused slots again";
}

// Information mode is 2 and has two origins. With info mode 0 the buttons are hidden, the frame
// keeps its place and Enter closes it; with 1 the frame moves beside the quest window and Enter
// asks whether to give the quest up.
TEST_F(LuaGlueQuestDialogTest, TheInformationDialogByItsOrigin)
{
    UIManager* ui = UIManager::Get();
    UIWindow* quest = ui->OpenWindow(UIID_QUEST, 0, 0);
    ASSERT_NE(quest, nullptr);
    // A position unlike the dialog's own 100, 50 makes it visible whether the frame followed the
    // quest window.
    quest->Move(40, 30);
    m_info->SetQuestDialogInfoMode(0);
    Build(714, "MakeUIQusetInfoDialog");
    EXPECT_EQ(LuaGlue::QuestDialogModeValue(), 2);
    EXPECT_FALSE(frame->FindControl("UIWallpaper", "FuctionButtonWP")->IsShowed());
    EXPECT_EQ(frame->GetX(), 100) << "opened by an NPC the frame stays";
    // Earlier recorded calls are cleared, so the CloseWindow found next was made by Enter.
    ui->ClearCalls();
    Run("QuestUIPressEnterKey()");
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_QUEST_SELECT));
    EXPECT_TRUE(ui->GetMessageBoxes().empty());
    m_info->SetQuestDialogInfoMode(1);
    Build(714, "MakeUIQusetInfoDialog");
    EXPECT_TRUE(frame->FindControl("UIWallpaper", "FuctionButtonWP")->IsShowed());
    // The dialog stands 30 pixels to the right of the quest window's edge and shares its top.
    EXPECT_EQ(frame->GetX(), 40 + quest->GetWidth() + 30);
    EXPECT_EQ(frame->GetY(), 30);
    Run("QuestUIPressEnterKey()");
    EXPECT_EQ(ui->GetMessageBoxes(), std::vector<std::string>{"give up?"});
}

TEST_F(LuaGlueQuestDialogTest, AQuestTheTableLacksBuildsNothingAndShowsNoDialog)
{
    // This build leaves the mode at 0. The accept builder would set 1, so a mode that is still 0
    // afterwards shows that it stopped before changing anything.
    Build(715);
    Run("LogConsole('x')");
    m_info->SetQuestDialogText(4242, "?");
    Run("MakeUIQuestCompleteDialog(Frame); MakeUIQusetAcceptDialog(Frame)");
    EXPECT_EQ(LuaGlue::QuestDialogModeValue(), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{});
}

TEST_F(LuaGlueQuestDialogTest, ADisabledRewardDimsOnlyItsVisiblePart)
{
    Build(714);
    UIImageRadioButton* slot = Choices()[0];
    auto* item = dynamic_cast<UIItem*>(slot->FindControl("UIItem", "RewardItem"));
    item->SetEnable(false);
    BindObject("Item", item);
    struct Case
    {
        int y; // the slot's y in the page (the page sits at 20 in a frame 260 high)
        int percent;
    };
    // The item is 32 high and is cut at the frame's bottom, 260. At y 224 it starts at 20 + 224 =
    // 244, so 16 of 32 pixels show: 50 percent. At 240 it starts exactly on the edge, and at 300
    // it lies beyond it, where the result stays 0 and does not turn negative.
    const Case cases[] = {{0, 100}, {224, 50}, {240, 0}, {300, 0}};
    ASSERT_NE(item->GetDisableGage(), nullptr);
    for (const Case& c : cases)
    {
        // The slot is moved and the handler called by hand, once per position; the item keeps its
        // place inside the slot.
        slot->Move(slot->GetX(), c.y);
        Run("RewardSlotMoved(Item)");
        EXPECT_EQ(item->GetDisableGage()->GetPercent(), c.percent) << c.y;
    }
}
} // namespace
