// The party windows' functions: messenger rows by leadership and connection, selection with its
// backgrounds and target, the member state window's gauges and buffs, the loot option steps and
// the bytes of the party packets.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueParty.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/world/GameWorld.h"
#include "platform/os/ByteOrder.h"
#include "support/net/PacketWriter.h"

#include <cstring>

namespace
{
// The body is either the settings element of the control or whole nested objects. PartyStateLayout
// uses the second form to put buff icons inside their row and the rows inside a slot.
std::string PartyTestObject(const char* cls, const std::string& name, const std::string& body = "")
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='0' width='40' height='16'>" + body +
           "</Object>";
}

std::string PartyMessengerLayout()
{
    std::string xml = "<UIXmlFrame name='msn' x='0' y='0' width='300' height='400'>";
    xml += PartyTestObject("UIWallpaper", "PartyBefore_Join");
    for (const char* b : {"Make_Btn", "Ask_Btn", "Expulsion_Btn", "Secession_Btn", "PartyLookBtn"})
        xml += PartyTestObject("UIImageButton", b);
    xml += PartyTestObject("UIStaticText", "PartyTitle", "<UIStaticText/>");
    for (const char* r : {"Party_Btn", "Friend_Btn", "Guild_Btn", "Intercept_Btn"})
        xml += PartyTestObject("UIRadioButton", r, "<UIRadioButton groupid='1'/>");
    for (int n = 0; n < 9; ++n)
    {
        const std::string i = std::to_string(n);
        xml += PartyTestObject("UIStaticToggleText", "NickName" + i, "<UIStaticText/>");
        xml += PartyTestObject("UIStaticText", "Level" + i, "<UIStaticText/>");
        // The background of the first row has a name of its own, "Party_Chief0", while rows 1 to 8
        // use "Party_Login" and their number. The Wallpaper helper repeats this rule and must
        // change together with it.
        xml += PartyTestObject("UIWallpaper", n == 0 ? "Party_Chief0" : "Party_Login" + i);
        xml += PartyTestObject("UIIcon", "JobIcon" + i);
    }
    xml += PartyTestObject("UIStaticText", "itemDishtext", "<UIStaticText/>");
    return xml + "</UIXmlFrame>";
}

// The windows are nested: a slot "buff0" to "buff8" holds the member's controls and two buff rows,
// and each buff row holds five icons. Hiding a slot therefore concerns one window, not all its
// parts.
std::string PartyStateLayout()
{
    std::string xml = "<UIXmlFrame name='state' x='0' y='0' width='300' height='600'>";
    xml += PartyTestObject("UIWallpaper", "UIWallpaper");
    for (int n = 0; n < 9; ++n)
    {
        const std::string i = std::to_string(n);
        std::string icons;
        // The same five icon names are used in all slots and in both rows, so an icon can be found
        // by name only from its own row. BuffIcon searches that way.
        for (int k = 0; k < 5; ++k)
            icons += PartyTestObject("UIIcon", "buff" + std::to_string(k));
        std::string slot =
            PartyTestObject("UICheckBox", "normal" + i, "<UICheckBox/>") + PartyTestObject("UIIcon", "JobIcon" + i) +
            PartyTestObject("UIStaticText", "NickName" + i, "<UIStaticText/>") +
            PartyTestObject("UIStaticText", "Level" + i, "<UIStaticText/>") + PartyTestObject("UIGage", "hpgage" + i) +
            PartyTestObject("UIGage", "mpgage" + i) + PartyTestObject("UIWallpaper", "Buff_Icon_up" + i, icons) +
            PartyTestObject("UIWallpaper", "Buff_Icon_down" + i, icons);
        xml += PartyTestObject("UIWallpaper", "buff" + i, slot);
    }
    return xml + "</UIXmlFrame>";
}

