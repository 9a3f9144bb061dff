// The NPC talk window: plain talk with its confirm button, dialog choices and quest choices
// placed below the text, the answers sent, the quest dialog opened by the quest's state, talk
// items of the server that name no quest or are too short, and the copies reused over builds.
#include "LuaGlueQuestSupport.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/script/LuaGlueTalk.h"
#include "client/ui/UIImageRadioButton.h"
#include "client/ui/UIPixelScrollPage.h"
#include "client/ui/UIWallpaperToggle.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "support/net/PacketWriter.h"

namespace
{
// Builds the frame from the inside out: the controls of each choice button first, then the
// scrolled page that holds the buttons, then the frame around it. Class and control names must
// stay as the talk functions and the helpers below look them up. The page has one DialogChoice and
// one QuestChoice, so a talk with more choices needs further buttons made from these two.
std::string TalkTestLayout()
{
    const std::string dialog =
        QuestTestObject("UIStaticTextOptional", "DialogChoiceText", "<UIStaticText/>", 0, 0, 200, 16);
    const std::string quest = QuestTestObject("UIWallpaperToggle", "CompleteMarker") +
                              QuestTestObject("UIWallpaperToggle", "ProgressingMarker") +
                              QuestTestObject("UIStaticTextOptional", "QuestLevel", "<UIStaticText/>") +
                              QuestTestObject("UIStaticTextOptional", "QuestChoiceText", "<UIStaticText/>");
    const std::string page =
        QuestTestObject("UIScrollbar", "PageScrollBar", "", 280, 0, 14, 200) +
        QuestTestObject("UIStaticTextMultilineOptionalDynamicSize", "dialogText", "<UIStaticText/>", 0, 0, 260, 40) +
        QuestTestObject("UIWallpaper", "DialogSeparator", "", 0, 0, 260, 6) +
        QuestTestObject("UIWallpaper", "QuestSeparator", "", 0, 0, 260, 6) +
        QuestTestObject("UIImageRadioButton", "DialogChoice", "<UIImageRadioButton StoreMakeInfo='1'/>" + dialog, 4, 0,
                        240, 18) +
        QuestTestObject("UIImageRadioButton", "QuestChoice", "<UIImageRadioButton StoreMakeInfo='1'/>" + quest, 4, 0,
                        240, 18);
    return "<UIXmlFrame name='talk' x='0' y='0' width='300' height='300'>" +
           QuestTestObject("UIWallpaper", "ObjectName",
                           QuestTestObject("UIStaticTextOptional", "NPCName", "<UIStaticText/>")) +
           QuestTestObject("UIWallpaper", "confirmWP") +
           QuestTestObject("UIPixelScrollPage", "MainView", page, 0, 20, 300, 240) + "</UIXmlFrame>";
}

// Each test feeds server text or raw talk entries into the talk data, has MakeTalkDialog lay out
// the page, then reads the buttons back or runs the answer functions on them. What follows is
// checked through the packets taken, the UI calls and events recorded, and the quest dialog state
// in m_info.
class LuaGlueTalkTest : public LuaGlueTest
{
protected:
    LuaGlueTalkTest()
    {
        // The tables are written during construction, so they are on disk before SetUp runs. Quest
        // 720 is the one with a job and a level of 15. Quest 721 has no job and level 4. Quests
        // 722 and 723 serve as the ready one and the one underway.
        WriteQuestTestTables(m_dir, {{720, "Boar hunt", 1, 15, "COMBAT", {}, {}, {{"hunt", "Garo"}}},
                                     {721, "Errand", 200, 4, "", {}, {}, {{"go", "Lin"}}},
                                     {722, "Ready", 200, 1, "", {}, {}, {{"report", "Lin"}}},
                                     {723, "Underway", 200, 1, "", {}, {}, {{"keep going", "Lin"}}}});
    }
    std::string Layout() const override { return TalkTestLayout(); }
    // The text expected in the message box when quest 720 is refused for its level.
    std::vector<std::pair<int, std::string>> Messages() const override { return {{139, "combat level too low"}}; }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // Anything reported while the zone was entered is dropped, so the tests see reports of
        // their own calls only.
        ClearReports();
    }
    // Parses the text into the talk data and builds the window from it, failing on a Lua error.
    // The tests rely on a second call replacing the entries of the first.
    void Talk(const char* text)
    {
        GameProxyParseServerText(text, m_info->GetTalkData());
        EXPECT_TRUE(Run("MakeTalkDialog(Frame)").empty());
    }
    // The callers use the result without a null check, so the layout has to keep a
    // UIPixelScrollPage named MainView.
    UIPixelScrollPage* Page()
    {
        return dynamic_cast<UIPixelScrollPage*>(frame->FindControl("UIPixelScrollPage", "MainView"));
    }
    bool ConfirmShown() { return frame->FindControl("UIWallpaper", "confirmWP")->IsShowed(); }
    // Buttons made for further choices carry the same name as the first, so they are collected by
    // walking the page's direct children, and their order is the child order. Buttons left over
    // from a longer talk stay in the page hidden. Pass false for shownOnly to count those too.
    std::vector<UIImageRadioButton*> Buttons(const char* name, bool shownOnly = true)
    {
        std::vector<UIImageRadioButton*> out;
        for (UIWindow* child : Page()->GetChildren())
            if (auto* radio = dynamic_cast<UIImageRadioButton*>(child))
                if (std::string(radio->GetName()) == name && (radio->IsShowed() || !shownOnly))
                    out.push_back(radio);
        return out;
    }
    // The search starts at the button, not at the frame, because each choice button has a text
    // control of the same name.
    static std::string TextOf(UIWindow* button, const char* name)
    {
        return QuestTestDrawnText(button->FindControl("UIStaticTextOptional", name));
    }
    // Wraps one packet as the list TakePackets returns, so that comparing with it also proves
    // nothing else was sent.
    static std::vector<std::vector<uint8_t>> One(std::vector<uint8_t> p) { return {std::move(p)}; }
};

