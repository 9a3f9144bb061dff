// The guild windows' functions: the pages by membership and rank, the member list kept in step
// and sorted, the questions of leaving, the notice by focus and the bytes of the guild packets.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIGuildListBox.h"
#include "client/ui/UIGuildListBoxItem.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMultiLineEditControl.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "support/net/PacketWriter.h"

#include <algorithm>

namespace
{
// One inner vector per packet, so comparing a whole list also proves how many packets were sent.
typedef std::vector<std::vector<uint8_t>> GuildPackets;

// Each control gets the same place and size, so they overlap; the tests reach them by class and
// name, never by position.
std::string GuildTestObject(const char* cls, const std::string& name, const std::string& body = "")
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='0' width='60' height='16'>" + body +
           "</Object>";
}

std::string GuildTestLayout()
{
    std::string xml = "<UIXmlFrame name='guild' x='0' y='0' width='400' height='400'>";
    xml += "<Object class='UIGuildListBox' name='GuildList' x='0' y='100' width='300' height='200'/>";
    // The second word of the first two names begins with a small l, not a capital I. The lookups
    // in the tests spell them the same way and would find no control under another spelling.
    for (const char* w : {"Basic_lnformation", "Team_lnformation", "Establish_Show"})
        xml += GuildTestObject("UIWallpaper", w);
    for (const char* b : {"GuildSecession_Btn", "GuildMessage_Btn"})
        xml += GuildTestObject("UIImageButton", b);
    // Both tabs share group 1, as alternatives of one choice; the page test asks for the check of
    // the basic tab after a view.
    for (const char* r : {"Tap_Basic_Btn", "Tap_Team_Btn"})
        xml += GuildTestObject("UIRadioButton", r, "<UIRadioButton groupid='1'/>");
    for (const char* t :
         {"Guild_Name", "Guild_Renown", "Guild_Point", "Login_Member", "Guild_Entry", "GuildCreation", "Chief_Name"})
        xml += GuildTestObject("UIStaticText", t, "<UIStaticText/>");
    xml += GuildTestObject("UIMultiLineEditControl", "Guild_Inform_Text");
    // The limit of 100 is above the 60 letters the foundation test enters, so the cut to 49
    // letters seen there is not owed to this control's limit.
    xml += GuildTestObject("UISingleLineEditControl", "guildName", "<UIEditControl maxtext='100'/>");
    return xml + "</UIXmlFrame>";
}

// One row of test data, handed field by field to AddGuildMember by MakeGuild. The id is the key by
// which the guild's master, the changed member and the selected member are named.
struct SGuildTestMember
{
    int32_t id;
    const char* name;
    uint8_t online;
    int32_t life;
    int32_t combat;
};

// Each test fills the game info through MakeGuild, runs a script function on the frame, then reads
// the result back from the controls, the recorded interface calls or the packets. The game info
// and the list are separate: a change to the first shows in the second only after a script
// function or an event has carried it over.
class LuaGlueGuildTest : public LuaGlueTest
{
protected:
    std::string Layout() const override { return GuildTestLayout(); }
    // The two texts differ so that a test can tell which question was asked: 12 for a plain
    // member, 13 for the master.
    std::vector<std::pair<int, std::string>> Messages() const override { return {{12, "leave?"}, {13, "disband?"}}; }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // Reports made while entering the zone are dropped, so that a later check for no reports
        // speaks of the test's own calls only.
        ClearReports();
    }
    // The master flag and the master's id are independent: the flag decides the rank the windows
    // act on, while the id only has to match a member for the chief's name to be found.
    void MakeGuild(bool master, int32_t masterId, const std::vector<SGuildTestMember>& members)
    {
        // Clearing first lets a test call this again for another rank without keeping the members
        // of the earlier guild.
        m_info->ClearGuildInfo();
        // The date is three 16-bit numbers, low byte first: 0xEA, 0x07 is 0x07EA, or 2026, then 12
        // and 16, which the window shows as 2026/12/16. The remaining bytes are zero.
        uint8_t date[16] = {0xEA, 0x07, 12, 0, 16, 0};
        m_info->SetGuildInfo(masterId, 1, "Ironhold", "meet at dawn", 40, 7, master ? 1 : 0, 1, date);
        for (const SGuildTestMember& m : members)
            m_info->AddGuildMember(0, m.id, m.online, m.name, 0, 0, m.life, m.combat);
        // The online count is a field of its own, set here by hand to agree with the two members
        // of kGuildThree whose online value is 1.
        m_info->GetGuildInfo()->membersOnline = 2;
    }
    // Looked up anew on each call, because a test may replace the frame with a sample window; a
    // kept pointer would belong to the old one.
    UIGuildListBox* List() { return dynamic_cast<UIGuildListBox*>(frame->FindControl("UIGuildListBox", "GuildList")); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < List()->GetItemCount(); ++i)
            names.push_back(List()->GetMember(i)->GetMemberName());
        return names;
    }
    // The name must be that of a static text in the current frame, since the result of the lookup
    // is used directly.
    std::string Text(const char* name)
    {
        return dynamic_cast<UIStaticText*>(frame->FindControl("UIStaticText", name))->GetText();
    }
    bool Shown(const char* cls, const char* name) { return frame->FindControl(cls, name)->IsShowed(); }
    // Turns literals into strings, so that an expected order is compared with Names() by content
    // and not by pointer.
    static std::vector<std::string> V(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }
};

