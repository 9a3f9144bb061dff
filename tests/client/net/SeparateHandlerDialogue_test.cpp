// Dialogue and quest packets written by hand: dialogue texts to the packet's end whether or not
// the server ended them, the end of a talk closing its windows, the quest board's whole list,
// the quest list's entries with cut and unterminated texts, quest state texts of every length.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

namespace
{

// Builds dialogue and quest packets field by field, dispatches them and reads the outcome back
// from CGameInfo, UIManager, CGameWorld and the console history. The cases of a table run one
// after another on the same state with no reset between them, so a case can also show that a
// packet replaces what the one before it left. Many texts are appended as single bytes because
// CString would add the terminator whose absence is being tested.
constexpr uint64_t TALK_NPC_ID = 0x0000000a00000001ull;

class SeparateHandlerDialogueTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        // The NPC has to be in the world before any test body runs: the last test reads its
        // expression through FindGameObject without a null check.
        ASSERT_TRUE(CGameWorld::Get()->AddObject(TALK_NPC_ID, OBJECT_KIND_VILLAGER, "elder"));
    }
    // A text that runs to the packet's end, without a terminator.
    static std::vector<uint8_t> Talk(uint16_t id, const std::string& text)
    {
        PacketWriter w(id, true);
        w.Id64(TALK_NPC_ID);
        for (char c : text)
            w.U8(static_cast<uint8_t>(c));
        return w.Finish();
    }
    // Flattens each entry to its kind and its last part, so kind 1 ending in "Yes" becomes
    // "1:Yes"; an entry without parts keeps just "1:". The order is kept, which is how the choices
    // case can require the choice to come before the text it was cut from.
    static std::vector<std::string> Plain(const std::vector<STalkEntry>& talk)
    {
        std::vector<std::string> out;
        for (const STalkEntry& e : talk)
            out.push_back(std::to_string(e.kind) + ":" + (e.parts.empty() ? "" : e.parts.back()));
        return out;
    }
};

TEST_F(SeparateHandlerDialogueTest, DialogueTextsRunToThePacketsEnd)
{
    CGameInfo* info = CGameInfo::Get();
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        std::vector<std::string> talk;
    } cases[] = {
        {"text without its zero", Talk(353, "Welcome traveller"), {"0:Welcome traveller"}},
        {"choices", Talk(356, "Go?[[DialogChoice:1:Yes]]"), {"1:Yes", "0:Go?"}},
        {"text with its zero and bytes after it",
         PacketWriter(353, true).Id64(TALK_NPC_ID).CString("Hi").U8('x').Finish(),
         {"0:Hi"}},
        {"no text", Talk(353, ""), {}},
    };
    // The order of the cases matters for the last one: it follows "Hi" and expects an empty list,
    // so a packet without text must clear the earlier dialogue.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(c.talk, Plain(info->GetTalkData()));
    }
    EXPECT_EQ(static_cast<int64_t>(TALK_NPC_ID), info->GetTalkTarget()) << "one talk partner";
    // The report dialogue keeps its text and quest.
    PacketWriter report(414, true);
    // Here the quest id comes before the NPC id, while the talk packets start with the NPC id.
    report.U32(700).Id64(TALK_NPC_ID);
    for (char c : std::string("Well done"))
        report.U8(static_cast<uint8_t>(c));
    EXPECT_TRUE(Dispatch(report.Finish()));
    // Filled in by the call below; starting from 0 shows that 700 came from the packet.
    int32_t questId = 0;
    EXPECT_EQ("Well done", info->GetQuestDialogText(questId));
    EXPECT_EQ(700, questId);
    EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_QUEST_SELECT));
}

TEST_F(SeparateHandlerDialogueTest, TheEndOfATalkClosesItsWindows)
{
    UIManager* ui = UIManager::Get();
    // The closing packet 358 carries no NPC id, so this dialogue has to come first to set the talk
    // partner and open the talk window.
    EXPECT_TRUE(Dispatch(Talk(353, "Hello")));
    for (int32_t uiid : {UIID_POST, UIID_GUILD_MAKE, UIID_BOARD, UIID_BOARD_QUEST, UIID_CHOICE_COMBAT_JOB})
        ui->OpenWindow(uiid);
    EXPECT_TRUE(Dispatch(PacketWriter(358).Finish()));
    for (int32_t uiid : {UIID_TALK, UIID_POST, UIID_GUILD_MAKE, UIID_BOARD, UIID_CHOICE_COMBAT_JOB})
        EXPECT_FALSE(ui->IsWindowOpen(uiid)) << uiid;
    // The quest board window is left out of the loop above and tested only for not being shown;
    // nothing here says whether it is still open.
    EXPECT_FALSE(ui->IsWindowShowed(UIID_BOARD_QUEST));
    EXPECT_TRUE(UiCalled("PlayWindowSound", UIID_BOARD, 0));
    EXPECT_EQ(0, CGameInfo::Get()->GetTalkTarget());
    EXPECT_TRUE(HasMessage(TALK_NPC_ID, ENTM_SET_NPC_HEADING));
}

TEST_F(SeparateHandlerDialogueTest, QuestBoardTakesWholeListsOnly)
{
    CGameInfo* info = CGameInfo::Get();
    // An entry is two 32-bit values, 8 bytes, so this 16-byte body gives two quests.
    EXPECT_TRUE(Dispatch(PacketWriter(403, true).U32(700).U32(1).U32(701).U32(2).Finish()));
    EXPECT_EQ(2u, info->GetBoardQuests().size());
    EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_BOARD));
    // An empty body counts as a whole list of no entries: it is accepted and clears the two
    // quests.
    EXPECT_TRUE(Dispatch(PacketWriter(403, true).Finish()));
    EXPECT_TRUE(info->GetBoardQuests().empty());
    // 9 bytes is one entry and a stray byte. The packet is refused as a whole, and the list
    // staying empty shows that not even the complete first entry was taken.
    EXPECT_FALSE(Dispatch(PacketWriter(403, true).U32(700).U32(1).Zeros(1).Finish()));
    EXPECT_TRUE(info->GetBoardQuests().empty());
}

