// A trade, the post and a party driven by the interface's script functions against
// tools/testserver's trade, mail and party scenarios: accepting Ayla's request, putting in an
// item and typed money, ready and trade to the end; reading a mail, taking its attachment,
// writing and sending one with an item stack and money; making a party from the messenger and
// inviting Ayla into it. The server logs the bytes of every packet it decrypts.
#include "LuaGlueE2eFixture.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueParty.h"
#include "client/scene/ScreenFade.h"
#include "client/script/LuaGlueTarget.h"
#include "client/script/ScriptFunctions.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMultiLineEditControl.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/Time.h"
#include "support/TempDir.h"
#include "support/net/PacketWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{
// The partner id the trade scenario must use. GetTradePartner returns a signed 64-bit value, so
// the comparison casts this constant.
constexpr uint64_t kTradeMailAyla = 0x700000003ull;

// The name and body go into the XML unescaped, and the attributes use single quotes, so a name
// must not hold an apostrophe.
std::string TradeMailObject(const char* cls, const std::string& name, const std::string& body = "")
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='0' width='60' height='16'>" + body +
           "</Object>";
}

std::string TradeMailEdit(const std::string& name)
{
    return TradeMailObject("UISingleLineEditControl", name, "<UIEditControl maxtext='200'/>");
}

std::string TradeMailFrame(const std::string& body)
{
    return "<UIXmlFrame name='e2e' x='0' y='0' width='400' height='400'>" + body + "</UIXmlFrame>";
}

// Gives two lower-case digits per byte with no separators, the form the server's log lines use:
// the bytes 0x2e 0x03 become "2e03". The buffer needs three characters, two digits and the
// terminator.
std::string TradeMailHex(const std::vector<uint8_t>& bytes)
{
    std::string hex;
    char b[4];
    for (uint8_t v : bytes)
    {
        snprintf(b, sizeof(b), "%02x", v);
        hex += b;
    }
    return hex;
}

// The messenger's party page: its buttons, title and nine member rows, and the party-making
// window's name edit.
std::string TradeMailMessenger()
{
    std::string body = TradeMailObject("UIWallpaper", "PartyBefore_Join") + TradeMailEdit("PartyName");
    for (const char* b : {"Make_Btn", "Ask_Btn", "Expulsion_Btn", "Secession_Btn", "PartyLookBtn"})
        body += TradeMailObject("UIImageButton", b);
    body += TradeMailObject("UIStaticText", "PartyTitle", "<UIStaticText/>");
    for (const char* r : {"Party_Btn", "Friend_Btn", "Guild_Btn", "Intercept_Btn"})
        body += TradeMailObject("UIRadioButton", r, "<UIRadioButton groupid='1'/>");
    // Row 0 carries Party_Chief0 where the other rows carry Party_Login1 to Party_Login8, so the
    // mark's name depends on the row. The other names just take the row number.
    for (int n = 0; n < 9; ++n)
    {
        const std::string i = std::to_string(n);
        body += TradeMailObject("UIStaticToggleText", "NickName" + i, "<UIStaticText/>") +
                TradeMailObject("UIStaticText", "Level" + i, "<UIStaticText/>") +
                TradeMailObject("UIWallpaper", n == 0 ? "Party_Chief0" : "Party_Login" + i) +
                TradeMailObject("UIIcon", "JobIcon" + i);
    }
    return TradeMailFrame(body);
}

// Adds short ways to run a script line, start an item drag and find a typed control. The tests act
// through Lua and then check the server's log for what went out, and CGameInfo or the controls for
// what came back.
class LuaGlueTradeMailE2eTest : public LuaGlueE2eTest
{
protected:
    // The result of the run is not passed on, so a script line that does nothing shows up only in
    // the checks that follow it.
    void Run(const std::string& code) { LuaBinder::RunString(L, code.c_str()); }
    // Starts the drag that a script drop function then reads from UIManager. Kind 0 is the source
    // a trade drop accepts as an item, and extra[2] carries the slot that ends up in the packet:
    // Drag(5, 111, 1) followed by TradeDrop sends slot 5, count 1.
    void Drag(int32_t serial, int32_t typeId, int32_t count)
    {
        SDragInfo drag;
        drag.slot = 97;
        drag.m_bDrag = true;
        drag.kind = 0;
        drag.typeId = typeId;
        drag.count = count;
        drag.extra[2] = serial;
        drag.extra[6] = 1;
        UIManager::Get()->StartDrag(&drag);
    }
    // The cast gives null when the control is of another class, and the tests use the result
    // directly, so the loaded layout must hold the name under exactly this class.
    template <typename T>
    T* Control(const char* cls, const std::string& name)
    {
        return dynamic_cast<T*>(m_frame->FindControl(cls, name.c_str()));
    }
};