TEST_F(LuaGlueTalkTest, PlainTalkIsConfirmedWithItsButton)
{
    Talk("Fine weather today.");
    EXPECT_TRUE(ConfirmShown());
    EXPECT_TRUE(Buttons("DialogChoice").empty());
    // Cleared after the window is built, so the CloseWindow found below comes from the
    // confirmation.
    UIManager::Get()->ClearCalls();
    Run("ConfirmTalkDialog(Frame)");
    // With no choice in the talk the answer is packet 355 without a body. A talk with choices
    // answers with 357 and an index, as the next test shows.
    EXPECT_EQ(TakePackets(), One(PacketWriter(355).Finish()));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_TALK));
}

TEST_F(LuaGlueTalkTest, DialogChoicesStackBelowTheTextAndConfirmAnswersTheFirst)
{
    Talk("Will you help? [[DialogChoice:3:Yes]][[DialogChoice:4:No]]");
    EXPECT_FALSE(ConfirmShown());
    const std::vector<UIImageRadioButton*> buttons = Buttons("DialogChoice");
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(TextOf(buttons[0], "DialogChoiceText"), "Yes");
    EXPECT_EQ(TextOf(buttons[1], "DialogChoiceText"), "No");
    // The buttons stack without a gap: the second starts at the bottom edge of the first.
    EXPECT_EQ(buttons[1]->GetY(), buttons[0]->GetY() + buttons[0]->GetHeight());
    UIWindow* separator = Page()->FindControl("UIWallpaper", "DialogSeparator");
    EXPECT_TRUE(separator->IsShowed());
    EXPECT_GE(buttons[0]->GetY(), separator->GetY() + separator->GetHeight());
    // Building the window already holds the first choice as the answer, 3 here, so that confirming
    // works without a click. Each button keeps its own index as data.
    EXPECT_EQ(m_info->GetQuestDialogChoice(), 3);
    EXPECT_EQ(buttons[1]->GetData(), 4);
    Run("ConfirmTalkDialog(Frame)");
    // The number sent is the index from the talk text, 3, not the button's position in the list.
    EXPECT_EQ(TakePackets(), One(PacketWriter(357).U16(3).Finish()));
    BindObject("Choice", buttons[1]);
    // Selecting a button sends that button's index at once, without a confirmation: 4 goes out
    // although 3 was the index held.
    Run("SelectDialogAnswer(Choice)");
    EXPECT_EQ(TakePackets(), One(PacketWriter(357).U16(4).Finish()));
}

