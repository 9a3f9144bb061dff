// The dialogue proxy: server texts with their "[[...]]" commands into talk data (choices and
// progress in text order, the plain rest, the quests grouped 1, 0, 2 by level; a "]]" before the
// first "[[" keeps the rest as plain text and the parse ends), the talk partner turned to once,
// the quest list and the merchant goods.
#include "client/net/GameProxy.h"

#include "NetTestFixture.h"

#include <chrono>

namespace
{

// The id uses both 32-bit halves, so a talk target cut to 32 bits would not compare equal.
constexpr uint64_t DIALOGUE_NPC_ID = 0x0000000900000002ull;

// Supplies a small quest table and one villager to talk to. The table files are written before the
// base set-up runs, and the villager is added after it, when the game world is there to take it.
class GameProxyDialogueTest : public NetTest
{
protected:
    void SetUp() override
    {
        WriteXml("questList.xml", "<R><quest fileName='q.xml'/></R>");
        std::string quests = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?><QuestFile>";
        // Levels deliberately do not follow the ids: by level the order is 703, 701, 702, 700,
        // 704. Quest 704 alone is in group 200, which the completion test relies on.
        for (const auto& q : std::vector<std::pair<int, int>>{{700, 7}, {701, 3}, {702, 5}, {703, 1}, {704, 9}})
            quests += "<Quest typeID='" + std::to_string(q.first) + "' typeName='q' group='" +
                      std::to_string(q.first == 704 ? 200 : 1) + "' lv='" + std::to_string(q.second) + "'/>";
        m_dir.Write("xmls/quest/q.xml", quests + "</QuestFile>");
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(DIALOGUE_NPC_ID, OBJECT_KIND_VILLAGER, "elder"));
    }
    // The talk data as "kind:order:part|part" lines.
    static std::vector<std::string> Describe(const std::vector<STalkEntry>& talk)
    {
        // Flattens entries to strings so that a mismatch prints readably. An empty part stays
        // visible: the parts a, nothing and b of a choice give "1:0:a||b".
        std::vector<std::string> out;
        for (const STalkEntry& e : talk)
        {
            std::string line = std::to_string(e.kind) + ":" + std::to_string(e.order) + ":";
            for (size_t i = 0; i < e.parts.size(); ++i)
                line += (i ? "|" : "") + e.parts[i];
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(GameProxyDialogueTest, ServerTextsBecomeTalkData)
{
    const struct
    {
        const char* what;
        const char* text;
        // In the expected lines kind 0 is plain text, 1 a choice, 2 a quest and 3 progress. A
        // quest's order is its level, so quest 703 of level 1 in state 1 gives "2:1:703|1". Plain
        // text comes after choices and before quests, and quest 704 is dropped because its state 5
        // is none of the three groups.
        std::vector<std::string> talk;
    } cases[] = {
        {"one choice between words", "Hello [[DialogChoice:1:Yes]] there", {"1:0:1|Yes", "0:0:Hello  there"}},
        {"no command", "just words", {"0:0:just words"}},
        {"empty", "", {}},
        {"progress and choices in text order", "[[QuestProcess:5]][[DialogChoice:2:No]]", {"3:0:5", "1:0:2|No"}},
        {"unknown word and empty command dropped", "a[[Shout:x]]b[[]]c", {"0:0:abc"}},
        {"empty parts kept, empty last part dropped", "[[DialogChoice:a::b:]]", {"1:0:a||b"}},
        {"quests grouped 1, 0, 2 and by level",
         "[[Quest:700:2]][[Quest:701:1]][[Quest:702:0]][[Quest:703:1]][[Quest:704:5]]",
         {"2:1:703|1", "2:3:701|1", "2:5:702|0", "2:7:700|2"}},
        {"two quests of one group sorted by level",
         "[[Quest:700:0]]pick[[Quest:701:0]]",
         {"0:0:pick", "2:3:701|0", "2:7:700|0"}},
        {"quest missing from the table or without a key", "[[Quest:999:1]][[Quest:700]]", {}},
        {"a closing mark first keeps the rest as text",
         "oops]] [[DialogChoice:1:Yes]] end",
         {"0:0:oops]] [[DialogChoice:1:Yes]] end"}},
        {"a closing mark after a command", "[[DialogChoice:1:Go]]x]]y[[z", {"1:0:1|Go", "0:0:x]]y[[z"}},
        {"unterminated command", "talk [[DialogChoice:1:Yes", {"0:0:talk [[DialogChoice:1:Yes"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<STalkEntry> talk(3); // the parse empties what was there
        GameProxyParseServerText(c.text, talk);
        EXPECT_EQ(c.talk, Describe(talk));
    }
}

// Guards against a parse that stops advancing or rescans the text for each mark. The second text
// holds 16384 empty commands of four characters each, all of which must vanish and leave "tail".
TEST_F(GameProxyDialogueTest, LongTextsEndInBoundedTime)
{
    // 64 KiB of closing marks, and of empty commands: each parse ends and leaves the text.
    const std::string closing(64 * 1024, ']');
    std::string empties;
    while (empties.size() < 64 * 1024)
        empties += "[[]]";
    empties += "tail";
    const struct
    {
        const char* what;
        // A reference, so the long texts are not copied; both are locals that outlive the loop.
        const std::string& text;
        size_t plainSize;
    } cases[] = {{"closing marks", closing, closing.size()}, {"empty commands", empties, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<STalkEntry> talk;
        const auto start = std::chrono::steady_clock::now();
        GameProxyParseServerText(c.text.c_str(), talk);
        // The limit is generous so that slow machines pass. A parse that never returned would hang
        // the test before reaching this check.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        ASSERT_EQ(1u, talk.size());
        EXPECT_EQ(c.plainSize, talk[0].parts[0].size());
    }
}

// Follows one conversation through its talk target: the first talk sets it and greets, a repeat
// with the same partner only replaces the text, and the end clears it and plays a second action.
TEST_F(GameProxyDialogueTest, TalkTurnsToANewPartnerOnceAndBackAtTheEnd)
{
    CGameInfo* info = CGameInfo::Get();
    GameProxyShowNpcTalk(DIALOGUE_NPC_ID, "first [[DialogChoice:1:Yes]]");
    EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_TALK));
    // The choice and the remaining words "first " make two entries.
    EXPECT_EQ(2u, info->GetTalkData().size());
    EXPECT_EQ(static_cast<int64_t>(DIALOGUE_NPC_ID), info->GetTalkTarget());
    // Talking again re-parses without greeting again.
    GameProxyShowNpcTalk(DIALOGUE_NPC_ID, "second");
    EXPECT_EQ(1u, info->GetTalkData().size());
    // Still one action after two talks, because the partner had not changed.
    EXPECT_EQ(1u, Calls("PlayActionById").size());
    GameProxyEndNpcTalk();
    EXPECT_EQ(0, info->GetTalkTarget());
    EXPECT_TRUE(HasMessage(DIALOGUE_NPC_ID, ENTM_SET_NPC_HEADING)) << "the NPC turns back";
    const auto actions = Calls("PlayActionById");
    ASSERT_EQ(2u, actions.size());
    EXPECT_EQ(1010001, actions[0].args[0]);
    EXPECT_EQ(1020001, actions[1].args[0]);
    // Ending without a partner only tells the player.
    GameProxyEndNpcTalk();
    // The target was already 0, so the count of actions stays at two.
    EXPECT_EQ(2u, Calls("PlayActionById").size());
}

// Adding puts a quest in state 2 and checks it; removing must undo both, or the checked list would
// keep a quest the player no longer has.
TEST_F(GameProxyDialogueTest, QuestsAddedRemovedAndCompleted)
{
    CGameInfo* info = CGameInfo::Get();
    GameProxyAddQuest(700, "");
    ASSERT_NE(nullptr, info->GetQuestState(700));
    EXPECT_EQ(2, info->GetQuestState(700)->state);
    EXPECT_TRUE(info->IsQuestChecked(700));
    EXPECT_EQ(54, UIManager::Get()->GetLastSound());
    GameProxyRemoveQuest(700);
    EXPECT_EQ(nullptr, info->GetQuestState(700));
    EXPECT_FALSE(info->IsQuestChecked(700));
    // Completing a training quest counts it; others do not; unknown quests are no fault.
    const int32_t before = info->GetGuildTrainingQuestCount();
    // Group 200, group 1 and an id the table lacks. The count may rise by one over all three, and
    // each id must be gone from the quest states afterwards.
    for (int32_t id : {704, 701, 999})
    {
        GameProxyAddQuest(id, "");
        GameProxyCompleteQuest(id);
        EXPECT_EQ(nullptr, info->GetQuestState(id));
    }
    EXPECT_EQ(before + 1, info->GetGuildTrainingQuestCount());
    EXPECT_EQ(24, UIManager::Get()->GetLastSound());
}

// Builds raw records as the server would send them and checks that skipping one leaves the others
// intact.
TEST_F(GameProxyDialogueTest, MerchantGoodsSkipItemsTheTableLacks)
{
    CGameInfo* info = CGameInfo::Get();
    std::vector<uint8_t> records(3 * MERCHANT_ITEM_RECORD_SIZE, 0);
    // 4242 is the type to be skipped, placed in the middle so that the last item has to move up.
    const int32_t types[3] = {111, 4242, 901};
    for (int i = 0; i < 3; ++i)
    {
        uint8_t* r = records.data() + i * MERCHANT_ITEM_RECORD_SIZE;
        // The type is written low byte first, and the zeroed record supplies the upper bytes: 901
        // is 0x0385, so 85 03 00 00.
        r[0] = static_cast<uint8_t>(types[i]);
        r[1] = static_cast<uint8_t>(types[i] >> 8);
        r[4] = 2;      // count
        r[8] = 50 + i; // price
    }
    GameProxySetMerchantItems(DIALOGUE_NPC_ID, 3, records.data(), 1);
    ASSERT_EQ(2, info->GetMerchantItemCount());
    EXPECT_EQ(111, info->GetMerchantItem(0)->typeId);
    EXPECT_EQ(901, info->GetMerchantItem(1)->typeId);
    // The third record, with price 50 + 2, now sits at index 1. A price of 51 would mean it was
    // taken from the skipped record.
    EXPECT_EQ(52, info->GetMerchantItem(1)->reserved) << "the price";
    EXPECT_EQ(-1, info->GetSlotSelectionA());
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_MERCHANT));
    EXPECT_EQ(static_cast<int64_t>(DIALOGUE_NPC_ID), info->GetTalkTarget()) << "the merchant is talked to";
    // Ending the trade has to close the window and release the talk target that opening it had
    // set.
    GameProxyEndMerchantTrade();
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_MERCHANT));
    EXPECT_EQ(0, info->GetTalkTarget());
}

} // namespace