// A readable form of one member. MakeParty turns it into the byte record that the game info
// accepts.
struct SPartyTestMember
{
    int32_t index;
    const char* name;
    bool online;
    uint64_t objectId;
    uint8_t combatJob;
    uint8_t lifeJob;
    uint8_t currentJob; // 0 the life job
    int32_t combatLevel;
    int32_t lifeLevel;
    int32_t hp, maxHp, mp, maxMp;
};

class LuaGluePartyTest : public LuaGlueTest
{
protected:
    // Written in the constructor, which runs before any SetUp, so the table is on disk before the
    // set-up starts. The type ids 1 and 2 are the combat and life jobs of the test members.
    LuaGluePartyTest()
    {
        WriteXml("PcJobClassInfo.xml",
                 "<R><ComBatJob typeId='1' typeName='Warrior' exp='e' pcInfoImageName='warrior.dds' "
                 "statusImageName='s' gageType='2' jobCoolTime='3' baseSkill1='1001' baseSkill2='0'/>"
                 "<LifeJob typeId='2' typeName='Smith' exp='e' pcInfoImageName='smith.dds' statusImageName='s' "
                 "gageType='0' jobCoolTime='0' baseSkill1='0' baseSkill2='0'/></R>");
    }
    // Buffs 20 to 25 go to the upper row, 26 and 27 to the lower one.
    std::string Buffs() const override
    {
        // The detail text is "d" and the id, and the tests read it back as the icon's text: "d20"
        // proves that the icon shows buff 20.
        std::string buffs;
        for (int id = 20; id < 28; ++id)
            buffs += "<buff id='" + std::to_string(id) + "' buffExp='e' imageName='i' smallImageName='s" +
                     std::to_string(id) + ".dds' buffType='" + (id >= 26 ? "1" : "0") +
                     "' stun='0'><Subject><SubjectList subjectLevel='0' detail='d" + std::to_string(id) +
                     "'/></Subject></buff>";
        return buffs;
    }
    std::string Layout() const override { return PartyMessengerLayout(); }
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        // The last two texts belong to the loot option: 1 shows "by turns" and 2 shows "free".
        return {{8, "disband?"}, {9, "leave?"}, {15, "expel?"}, {122, "by turns"}, {123, "free"}};
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        ClearReports();
    }

    // A party of the player (index 1) and the members given; the leader's index as given.
    void MakeParty(int32_t leader, const std::vector<SPartyTestMember>& others)
    {
        // Clearing first lets a test call this again with another leader or other members, with
        // nothing left of the party before.
        m_info->ClearPartyInfo();
        m_info->SetInParty(1);
        m_info->SetMyPartyIndex(1);
        m_info->SetPartyLeaderIndex(leader);
        m_info->SetPartyLeader(leader == 1 ? 1 : 0);
        m_info->SetPartyName("Heroes");
        std::vector<SPartyTestMember> all = others;
        // The player is a member like the others and is added last, with index 1. The windows
        // leave this record out, so Alba appears in the first row when the player leads.
        all.push_back({1, "Hero", true, 0x100, 1, 2, 1, 10, 5, 1, 1, 1, 1});
        for (const SPartyTestMember& m : all)
        {
            // Starting from zeroes ends the name without writing a terminator and gives the unused
            // bytes between the fields a fixed value. The name runs from byte 4 to the online flag
            // at 30, so it may have at most 25 characters if a zero is to follow.
            uint8_t e[SPartyMemberInfo::ELEMENT_SIZE] = {};
            WriteLE32(e, static_cast<uint32_t>(m.index));
            std::memcpy(e + 4, m.name, std::strlen(m.name));
            e[30] = m.online ? 1 : 0;
            // The 64-bit id goes in as two halves, low half first. Alba's 0x300000003 becomes 3 at
            // byte 32 and 3 at byte 36, so a reader that ignored the upper half would get another
            // id.
            WriteLE32(e + 32, static_cast<uint32_t>(m.objectId));
            WriteLE32(e + 36, static_cast<uint32_t>(m.objectId >> 32));
            e[40] = m.combatJob;
            e[41] = m.lifeJob;
            e[42] = m.currentJob;
            WriteLE32(e + 44, static_cast<uint32_t>(m.combatLevel));
            WriteLE32(e + 48, static_cast<uint32_t>(m.lifeLevel));
            WriteLE32(e + 52, static_cast<uint32_t>(m.hp));
            WriteLE32(e + 56, static_cast<uint32_t>(m.maxHp));
            WriteLE32(e + 60, static_cast<uint32_t>(m.mp));
            WriteLE32(e + 64, static_cast<uint32_t>(m.maxMp));
            // A failed assertion leaves this method but not the calling test, which then goes on
            // with an incomplete party.
            ASSERT_TRUE(m_info->AddPartyMember(e, sizeof(e)));
        }
    }
    template <typename T>
    T* Control(const char* cls, const std::string& name)
    {
        return dynamic_cast<T*>(frame->FindControl(cls, name.c_str()));
    }
    // The name fields are toggle texts in the messenger layout but plain texts in the state
    // window, so the toggle class is tried first. The control must exist as one of the two, since
    // the second result is used unchecked.
    std::string Text(const std::string& name)
    {
        if (auto* toggle = Control<UIStaticToggleText>("UIStaticToggleText", name))
            return toggle->GetText();
        return Control<UIStaticText>("UIStaticText", name)->GetText();
    }
    std::string Wallpaper(int row)
    {
        return Control<UIWallpaper>("UIWallpaper", row == 0 ? "Party_Chief0" : "Party_Login" + std::to_string(row))
            ->GetWallpaper()
            .GetFileName();
    }
    // Finds the control in the same two steps as Text and returns the first three colour
    // components, which the tests compare with fixed triples.
    std::vector<int> Colour(const std::string& name)
    {
        UIStaticText* text = Control<UIStaticToggleText>("UIStaticToggleText", name);
        if (!text)
            text = Control<UIStaticText>("UIStaticText", name);
        const UIFont& font = text->GetFont();
        return {font.m_color[0], font.m_color[1], font.m_color[2]};
    }
    bool Enabled(const char* name) { return Control<UIButton>("UIImageButton", name)->IsEnabled(); }
    // Wraps a packet in a list for the comparison with TakePackets, so a test also fails when a
    // second packet was sent.
    static std::vector<std::vector<uint8_t>> One(std::vector<uint8_t> p) { return {std::move(p)}; }
};