// No two members share a name, life or combat value, so each of those sorts has exactly one right
// order. Bran alone is offline, which fixes the last place of an online-first list.
const std::vector<SGuildTestMember> kGuildThree = {{1, "Hero", 1, 5, 30}, {2, "Bran", 0, 9, 12}, {3, "Alba", 1, 2, 44}};

TEST_F(LuaGlueGuildTest, TheFirstViewListsOnlineMembersFirstAndEveryViewListsEachOnce)
{
    MakeGuild(true, 1, kGuildThree);
    EXPECT_TRUE(Run("uiGuild_Init(Frame)").empty());
    ASSERT_EQ(List()->GetItemCount(), 3);
    EXPECT_EQ(List()->GetMember(2)->GetMemberName(), std::string("Bran")) << "the offline member last";
    EXPECT_EQ(List()->GetMember(0)->GetLevel(), 1);
    // The first view has already sorted by the online column, so this click reverses it and the
    // offline Bran comes first.
    Run("uiGuild_ClickedMemberOnLineSort(Frame)");
    EXPECT_EQ(List()->GetMember(0)->GetMemberName(), std::string("Bran"));
    Run("uiGuild_View(Frame)");
    EXPECT_EQ(List()->GetItemCount(), 3) << "a second view does not list members twice";
    // The texts come from the values given to MakeGuild: renown 7, points 40, 2 online, 3 members
    // added, and master id 1 resolved to the name Hero.
    EXPECT_EQ(Text("Guild_Name"), "Ironhold");
    EXPECT_EQ(Text("Guild_Renown"), "7");
    EXPECT_EQ(Text("Guild_Point"), "40");
    EXPECT_EQ(Text("Login_Member"), "2");
    EXPECT_EQ(Text("Guild_Entry"), "3");
    EXPECT_EQ(Text("GuildCreation"), "2026/12/16");
    EXPECT_EQ(Text("Chief_Name"), "Hero");
    EXPECT_STREQ(
        dynamic_cast<UIMultiLineEditControl*>(frame->FindControl("UIMultiLineEditControl", "Guild_Inform_Text"))
            ->GetText(),
        "meet at dawn");
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueGuildTest, SortsByColumnAndDirection)
{
    MakeGuild(false, 1, kGuildThree);
    Run("uiGuild_View(Frame)");
    struct Step
    {
        const char* call;
        std::vector<std::string> order;
    };
    // The steps build on each other: a second click on the same column reverses it. Names start
    // ascending, while the number columns start with the highest, as combat 44, 30, 12 gives Alba,
    // Hero, Bran. Each order differs from the one before it, so a click that sorts nothing fails.
    const Step steps[] = {
        {"uiGuild_ClickedMemberNameSort(Frame)", V({"Alba", "Bran", "Hero"})},
        {"uiGuild_ClickedMemberNameSort(Frame)", V({"Hero", "Bran", "Alba"})},
        {"uiGuild_ClickedMemberCombatLvSort(Frame)", V({"Alba", "Hero", "Bran"})},
        {"uiGuild_ClickedMemberLifeLvSort(Frame)", V({"Bran", "Hero", "Alba"})},
        {"uiGuild_ClickedMemberLifeLvSort(Frame)", V({"Alba", "Hero", "Bran"})},
    };
    for (const Step& s : steps)
    {
        Run(s.call);
        EXPECT_EQ(Names(), s.order) << s.call;
    }
    // With these members only the number of rows is checked for the grade and level sorts: sorting
    // must neither lose nor repeat a member.
    Run("uiGuild_ClickedMemberGradeSort(Frame); uiGuild_ClickedMemberLvSort(Frame)");
    EXPECT_EQ(List()->GetItemCount(), 3);
}

