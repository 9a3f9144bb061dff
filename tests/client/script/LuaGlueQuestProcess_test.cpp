// The quest process window: the tracked quests' blocks with their coloured condition lines, the
// window hidden without tracked quests, a tracked quest without entry, and the rebuild in place.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIQuestProcess.h"
#include "client/ui/core/UIManager.h"

namespace
{
class LuaGlueQuestProcessTest : public LuaGlueTest
{
protected:
    // Two quests suffice, as their conditions do not come from the table: Track puts them into the
    // player's quest state.
    LuaGlueQuestProcessTest()
    {
        WriteXml("questList.xml", "<R><quest fileName='q.xml'/></R>");
        std::string quests = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?><QuestFile>";
        for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{{700, "Wolves"}, {701, "Herbs"}})
            quests += "<Quest typeID='" + std::to_string(id) + "' typeName='" + name + "' group='1' lv='1'/>";
        m_dir.Write("xmls/quest/q.xml", quests + "</QuestFile>");
    }
    // The frame is 10 wide while its wallpaper is 220, so a matching width after the build shows
    // that the frame was resized.
    std::string Layout() const override
    {
        return "<UIXmlFrame name='process' x='30' y='40' width='10' height='10'>"
               "<Object class='UIQuestProcess' name='process' x='0' y='0' width='200' height='100'>"
               "<Object class='UIStaticTextMultilineNoScrollOptional' name='UIStaticTextMultilineNoScrollOptional' x='0' "
               "y='0' width='200' height='100'><UIStaticText text=''/></Object>"
               "<Object class='UIWallpaperTiled' name='UIWallpaperTiled' x='0' y='0' width='220' height='120'/>"
               "</Object></UIXmlFrame>";
    }
    std::vector<std::pair<int, std::string>> Messages() const override { return {{30, "done"}}; }
    // Gives the player a quest, fills its conditions and tracks it. targetNames and targetProgress
    // belong together by index, so both are pushed in the same step. CheckQuest answers 1 when the
    // quest was taken into tracking.
    void Track(int32_t questId, const std::vector<std::pair<std::string, std::string>>& targets)
    {
        m_info->AddQuest(questId, 0);
        SQuestState* quest = m_info->GetQuestState(questId);
        for (const auto& [name, progress] : targets)
        {
            quest->targetNames.push_back(name);
            quest->targetProgress.push_back(progress);
        }
        ASSERT_EQ(m_info->CheckQuest(questId), 1);
    }
    std::string Text()
    {
        return dynamic_cast<UIQuestProcess*>(frame->FindControl("UIQuestProcess", "process"))->GetText();
    }
};

TEST_F(LuaGlueQuestProcessTest, TrackedQuestsShowTheirConditionsByState)
{
    EXPECT_TRUE(Run("InitQuestProcess(Frame)").empty());
    EXPECT_FALSE(frame->IsShowed()) << "nothing tracked";
    EXPECT_EQ(Text(), "");
    Track(700, {{"Wolf pelts", "SUCCESS"}, {"Wolf fangs", " 2/5"}});
    Track(701, {{"Herbs", " 0/3"}, {"no state", ""}});
    Run("InitQuestProcess(Frame)");
    EXPECT_TRUE(frame->IsShowed());
    // The expected string holds the label's raw markup. Each block opens with the green quest
    // name. "SUCCESS" turns the line grey and is replaced by message 30; other progress is
    // appended as it stands to a white line, its leading space included. An empty progress leaves
    // the bare name. A lone /n separates the blocks and does not follow the last.
    EXPECT_EQ(Text(), "^#00ff00Wolves/n^#999999Wolf pelts   done/n^#ffffffWolf fangs 2/5/n"
                      "/n^#00ff00Herbs/n^#ffffffHerbs 0/3/n^#ffffffno state/n");
    EXPECT_EQ(frame->GetX(), 30);
    EXPECT_EQ(frame->GetWidth(), frame->FindControl("UIWallpaperTiled", "UIWallpaperTiled")->GetWidth());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueQuestProcessTest, ATrackedQuestWithoutEntryLeavesTheWindow)
{
    Track(700, {{"Wolf pelts", " 1/5"}});
    Run("InitQuestProcess(Frame)");
    const std::string before = Text();
    // The quest's state goes while its tracking mark stays. The builder must then report and leave
    // the previous text alone instead of showing half a list.
    m_info->RemoveQuest(700);
    Run("InitQuestProcess(Frame)");
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"\"no questProcess\""});
}

TEST_F(LuaGlueQuestProcessTest, RebuildingReopensOnlyAnOpenWindow)
{
    UIManager* ui = UIManager::Get();
    ui->ClearCalls();
    Run("SetQuestProcess(Frame)");
    EXPECT_FALSE(UiCalled("OpenWindow", UIID_QUEST_PROCESS));
    ui->OpenWindow(UIID_QUEST_PROCESS, 0, 0);
    // The test's own OpenWindow call is cleared from the record, so the calls checked next come
    // from the script function.
    ui->ClearCalls();
    Run("SetQuestProcess(Frame)");
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_QUEST_PROCESS));
    EXPECT_TRUE(UiCalled("OpenWindow", UIID_QUEST_PROCESS));
    // The window still exists at the end, so the reopening came after the closing.
    EXPECT_NE(ui->GetWindow(UIID_QUEST_PROCESS), nullptr);
}
} // namespace