// Fighting on the combat job, so level 12 and "Warrior" are shown. 50 of 200 hit points give a
// gauge of 25 percent, and the maximum of 0 mana tests the division by zero.
const SPartyTestMember kPartyAlba = {3, "Alba", true, 0x300000003ull, 1, 2, 1, 12, 7, 50, 200, 0, 0};
// Offline and on the life job (currentJob 0), so the windows show the life level 9 and "Smith" and
// not the combat level 4.
const SPartyTestMember kPartyBran = {5, "Bran", false, 0x500, 1, 2, 0, 4, 9, 10, 10, 5, 20};

TEST_F(LuaGluePartyTest, TheLeadersMessengerShowsTheOthersAndItsButtons)
{
    MakeParty(1, {kPartyAlba});
    EXPECT_TRUE(Run("uiPartysMsn_View(Frame)").empty());
    EXPECT_EQ(Text("PartyTitle"), "Heroes");
    EXPECT_TRUE(Enabled("Ask_Btn"));
    EXPECT_TRUE(Enabled("Expulsion_Btn"));
    EXPECT_TRUE(Enabled("Secession_Btn"));
    EXPECT_FALSE(Enabled("Make_Btn"));
    EXPECT_FALSE(Enabled("PartyLookBtn"));
    EXPECT_FALSE(Control<UIWallpaper>("UIWallpaper", "PartyBefore_Join")->IsShowed());
    EXPECT_EQ(Text("NickName0"), "Alba");
    // The row keeps the member's party index, here 3, and not the row number 0. An empty row holds
    // -1, as the test outside a party shows.
    EXPECT_EQ(Control<UIStaticToggleText>("UIStaticToggleText", "NickName0")->GetDataIndex(), 3);
    EXPECT_EQ(Text("Level0"), "12");
    EXPECT_EQ(Colour("Level0"), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(Wallpaper(0), "UIMSN\\Messenger_Party_Login.dds");
    auto* icon = Control<UIIcon>("UIIcon", "JobIcon0");
    EXPECT_EQ(icon->GetText(), "Warrior Lv.12");
    // The eight rows without a member must be reset as well: the neutral background and an empty
    // level.
    for (int row = 1; row < 9; ++row)
    {
        EXPECT_EQ(Wallpaper(row), "UIMSN\\Messenger_Party_Normal.dds") << row;
        EXPECT_EQ(Text("Level" + std::to_string(row)), "");
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGluePartyTest, AMembersFirstRowIsTheLeaderGoldOnlineGreyOffline)
{
    struct Case
    {
        bool online;
        const char* image;
        std::vector<int> colour;
    };
    const Case cases[] = {{true, "UIMSN\\Messenger_Party_Chief.dds", {255, 212, 87}},
                          {false, "UIMSN\\Messenger_Party_Logoff.dds", {128, 128, 128}}};
    for (const Case& c : cases)
    {
        // A copy of Bran is changed, so the shared constant stays offline for the other tests.
        SPartyTestMember leader = kPartyBran;
        leader.online = c.online;
        // With index 5 as leader the player is an ordinary member. The leader takes the first row
        // and Alba follows, and the buttons to ask and expel are disabled.
        MakeParty(5, {leader, kPartyAlba});
        Run("uiPartysMsn_View(Frame)");
        EXPECT_EQ(Text("NickName0"), "Bran");
        EXPECT_EQ(Text("Level0"), "9") << "the life level while on the life job";
        EXPECT_EQ(Colour("NickName0"), c.colour);
        EXPECT_EQ(Wallpaper(0), c.image);
        EXPECT_EQ(Text("NickName1"), "Alba");
        EXPECT_FALSE(Enabled("Ask_Btn"));
        EXPECT_FALSE(Enabled("Expulsion_Btn"));
        EXPECT_EQ(Control<UIIcon>("UIIcon", "JobIcon0")->GetText(), "Smith Lv.9");
    }
}

TEST_F(LuaGluePartyTest, OutsideAPartyTheRowsEmptyAndOnlyMakeIsOffered)
{
    MakeParty(1, {kPartyAlba});
    // The view is filled once with a party, so the checks below prove that old contents are
    // removed and not merely that a new frame is empty.
    Run("uiPartysMsn_View(Frame)");
    m_info->ClearPartyInfo();
    Run("uiPartysMsn_View(Frame)");
    EXPECT_TRUE(Enabled("Make_Btn"));
    EXPECT_FALSE(Enabled("Ask_Btn"));
    EXPECT_FALSE(Enabled("Secession_Btn"));
    EXPECT_TRUE(Control<UIWallpaper>("UIWallpaper", "PartyBefore_Join")->IsShowed());
    EXPECT_EQ(Text("NickName0"), "");
    EXPECT_EQ(Control<UIStaticToggleText>("UIStaticToggleText", "NickName0")->GetDataIndex(), -1);
    EXPECT_EQ(Text("PartyTitle"), "");
    EXPECT_EQ(String("GetPartyName()"), "");
    // The leader's and the member's functions do nothing outside a party.
    UIManager::Get()->ClearCalls();
    Run("uiPartysMsn_Disband(Frame); PartySetting(); PartyExpulsion(); uiPartysMsn_PartyMemberSelected(Frame, 0, true)");
    EXPECT_TRUE(UIManager::Get()->GetCalls().empty());
}

TEST_F(LuaGluePartyTest, SelectingARowTargetsItsMemberAndMarksItsBackground)
{
    MakeParty(1, {kPartyAlba, kPartyBran});
    // Alba's character is in sight; Bran, offline, is not.
    const bool ownWorld = !CGameWorld::Exists();
    if (ownWorld)
        CGameWorld::Create();
    // The object gets the id from Alba's party record. That shared id is how selecting a row finds
    // a character to target.
    ASSERT_TRUE(CGameWorld::Get()->AddObject(kPartyAlba.objectId, OBJECT_KIND_PC, kPartyAlba.name));
    Run("uiPartysMsn_View(Frame)");
    Run("uiPartysMsn_PartyMemberSelected(Frame, 0, false)");
    EXPECT_EQ(m_info->GetSelectedPartyMemberIndex(), 0);
    EXPECT_EQ(static_cast<uint64_t>(*m_info->GetRequestedTargetId()), kPartyAlba.objectId);
    EXPECT_EQ(Wallpaper(0), "UIMSN\\Messenger_Party_Selection.dds");
    EXPECT_EQ(Wallpaper(1), "UIMSN\\Messenger_Party_Logoff.dds");
    // An offline member is selected, its background stays; out of sight it is no target.
    Run("uiPartysMsn_PartyMemberSelected(Frame, 1, false)");
    // Selection and target part here: the selected row moves to Bran, while the target stays
    // Alba's because no object with Bran's id is in the world.
    EXPECT_EQ(m_info->GetSelectedPartyMemberIndex(), 1);
    EXPECT_EQ(static_cast<uint64_t>(*m_info->GetRequestedTargetId()), kPartyAlba.objectId);
    EXPECT_EQ(Wallpaper(1), "UIMSN\\Messenger_Party_Logoff.dds");
    // Alba's row loses the selection picture although the newly selected row gets none, so the old
    // mark is removed in any case.
    EXPECT_EQ(Wallpaper(0), "UIMSN\\Messenger_Party_Login.dds");
    // An empty row is never selected; the menu opens for the leader's set.
    Run("uiPartysMsn_PartyMemberSelected(Frame, 4, true)");
    EXPECT_EQ(m_info->GetSelectedPartyMemberIndex(), 1);
    EXPECT_FALSE(UiCalled("OpenWindow", UIID_SUB_MENU));
    Run("uiPartysMsn_PartyMemberSelected(Frame, 0, true)");
    EXPECT_TRUE(UiCalled("OpenWindow", UIID_SUB_MENU));
    // The two extreme integers and 9, the first number after the last row 8. None of them may
    // reach a row, so the selection stays at 0.
    for (const char* row : {"-2147483648", "2147483647", "9"})
        Run(std::string("uiPartysMsn_PartyMemberSelected(Frame, ") + row + ", false)");
    EXPECT_EQ(m_info->GetSelectedPartyMemberIndex(), 0);
    if (ownWorld)
        CGameWorld::Destroy();
}

TEST_F(LuaGluePartyTest, QuestionsAndWindowsOfTheButtons)
{
    MakeParty(1, {kPartyAlba});
    // Without a selected member there is nobody to expel, and no question may appear.
    m_info->SetSelectedPartyMemberIndex(-1);
    Run("PartyExpulsion()");
    EXPECT_TRUE(UIManager::Get()->GetMessageBoxes().empty());
    m_info->SetSelectedPartyMemberIndex(0);
    Run("PartyExpulsion(); uiPartysMsn_Disband(Frame)");
    // With the leadership at Alba the same Disband call asks "leave?" where it asked "disband?"
    // before.
    MakeParty(3, {kPartyAlba});
    Run("uiPartysMsn_Disband(Frame)");
    // The list is compared as a whole, so the order of the questions counts and none may appear
    // twice.
    EXPECT_EQ(UIManager::Get()->GetMessageBoxes(), (std::vector<std::string>{"expel?", "disband?", "leave?"}));
    // The leader's setting button opens, then closes its window; a member's does nothing.
    Run("PartySetting()");
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_PARTY_SETTING));
    MakeParty(1, {kPartyAlba});
    Run("PartySetting()");
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_PARTY_SETTING));
    Run("PartySetting()");
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_PARTY_SETTING));
    Run("PartyMake(); PartyInvitation()");
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_PARTY_NAME_MAKE));
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_PARTY_INVITATION));
    EXPECT_EQ(String("GetPartyName()"), "Heroes");
}