TEST_F(LuaGlueGuildTest, PagesAndQuestionsByRank)
{
    struct Case
    {
        bool master;
        bool messageShown;
        const char* question;
    };
    const Case cases[] = {{true, true, "disband?"}, {false, false, "leave?"}};
    for (const Case& c : cases)
    {
        MakeGuild(c.master, 1, kGuildThree);
        // The first pass leaves the team page open, so in the second pass this view must also
        // bring the basic page back.
        Run("uiGuild_View(Frame)");
        EXPECT_EQ(Shown("UIImageButton", "GuildMessage_Btn"), c.messageShown);
        EXPECT_TRUE(Shown("UIImageButton", "GuildSecession_Btn"));
        EXPECT_TRUE(Shown("UIWallpaper", "Basic_lnformation"));
        EXPECT_FALSE(Shown("UIWallpaper", "Team_lnformation"));
        EXPECT_TRUE(dynamic_cast<UIRadioButton*>(frame->FindControl("UIRadioButton", "Tap_Basic_Btn"))->GetCheck());
        Run("uiGuild_SetTeamCheck(Frame)");
        EXPECT_TRUE(Shown("UIWallpaper", "Team_lnformation"));
        EXPECT_FALSE(Shown("UIWallpaper", "Basic_lnformation"));
        EXPECT_EQ(Shown("UIImageButton", "GuildMessage_Btn"), c.messageShown);
        Run("uiGuild_ClickedSecede(Frame)");
        // The boxes of both passes pile up in one list, so only the last one belongs to this
        // click.
        EXPECT_EQ(UIManager::Get()->GetMessageBoxes().back(), c.question);
    }
    // Outside a guild: the founding panel and an empty list.
    m_info->ClearGuildInfo();
    Run("uiGuild_View(Frame)");
    EXPECT_TRUE(Shown("UIWallpaper", "Establish_Show"));
    EXPECT_FALSE(Shown("UIWallpaper", "Basic_lnformation"));
    EXPECT_FALSE(Shown("UIImageButton", "GuildSecession_Btn"));
    EXPECT_EQ(List()->GetItemCount(), 0);
    Run("MemberInfoMend(); GuildInvite()");
}

TEST_F(LuaGlueGuildTest, AMasterOutsideTheMemberMapLeavesTheChiefName)
{
    MakeGuild(false, 9, kGuildThree);
    // Master id 9 matches none of the members 1 to 3. The text set beforehand tells an untouched
    // control from one that was emptied.
    dynamic_cast<UIStaticText*>(frame->FindControl("UIStaticText", "Chief_Name"))->SetText("earlier");
    Run("uiGuild_View(Frame)");
    EXPECT_EQ(Text("Chief_Name"), "earlier");
}

