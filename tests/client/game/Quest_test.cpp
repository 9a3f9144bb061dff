// Quest state: process strings, tracked quests, reference-counted map icons and their slots,
// and restoring the tracked quests of the quick-slot file.
#include "GameStateFixture.h"

namespace
{
// Drives CGameInfo through quest reports and checks that a quest's progress, the list of tracked
// quests and the map icons stay in step. Process strings name targets in [[ ]] and give progress
// in {{ }}; the quest table written by the fixture ties each name to a map target id. Icons are
// counted per target: one goes, and gives its slot back, when the last quest lets go of it. Each
// test is one long sequence on the same state, so later expectations rest on earlier calls.
class QuestTest : public GameStateTest
{
protected:
    void SetUp() override
    {
        WriteXml("questList.xml", "<R><quest fileName='q.xml'/></R>");
        // Bear, target 2, belongs to both quests, which is what lets them share an icon. Quest 400
        // has a second subject, with Elder as its one target.
        m_dir.Write("xmls/quest/q.xml",
                    "<?xml version=\"1.0\" encoding=\"euc-kr\" ?><QuestFile>"
                    "<Quest typeID='400' typeName='wolves' group='1' lv='2'>"
                    "<Subject typeName='hunt' draft='[[Wolf]]{{0/5}}'><subjectPos subjectStr='Wolf' mapTargetId='1'/>"
                    "<subjectPos subjectStr='Bear' mapTargetId='2'/><subjectPos subjectStr='Elder' mapTargetId='3'/>"
                    "</Subject><Subject typeName='report' draft='[[Elder]]'>"
                    "<subjectPos subjectStr='Elder' mapTargetId='3'/></Subject></Quest>"
                    "<Quest typeID='401' typeName='bears' group='1' lv='2'><Subject typeName='hunt'>"
                    "<subjectPos subjectStr='Bear' mapTargetId='2'/></Subject></Quest></QuestFile>");
        std::string targets = "<R>";
        // Targets 1 to 6 exist, so id 99 used below is unknown.
        for (int id = 1; id <= 6; ++id)
            targets += "<MapTarget typeId='" + std::to_string(id) + "'/>";
        WriteXml("MapTargetInfo.xml", targets + "</R>");
        // Runs last, so the quest and map target files already exist when the base sets up.
        GameStateTest::SetUp();
    }
    // An unknown quest gives an empty list, the same as a quest without targets.
    std::vector<std::string> Progress(int32_t questId)
    {
        const SQuestState* q = m_info->GetQuestState(questId);
        return q ? std::vector<std::string>(q->targetProgress.begin(), q->targetProgress.end())
                 : std::vector<std::string>{};
    }
};
} // namespace

TEST_F(QuestTest, ProcessStringsNameTargetsThenProgress)
{
    m_info->AddQuest(400, 2);
    m_info->UpdateQuestState(400, "a [[Wolf]] and [[Bear]] {{3/5}}");
    const SQuestState* quest = m_info->GetQuestState(400);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(std::vector<std::string>(quest->targetNames.begin(), quest->targetNames.end()),
              (std::vector<std::string>{"Wolf", "Bear"}));
    // Progress is paired with names by position, not by nearness in the text: the single 3/5 goes
    // to Wolf, the first name, and Bear stays empty.
    EXPECT_EQ(Progress(400), (std::vector<std::string>{"3/5", ""}));
    EXPECT_EQ(CountEvents(30, 0), 0) << "the quest is not tracked";
    // A later report without progress keeps the progress; a closing mark without an opening
    // one names nothing.
    m_info->ParseProcessString(400, "]][[Wolf]]");
    EXPECT_EQ(Progress(400), (std::vector<std::string>{"3/5", ""}));
    // The 2 given to AddQuest; quest 401 was not added in this test and gives -1.
    EXPECT_EQ(m_info->GetQuestCompleteState(400), 2);
    EXPECT_EQ(m_info->GetQuestCompleteState(401), -1);
    m_info->SetQuestFailed(400);
    EXPECT_EQ(m_info->GetQuestCompleteState(400), 0);
    EXPECT_EQ(m_info->GetQuestSubject(400), 0);
}

