// The quest board, its detail pane and rewards, the player's quest window with its class slots
// and the quest list tree: pages and page texts, reward slots, tracking and the packets.
#include "LuaGlueQuestSupport.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/script/LuaGlueQuest.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIImageRadioButton.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextClick.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/UITreeControl.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIManager.h"
#include "platform/os/ByteOrder.h"
#include "support/net/PacketWriter.h"

namespace
{
// Groups decide the class: 1, 2 and 3 are main quests, 150 is a sub quest and those from 200 on
// are normal. Quest 700 fills every field, 702 has neither rewards nor subjects, and 705 breaks
// the rule that the first basic reward is money.
std::vector<SQuestTestQuest> QuestBoardTestQuests()
{
    std::vector<SQuestTestQuest> quests = {
        {700,
         "Wolves",
         1,
         5,
         "COMBAT",
         {{2100000000, 12345}, {111, 1}},
         {{901, 2}, {902, 3}},
         {{"first draft", "Garo"}, {"second draft", "Mira"}},
         100,
         20,
         30},
        {701, "Herbs", 150, 1, "", {{2100000000, 500}}, {}, {{"pick herbs", "Lin"}}},
        {702, "Bare", 1, 1, "", {}, {}, {}},
        {703, "Second main", 2, 1, "", {}, {}, {}},
        {704, "Third main", 3, 1, "", {}, {}, {}},
        {705, "Bad money", 250, 1, "", {{111, 1}}, {}, {}},
    };
    // Thirty errands, 800 to 829, each in a group of its own from 200 up. They are enough for
    // several board pages and for more normal quests than the window has slots.
    for (int i = 0; i < 30; ++i)
        quests.push_back({800 + i, "Errand", 200 + i, 1, "", {}, {}, {}});
    return quests;
}

// One frame holds the controls of the board, its detail pane and the player's quest window.
// Controls are looked up by class and name together, so the same name may appear under several
// classes, as "main0" does for a text, an icon and a check box.
std::string QuestBoardTestLayout()
{
    std::string xml = "<UIXmlFrame name='quests' x='0' y='0' width='600' height='600'>";
    for (int i = 0; i < 10; ++i)
    {
        const std::string n = std::to_string(i);
        xml += QuestTestObject("UIStaticTextClick", "title" + n, "<UIStaticText/>");
        xml += QuestTestObject("UIIcon", "group" + n);
        xml += QuestTestObject("UICheckBox", "Slot" + n, "<UICheckBox/>");
    }
    xml += QuestTestObject("UIStaticText", "allPage", "<UIStaticText/>");
    xml += QuestTestObject("UIStaticTextMultilineOptional", "QuestDesc", "<UIStaticText/>");
    for (const char* name :
         {"Subject", "Writerm", "EXP", "CXP", "LXP", "MainCur", "SubCur", "NormalCur", "TrainingGuildQuest"})
        xml += QuestTestObject("UIStaticText", name, "<UIStaticText/>");
    xml += QuestTestObject("UIIcon", "Group");
    // Both money labels exist in two classes: the board's detail writes the plain text and the
    // player's window the multiline one.
    for (const char* money : {"Money0", "Money1"})
    {
        xml += QuestTestObject("UIStaticText", money, "<UIStaticText/>");
        xml += QuestTestObject("UIStaticTextMultilineNoScrollOptional", money, "<UIStaticText/>");
    }
    // Item slots count from 1, because index 0 of the basic rewards is the money.
    for (int i = 1; i < 3; ++i)
        xml += QuestTestObject("UIItem", "Bonus" + std::to_string(i));
    for (int i = 0; i < 5; ++i)
    {
        xml += QuestTestObject("UIItem", "AdditionBonus" + std::to_string(i));
        xml += QuestTestObject("UIStaticTextMultilineNoScrollOptional", "AdditionBonus" + std::to_string(i),
                               "<UIStaticText/>");
    }
    // Two main, four sub and ten normal slots make 16, the same number as the check boxes check0
    // to check15 below.
    const std::pair<const char*, int> classes[] = {{"main", 2}, {"sub", 4}, {"normal", 10}};
    for (const auto& [prefix, count] : classes)
        for (int i = 0; i < count; ++i)
        {
            const std::string name = prefix + std::to_string(i);
            xml += QuestTestObject("UIStaticToggleText", name, "<UIStaticText/>");
            xml += QuestTestObject("UIIcon", name);
            xml += QuestTestObject("UICheckBox", name, "<UICheckBox/>");
        }
    for (int i = 0; i < 16; ++i)
        xml += QuestTestObject("UICheckBox", "check" + std::to_string(i), "<UICheckBox/>");
    return xml + "</UIXmlFrame>";
}

// Drives the quest scripts against the shared layout. Most helpers use the found control at once,
// so a name must exist in the layout under the class given.
class LuaGlueQuestTest : public LuaGlueTest
{
protected:
    LuaGlueQuestTest() { WriteQuestTestTables(m_dir, QuestBoardTestQuests()); }
    std::string Layout() const override { return QuestBoardTestLayout(); }
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        return {{53, "done"}, {126, "Errands"}, {127, "Story"}};
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        ClearReports();
    }