TEST_F(LuaGlueTradeMailE2eTest, TradeAnItemAndMoney)
{
    CTestServerProcess server({"--dump", "--scenario", KESTRAVA_SOURCE_DIR "/tools/testserver/scenarios/trade.txt"});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();
    // A fatal failure inside a helper ends only the helper. The macro carries it on to the test,
    // which would otherwise go on without a player in the world.
    ASSERT_NO_FATAL_FAILURE(LogInAndEnter(server.GetPort(), true));
    CGameInfo* info = CGameInfo::Get();
    // The scenario's packets arrive over time, so the test polls. The money and the item in slot 5
    // must be there before the trade, since the offer is made from them.
    ASSERT_TRUE(PollUntil([&] { return info->GetMoney() == 12000 && info->GetInventoryItem(5) != nullptr; }));
    ASSERT_TRUE(PollUntil([&] { return UIManager::Get()->IsWindowOpen(UIID_TRADE_ACCEPT); }));

    // Accepting starts the trade with Ayla.
    Run("ClickTradeAccept()");
    ASSERT_TRUE(PollUntil([&] { return info->GetTradePartner() == static_cast<int64_t>(kTradeMailAyla); }));
    std::string layout = TradeMailEdit("pe") + TradeMailEdit("re") + TradeMailObject("UIWallpaper", "AlphaBox");
    for (const char* b : {"ready", "cancle", "trade"})
        layout += TradeMailObject("UIImageButton", b);
    LoadFrame(TradeMailFrame(layout));

    // The sword dropped on the window, then 3 thousands typed as "3x".
    Drag(5, 111, 1);
    Run("TradeDrop(Frame)");
    // The bytes are low byte first: 2803 is 0x0328, packet 808, then slot 5, count 1 and a zero,
    // each in 32 bits.
    ASSERT_TRUE(server.WaitForLog("testserver: bytes 808 2803050000000100000000000000"));
    // A money change is ignored while an earlier change is unanswered, so the sword must be in the
    // offer before any money is typed.
    ASSERT_TRUE(PollUntil([&] { return info->FindOwnTradeItem(5) != nullptr && info->GetOtherTradeMoney() > 0; }));
    Control<UISingleLineEditControl>("UISingleLineEditControl", "pe")->SetText("3x");
    Run("UpdataTradePeder(Frame)");
    // Slot 0 stands for money here. "3x" keeps the digit 3, which means 3 * 1000 = 3000 = 0x0bb8,
    // written b80b0000. With 12000 owned no cap applies.
    ASSERT_TRUE(server.WaitForLog("testserver: bytes 808 280300000000b80b000000000000"));
    EXPECT_STREQ(Control<UISingleLineEditControl>("UISingleLineEditControl", "pe")->GetText(), "3");

    // Ready, both ready, then the trade: the potions arrive and the window closes.
    Run("SetReadyMode(Frame)");
    ASSERT_TRUE(server.WaitForLog("testserver: bytes 814 2e03"));
    // The server has to bring the state to 3 before the next call, because SetReadyMode chooses
    // its step by the current state.
    ASSERT_TRUE(PollUntil([&] { return info->GetTradeState() == 3; }));
    // Two calls are needed: the first moves state 3 to 2 and sends nothing, the second sends
    // packet 819 from state 2.
    Run("SetReadyMode(Frame); SetReadyMode(Frame)");
    ASSERT_TRUE(server.WaitForLog("testserver: bytes 819 3303"));
    ASSERT_TRUE(PollUntil([&] { return info->GetTradeState() == 1 && info->GetInventoryItem(78) != nullptr; }));
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_TRADE));
}

