// What the interface manager does for answered message boxes nobody owns and for menu entries
// of a menu without an owner: the requests it sends and the windows it opens.
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMessageBox.h"
#include "platform/os/ByteOrder.h"

#include "../../net/NetTestFixture.h"
#include "support/net/AcceptingStream.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A packet by its type and the 32-bit value after it (0 when it has none).
struct SUIAnswerPacket
{
    // The first two bytes of a packet, read as a little-endian 16-bit number.
    int type;
    uint32_t value;
    bool operator==(const SUIAnswerPacket&) const = default;
};

// Lets a failed comparison of packet lists print as {type, value}. It stands in the same namespace
// as the struct because argument-dependent lookup finds it there.
std::ostream& operator<<(std::ostream& out, const SUIAnswerPacket& p)
{
    return out << "{" << p.type << ", " << p.value << "}";
}

class UIManagerAnswersTest : public NetTest
{
protected:
    // Static because the observer in SetUp is a lambda without captures and can reach only static
    // storage. It therefore outlives a test, and SetUp empties it.
    static inline std::vector<std::vector<uint8_t>> s_plain;
    // The manager is given this member's address, so TearDown takes it back before the fixture is
    // destroyed.
    AcceptingStream m_stream;

    static constexpr uint64_t TARGET_ID = 0x0000000200000007ull;
    static constexpr int32_t MEMBER_INDEX = 4;

    std::vector<std::pair<int, std::string>> Messages() const override { return {{20, "leave the party?"}}; }

    void SetUp() override
    {
        NetTest::SetUp();
        s_plain.clear();
        CNetworkMgr::SetPacketObserver([](const uint8_t* p, uint32_t size) { s_plain.emplace_back(p, p + size); });
        manager->UseStream(&m_stream);
    }
    void TearDown() override
    {
        manager->UseStream(nullptr);
        CNetworkMgr::SetPacketObserver(nullptr);
        NetTest::TearDown();
    }

    std::vector<SUIAnswerPacket> Sent() const
    {
        std::vector<SUIAnswerPacket> out;
        for (const auto& p : s_plain)
        {
            // A three-byte packet carries a one-byte value after its type, and one of six bytes or
            // more a 32-bit little-endian value. Other sizes, such as a bare type of two bytes,
            // count as 0, which is what {903, 0} in the tables matches.
            const uint32_t value = p.size() == 3 ? p[2] : (p.size() >= 6 ? ReadLE32(p.data() + 2) : 0);
            out.push_back({ReadLE16(p.data()), value});
        }
        return out;
    }
    // The party of the player (member 1) under the leader at MEMBER_INDEX, named "Mira".
    void JoinParty()
    {
        // Zeroed first, so the four letters copied to offset 4 are followed by a terminating zero.
        // The member's index takes the first four bytes.
        uint8_t element[SPartyMemberInfo::ELEMENT_SIZE] = {};
        WriteLE32(element, MEMBER_INDEX);
        std::memcpy(element + 4, "Mira", 4);
        // A fatal assertion in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(m_info->AddPartyMember(element, sizeof(element)));
        // The player's index (1), the leader's (4) and the selection (0) all differ, so an
        // expected packet value of 4 can't come from the wrong one of them.
        m_info->SetMyPartyIndex(1);
        m_info->SetPartyLeaderIndex(MEMBER_INDEX);
        m_info->SetSelectedPartyMemberIndex(0);
    }
    void TargetMira()
    {
        ASSERT_TRUE(CGameWorld::Get()->AddObject(TARGET_ID, 6, "Mira"));
        m_info->SetTargetId(static_cast<int64_t>(TARGET_ID));
    }
    // Collects the texts of the recorded whisper calls in call order. ClearCalls has to run before
    // the action under test, or earlier calls are counted too.
    std::vector<std::string> Whispers() const
    {
        std::vector<std::string> out;
        for (const SUiCallRecord& call : UIManager::Get()->GetCalls())
            if (call.call == "AddWhisperChat")
                out.push_back(call.text);
        return out;
    }
};