    // Packs the ids as the board list expects them: records of 8 bytes with the id in the first
    // four, little-endian, and the rest zero. The second id thus starts at byte 8. An empty list
    // gives a board without quests.
    void Board(const std::vector<int32_t>& ids)
    {
        std::vector<uint8_t> list(ids.size() * 8);
        for (size_t i = 0; i < ids.size(); ++i)
            WriteLE32(list.data() + 8 * i, static_cast<uint32_t>(ids[i]));
        m_info->SetBoardQuests(list.data(), ids.size());
    }
    // Finds a control by class name and casts it to T, which may be a base class: Title reads a
    // UIStaticTextClick as a UIStaticText. The result is null if the control is missing or is no
    // T.
    template <typename T>
    T* Control(const char* cls, const std::string& name)
    {
        return dynamic_cast<T*>(frame->FindControl(cls, name.c_str()));
    }
    std::string Text(const std::string& name) { return Control<UIStaticText>("UIStaticText", name)->GetText(); }
    std::string Title(int row)
    {
        return Control<UIStaticText>("UIStaticTextClick", "title" + std::to_string(row))->GetText();
    }
    // A row's data index is the id of its quest, or -1 for an empty row.
    int TitleData(int row)
    {
        return Control<UIStaticTextClick>("UIStaticTextClick", "title" + std::to_string(row))->GetDataIndex();
    }
    std::string Slot(const std::string& name)
    {
        return Control<UIStaticToggleText>("UIStaticToggleText", name)->GetText();
    }
    // As on the board, the slot's data index holds the quest id, and -1 marks it free.
    int SlotData(const std::string& name)
    {
        return Control<UIStaticToggleText>("UIStaticToggleText", name)->GetDataIndex();
    }
    SItemData* Item(const std::string& name) { return Control<UIItem>("UIItem", name)->GetItemData(); }
    bool Checked(const std::string& name) { return Control<UICheckBox>("UICheckBox", name)->GetCheck(); }
    static std::vector<std::vector<uint8_t>> One(std::vector<uint8_t> p) { return {std::move(p)}; }
};