TEST_F(LuaGlueTalkTest, QuestChoicesByState)
{
    // Level 11 is chosen against the level 15 of quest 720: the difference of 4 is just enough for
    // a refusal.
    m_info->GetPcStatus()->combatLevel = 11;
    // Each item reads quest id, state, answer index. State 0 is an offered quest, 1 a ready one
    // and 2 one in progress, so 720 is offered with the index 7.
    Talk("Hello. [[Quest:720:0:7]][[Quest:722:1:8]][[Quest:723:2:9]]");
    const std::vector<UIImageRadioButton*> buttons = Buttons("QuestChoice");
    ASSERT_EQ(buttons.size(), 2u) << "a quest in progress is not listed";
    EXPECT_EQ(buttons[0]->GetData2(), 722) << "ready quests come first";
    EXPECT_EQ(TextOf(buttons[1], "QuestChoiceText"), "Boar hunt");
    EXPECT_EQ(TextOf(buttons[1], "QuestLevel"), "15");
    // The marker's wallpaper mode tells the two states apart: false on the ready quest, true on
    // the offered one.
    EXPECT_FALSE(dynamic_cast<UIWallpaperToggle*>(buttons[0]->FindControl("UIWallpaperToggle", "CompleteMarker"))
                     ->GetWallpaperMode());
    EXPECT_TRUE(dynamic_cast<UIWallpaperToggle*>(buttons[1]->FindControl("UIWallpaperToggle", "CompleteMarker"))
                    ->GetWallpaperMode());
    EXPECT_FALSE(buttons[0]->FindControl("UIWallpaperToggle", "ProgressingMarker")->IsShowed());
    // A ready quest answers the server.
    BindObject("Quest", buttons[0]);
    Run("SelectQuestAnswer(Quest)");
    // The index 8 of the talk item is sent, not the quest id 722.
    EXPECT_EQ(TakePackets(), One(PacketWriter(357).U16(8).Finish()));
    // An offered quest four levels above the player's combat level is refused with the text.
    BindObject("Quest", buttons[1]);
    Run("SelectQuestAnswer(Quest)");
    EXPECT_EQ(UIManager::Get()->GetMessageBoxes(), std::vector<std::string>{"combat level too low"});
    EXPECT_EQ(CountEvents(UIID_QUEST_SELECT, 64), 0);
    // At level 12 the difference is 15 - 12 = 3, and the same button now opens the quest dialog.
    m_info->GetPcStatus()->combatLevel = 12;
    Run("SelectQuestAnswer(Quest)");
    EXPECT_EQ(CountEvents(UIID_QUEST_SELECT, 64), 1);
    int32_t questId = 0;
    EXPECT_EQ(m_info->GetQuestDialogText(questId), "about Boar hunt");
    EXPECT_EQ(questId, 720);
    // The index 7 is held for the answer given later in the quest dialog. Opening the dialog sends
    // nothing by itself.
    EXPECT_EQ(m_info->GetQuestDialogChoice(), 7);
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(LuaGlueTalkTest, AnOfferedQuestWithoutJobAboveTheBoundDoesNothing)
{
    Talk("[[Quest:721:0:5]]");
    // The at() call throws if no button is shown, so the test also requires that the quest is
    // listed before it is selected.
    BindObject("Quest", Buttons("QuestChoice").at(0));
    UIManager::Get()->ClearCalls();
    Run("SelectQuestAnswer(Quest)");
    // This is the difference from a quest with a job: 720 is refused with a message box, 721
    // without any text, and in both cases the quest window gets no event.
    EXPECT_TRUE(UIManager::Get()->GetMessageBoxes().empty());
    EXPECT_EQ(CountEvents(UIID_QUEST_SELECT, 64), 0);
}

TEST_F(LuaGlueTalkTest, AQuestUnderwayOpensItsCurrentDraft)
{
    m_info->AddQuest(723, 2);
    Talk("[[Quest:723:2:9]]");
    // The button of an earlier talk may still name the quest: its state comes from the talk.
    UIImageRadioButton* button = Buttons("QuestChoice", false).at(0);
    button->SetData2(723);
    BindObject("Quest", button);
    Run("SelectQuestAnswer(Quest)");
    // A quest underway raises event 65 where an offered one raises 64, and its text is the current
    // draft, not the introduction.
    EXPECT_EQ(CountEvents(UIID_QUEST_SELECT, 65), 1);
    int32_t questId = 0;
    EXPECT_EQ(m_info->GetQuestDialogText(questId), "keep going");
    EXPECT_EQ(m_info->IsQuestDialogInfoMode(), 0);
}

TEST_F(LuaGlueTalkTest, ServerTalkItemsThatNameNoQuestOrAreShortAreSkipped)
{
    // The entries are pushed straight into the talk data, past the text parser, so that short and
    // unknown ones reach the window builder as they are.
    std::vector<STalkEntry>& talk = m_info->GetTalkData();
    talk.clear();
    // Quest 4242 is in none of the tables written by the fixture. The next two entries name a
    // known quest but have one and two values where three are needed.
    talk.push_back({{"4242", "0", "1"}, 0, STalkEntry::KIND_QUEST});
    talk.push_back({{"720"}, 0, STalkEntry::KIND_QUEST});
    talk.push_back({{"720", "0"}, 0, STalkEntry::KIND_QUEST});
    // The only complete entry for a known quest, and so the only button expected: quest 721 with
    // the index 6.
    talk.push_back({{"721", "0", "6"}, 0, STalkEntry::KIND_QUEST});
    // 99999999999 is above 2147483647, the largest 32-bit signed value. The index is clamped to
    // that limit and does not wrap around.
    talk.push_back({{"99999999999"}, 0, STalkEntry::KIND_DIALOG_CHOICE});
    // Building three times from the same entries must still give one button, so skipped entries
    // neither pile up nor disturb a rebuild.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Run("MakeTalkDialog(Frame)").empty());
    const std::vector<UIImageRadioButton*> quests = Buttons("QuestChoice");
    ASSERT_EQ(quests.size(), 1u);
    EXPECT_EQ(quests[0]->GetData2(), 721);
    EXPECT_EQ(quests[0]->GetData(), 6);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{}) << "reported on the debug output only";
    EXPECT_EQ(m_info->GetQuestDialogChoice(), INT32_MAX) << "an index past 32 bits is held";
}