TEST_F(SeparateHandlerDialogueTest, QuestListEntriesWithCutAndUnterminatedTexts)
{
    CGameInfo* info = CGameInfo::Get();
    // Writes a 16-byte head ending in the value 77, then for each entry 8 fixed bytes and a
    // terminated text. The tail goes in raw, to form records that CString could not: 3 bytes fall
    // short of the fixed part and add no quest, while exactly 8 add one with an empty text.
    auto list = [](const std::vector<std::pair<uint32_t, std::string>>& entries, const std::vector<uint8_t>& tail) {
        PacketWriter w(406, true);
        w.Zeros(12).U32(77);
        for (const auto& e : entries)
            w.U32(e.first).U8(2).Zeros(3).CString(e.second);
        return w.Bytes(tail).Finish();
    };
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        std::vector<int32_t> quests;
        std::string lastLine;
    } cases[] = {
        {"two entries", list({{700, "A"}, {701, "BC"}}, {}), {700, 701}, "퀘스트리스트 BC"},
        {"a record cut inside", list({{700, "A"}}, {1, 2, 3}), {700}, "퀘스트리스트 A"},
        {"a text without its zero",
         list({{700, "A"}}, {0xBD, 2, 0, 0, 0, 0, 0, 0, 'x', 'y'}),
         {700, 701},
         "퀘스트리스트 xy"},
        {"a record without a text", list({}, {0xBE, 2, 0, 0, 0, 0, 0, 0}), {702}, "퀘스트리스트 "},
        {"the head alone", list({}, {}), {}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Added again before each case, so even the head alone has to remove it.
        info->AddQuest(999, 1); // replaced by the list
        EXPECT_TRUE(Dispatch(c.packet));
        std::vector<int32_t> ids;
        for (const SQuestState& q : info->GetQuests())
            ids.push_back(q.questId);
        EXPECT_EQ(c.quests, ids);
        EXPECT_EQ(77u, info->GetQuestListValue());
        // The history is not cleared between cases, so a search for the case without entries would
        // find the line of the case before it.
        if (!c.lastLine.empty())
        {
            // The last quest line (the windows it opens may print their own lines after it).
            const auto& history = GetConsoleHistory();
            auto last = std::find_if(history.rbegin(), history.rend(),
                                     [](const std::string& line) { return line.rfind("퀘스트리스트", 0) == 0; });
            ASSERT_NE(last, history.rend());
            EXPECT_EQ(c.lastLine, *last);
        }
    }
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_QUEST_PROCESS));
}

TEST_F(SeparateHandlerDialogueTest, QuestChangesAndStateTexts)
{
    CGameInfo* info = CGameInfo::Get();
    PacketWriter acquired(408, true);
    acquired.U32(700);
    for (char c : std::string("[[Wolf]]{{0/5}}")) // no zero: the text ends at the packet's end
        acquired.U8(static_cast<uint8_t>(c));
    EXPECT_TRUE(Dispatch(acquired.Finish()));
    ASSERT_NE(nullptr, info->GetQuestState(700));
    // No separate step checks the quest: acquiring it is enough.
    EXPECT_TRUE(info->IsQuestChecked(700));

    // The expected lines are exact: the quest id follows the prefix without a space, and a packet
    // without text still leaves a space after the state.
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        std::string line;
    } states[] = {
        {"no text", PacketWriter(411, true).U32(700).U8(1).Finish(), "sc_update_quest_state700 1 "},
        {"text", PacketWriter(411, true).U32(700).U8(2).CString("[[Wolf]]{{1/5}}").Finish(),
         "sc_update_quest_state700 2 [[Wolf]]{{1/5}}"},
        {"text without its zero", PacketWriter(411, true).U32(700).U8(3).U8('a').U8('b').Finish(),
         "sc_update_quest_state700 3 ab"},
    };
    for (const auto& s : states)
    {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(Dispatch(s.packet));
        const auto& history = GetConsoleHistory();
        EXPECT_NE(history.end(), std::find(history.begin(), history.end(), s.line));
    }
    EXPECT_TRUE(Dispatch(PacketWriter(412).U32(700).U8(0).U8(1).Finish()));
    // Unlike the search above, this needs the line to be the very last one printed.
    EXPECT_EQ("sc_change_quest_subject  700 0 1", GetConsoleHistory().back());
    EXPECT_TRUE(Dispatch(PacketWriter(413).U32(700).Finish()));
    // 413 sets the state back to 0 but keeps the quest, which is why the result can be
    // dereferenced; the 410 below is what removes it, so the two cannot swap places.
    EXPECT_EQ(0, info->GetQuestState(700)->state);
    EXPECT_TRUE(Dispatch(PacketWriter(410).U32(700).Finish()));
    EXPECT_EQ(nullptr, info->GetQuestState(700));
    EXPECT_TRUE(Dispatch(PacketWriter(416).U32(701).Zeros(12).Finish()));
    EXPECT_EQ(24, UIManager::Get()->GetLastSound());
    EXPECT_TRUE(Dispatch(PacketWriter(1053).Id64(TALK_NPC_ID).U8(4).Finish()));
    EXPECT_EQ(4, CGameWorld::Get()->FindGameObject(TALK_NPC_ID)->expression);
    EXPECT_EQ(0u, Refused());
}

} // namespace