TEST_F(LuaGluePartyTest, PartyPacketsCarryTheirFields)
{
    // The edit field takes up to 100 characters, so the 60 letters used below arrive whole and the
    // cutting is left to the packet code.
    LoadFrame("<UIXmlFrame name='make' x='0' y='0' width='200' height='40'>"
              "<Object class='UISingleLineEditControl' name='name' x='0' y='0' width='200' height='20'>"
              "<UIEditControl maxtext='100'/></Object></UIXmlFrame>");
    // The script gets the edit control as a global of this name, as PartyNameMake takes the
    // control and not its text.
    BindObject("NameEdit", frame->FindControl("UISingleLineEditControl", "name"));
    dynamic_cast<UIEditControl*>(frame->FindControl("UISingleLineEditControl", "name"))->SetText("Brave");
    Run("PartyNameMake(NameEdit)");
    // The packet is the name in a field of 40 bytes and one byte of 0. The party's name in the
    // game info is already the new one right after sending, with no answer awaited.
    EXPECT_EQ(TakePackets(), One(PacketWriter(901).Text("Brave", 40).U8(0).Finish()));
    EXPECT_STREQ(m_info->GetPartyName(), "Brave");
    // A name longer than its field is cut to 39 bytes.
    dynamic_cast<UIEditControl*>(frame->FindControl("UISingleLineEditControl", "name"))
        ->SetText(std::string(60, 'n').c_str());
    Run("PartyNameMake(NameEdit)");
    EXPECT_EQ(TakePackets(), One(PacketWriter(901).Text(std::string(39, 'n'), 40).U8(0).Finish()));
    Run("uiPartyInvitation_PcInvitation('Alba')");
    EXPECT_EQ(TakePackets(), One(PacketWriter(910).Text("Alba", 25).U8(0).Finish()));
    // 5000 characters are cut to 24, which leaves the last byte of the 25-byte field for the
    // ending zero.
    Run("uiPartyInvitation_PcInvitation(string.rep('x', 5000))");
    EXPECT_EQ(TakePackets(), One(PacketWriter(910).Text(std::string(24, 'x'), 25).U8(0).Finish()));
}