// Each row prepares one piece of state, answers a box with a null owner and compares the whole
// list of packets. Result 0 is the first answer. For id 10 it sends 905, while 1 and 3 both send
// 912; for id 11, 0 sends 956 and 2 sends 963.
TEST_F(UIManagerAnswersTest, AnUnownedBoxSendsTheRequestOfItsMessageId)
{
    enum Setup
    {
        None,
        SelectedCharacter,
        Party,
        Quest,
    };
    struct Case
    {
        int messageId;
        int result;
        Setup setup;
        std::vector<SUIAnswerPacket> sent;
    };
    // Ids 3, 15 and 128 need a selected character, a party or a quest. Each has a row without that
    // state, where even result 0 must send nothing.
    const Case cases[] = {
        {3, 0, None, {}},
        {3, 0, SelectedCharacter, {{58, 2}}},
        {3, 1, SelectedCharacter, {}},
        {8, 0, None, {{903, 0}}},
        {8, 1, None, {}},
        {9, 0, None, {{908, 0}}},
        {10, 0, None, {{905, 0}}},
        {10, 1, None, {{912, 0}}},
        {10, 3, None, {{912, 0}}},
        {11, 2, None, {{963, 0}}},
        {11, 0, None, {{956, 0}}},
        {12, 0, None, {{959, 0}}},
        {13, 0, None, {{954, 0}}},
        {13, 1, None, {}},
        {15, 0, None, {}},
        {15, 0, Party, {{914, MEMBER_INDEX}}},
        {15, 1, Party, {}},
        {128, 0, None, {}},
        {128, 0, Quest, {{409, 77}}},
        {128, 1, Quest, {}},
        // Quit (no main window here) and ids without a request only close the box.
        {0, 1, None, {}},
        {1, 0, None, {}},
        {6, 0, None, {}},
        {2, 0, SelectedCharacter, {}},
        {14, 0, Party, {}},
        {129, 0, Quest, {}},
        {-1, 0, None, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "id " << c.messageId << " result " << c.result << " setup " << c.setup);
        // All three pieces of state are set again for each row, to a value or to their empty form
        // (-1, no party, quest 0), so no row depends on the one before it.
        m_info->SetSelectedCharacterIndex(c.setup == SelectedCharacter ? 2 : -1);
        m_info->ClearPartyInfo();
        if (c.setup == Party)
            JoinParty();
        m_info->SetQuestDialogText(c.setup == Quest ? 77 : 0, "quest");
        // Cleared after the preparation, so that only packets sent by the answer are compared.
        s_plain.clear();
        UIManager::Get()->OnMessageBoxReturn(nullptr, c.messageId, c.result);
        EXPECT_EQ(Sent(), c.sent);
    }
}

// Runs menu entries by number against one fixed target, party and guild. An entry shows its effect
// as a packet, as a recorded whisper call or, for 17, as a message to the player.
TEST_F(UIManagerAnswersTest, MenuEntriesWithoutAnOwnerActOnTheTargetPartyAndGuild)
{
    TargetMira();
    JoinParty();
    const uint8_t rights[16] = {};
    // The 30 given first here is the member that the second row of kind 15 selects: 35 leads to
    // packet 965, 30 to none.
    m_info->SetGuildInfo(30, 31, "guild", "", 0, 0, 0, 1, rights);
    struct Case
    {
        int kind;
        int guildMember;
        std::vector<int> types;
        std::vector<std::string> whispers;
    };
    const Case cases[] =
        {
            {1, 0, {802}, {}},      {9, 0, {802}, {}},       {2, 0, {910}, {}},
            {4, 0, {}, {"Mira: "}}, {10, 0, {}, {"Mira: "}}, {12, 0, {914}, {}},
            {13, 0, {918}, {}},     {15, 35, {965}, {}},     {15, 30, {}, {}}, // the guild's head is not expelled
            {3, 0, {}, {}},         {0, 0, {}, {}},          {18, 0, {}, {}},
        };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        m_info->SetSelectedGuildMember(c.guildMember);
        s_plain.clear();
        UIManager::Get()->ClearCalls();
        UIManager::Get()->ExecuteMenuCommand(c.kind);
        // The table holds only packet types; the content of one packet is checked after the loop.
        std::vector<int> types;
        for (const SUIAnswerPacket& p : Sent())
            types.push_back(p.type);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(Whispers(), c.whispers);
    }
    // The whisper request carries the target's name; the follow message its id.
    s_plain.clear();
    UIManager::Get()->ExecuteMenuCommand(2);
    // Fatal, because the next line indexes the first packet. Built from iterators, the string
    // keeps embedded zeros, so the name is found wherever it stands.
    ASSERT_EQ(s_plain.size(), 1u);
    EXPECT_NE(std::string(s_plain[0].begin(), s_plain[0].end()).find("Mira"), std::string::npos);
    // Shows that the follow message was not already the last one, so the check after entry 17
    // proves that this entry sent it.
    ASSERT_NE(CGameWorld::Get()->GetLastPlayerMessage(), ENTM_FOLLOW);
    UIManager::Get()->ExecuteMenuCommand(17);
    EXPECT_EQ(CGameWorld::Get()->GetLastPlayerMessage(), ENTM_FOLLOW);
}

TEST_F(UIManagerAnswersTest, MenuChoicesGoToTheOwnerOrTheDefaultAction)
{
    TargetMira();
    // Without an owner the menu choice is the manager's own.
    UIManager::Get()->HandleCommand(16, nullptr, 1);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].type, 802);

    // A target without a name opens no whisper window and is reported.
    m_info->SetTargetId(0x0000000900000009ll);
    ClearReports();
    UIManager::Get()->ClearCalls();
    UIManager::Get()->ExecuteMenuCommand(4);
    EXPECT_TRUE(Whispers().empty());
    EXPECT_EQ(Expressions(), std::vector<std::string>{"pcName"});
}

TEST_F(UIManagerAnswersTest, ABoxOpenedByIdShowsItsSystemText)
{
    // Id 20 is the one entry that Messages() supplies, so the text compared below can come only
    // from that table.
    auto* box = dynamic_cast<UIMessageBox*>(UIManager::Get()->ShowMessageBoxById(-1, -1, 20, 1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetMessageId(), 20);
    EXPECT_EQ(box->GetText(), "leave the party?");
    UIManager::Get()->Clear();
}
} // namespace
