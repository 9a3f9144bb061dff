// The game-state object: the singleton, text lookups and the notice window, registry values,
// the server list, the clock, party, guild and mail, and the small free functions.
#include "../tables/TableTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIManager.h"
#include "platform/os/Time.h"

#include <cstdlib>
#include <cstring>

namespace
{
// The time that FakeClock hands out. It is a global because OsSetTimeSource takes a plain
// function, and a test moves time forward simply by assigning to it.
uint32_t g_now = 1000;
uint32_t FakeClock()
{
    return g_now;
}

// Gives every test a fresh game state over small tables in the test's own directory. The tables
// are written before CGameInfo::Create, so a test that needs other table contents has to change
// them here.
class GameInfoTest : public TableTest
{
protected:
    // Points at the singleton and does not own it. A test that destroys the singleton must fetch
    // this pointer again after the next Create.
    CGameInfo* m_info = nullptr;

    void SetUp() override
    {
        TableTest::SetUp();
        // Keeps saved settings inside the test directory, so the registry test starts with no
        // stored values and leaves the user's configuration alone.
        setenv("XDG_CONFIG_HOME", (m_dir.Path() / "config").c_str(), 1);
        std::string strings = "<R><MessageRoot>";
        std::string system = "<R>";
        // System message i points at string 100 + i, so message 5 leads to string 105 with the
        // text "text 5". The ids run from 0 to 140, which makes 141 the first unknown one.
        for (int i = 0; i < 141; ++i)
        {
            // Strings 110 and 111 are left out here because the second list below defines them
            // with placeholders.
            if (i != 10 && i != 11)
                strings += "<Message id='" + std::to_string(100 + i) + "' text='text " + std::to_string(i) + "'/>";
            system += "<Message id='" + std::to_string(i) + "' stringid='" + std::to_string(100 + i) + "'/>";
        }
        // String 110 has more placeholders than the two names that get filled in, and string 50
        // has no text at all. Both stand in a second MessageRoot, so they are found only if that
        // list is read too.
        strings += "</MessageRoot><MessageRoot><Message id='110' text='%s invites you to %s %d%n'/>"
                   "<Message id='111' text='Welcome to %s, 100%%'/><Message id='50'/></MessageRoot></R>";
        WriteXml("StringTable.xml", strings);
        WriteXml("systemText.xml", system + "</R>");
        // Covers a complete entry, one without an id, one without an image and one under a
        // different element name.
        WriteXml("TagTextInfo.xml", "<R><ImageTagInfo imageTagTypeID='7' imageFileName='a.dds'/>"
                                    "<ImageTagInfo imageFileName='b.dds'/><ImageTagInfo imageTagTypeID='8'/>"
                                    "<Other imageTagTypeID='9' imageFileName='c.dds'/></R>");
        UIManager::Create();
        CGameInfo::Create();
        m_info = CGameInfo::Get();
        // Drops whatever the set-up reported, since the tests compare the complete list of
        // reports.
        ClearReports();
    }
    void TearDown() override
    {
        CGameInfo::Destroy();
        UIManager::Destroy();
        // The fake clock is process-wide, so it has to be removed before the next test runs.
        OsSetTimeSource(nullptr);
        unsetenv("XDG_CONFIG_HOME");
        TableTest::TearDown();
    }
};

// Builds one party member as raw bytes: index at 0, name at 4, object id at 32 and combat level at
// 44. With nameBytes 0 the length comes from strlen; otherwise exactly that many bytes are copied,
// and the caller must keep them within the 26 bytes of the name.
std::vector<uint8_t> Member(int32_t index, const char* name, int64_t objectId, size_t nameBytes = 0)
{
    std::vector<uint8_t> e(SPartyMemberInfo::ELEMENT_SIZE, 0);
    for (int i = 0; i < 4; ++i)
        e[size_t(i)] = static_cast<uint8_t>(static_cast<uint32_t>(index) >> (8 * i));
    // No terminator is copied. A shorter name ends at the zero fill, while a name of 26 bytes runs
    // right up to offset 30.
    std::memcpy(e.data() + 4, name, nameBytes ? nameBytes : std::strlen(name));
    // This is the first byte after the name, and it is not zero, so reading past a full name would
    // show up as an extra character.
    e[30] = 1;
    for (int i = 0; i < 8; ++i)
        e[32 + size_t(i)] = static_cast<uint8_t>(static_cast<uint64_t>(objectId) >> (8 * i));
    e[40] = 3;
    e[44] = 12;
    return e;
}
} // namespace