TEST_F(LuaGlueQuestTest, BoardPagesAndTheirTexts)
{
    std::vector<int32_t> ids;
    // 23 quests make pages of 10, 10 and 3, so the last page starts at index 20, quest 820.
    for (int i = 0; i < 23; ++i)
        ids.push_back(800 + i);
    struct Case
    {
        size_t count;
        int page;
        const char* pageText; // nullptr: ignored, the rows keep what they show
        int rows;
        int firstId;
    };
    // Pages count from 0 while the page text counts from 1. A page equal to the page count is
    // pulled back to the last page, as 3 is for 23 quests and 1 for ten; anything beyond that or
    // below 0 is ignored.
    const Case cases[] = {
        {0, 0, "1 / 1", 0, 0},                             // an empty board shows ten empty rows
        {23, 2, "3 / 3", 3, 820},                          // the last page holds the rest
        {23, 3, "3 / 3", 3, 820},                          // a page equal to the page count shows the last page
        {23, 0, "1 / 3", 10, 800}, {23, 4, nullptr, 0, 0}, // past the last page: nothing
        {23, -1, nullptr, 0, 0},                           // before the first page: nothing
        {10, 1, "1 / 1", 10, 800},
    };
    for (const Case& c : cases)
    {
        Board(std::vector<int32_t>(ids.begin(), ids.begin() + static_cast<long>(c.count)));
        // The marker tells an ignored call from one that wrote the page text.
        Control<UIStaticText>("UIStaticText", "allPage")->SetText("before");
        EXPECT_TRUE(Run("QuestBoardView(Frame, " + std::to_string(c.page) + ")").empty());
        if (!c.pageText)
        {
            EXPECT_EQ(Text("allPage"), "before") << c.page;
            continue;
        }
        EXPECT_EQ(Text("allPage"), c.pageText) << c.count << " " << c.page;
        for (int row = 0; row < 10; ++row)
        {
            // Rows past the end of a page must be emptied, since the case before may have filled
            // them.
            EXPECT_EQ(TitleData(row), row < c.rows ? c.firstId + row : -1) << row;
            EXPECT_EQ(Title(row), row < c.rows ? "Errand" : "") << row;
        }
    }
    // The last case left quest 800 in row 0, whose group 200 has the normal icon.
    EXPECT_EQ(Control<UIIcon>("UIIcon", "group0")->GetIconImage().GetFileName(), std::string("normal.dds"));
    Board({});
    // An empty board still counts as one page, matching its text "1 / 1".
    EXPECT_EQ(Number("QuestBoardPage()"), 1);
    Board(ids);
    EXPECT_EQ(Number("QuestBoardPage()"), 3);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{});
}

TEST_F(LuaGlueQuestTest, BoardRowsSkipQuestsWithoutRecord)
{
    // Quest 12345 is not in the table. It takes no row: 701 moves up to row 1 instead of leaving a
    // gap.
    Board({700, 12345, 701});
    Run("QuestBoardView(Frame, 0)");
    EXPECT_EQ(TitleData(0), 700);
    EXPECT_EQ(TitleData(1), 701);
    EXPECT_EQ(TitleData(2), -1);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{});
}

TEST_F(LuaGlueQuestTest, ChoosingABoardRowSelectsItsQuestAndShowsTheDetail)
{
    Board({700, 701});
    Run("QuestBoardView(Frame, 0)");
    // A check left on another row shows that choosing a row clears the others.
    Control<UICheckBox>("UICheckBox", "Slot0")->SetCheck(true);
    Run("QuestDetailSend(Frame, 1)");
    EXPECT_FALSE(Checked("Slot0"));
    EXPECT_TRUE(Checked("Slot1"));
    EXPECT_EQ(m_info->GetOfferedQuestSelection(), 701);
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_BOARD_QUEST));
    EXPECT_EQ(CountEvents(UIID_BOARD_QUEST, 0), 1);
    // An empty row and rows outside the board change nothing.
    for (const char* row : {"5", "10", "-1", "2147483647"})
        Run(std::string("QuestDetailSend(Frame, ") + row + ")");
    EXPECT_EQ(m_info->GetOfferedQuestSelection(), 701);
    EXPECT_TRUE(Checked("Slot1"));
    Run("QuestAddSend()");
    // QuestAddSend takes no argument: the id in the packet is the selection made by the row click.
    EXPECT_EQ(TakePackets(), One(PacketWriter(407).I32(701).Finish()));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_BOARD_QUEST));
}