TEST_F(LuaGluePartyTest, TheLootOptionStepsWithinOneAndTwo)
{
    m_info->SetPartyLootOption(2);
    Run("uiPartySetting_Init(Frame)");
    EXPECT_EQ(Text("itemDishtext"), "free");
    struct Step
    {
        bool up;
        int option;
        const char* text;
    };
    // The steps follow one another. The first Up finds 2 already at the upper limit, the second
    // Down finds 1 at the lower one, and the last Up returns to 2, the value then sent in packet
    // 920.
    const Step steps[] = {{true, 2, "free"}, {false, 1, "by turns"}, {false, 1, "by turns"}, {true, 2, "free"}};
    for (const Step& s : steps)
    {
        Run(std::string("uiPartySetting_SelectItemDivision(Frame, ") + (s.up ? "true" : "false") + ")");
        // The steps work on a separate working value of the glue; uiPartySetting_Conclusion is
        // what sends it.
        EXPECT_EQ(LuaGlue::PartyWorkingLootOption(), s.option);
        EXPECT_EQ(Text("itemDishtext"), s.text);
    }
    Run("uiPartySetting_Conclusion()");
    EXPECT_EQ(TakePackets(), One(PacketWriter(920).U8(2).Finish()));
    // An option from outside 1..2 empties the text without a dialog.
    m_info->SetPartyLootOption(7);
    Run("uiPartySetting_Init(Frame)");
    EXPECT_EQ(Text("itemDishtext"), "");
    EXPECT_TRUE(TakeReports().empty());
}