TEST_F(GameInfoTest, SingletonReportsUseWithoutAnInstance)
{
    // A second Create reports and keeps the existing instance, so m_info stays valid.
    CGameInfo::Create();
    EXPECT_EQ(Expressions(), std::vector<std::string>{"NULL == ms_gameInfo"});
    EXPECT_EQ(CGameInfo::Get(), m_info);
    CGameInfo::Destroy();
    ClearReports();
    // Get and Destroy each report once when there is no instance, which gives the two equal
    // entries below.
    EXPECT_EQ(CGameInfo::Get(), nullptr);
    CGameInfo::Destroy();
    EXPECT_EQ(Expressions(), (std::vector<std::string>{"ms_gameInfo", "ms_gameInfo"}));
    // TearDown destroys the singleton, so one has to exist again by then.
    CGameInfo::Create();
    m_info = CGameInfo::Get();
}

TEST_F(GameInfoTest, TextTables)
{
    EXPECT_STREQ(m_info->GetString(105), "text 5");
    EXPECT_STREQ(m_info->GetString(50), "") << "a message without text, from the second list";
    EXPECT_EQ(m_info->GetSystemTextStringId(5), 105);
    EXPECT_EQ(m_info->FindSystemMessageId(140), 40);
    EXPECT_TRUE(m_reports.empty());

    // An unknown id gives "no_text", while a known message without text gives an empty string, so
    // callers can tell the two apart.
    EXPECT_STREQ(m_info->GetString(9999), "no_text");
    EXPECT_EQ(m_info->GetSystemTextStringId(141), -1);
    EXPECT_EQ(m_info->FindSystemMessageId(9999), -1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"can not find string. stringId=9999", "messageId=141",
                                                 "can not find string. stringId=9999"}));

    ClearReports();
    EXPECT_STREQ(m_info->GetTagImageFileName(7), "b.dds") << "an element without an id replaces the one before";
    // Id 8 has an entry without an image and id 9 stands under an element that is not read. Both
    // give an empty name, yet the three lookups together make only one report.
    EXPECT_STREQ(m_info->GetTagImageFileName(8), "");
    EXPECT_STREQ(m_info->GetTagImageFileName(9), "");
    EXPECT_EQ(Expressions(), std::vector<std::string>{"FALSE"});
}