TEST_F(LuaGlueQuestTest, DetailShowsTheQuestAndItsRewards)
{
    struct Case
    {
        int32_t quest;
        const char* thousands;
        const char* rest;
        int32_t bonus1, bonus2;
        std::vector<int32_t> choice;
    };
    // The order matters: 701 comes second, so item 111 and the choices 901 and 902 shown for 700
    // must be cleared. Unlike the quest dialog, this pane writes a thousands part of 0 as "0".
    const Case cases[] = {
        {700, "12", "345", 111, 0, {901, 902, 0, 0, 0}}, // money and one item: slot 2 emptied
        {701, "0", "500", 0, 0, {0, 0, 0, 0, 0}},        // money only: both item slots emptied
    };
    for (const Case& c : cases)
    {
        m_info->SetOfferedQuestSelection(c.quest);
        EXPECT_TRUE(Run("QuestDetailView(Frame)").empty());
        EXPECT_EQ(Text("Money0"), c.thousands);
        EXPECT_EQ(Text("Money1"), c.rest);
        EXPECT_EQ(Item("Bonus1")->typeId, c.bonus1);
        EXPECT_EQ(Item("Bonus2")->typeId, c.bonus2);
        // The second slot is empty in both cases, and an emptied slot still reads item type 96.
        EXPECT_EQ(Item("Bonus2")->itemType, 96);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(Item("AdditionBonus" + std::to_string(k))->typeId, c.choice[size_t(k)]) << k;
    }
    // The loop ended on quest 701, so 700 is shown again for the checks of its texts and items.
    m_info->SetOfferedQuestSelection(700);
    Run("QuestDetailView(Frame)");
    EXPECT_EQ(Text("Subject"), "Wolves");
    EXPECT_EQ(Text("Writerm"), "Garo");
    EXPECT_EQ(Text("EXP"), "100");
    EXPECT_EQ(Text("CXP"), "20");
    EXPECT_EQ(Text("LXP"), "30");
    EXPECT_EQ(Item("Bonus1")->count, 1);
    EXPECT_EQ(Item("Bonus1")->durability, 0) << "the board shows no durability";
    EXPECT_EQ(Item("AdditionBonus1")->count, 3);
    // A filled slot is enabled and an emptied one disabled.
    EXPECT_TRUE(Control<UIItem>("UIItem", "Bonus1")->IsEnable());
    EXPECT_FALSE(Control<UIItem>("UIItem", "Bonus2")->IsEnable());
    EXPECT_EQ(Control<UIStaticTextMultilineNoScrollOptional>("UIStaticTextMultilineNoScrollOptional", "AdditionBonus0")
                  ->GetText(),
              std::string("potion"));
    EXPECT_EQ(Control<UIIcon>("UIIcon", "Group")->GetIconImage().GetFileName(), std::string("main.dds"));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_BOARD_QUEST_REWARD));
    EXPECT_EQ(TakeReports(), std::vector<std::string>{});
    // A quest table whose first basic reward is not money is reported.
    m_info->SetOfferedQuestSelection(705);
    // Quest 705 starts with item 111 where money is expected. The report is the text of the
    // condition that failed.
    Run("QuestDetailView(Frame)");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"2100000000 == itemInfo->id"});
}

TEST_F(LuaGlueQuestTest, TheQuestWindowPlacesQuestsByClassAndSkipsThoseWithoutSlot)
{
    // Three main quests (two slots), one sub quest, twelve normal quests (ten slots).
    for (int32_t id : {700, 703, 704, 701})
        m_info->AddQuest(id, 2);
    // Normal quests 800 to 809 fill the ten slots; 810 and 811 stay without one.
    for (int32_t id = 800; id < 812; ++id)
        m_info->AddQuest(id, 2);
    // Tracking a quest before the window builds must show as a check beside its slot.
    ASSERT_EQ(m_info->CheckQuest(703), 1);
    m_info->SetGuildTrainingQuestCount(4);
    EXPECT_TRUE(Run("MyQuestView(Frame)").empty());
    EXPECT_EQ(Slot("main0"), "Wolves");
    EXPECT_EQ(SlotData("main1"), 703);
    EXPECT_TRUE(Checked("main1"));
    EXPECT_FALSE(Checked("main0"));
    EXPECT_EQ(SlotData("sub0"), 701);
    EXPECT_EQ(SlotData("normal9"), 809);
    // The counters give the quests the player holds, not the slots in use: three main quests
    // although two are shown, and twelve normal ones although ten are.
    EXPECT_EQ(Text("MainCur"), "3");
    EXPECT_EQ(Text("SubCur"), "1");
    EXPECT_EQ(Text("NormalCur"), "12");
    // The count of training quests is followed by message 53.
    EXPECT_EQ(Text("TrainingGuildQuest"), "4 done");
    // Building the window clears the selection, so the abandon call below has no quest to send.
    EXPECT_EQ(m_info->GetMyQuestSelection(), -1);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{}) << "quests beyond the slots are skipped without a dialog";
    // Nothing selected: abandoning sends nothing.
    Run("uiQuest_QuestDelSend()");
    EXPECT_TRUE(TakePackets().empty());
    m_info->RemoveQuest(704);
    // This call refreshes the counters from the current quests without rebuilding the window.
    Run("uiQuest_QuestCur(Frame)");
    EXPECT_EQ(Text("MainCur"), "2");
}