TEST_F(LuaGlueTalkTest, ChildCountStaysFlatOverManyTalks)
{
    // The first talk is the longest one used here, with three dialog and two quest choices. The
    // child count taken after it is therefore the highest the loop may need.
    Talk("[[DialogChoice:1:a]][[DialogChoice:2:b]][[DialogChoice:3:c]][[Quest:721:0:1]][[Quest:722:1:2]]");
    const size_t children = Page()->GetChildren().size();
    // Even rounds show all five choices and odd rounds one. The last round is 99, an odd one, so a
    // single dialog choice is shown at the end while the other two remain in the page, hidden and
    // ready for reuse.
    for (int i = 0; i < 100; ++i)
        Talk(i % 2 ? "[[DialogChoice:1:a]]"
                   : "[[DialogChoice:1:a]][[DialogChoice:2:b]][[DialogChoice:3:c]]"
                     "[[Quest:721:0:1]][[Quest:722:1:2]]");
    EXPECT_EQ(Page()->GetChildren().size(), children);
    EXPECT_EQ(Buttons("DialogChoice").size(), 1u);
    EXPECT_EQ(Buttons("DialogChoice", false).size(), 3u);
}
} // namespace

namespace
{
TEST_F(LuaGlueTalkTest, AFloodOfChoicesStopsAtTheControlBound)
{
    std::string text;
    // Each round adds one choice, 300 in all, which is 44 more than the window shows.
    for (int i = 0; i < 300; ++i)
        text += "[[DialogChoice:" + std::to_string(i) + ":x]]";
    Talk(text.c_str());
    // The surplus is dropped without a report, and the talk that was cut short still builds
    // without a Lua error.
    EXPECT_EQ(Buttons("DialogChoice").size(), 256u);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{});
}
} // namespace