TEST_F(GameInfoTest, SystemMessagesNeverUseDataAsAFormat)
{
    m_info->SetPartyInvitation("Mira", "Wolves");
    m_info->ShowSystemMessage(10);
    // Only the two %s are replaced. The rest stays as plain text, because a printf call would read
    // a missing argument for %d and write through one for %n.
    EXPECT_EQ(UIManager::Get()->GetNotifyText(), "Mira invites you to Wolves %d%n");
    m_info->SetGuildName("Dawn");
    m_info->ShowSystemMessage(11);
    EXPECT_EQ(UIManager::Get()->GetNotifyText(), "Welcome to Dawn, 100%");
    m_info->ShowSystemMessage(3);
    EXPECT_EQ(UIManager::Get()->GetNotifyText(), "text 3");
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(GameInfoTest, RegistryServersAndClock)
{
    EXPECT_STREQ(m_info->ReadRegistryString("SOFTWARE\\Morvath", "AutoServer"), "") << "the key is created";
    // The write names no key, yet the value is found under the key that was read just before.
    EXPECT_EQ(m_info->WriteRegistryString("AutoServer", "Kest-1"), ERROR_SUCCESS);
    EXPECT_STREQ(m_info->ReadRegistryString("SOFTWARE\\Morvath", "AutoServer"), "Kest-1");
    EXPECT_STREQ(m_info->ReadRegistryString("SOFTWARE\\Morvath", "AutoID"), "");

    // The first and third servers share the name "one" and differ in address, which shows which of
    // them a selection by name picks.
    SServerInfo a{"open", "one", "127.0.0.1", 9676};
    SServerInfo b{"busy", "two", "127.0.0.2", 9677};
    SServerInfo c{"open", "one", "127.0.0.3", 9678};
    m_info->AddServer(a);
    m_info->AddServer(b);
    m_info->AddServer(c);
    m_info->SelectServer("one");
    ASSERT_NE(m_info->GetSelectedServer(), nullptr);
    EXPECT_EQ(m_info->GetSelectedServer()->address, "127.0.0.3") << "the later equal entry wins";
    // An unknown name leaves the earlier selection in place.
    m_info->SelectServer("none");
    EXPECT_EQ(m_info->GetSelectedServer()->address, "127.0.0.3");
    // Enough additions to make a growing list move its elements, which would break a selection
    // held as a bare pointer into it.
    for (int i = 0; i < 100; ++i)
        m_info->AddServer(b);
    EXPECT_EQ(m_info->GetSelectedServer()->address, "127.0.0.3") << "the selection survives later additions";
    m_info->ClearServerList();
    EXPECT_EQ(m_info->GetSelectedServer(), nullptr);

    OsSetTimeSource(FakeClock);
    g_now = 5000;
    // The offset to the local tick is 1000 - 5000 = -4000, so at tick 5100 the server time must
    // read 1100. The casts compare the low 32 bits.
    m_info->SetServerTime(1000); // below the local tick
    EXPECT_EQ(static_cast<uint32_t>(m_info->GetServerTime()), 1000u);
    g_now = 5100;
    EXPECT_EQ(static_cast<uint32_t>(m_info->GetServerTime()), 1100u);
    // Even with a latency of 0 the adjusted time runs 500 ahead.
    m_info->SetLatency(0);
    EXPECT_EQ(static_cast<uint32_t>(m_info->GetServerTimeWithLatency() - m_info->GetServerTime()), 500u);
}

TEST_F(GameInfoTest, PartyFromMemberElements)
{
    for (const auto& e : {Member(0, "me", 100), Member(1, "one", 101), Member(2, "two", 102)})
        ASSERT_TRUE(m_info->AddPartyMember(e.data(), e.size()));
    EXPECT_FALSE(m_info->AddPartyMember(Member(3, "x", 1).data(), 95)) << "a short element is dropped";
    // A name that fills its 26 bytes without a terminator reads as its 26 bytes.
    std::vector<uint8_t> full = Member(3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 103, 26);
    full[30] = 1;
    ASSERT_TRUE(m_info->AddPartyMember(full.data(), full.size()));
    EXPECT_EQ(m_info->FindPartyMember(3)->GetName(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(m_info->FindPartyMember(1)->GetCombatLevel(), 12);
    EXPECT_EQ(m_info->FindPartyMemberByObjectId(102)->GetIndex(), 2);

    // GetPartyMember counts positions among the other members and leaves out the player's own.
    // With own index 0, positions 0 and 1 are members 1 and 2; with own index 1 they are members 0
    // and 2. FindPartyMember takes the member's index instead.
    m_info->SetMyPartyIndex(0);
    m_info->SetPartyLeaderIndex(0);
    m_info->SetPartyLeader(1);
    EXPECT_EQ(m_info->GetPartyMember(0)->GetIndex(), 1);
    EXPECT_EQ(m_info->GetPartyMember(1)->GetIndex(), 2);
    m_info->SetMyPartyIndex(1);
    m_info->SetPartyLeader(0);
    EXPECT_EQ(m_info->GetPartyMember(0)->GetIndex(), 0);
    EXPECT_EQ(m_info->GetPartyMember(1)->GetIndex(), 2);
    EXPECT_EQ(m_info->GetPartyMember(2)->GetIndex(), 3);
    EXPECT_EQ(m_info->GetPartyMember(3), nullptr);
    EXPECT_EQ(m_info->GetPartyMaster(), "me");
    EXPECT_TRUE(m_reports.empty());

    std::vector<uint8_t> status(SPartyMemberInfo::STATUS_SIZE, 0);
    // The status block starts at element offset 40, so its byte 4 is element offset 44.
    status[4] = 30; // combat level at element offset 44
    EXPECT_TRUE(m_info->SetPartyMember(2, status.data(), status.size()));
    EXPECT_EQ(m_info->FindPartyMember(2)->GetCombatLevel(), 30);
    EXPECT_FALSE(m_info->SetPartyMember(9, status.data(), status.size()));
    // The removed member can still be read afterwards. Removing it a second time finds nothing and
    // reports.
    m_info->RemovePartyMember(2);
    EXPECT_EQ(m_info->GetRemovedPartyMember()->GetIndex(), 2);
    m_info->RemovePartyMember(2);
    // No member has index 7, so not even position 0 gives one.
    m_info->SetPartyLeaderIndex(7);
    EXPECT_EQ(m_info->GetPartyMember(0), nullptr);
    EXPECT_EQ(Expressions(), (std::vector<std::string>{"false", "false", "false"}));

    m_info->ToggleShowPartyMemberState();
    m_info->ToggleShowPartyMemberState();
    EXPECT_EQ(m_info->IsShowPartyMemberState(), 1);
    m_info->ClearPartyInfo();
    EXPECT_EQ(m_info->GetPartyMemberCount(), 0);
    EXPECT_EQ(m_info->GetMyPartyIndex(), -1);
}

TEST_F(GameInfoTest, MailAndGuild)
{
    m_info->SetPost(1, "ann", "hi", 1);
    m_info->SetPost(2, "bob", "yo", 1);
    // Eleven attachments make 0 to 10 the valid positions, so 11 and -1 below lie just outside on
    // either side.
    std::deque<SPostAttachment> attachments(11, {5, 1});
    // Setting the detail of a post also marks it as read.
    m_info->SetPostDetail(2, "bob", "yo", "text", attachments);
    EXPECT_EQ(m_info->FindPost(2)->unread, 0);
    m_info->TakePostItem(11);
    m_info->TakePostItem(-1);
    EXPECT_EQ(m_info->GetTakenPostItem(), -1);
    // A taken attachment is blanked in place, so the others keep their positions.
    m_info->TakePostItem(3);
    EXPECT_EQ(m_info->GetPostDetail().attachments[3].typeId, -1);
    EXPECT_EQ(m_info->GetPostDetail().attachments[3].count, 0);
    // An unknown id leaves both the list and the last deleted id untouched.
    m_info->RemovePost(9);
    EXPECT_EQ(m_info->GetDeletedPostId(), 0);
    EXPECT_EQ(m_info->GetPosts().size(), 2u);
    // Post 2 is also the one whose detail is open, so removing it resets the detail to -1.
    m_info->RemovePost(2);
    EXPECT_EQ(m_info->GetDeletedPostId(), 2);
    EXPECT_EQ(m_info->GetPostDetail().postId, -1);

    const uint8_t rights[16] = {1, 2, 3};
    m_info->SetGuildInfo(5, 6, "Dawn", "notice", 10, 20, 0, 1, rights);
    // Both members carry the same second number, and the lookup by 6 gives the one added first.
    m_info->AddGuildMember(77, 6, 1, "me", 0, 1, 3, 4);
    m_info->AddGuildMember(78, 6, 0, "other", 0, 1, 3, 4);
    EXPECT_EQ(m_info->GetGuildMember(6)->name, "me");
    m_info->RemoveGuildMember(6);
    EXPECT_EQ(m_info->GetRemovedGuildMember(), 6);
    // Clearing resets points and membership but keeps the name, the notice and the rights.
    m_info->ClearGuildInfo();
    EXPECT_EQ(m_info->GetGuildInfo()->guildName, "Dawn");
    EXPECT_EQ(m_info->GetGuildInfo()->notice, "notice");
    EXPECT_EQ(m_info->GetGuildInfo()->rights[2], 3);
    EXPECT_EQ(m_info->GetGuildInfo()->points, 0);
    EXPECT_EQ(m_info->GetGuildInfo()->inGuild, 0);
}

TEST(GameInfoFreeFunctions, EquipPartsAndItemCategories)
{
    for (int32_t slot : {0, 3, 4, 9, 16, 17, 18, 20})
        EXPECT_EQ(GetEquipPartIndex(slot), -1) << slot;
    EXPECT_EQ(GetEquipPartIndex(1), 15);
    EXPECT_EQ(GetEquipPartIndex(19), 8);
    // 19 and -5 both give 20, while 20 itself gives -1, so a result must not be passed in again as
    // an input.
    EXPECT_EQ(GetItemCategory(19), 20);
    EXPECT_EQ(GetItemCategory(-5), 20);
    EXPECT_EQ(GetItemCategory(20), -1);
    EXPECT_EQ(GetItemCategory(104), -1);
    EXPECT_EQ(GetItemCategory(100), 100);
}