TEST_F(LuaGlueQuestTest, AnAddedQuestTakesExactlyOneFreeSlotOfItsClass)
{
    Run("MyQuestView(Frame)");
    // The slots are marked free by hand, so the starting point of the test does not depend on what
    // the build left there.
    for (const char* name : {"main0", "main1", "sub0"})
        Control<UIStaticToggleText>("UIStaticToggleText", name)->SetDataIndex(-1);
    // Quest 703 is written into the slot alone and not given to the player. That is why the
    // counter below reads 1 and not 2.
    Control<UIStaticToggleText>("UIStaticToggleText", "main0")->SetDataIndex(703);
    m_info->AddQuest(700, 2);
    // AddMyQuest gets no id; the quest it places is the one last added, kept as the event index.
    EXPECT_EQ(Number("GetMyQuestEventIndex()"), 700);
    Run("AddMyQuest(Frame)");
    EXPECT_EQ(SlotData("main0"), 703);
    EXPECT_EQ(SlotData("main1"), 700);
    // The new quest's box is checked as well, and the sub slot stays free because 700 is a main
    // quest.
    EXPECT_TRUE(Checked("main1"));
    EXPECT_EQ(SlotData("sub0"), -1);
    EXPECT_EQ(Text("MainCur"), "1");
    // With every slot of the class taken nothing changes.
    m_info->AddQuest(704, 2);
    Run("AddMyQuest(Frame)");
    EXPECT_EQ(SlotData("main0"), 703);
    EXPECT_EQ(SlotData("main1"), 700);
}

TEST_F(LuaGlueQuestTest, DetailOfAPlayerQuestShowsItsSubjectAndSelectsIt)
{
    m_info->AddQuest(700, 2);
    // Moves quest 700 on to subject index 1, the second one, whose NPC is Mira.
    m_info->ChangeQuestSubject(700, 1, 0);
    Run("MyQuestView(Frame)");
    // A check on another box shows that the call leaves just the requested one set. The check
    // index 2 is independent of the slot name main0.
    Control<UICheckBox>("UICheckBox", "check3")->SetCheck(true);
    EXPECT_TRUE(Run("MyDetailSend(Frame, 'main0', 2)").empty());
    EXPECT_FALSE(Checked("check3"));
    EXPECT_TRUE(Checked("check2"));
    EXPECT_EQ(m_info->GetMyQuestSelection(), 700);
    // The writer comes from the current subject; the first subject or the quest's NPC would give
    // Garo.
    EXPECT_EQ(Text("Writerm"), "Mira");
    EXPECT_EQ(Text("Subject"), "Wolves");
    EXPECT_EQ(
        Control<UIStaticTextMultilineNoScrollOptional>("UIStaticTextMultilineNoScrollOptional", "Money0")->GetText(),
        std::string("12"));
    EXPECT_EQ(Item("Bonus1")->durability, 5000) << "the player's window shows the item's durability";
    Run("uiQuest_QuestDelSend()");
    // The abandon packet carries the quest selected by MyDetailSend.
    EXPECT_EQ(TakePackets(), One(PacketWriter(409).I32(700).Finish()));
    // An empty slot, an unknown name and a check index outside 0..15 do nothing.
    m_info->SetMyQuestSelection(-1);
    // Slot main1 is empty because the player holds one quest. Index 16 is one past the last check
    // box, and nil stands for a missing name.
    for (const char* call : {"MyDetailSend(Frame, 'main1', 0)", "MyDetailSend(Frame, 'nowhere', 0)",
                             "MyDetailSend(Frame, 'main0', 16)", "MyDetailSend(Frame, nil, 0)"})
        Run(call);
    EXPECT_EQ(m_info->GetMyQuestSelection(), -1);
}

TEST_F(LuaGlueQuestTest, TrackingCountsEachMapIconOnce)
{
    WriteXml("MapTargetInfo.xml", "<R/>");
    m_info->AddQuest(700, 2);
    SQuestState* quest = m_info->GetQuestState(700);
    // Names and progress belong together by index, one condition each here.
    quest->targetNames = {"wolf"};
    quest->targetProgress = {" 0/5"};
    // Passing false tracks the quest and true ends the tracking.
    Run("CheckQuestProcess(700, false)");
    EXPECT_TRUE(m_info->IsQuestChecked(700));
    // Tracking twice and releasing once must leave no icon. If the second call counted again, one
    // count would remain after the release.
    Run("CheckQuestProcess(700, false)");
    Run("CheckQuestProcess(700, true)");
    EXPECT_FALSE(m_info->IsQuestChecked(700));
    EXPECT_TRUE(m_info->GetQuestIconNpcs().empty());
}