TEST_F(LuaGlueGuildTest, TheListFollowsMembersJoiningLeavingAndChanging)
{
    MakeGuild(false, 1, kGuildThree);
    Run("uiGuild_View(Frame)");
    m_info->AddGuildMember(0, 4, 1, "Cato", 0, 0, 3, 3);
    // The call names only the frame; which member is meant comes from the game info, where the
    // addition just made is the latest change.
    Run("uiGuild_GuildMemberAdd(Frame)");
    EXPECT_EQ(Names().back(), "Cato");
    m_info->GetGuildMember(2)->connected = 1;
    m_info->GetGuildMember(2)->combatLevel = 50;
    // Writing to the record does not mark the member as changed, so its id is set here before the
    // update runs.
    m_info->SetChangedGuildMember(2);
    Run("uiGuild_GuildMemberUpdata(Frame)");
    int row = -1;
    // The row is found by its key, so the check does not depend on where the update leaves it.
    for (int i = 0; i < List()->GetItemCount(); ++i)
        if (List()->GetMember(i)->GetKey() == 2)
            row = i;
    ASSERT_GE(row, 0);
    EXPECT_EQ(List()->GetMember(row)->GetOnline(), 1);
    EXPECT_EQ(List()->GetMember(row)->GetCombatLevel(), 50);
    m_info->RemoveGuildMember(3);
    Run("uiGuild_GuildMemberSeceded(Frame)");
    // Three members and Cato made four rows; without Alba three remain.
    EXPECT_EQ(List()->GetItemCount(), 3);
    for (const std::string& name : Names())
        EXPECT_NE(name, "Alba");
    // Members no longer in the map, or without a row, change nothing.
    m_info->SetChangedGuildMember(77);
    Run("uiGuild_GuildMemberUpdata(Frame); uiGuild_GuildMemberSeceded(Frame)");
    // Cato leaves the map but no secession call follows, so his row stays. The add call then finds
    // no member 4 to list, and the count remains 3: Hero, Bran and Cato.
    m_info->RemoveGuildMember(4);
    Run("uiGuild_GuildMemberAdd(Frame)");
    EXPECT_EQ(List()->GetItemCount(), 3);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueGuildTest, ClickingAMemberSelectsItAndOpensTheMenuByRank)
{
    MakeGuild(true, 1, kGuildThree);
    Run("uiGuild_View(Frame)");
    BindObject("Row", List()->GetMember(1));
    // Calls recorded during the view are dropped, so the opened menu can only come from the click.
    UIManager::Get()->ClearCalls();
    Run("uiGuild_ClickedGuildMember(Row)");
    // Compared with the row's own key, so it does not matter which member the sort put in that
    // row.
    EXPECT_EQ(m_info->GetSelectedGuildMember(), List()->GetMember(1)->GetKey());
    EXPECT_TRUE(UiCalled("OpenWindow", UIID_SUB_MENU));
    EXPECT_FALSE(Run("uiGuild_ClickedGuildMember(Frame)").empty()) << "a frame is no member row";
}

TEST_F(LuaGlueGuildTest, NoticeAndFoundationPackets)
{
    MakeGuild(true, 1, kGuildThree);
    Run("uiGuild_View(Frame)");
    auto* notice =
        dynamic_cast<UIMultiLineEditControl*>(frame->FindControl("UIMultiLineEditControl", "Guild_Inform_Text"));
    UIManager::Get()->SetWindowSlot(UIID_GUILD_BOARD, frame);
    Run("uiGuild_ClickedMessageFocus(Frame)");
    EXPECT_EQ(UIManager::Get()->GetFocusEdit(), notice) << "the first press gives the notice the focus";
    EXPECT_TRUE(TakePackets().empty());
    notice->SetText("new notice");
    Run("uiGuild_ClickedMessageFocus(Frame)");
    EXPECT_EQ(UIManager::Get()->GetFocusEdit(), nullptr);
    // The press with the focus already on the notice sends the text and gives the focus up.
    EXPECT_EQ(TakePackets(), (GuildPackets{PacketWriter(968).Text("new notice", 100).U8(0).Finish()}));
    notice->SetText(std::string(150, 'n').c_str());
    // The last press dropped the focus. Without taking it back, the next press would only focus
    // the notice again and send nothing.
    notice->AcquireFocus();
    Run("uiGuild_ClickedMessageFocus(Frame)");
    // Of 150 letters 99 are sent, one fewer than the field's width of 100; the guild name below is
    // cut likewise, from 60 to 49 in a field of 50.
    EXPECT_EQ(TakePackets(), (GuildPackets{PacketWriter(968).Text(std::string(99, 'n'), 100).U8(0).Finish()}));
    UIManager::Get()->SetWindowSlot(UIID_GUILD_BOARD, nullptr);
    auto* name = dynamic_cast<UISingleLineEditControl*>(frame->FindControl("UISingleLineEditControl", "guildName"));
    Run("uiGuildMake_ClickedGuildMake(Frame)");
    EXPECT_TRUE(TakePackets().empty()) << "an empty name sends nothing";
    name->SetText("Ironhold");
    Run("uiGuildMake_ClickedGuildMake(Frame)");
    EXPECT_EQ(TakePackets(), (GuildPackets{PacketWriter(952).Text("Ironhold", 50).U8(0).Finish()}));
    name->SetText(std::string(60, 'g').c_str());
    Run("uiGuildMake_ClickedGuildMake(Frame)");
    EXPECT_EQ(TakePackets(), (GuildPackets{PacketWriter(952).Text(std::string(49, 'g'), 50).U8(0).Finish()}));
}
// The sample guild window: the guild record sent anew (Invalidate) lists each member once, a click
// on a member's row selects it and opens the member menu, and leaving the guild shows the founding
// panel with an empty list.
TEST_F(LuaGlueGuildTest, TheSampleGuildWindowListsTheMembersAndOpensTheMenuOfTheClickedOne)
{
    MakeGuild(false, 1, kGuildThree);
    ASSERT_TRUE(StartSampleFrame("UIGuild.xml"));
    // The second event is the real test: a list filled without being emptied first would hold six
    // rows.
    for (int i = 0; i < 2; ++i)
        frame->ProcessEvent(EVENT_INVALIDATE);
    ASSERT_NE(List(), nullptr);
    std::vector<std::string> names = Names();
    // Only who is listed matters here, so the names are sorted before comparing and the window's
    // own order stays free.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, V({"Alba", "Bran", "Hero"}));
    EXPECT_TRUE(Shown("UIWallpaper", "Basic_lnformation"));
    EXPECT_FALSE(Shown("UIWallpaper", "Establish_Show"));
    UIGuildListBoxItem* bran = nullptr;
    for (int i = 0; i < List()->GetItemCount(); ++i)
        if (List()->GetMember(i)->GetMemberName() == std::string("Bran"))
            bran = List()->GetMember(i);
    ASSERT_NE(bran, nullptr);
    EXPECT_EQ(dynamic_cast<UIStaticText*>(bran->FindControl("UIStaticText", "combatLv"))->GetText(),
              std::string("Lv 12"));
    UIManager::Get()->ClearCalls();
    // The right button is pressed on the row itself, so the selection and the menu come through
    // the sample window's handlers and not through a direct script call.
    bran->OnRButtonDown(4, 4);
    EXPECT_EQ(m_info->GetSelectedGuildMember(), 2);
    EXPECT_TRUE(UiCalled("OpenWindow", UIID_SUB_MENU));
    EXPECT_TRUE(TakeReports().empty());

    m_info->ClearGuildInfo();
    frame->ProcessEvent(EVENT_INVALIDATE);
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_TRUE(Shown("UIWallpaper", "Establish_Show"));
    EXPECT_FALSE(Shown("UIWallpaper", "Team_lnformation"));
    EXPECT_FALSE(Shown("UIImageButton", "GuildSecession_Btn"));
    EXPECT_TRUE(TakeReports().empty());
}