TEST_F(QuestTest, TrackedQuestsShareIconsAndReuseSlots)
{
    m_info->AddQuest(400, 2);
    m_info->AddQuest(401, 2);
    m_info->ParseProcessString(400, "[[Wolf]][[Bear]]");
    m_info->ParseProcessString(401, "[[Bear]]");
    EXPECT_EQ(m_info->SetQuestChecked(400, 0), 1);
    EXPECT_EQ(m_info->SetQuestChecked(400, 0), 0) << "checking twice adds the icons once";
    EXPECT_EQ(m_info->SetQuestChecked(401, 0), 1);
    // A reference to the live map, so the checks further down see each change without fetching it
    // again.
    const auto& icons = m_info->GetQuestIconNpcs();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons.at(2).count, 2) << "two quests point at the bear";
    EXPECT_EQ(icons.at(1).slot, 0);
    EXPECT_EQ(icons.at(2).slot, 1);

    m_info->UncheckQuest(401);
    // Quest 400 still points at the bear, so the icon stays with its count down from 2 to 1.
    EXPECT_EQ(icons.at(2).count, 1);
    // A known target that succeeds lets go of its icon once.
    m_info->SetQuestTargetProgress(400, "Wolf", "SUCCESS");
    EXPECT_EQ(icons.count(1), 0u);
    EXPECT_EQ(m_info->GetRemovedQuestIconSlot(), 0);
    EXPECT_EQ(CountEvents(26, 40), 1);
    // A new target reported as done adds no icon.
    m_info->SetQuestTargetProgress(400, "Elder", "SUCCESS");
    EXPECT_EQ(icons.count(3), 0u);

    // Slots given back are taken first: 0 is free, so the next icon takes it, then 2.
    m_info->AddQuestIconNpc(4);
    m_info->AddQuestIconNpc(5);
    // The wolf gave back slot 0 and the bear still holds 1, so the new icons get 0 and 2.
    EXPECT_EQ(icons.at(4).slot, 0);
    EXPECT_EQ(icons.at(5).slot, 2);
    m_info->AddQuestIconNpc(99);
    EXPECT_EQ(icons.count(99), 0u) << "a map target the table lacks";

    // A seventh tracked quest is refused with the chat line of message 140.
    for (int32_t q = 500; q < 505; ++q)
        m_info->CheckQuest(q);
    // Quest 400 is still tracked and 401 is not, so the five new ids make 1 + 5 = 6, the limit.
    EXPECT_EQ(m_info->GetCheckedQuests().size(), 6u);
    EXPECT_EQ(m_info->CheckQuest(600), 0);
    EXPECT_EQ(UIManager::Get()->GetLastChatMessage(), "text 140");

    EXPECT_TRUE(m_info->RemoveQuest(400));
    EXPECT_FALSE(m_info->RemoveQuest(400));
    // Quest 400 held the last count on the bear, so removing the quest also removes the icon.
    EXPECT_EQ(icons.count(2), 0u);
    EXPECT_EQ(m_info->GetLastChangedQuest(), 400);
}

TEST_F(QuestTest, SubjectChangesAndTheRestoredTrackedQuests)
{
    m_info->AddQuest(400, 2);
    // Tracked before the process string arrives, the reverse of the order in the test above; the
    // icon must appear either way.
    m_info->SetQuestChecked(400, 0);
    m_info->ParseProcessString(400, "[[Wolf]]{{1/5}}");
    ASSERT_EQ(m_info->GetQuestIconNpcs().count(1), 1u);
    m_info->ChangeQuestSubject(400, 1, 1);
    EXPECT_EQ(m_info->GetQuestSubject(400), 1);
    EXPECT_EQ(Progress(400), (std::vector<std::string>{"SUCCESS", ""})) << "the finished target, then the new one";
    EXPECT_EQ(m_info->GetQuestIconNpcs().count(1), 0u);
    EXPECT_EQ(m_info->GetQuestIconNpcs().count(3), 1u) << "the new subject's target";
    m_info->ChangeQuestSubject(400, 0, 0);
    // Back on subject 0 with a last argument of 0, nothing finished is carried over: the draft
    // [[Wolf]]{{0/5}} alone gives one target at 0/5.
    EXPECT_EQ(Progress(400), (std::vector<std::string>{"0/5"}));

    // The board list, pages of ten.
    std::vector<uint8_t> board(8 * 11, 0);
    // Entries are 8 bytes apart, and i + 1 keeps each first byte from being zero.
    for (int i = 0; i < 11; ++i)
        board[size_t(i) * 8] = static_cast<uint8_t>(i + 1);
    // Counts on both sides of the page edges: 0, 1, 10 and 11 entries give 0, 1, 1 and 2 pages.
    for (size_t count : {0u, 1u, 10u, 11u})
    {
        m_info->SetBoardQuests(board.data(), count);
        EXPECT_EQ(m_info->GetQuestBoardPageCount(), count == 0 ? 0 : count <= 10 ? 1 : 2);
    }

    // Restoring: only quests the player has are tracked again.
    m_info->ClearCheckedQuests();
    m_info->AddSavedCheckedQuest(400);
    m_info->AddSavedCheckedQuest(999);
    m_info->RestoreCheckedQuests();
    // Quest 999 was saved but the player does not have it, so it is left out.
    EXPECT_EQ(m_info->GetCheckedQuests(), std::deque<int32_t>{400});
    EXPECT_EQ(CountEvents(15, 0), 1);

    // Villagers in sight.
    m_info->AddVillagerIcon(70);
    m_info->AddVillagerIcon(70);
    m_info->DelVillagerIcon(70);
    // Sightings are counted: two adds and one removal leave the villager, and the second removal
    // drops it.
    EXPECT_EQ(m_info->GetVillagerIcons().size(), 1u);
    m_info->DelVillagerIcon(70);
    EXPECT_TRUE(m_info->GetVillagerIcons().empty());
    EXPECT_EQ(CountEvents(24, 56), 1);
    m_info->ResetZoneCollections();
    EXPECT_TRUE(m_info->GetQuestIconNpcs().empty());
}