// Keeps the party helpers and tables of the base fixture and changes just the layout, so the state
// window's functions find their slots.
class LuaGluePartyStateTest : public LuaGluePartyTest
{
protected:
    std::string Layout() const override { return PartyStateLayout(); }
    // The lookup goes through the row's wallpaper. A search from the frame could return the icon
    // of the same name from another slot or row.
    UIIcon* BuffIcon(int slot, bool up, int k)
    {
        UIWindow* wall = frame->FindControl("UIWallpaper",
                                            ((up ? "Buff_Icon_up" : "Buff_Icon_down") + std::to_string(slot)).c_str());
        return dynamic_cast<UIIcon*>(wall->FindControl("UIIcon", ("buff" + std::to_string(k)).c_str()));
    }
};

TEST_F(LuaGluePartyStateTest, SlotsShowGaugesAndBuffsByRow)
{
    MakeParty(1, {kPartyAlba, kPartyBran});
    // This points into the party list itself, so the effects written below are seen by the view.
    // Calling MakeParty again would rebuild the list and make the pointer unusable.
    SPartyMemberInfo* alba = m_info->FindPartyMember(3);
    ASSERT_NE(alba, nullptr);
    // Six buffs of the up row, two of the down row and one without record.
    const int ids[] = {20, 26, 21, 22, 99, 23, 24, 27, 25};
    for (size_t i = 0; i < std::size(ids); ++i)
        alba->effects[i] = {static_cast<int32_t>(i + 1), {ids[i], 0, 0}};
    EXPECT_TRUE(Run("uiPartyMemberState_View(Frame)").empty());
    EXPECT_FALSE(frame->FindControl("UIWallpaper", "UIWallpaper")->IsShowed());
    EXPECT_TRUE(frame->FindControl("UIWallpaper", "buff0")->IsShowed());
    EXPECT_TRUE(frame->FindControl("UIWallpaper", "buff1")->IsShowed());
    // There are two members besides the player, so the third slot is the first one hidden.
    EXPECT_FALSE(frame->FindControl("UIWallpaper", "buff2")->IsShowed());
    auto* hp = dynamic_cast<UIGage*>(frame->FindControl("UIGage", "hpgage0"));
    EXPECT_FLOAT_EQ(hp->GetPercent(), 25.0f);
    // A maximum of 0 is an empty gauge.
    EXPECT_FLOAT_EQ(dynamic_cast<UIGage*>(frame->FindControl("UIGage", "mpgage0"))->GetPercent(), 0.0f);
    const std::vector<std::string> up = {"d20", "d21", "d22", "d23", "d24"};
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_TRUE(BuffIcon(0, true, k)->IsShowed()) << k;
        EXPECT_EQ(BuffIcon(0, true, k)->GetText(), up[k]);
    }
    EXPECT_EQ(BuffIcon(0, false, 0)->GetText(), "d26");
    EXPECT_EQ(BuffIcon(0, false, 1)->GetText(), "d27");
    // Icons beyond the last buff of a row are hidden. The same holds for Bran's slot, whose member
    // has no effects.
    EXPECT_FALSE(BuffIcon(0, false, 2)->IsShowed());
    EXPECT_FALSE(BuffIcon(1, true, 0)->IsShowed());
    EXPECT_TRUE(TakeReports().empty()) << "a buff without record is skipped without a dialog";
}