// The sample guild member windows: their buttons send nothing, and each closes its own window.
TEST_F(LuaGlueGuildTest, TheSampleMemberWindowsButtonsSendNothingAndTheirCloseClosesThem)
{
    const std::pair<const char*, int32_t> windows[] = {{"UIGuildMemberInfo.xml", UIID_GUILD_MEMBER_INFO},
                                                       {"UIGuildMemberInvite.xml", UIID_GUILD_MEMBER_INVITE}};
    for (const auto& [file, uiid] : windows)
    {
        // Loading may leave reports of its own; they are taken away before the button is tried.
        LoadFrame(LuaGlueSampleLayout(file));
        TakeReports();
        auto* action = dynamic_cast<UIControl*>(
            frame->FindControl("UIImageButton", uiid == UIID_GUILD_MEMBER_INFO ? "mend" : "invite"));
        ASSERT_NE(action, nullptr) << file;
        // No script file of the sample windows is here: a frame's first handler reports it missing,
        // and nothing else may be reported.
        const size_t before = m_reports.size();
        action->RunHandler("OnClick");
        for (size_t i = before; i < m_reports.size(); ++i)
            EXPECT_NE(m_reports[i].text.find("common.lua: No such file"), std::string::npos)
                << file << ": " << m_reports[i].text;
        TakeReports();
        EXPECT_TRUE(TakePackets().empty()) << file;
        // The frame is entered in the window's slot so that the empty slot after the click shows
        // that the close button reached this very window.
        UIManager::Get()->SetWindowSlot(uiid, frame);
        auto* close = dynamic_cast<UIControl*>(frame->FindControl("UITextButton", "close"));
        ASSERT_NE(close, nullptr) << file;
        close->RunHandler("OnClick");
        // The frame and its close button are gone by now, so only the manager and the reports are
        // asked.
        EXPECT_EQ(UIManager::Get()->GetWindow(uiid), nullptr) << file;
        EXPECT_TRUE(TakeReports().empty()) << file;
        frame = nullptr; // deleted by its close
        LoadFrame("");
    }
}
} // namespace