TEST_F(LuaGlueQuestTest, QuestLevelColoursFollowTheLevelOfTheQuestsJob)
{
    struct Case
    {
        int32_t quest;
        uint8_t combatLevel;
        std::vector<int> colour;
    };
    // Wolves: level 5 of the combat job. Herbs: level 1 of no job.
    const Case cases[] = {{700, 0, {255, 0, 0}},     {700, 2, {255, 128, 0}},   {700, 5, {255, 255, 255}},
                          {700, 6, {128, 128, 128}}, {701, 9, {255, 255, 255}}, {4242, 0, {1, 2, 3}}};
    for (const Case& c : cases)
    {
        m_info->GetPcStatus()->combatLevel = c.combatLevel;
        // The start values 1, 2, 3 are no table colour, so they show whether the function wrote
        // anything.
        uint8_t rgb[3] = {1, 2, 3};
        GameProxyGetQuestLevelColor(c.quest, rgb[0], rgb[1], rgb[2]);
        EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), c.colour) << c.quest << " " << int(c.combatLevel);
    }
    EXPECT_EQ(TakeReports(), std::vector<std::string>{}) << "a quest without record is no dialog";
}

// Uses the same tables and helpers as the window tests but replaces the layout with a tree.
// Control therefore finds the tree here, and the board's and slots' helpers have nothing to read.
class LuaGlueQuestListTest : public LuaGlueQuestTest
{
protected:
    std::string Layout() const override
    {
        // The item that tree entries are made from. It holds the parts of a root and of a quest
        // side by side, and the tracking button sits inside the quest's text.
        const std::string item =
            "<UITreeControlItem class='UITreeControlItem' name='item' x='0' y='0' width='200' height='20'>" +
            QuestTestObject("UIImageToggleButton", "markerParent") +
            QuestTestObject("UIImageToggleButton", "boardParent") +
            QuestTestObject("UIImageToggleButton", "markerChild") +
            QuestTestObject("UIImageToggleButton", "boardChild") + QuestTestObject("UIWallpaper", "markerLine") +
            QuestTestObject("UIStaticTextOptional", "boardParentText", "<UIStaticText/>") +
            QuestTestObject("UIStaticTextOptional", "LevelText", "<UIStaticText/>") +
            QuestTestObject("UIStaticTextOptional", "boardChildText",
                            "<UIStaticText/>" + QuestTestObject("UIImageRadioButton", "QuestCheckBox")) +
            "</UITreeControlItem>";
        return "<UIXmlFrame name='list' x='0' y='0' width='300' height='300'>"
               "<Object class='UITreeControl' name='ContentTree' x='0' y='0' width='200' height='200'>"
               "<Object class='UIScrollbar' name='treeScrollbar' x='186' y='0' width='14' height='200'/>"
               "<UITreeControl OnlySelectedItem='1' OffsetX='0' OffsetY='5'>" +
               item + "</UITreeControl></Object></UIXmlFrame>";
    }
    UITreeControl* Tree() { return Control<UITreeControl>("UITreeControl", "ContentTree"); }
    // Searches inside one entry, since each entry has a button of the same name.
    UIImageRadioButton* Button(UITreeControlItem* item)
    {
        return dynamic_cast<UIImageRadioButton*>(item->FindControl("UIImageRadioButton", "QuestCheckBox"));
    }
};