TEST_F(LuaGluePartyStateTest, ClickingASlotChecksItAndUncheckingClearsAll)
{
    MakeParty(1, {kPartyAlba, kPartyBran});
    // Bran's character is in sight: the click makes it the target.
    const bool ownWorld = !CGameWorld::Exists();
    if (ownWorld)
        CGameWorld::Create();
    // Bran is offline in the party record, but an object with his id is in the world. The target
    // depends on that object, so the click below can target him.
    ASSERT_TRUE(CGameWorld::Get()->AddObject(kPartyBran.objectId, OBJECT_KIND_PC, kPartyBran.name));
    Run("uiPartyMemberState_View(Frame)");
    Run("uiPartyMemberState_ClickPartyMember(1, false, Frame)");
    auto check = [&](int n) {
        return dynamic_cast<UICheckBox*>(frame->FindControl("UICheckBox", ("normal" + std::to_string(n)).c_str()))
            ->GetCheck();
    };
    // The slots are check boxes without a common group, so the function itself has to see to it
    // that just the clicked one is checked.
    EXPECT_FALSE(check(0));
    EXPECT_TRUE(check(1));
    EXPECT_EQ(m_info->GetSelectedPartyMemberIndex(), 1);
    EXPECT_EQ(static_cast<uint64_t>(*m_info->GetRequestedTargetId()), kPartyBran.objectId);
    Run("uiPartyMemberState_UnCheckClickPartyMember(Frame)");
    EXPECT_FALSE(check(1));
    EXPECT_TRUE(TakeReports().empty());
    if (ownWorld)
        CGameWorld::Destroy();
}
// The sample member state window: the joining packet's Invalidate shows the new member's slot, a
// click checks a slot, and the target's cancel (UnSelectAll) unchecks every slot.
TEST_F(LuaGluePartyStateTest, TheSampleStateWindowFollowsTheJoinsAndTheTargetsCancel)
{
    // The party exists before the window starts, so its first view already has one member and the
    // second slot is hidden.
    MakeParty(1, {kPartyAlba});
    ASSERT_TRUE(StartSampleFrame("UIPartyMemberState.xml"));
    ASSERT_NE(frame->FindControl("UIWallpaper", "buff1"), nullptr);
    EXPECT_FALSE(frame->FindControl("UIWallpaper", "buff1")->IsShowed());
    // Changing the party does not update the window by itself. The Invalidate event in the next
    // step makes it read the members again.
    MakeParty(1, {kPartyAlba, kPartyBran});
    frame->ProcessEvent(EVENT_INVALIDATE);
    EXPECT_TRUE(frame->FindControl("UIWallpaper", "buff1")->IsShowed());
    EXPECT_EQ(Text("NickName1"), "Bran");
    auto* slot = Control<UICheckBox>("UICheckBox", "normal1");
    ASSERT_NE(slot, nullptr);
    // Runs the handler written in the sample layout, so this also tests that the layout passes the
    // right slot number to the function.
    slot->RunHandler("OnClick");
    EXPECT_TRUE(slot->GetCheck());
    EXPECT_EQ(m_info->GetSelectedPartyMemberIndex(), 1);
    frame->ProcessEvent(EVENT_UNSELECT_ALL);
    EXPECT_FALSE(slot->GetCheck());
    EXPECT_TRUE(TakeReports().empty());
}