TEST_F(LuaGlueTradeMailE2eTest, SendAndReadAMail)
{
    CTestServerProcess server({"--dump", "--scenario", KESTRAVA_SOURCE_DIR "/tools/testserver/scenarios/mail.txt"});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();
    ASSERT_NO_FATAL_FAILURE(LogInAndEnter(server.GetPort(), true));
    CGameInfo* info = CGameInfo::Get();
    ASSERT_TRUE(PollUntil([&] { return info->GetPosts().size() == 2 && info->GetMoney() == 50000; }));

    // The list shows both mails; the first row's mail is asked for.
    std::string list = TradeMailObject("UIStaticText", "allPage", "<UIStaticText/>");
    for (int n = 0; n < 10; ++n)
        list += TradeMailObject("UIStaticTextClick", "SendSubject_" + std::to_string(n), "<UIStaticText/>") +
                TradeMailObject("UIStaticTextClick", "SendName_" + std::to_string(n), "<UIStaticText/>") +
                TradeMailObject("UICheckBox", "MailIcon_" + std::to_string(n), "<UICheckBox/>");
    LoadFrame(TradeMailFrame(list));
    Run("Post_Init(Frame)");
    Run("Post_DetailSend(1)");
    // 7300 is packet 115, followed by the mail's id 1 in 32 bits.
    ASSERT_TRUE(server.WaitForLog("testserver: bytes 115 730001000000"));
    // The detail view is filled from the received mail, so it must have arrived before
    // PostDetail_View runs.
    ASSERT_TRUE(PollUntil([&] { return info->GetPostDetail().postId == 1; }));

    // The opened mail: its body, three potions in slot 2 and 1500 in money; the potions taken.
    std::string items;
    for (int n = 0; n < 10; ++n)
        items += TradeMailObject("UIItem", "item_" + std::to_string(n));
    LoadFrame(TradeMailFrame(TradeMailObject("UIStaticTextMultilineOptional", "Text") +
                             TradeMailObject("UIStaticText", "SendSubject", "<UIStaticText/>") +
                             TradeMailObject("UIStaticText", "SendName", "<UIStaticText/>") +
                             TradeMailObject("UIStaticText", "pe", "<UIStaticText/>") +
                             TradeMailObject("UIStaticText", "rn", "<UIStaticText/>") +
                             TradeMailObject("UIImageButton", "Receive_Btn") + items));
    Run("PostDetail_View(Frame)");
    UIItem* potions = Control<UIItem>("UIItem", "item_2");
    // This stops the test if the row was not filled, since everything after it takes the
    // attachment from this row.
    ASSERT_EQ(potions->GetItemData()->typeId, 901);
    EXPECT_EQ(potions->GetItemData()->count, 3);
    // The money is shown in two parts, as in the trade window: 1500 gives 1 thousand in "pe" and
    // 500 in "rn".
    EXPECT_STREQ(Control<UIStaticText>("UIStaticText", "pe")->GetText(), "1");
    EXPECT_STREQ(Control<UIStaticText>("UIStaticText", "rn")->GetText(), "500");
    // The script function takes the clicked control as its argument, so the control is first given
    // a Lua name.
    BindWindowObject(L, "Potions", "UIItem", potions);
    Run("PostDetail_ItemDoubleClick(Potions)");
    // 7500 is packet 117 and the value after it is the attachment's slot, 2, matching the row
    // item_2.
    ASSERT_TRUE(server.WaitForLog("testserver: bytes 117 750002000000"));
    // The row is emptied only after the server has confirmed the slot, as PostDetail_DelectItem
    // works from the slot that was taken.
    ASSERT_TRUE(PollUntil([&] { return info->GetTakenPostItem() == 2; }));
    Run("PostDetail_DelectItem(Frame)");
    // Item type 96 marks an empty row.
    EXPECT_EQ(potions->GetItemData()->itemType, 96);

    // A new mail to Ayla with two of the five potions and 1250 in money.
    LoadFrame(TradeMailFrame(TradeMailEdit("SendName") + TradeMailEdit("SendSubject") + TradeMailEdit("pe") +
                             TradeMailEdit("rn") + TradeMailObject("UIMultiLineEditControl", "Text") + items));
    Run("SendPost_Init(Frame)");
    Control<UISingleLineEditControl>("UISingleLineEditControl", "SendName")->SetText("Ayla");
    Control<UISingleLineEditControl>("UISingleLineEditControl", "SendSubject")->SetText("Re");
    Control<UIMultiLineEditControl>("UIMultiLineEditControl", "Text")->SetText("thanks");
    Control<UISingleLineEditControl>("UISingleLineEditControl", "pe")->SetText("1");
    Control<UISingleLineEditControl>("UISingleLineEditControl", "rn")->SetText("250");
    // The row is looked up again because LoadFrame has put a new frame in place. The pointer held
    // in potions belongs to the earlier one.
    BindWindowObject(L, "Slot0", "UIItem", m_frame->FindControl("UIItem", "item_0"));
    Drag(6, 901, 5);
    Run("SendPost_ItemDrop(Slot0, Frame)");
    // Answers the count question for the dropped stack: two of the five potions are to be sent. It
    // has to come between the drop and SendPost_AddItem, which puts the chosen count into the
    // mail.
    LuaGlue::DropSelectItemCount(2);
    Run("SendPost_AddItem(Frame); SendPost_SendMail(Frame)");
    UIManager::Get()->EndDrag();
    PacketWriter mail(121, true);
    // The name and the subject are fixed-width fields, 25 and 50 long, each followed by a zero
    // byte.
    mail.Text("Ayla", 25).U8(0).Text("Re", 50).U8(0);
    // The first of ten attachment entries: inventory slot 6 and count 2, each followed by a zero.
    mail.I32(6).I32(0).I32(2).I32(0);
    // Unused entries are still written, with slot -1, so the fields after them keep their place.
    for (int n = 1; n < 10; ++n)
        mail.I32(-1).I32(0).I32(0).I32(0);
    // The two typed parts are joined again, 1 * 1000 + 250 = 1250. The text's length counts its
    // terminator: "thanks" has 6 characters, so 7 is written.
    mail.I32(0).I32(0).I32(1250).I32(0).U16(7).CString("thanks");
    ASSERT_TRUE(server.WaitForLog("testserver: bytes 121 " + TradeMailHex(mail.Finish())));
}