TEST_F(LuaGlueQuestListTest, TheTreeSortsQuestsUnderTwoRootsAndTracksByItsButtons)
{
    // Main and sub quests go under the first root and normal ones under the second. That gives two
    // stories, 700 and 701, and six errands, 800 to 805; the unknown 12345 falls out.
    for (int32_t id : {700, 800, 12345, 701, 801, 802, 803, 804, 805})
        m_info->AddQuest(id, 2);
    // Tracked before the tree is built, so its button must come up toggled. It also takes one of
    // the six tracking places.
    ASSERT_EQ(m_info->CheckQuest(701), 1);
    EXPECT_TRUE(Run("QuestListDialogInit(Frame)").empty());
    const std::list<UITreeControlItem*>& roots = Tree()->GetRootItems();
    ASSERT_EQ(roots.size(), 2u);
    UITreeControlItem* story = roots.front();
    UITreeControlItem* errands = roots.back();
    ASSERT_EQ(story->GetChildItems().size(), 2u) << "the unknown quest is left out";
    ASSERT_EQ(errands->GetChildItems().size(), 6u);
    UITreeControlItem* herbs = story->GetChildItems().back();
    EXPECT_EQ(herbs->GetUserValue(), 701);
    EXPECT_TRUE(Button(herbs)->IsToggled());
    EXPECT_FALSE(Button(story->GetChildItems().front())->IsToggled());
    auto* level = dynamic_cast<UIStaticText*>(herbs->FindControl("UIStaticTextOptional", "LevelText"));
    EXPECT_EQ(level->GetText(), std::string("1"));
    // Herbs is one level above the player (white), Wolves five above the combat level (red).
    EXPECT_EQ(level->GetFont().m_color[1], 255);
    // Quest 700 is a main quest of level 5 for the combat job and is the first child, ahead of
    // 701, which was added later.
    auto* wolves = dynamic_cast<UIStaticText*>(
        story->GetChildItems().front()->FindControl("UIStaticTextOptional", "boardChildText"));
    EXPECT_EQ(wolves->GetFont().m_color[0], 255);
    EXPECT_EQ(wolves->GetFont().m_color[1], 0);
    // Tracking from the buttons: the seventh tracked quest is refused and its button unchecked.
    std::vector<UITreeControlItem*> items(errands->GetChildItems().begin(), errands->GetChildItems().end());
    // With 701 tracked already, five errands fill the limit of six. The sixth errand, index 5, is
    // refused and the handler releases its button again.
    for (size_t i = 0; i < items.size(); ++i)
    {
        // The toggle is set first, as a click would do, because the handler reads the wanted state
        // from the button.
        Button(items[i])->SetToggle(true);
        BindObject("Box", Button(items[i]));
        Run("QuestListCheckBoxClick(Box)");
        EXPECT_EQ(Button(items[i])->IsToggled(), i < 5) << i;
    }
    EXPECT_EQ(m_info->GetCheckedQuests().size(), 6u);
    // Releasing a button ends the tracking of its quest; the first errand is 800.
    Button(items[0])->SetToggle(false);
    BindObject("Box", Button(items[0]));
    Run("QuestListCheckBoxClick(Box)");
    EXPECT_FALSE(m_info->IsQuestChecked(800));
    EXPECT_EQ(TakeReports(), std::vector<std::string>{});
}
} // namespace

namespace
{
// The tree opens the quest dialog for the selected entry. Quest 701 has a subject and 702 has
// none, and both hang under the first root in the order they were added.
TEST_F(LuaGlueQuestListTest, ClickingAQuestOpensItsCurrentDraft)
{
    m_info->AddQuest(701, 2);
    m_info->AddQuest(702, 2);
    Run("QuestListDialogInit(Frame)");
    UITreeControlItem* story = Tree()->GetRootItems().front();
    ASSERT_EQ(story->GetChildItems().size(), 2u);
    UITreeControlItem* herbs = story->GetChildItems().front();
    UITreeControlItem* bare = story->GetChildItems().back();
    // A root (no quest) and a quest without subjects open nothing.
    for (UITreeControlItem* item : {story, bare})
    {
        story->Select(item);
        Run("QuestListItemClick(Frame)");
    }
    EXPECT_EQ(CountEvents(UIID_QUEST_SELECT, 65), 0);
    story->Select(herbs);
    Run("QuestListItemClick(Frame)");
    EXPECT_EQ(CountEvents(UIID_QUEST_SELECT, 65), 1);
    // GetQuestDialogText returns the text and writes the quest's id into its argument, so the call
    // has to come before the id is compared.
    int32_t questId = 0;
    EXPECT_EQ(m_info->GetQuestDialogText(questId), "pick herbs");
    EXPECT_EQ(questId, 701);
    // Info mode 1 marks the dialog as opened from the player's own quests and not by an NPC.
    EXPECT_EQ(m_info->IsQuestDialogInfoMode(), 1);
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_QUEST_SELECT));
}
} // namespace