// The sample setting window: the party's name and its loot option, stepped by its buttons and
// shown again when the option comes back from the server (Invalidate).
TEST_F(LuaGluePartyTest, TheSampleSettingWindowShowsThePartyAndItsOption)
{
    MakeParty(1, {kPartyAlba});
    // Set before the window starts, because its first view takes the working option from here.
    m_info->SetPartyLootOption(2);
    ASSERT_TRUE(StartSampleFrame("UIPartySetting.xml"));
    ASSERT_NE(Control<UIStaticText>("UIStaticText", "partyName"), nullptr);
    EXPECT_EQ(Text("partyName"), "Heroes");
    EXPECT_EQ(Text("itemDishtext"), "free");
    Control<UIButton>("UITextButton", "down")->RunHandler("OnClick");
    EXPECT_EQ(Text("itemDishtext"), "by turns");
    // The step down changed the working option from 2 to 1, and the packet must carry that 1.
    Control<UIButton>("UITextButton", "ok")->RunHandler("OnClick");
    EXPECT_EQ(TakePackets(), One(PacketWriter(920).U8(1).Finish()));
    m_info->SetPartyLootOption(1);
    // The text is emptied by hand. It already read "by turns", so without this the check after
    // Invalidate would pass even if the event did nothing.
    Control<UIStaticText>("UIStaticText", "itemDishtext")->SetText("");
    frame->ProcessEvent(EVENT_INVALIDATE);
    EXPECT_EQ(Text("itemDishtext"), "by turns");
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