TEST_F(LuaGlueTradeMailE2eTest, MakeAPartyAndInvite)
{
    CTestServerProcess server({"--dump", "--scenario", KESTRAVA_SOURCE_DIR "/tools/testserver/scenarios/party.txt"});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();
    ASSERT_NO_FATAL_FAILURE(LogInAndEnter(server.GetPort(), true));
    CGameInfo* info = CGameInfo::Get();
    LoadFrame(TradeMailMessenger());
    UIWindow* nameEdit = m_frame->FindControl("UISingleLineEditControl", "PartyName");
    bool known = false;
    // PartyNameMake gets the edit itself as its argument. The Lua class is worked out from the
    // control's own type, so the script sees the methods that fit it.
    BindWindowObject(L, "PartyName", GetLuaClassOfControlType(GetControlTypeId(nameEdit->GetClassName()), known),
                     nameEdit);
    const auto button = [this](const char* name) { return Control<UIImageButton>("UIImageButton", name); };

    // Outside a party only making one is offered; the name typed goes out cut to its field.
    Run("uiPartysMsn_View(Frame)");
    EXPECT_TRUE(button("Make_Btn")->IsEnabled());
    EXPECT_FALSE(button("Ask_Btn")->IsEnabled());
    Run("PartyMake()");
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_PARTY_NAME_MAKE));
    Control<UISingleLineEditControl>("UISingleLineEditControl", "PartyName")->SetText("Brave");
    Run("PartyNameMake(PartyName)");
    ASSERT_TRUE(
        server.WaitForLog("testserver: bytes 901 " + TradeMailHex(PacketWriter(901).Text("Brave", 40).U8(0).Finish())));
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_PARTY_NAME_MAKE));

    // The party comes back led by the player: the leader may invite.
    ASSERT_TRUE(PollUntil([&] { return info->IsInParty() != 0 && info->GetPartyMemberCount() == 1; }));
    EXPECT_TRUE(info->IsPartyLeader());
    EXPECT_STREQ(LuaGlue::GetPartyName(), "Brave");
    // The page is drawn from the party's state at the time of the call, so it is run again after
    // each change.
    Run("uiPartysMsn_View(Frame)");
    EXPECT_FALSE(button("Make_Btn")->IsEnabled());
    EXPECT_TRUE(button("Ask_Btn")->IsEnabled());
    EXPECT_STREQ(Control<UIStaticText>("UIStaticText", "PartyTitle")->GetText(), "Brave");

    const auto row = [this](int n) {
        return std::string(
            Control<UIStaticToggleText>("UIStaticToggleText", "NickName" + std::to_string(n))->GetText());
    };
    // One member, the player, leaves every row free, so row 0 is empty.
    EXPECT_EQ(row(0), "") << "the rows list the other members";

    // The invitation window from the messenger, Ayla's name sent, and she joins as the first row.
    Run("uiPartysMsn_ClickedExile(Frame)");
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_PARTY_INVITATION));
    Run("uiPartyInvitation_PcInvitation('Ayla')");
    ASSERT_TRUE(
        server.WaitForLog("testserver: bytes 910 " + TradeMailHex(PacketWriter(910).Text("Ayla", 25).U8(0).Finish())));
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_PARTY_INVITATION));
    ASSERT_TRUE(PollUntil([&] { return info->GetPartyMemberCount() == 2; }));
    Run("uiPartysMsn_View(Frame)");
    // Two members less the player leave one name, so Ayla takes row 0 and row 1 stays empty.
    EXPECT_EQ(row(0), "Ayla");
    EXPECT_EQ(row(1), "");
}
} // namespace
