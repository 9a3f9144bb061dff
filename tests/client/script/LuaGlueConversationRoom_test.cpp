// The conversation-room dialog, the whisper window and the command menu's drag: the room
// record and its request bytes by kind and life job, the length limits, the password kept in
// its own field, whispers to a partner and to oneself.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/UIComboBoxButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "support/net/PacketWriter.h"

namespace
{
// Runs the room dialog, whisper and command-menu script functions through Lua against a small
// frame and checks what they leave behind. A test puts its input into the game state and the
// frame's controls, calls a function with Run, then reads back the controls, the room record, the
// recorded interface calls and the packets. The frame's name, Friend, is input too: the whisper
// functions take it as the partner's name. The title and password edits accept 100 characters, so
// that texts over the limits reach the functions uncut.
std::string RoomTestLayout()
{
    return "<UIXmlFrame name='Friend' x='0' y='0' width='400' height='300'>"
           "<Object class='UIStaticText' name='dialogName' x='0' y='0' width='200' height='16'><UIStaticText/></Object>"
           "<Object class='UISingleLineEditControl' name='roomTitle' x='0' y='20' width='200' height='16'>"
           "<UIEditControl maxtext='100'/></Object>"
           "<Object class='UISingleLineEditControl' name='roomPassword' x='0' y='40' width='200' height='16'>"
           "<UIEditControl maxtext='100'/></Object>"
           "<Object class='UIComboBoxButton' name='totalEntrance' x='0' y='60' width='100' height='16'/>"
           "<Object class='UIComboBoxButton' name='isPublic' x='0' y='80' width='100' height='16'/>"
           "<Object class='UIStaticText' name='SendName' x='0' y='100' width='200' height='16'><UIStaticText/></Object>"
           "<Object class='UISingleLineEditControl' name='line' x='0' y='120' width='200' height='16'>"
           "<UIEditControl maxtext='3000'/></Object>"
           "<Object class='UIChatHistory' name='Chat_Box' x='0' y='140' width='400' height='100'>"
           "<UIChatHistory lineheight='14' visibleheight='100'/></Object>"
           "</UIXmlFrame>";
}

class LuaGlueRoomTest : public LuaGlueTest
{
protected:
    std::string Layout() const override { return RoomTestLayout(); }
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        // Expected texts are put together from these: 55 or 56 followed by 54 gives the heading
        // "Talk room settings", and 99 filled with "Hero" and "hi [b]" gives "Hero whispers hi
        // [b]". A text changed here changes the expectations below.
        return {{54, "settings"},          {55, "Talk room"},       {56, "Craft room"}, {57, "title too long"},
                {58, "password too long"}, {82, "not to yourself"}, {86, "to %s: %s"},  {99, "%s whispers %s"}};
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        m_info->SetPlayerName("Hero");
        // The entries start at 2, so index i stands for i + 2 members; the tests' limits rely on
        // it.
        for (const char* item : {"2", "3", "4", "5"})
            Combo("totalEntrance")->AddItem(item);
        for (const char* item : {"public", "password"})
            Combo("isPublic")->AddItem(item);
        UIManager::Get()->ClearCalls();
    }
    // Looks in the current frame on each call, so it follows a frame loaded later. Callers use the
    // result unchecked: the name has to be in the layout.
    UIComboBoxButton* Combo(const char* name)
    {
        return dynamic_cast<UIComboBoxButton*>(frame->FindControl("UIComboBoxButton", name));
    }
    UISingleLineEditControl* Edit(const char* name)
    {
        return dynamic_cast<UISingleLineEditControl*>(frame->FindControl("UISingleLineEditControl", name));
    }
    std::string Static(const char* name)
    {
        return dynamic_cast<UIStaticText*>(frame->FindControl("UIStaticText", name))->GetText();
    }
    // Joins the pieces of each history line, so a comparison does not depend on how the line was
    // split up.
    std::vector<std::string> Lines(const char* name)
    {
        std::vector<std::string> out;
        auto* history = dynamic_cast<UIChatHistory*>(frame->FindControl("UIChatHistory", name));
        for (const SFlexLine& line : history->GetLines().GetLines())
        {
            std::string text;
            for (const SFlexPiece& piece : line.pieces)
                text += piece.text;
            out.push_back(text);
        }
        return out;
    }
    // The request in wire order: two fixed-width texts of 41 and 9 bytes, then the member limit
    // and the kind as single bytes.
    static std::vector<uint8_t> RoomPacket(const std::string& name, const std::string& password, uint8_t limit,
                                           uint8_t kind)
    {
        return PacketWriter(1001).Text(name, 41).Text(password, 9).U8(limit).U8(kind).Finish();
    }
};

TEST_F(LuaGlueRoomTest, AnEmptyRecordProposesTheKindAndThePlayersNameSelected)
{
    for (int lifeJob : {0, 101})
    {
        m_info->SetLifeJob(static_cast<uint8_t>(lifeJob));
        // A fresh record makes the dialog propose its own title; one stored earlier would be shown
        // instead.
        m_info->GetConversationRoom() = SConversationRoom();
        const std::string kind = lifeJob == 101 ? "Craft room" : "Talk room";
        EXPECT_TRUE(Run("InitConversationRoomInfoDialog(Frame)").empty());
        EXPECT_EQ(Static("dialogName"), kind + " settings");
        EXPECT_STREQ(Edit("roomTitle")->GetText(), ("[" + kind + "] Hero").c_str());
        // A record without public flag asks for its password.
        EXPECT_EQ(Combo("isPublic")->GetCurSel(), 1);
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueRoomTest, AStoredRoomFillsTheDialogWithItsPasswordOnlyInItsField)
{
    // A reference to the live record, so the changes below are what the next dialog call reads.
    SConversationRoom& room = m_info->GetConversationRoom();
    room.title = "Our room";
    room.password = "secret";
    room.memberLimit = 4;
    room.publicFlag = 0;
    Run("InitConversationRoomInfoDialog(Frame)");
    EXPECT_STREQ(Edit("roomTitle")->GetText(), "Our room");
    EXPECT_STREQ(Edit("roomPassword")->GetText(), "secret");
    // Index 2 is the entry "4": the limit minus the 2 of the first entry.
    EXPECT_EQ(Combo("totalEntrance")->GetCurSel(), 2);
    // Limits outside the list stay on its ends.
    for (auto [limit, sel] : {std::pair{1, 0}, std::pair{99, 3}, std::pair{-5, 0}})
    {
        // The limit 1 would give index -1 and stays on 0; 99 would give 97 and stays on 3, the
        // last entry.
        room.memberLimit = limit;
        Run("InitConversationRoomInfoDialog(Frame)");
        EXPECT_EQ(Combo("totalEntrance")->GetCurSel(), sel) << limit;
    }
}

TEST_F(LuaGlueRoomTest, ApplyingStoresTheRecordAndAsksForTheRoomByKind)
{
    struct Case
    {
        int lifeJob;
        std::string title;
        const char* password;
        int entrance;
        int kind;
        int publicFlag;
        // Null means that the title is stored as typed.
        const char* storedTitle;
    };
    // Kinds 1 and 2 are the talk room without and with a password, 3 and 4 the craft room
    // likewise. An empty title is stored as the player's name, and 40 characters is the longest
    // title accepted.
    const Case cases[] = {
        {0, "Chat", "", 0, 1, 1, "Chat"},
        {0, "Chat", "1234567", 2, 2, 0, "Chat"},
        {101, "", "", 3, 3, 1, "Hero"},
        {101, "Crafters", "pw", 1, 4, 0, "Crafters"},
        {0, std::string(40, 't'), "", 0, 1, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        m_info->SetLifeJob(static_cast<uint8_t>(c.lifeJob));
        m_info->GetConversationRoom() = SConversationRoom();
        const std::string kind = c.lifeJob == 101 ? "Craft room settings" : "Talk room settings";
        Run("InitConversationRoomInfoDialog(Frame)");
        // The fields are set after the dialog call, which fills them itself. isPublic is left as
        // the dialog set it, on the password entry, yet an empty password is expected to give
        // public flag 1: the flag follows the password text.
        Edit("roomTitle")->SetText(c.title.c_str());
        Edit("roomPassword")->SetText(c.password);
        Combo("totalEntrance")->SetCurSel(c.entrance);
        // Without this, a CloseWindow recorded in the previous case would satisfy the check below.
        UIManager::Get()->ClearCalls();
        EXPECT_TRUE(Run("ApplyConversationRoomInfo(Frame)").empty());
        const SConversationRoom& room = m_info->GetConversationRoom();
        EXPECT_EQ(room.kind, c.kind) << c.title;
        EXPECT_EQ(room.publicFlag, c.publicFlag);
        EXPECT_EQ(room.memberLimit, c.entrance + 2);
        EXPECT_EQ(room.kindName, kind);
        // The password never becomes the title.
        EXPECT_EQ(room.title, c.storedTitle ? c.storedTitle : c.title);
        EXPECT_EQ(room.password, c.password);
        EXPECT_TRUE(UiCalled("CloseWindow", UIID_CONVERSATION_ROOM_INFO_DIALOG));
        // Comparing the whole list also proves that exactly one packet went out. Its text is the
        // heading, such as "Talk room settings", while the typed title stays in the record.
        EXPECT_EQ(TakePackets(),
                  std::vector<std::vector<uint8_t>>{RoomPacket(kind, c.password, static_cast<uint8_t>(c.entrance + 2),
                                                               static_cast<uint8_t>(c.kind))});
    }
}

TEST_F(LuaGlueRoomTest, TooLongATitleOrPasswordShowsItsMessageAndSendsNothing)
{
    struct Case
    {
        std::string title;
        std::string password;
        const char* message;
    };
    // The password's field holds 7 bytes and its zero.
    const Case cases[] = {
        {std::string(41, 't'), "", "title too long"},
        {"Chat", "12345678", "password too long"},
        {"Chat", std::string(9, 'p'), "password too long"},
    };
    for (const Case& c : cases)
    {
        // Starts with an empty password, so the last check of the loop shows that a refused one
        // was not stored.
        m_info->GetConversationRoom() = SConversationRoom();
        Edit("roomTitle")->SetText(c.title.c_str());
        Edit("roomPassword")->SetText(c.password.c_str());
        UIManager::Get()->ClearCalls();
        Run("ApplyConversationRoomInfo(Frame)");
        EXPECT_TRUE(TakePackets().empty()) << c.password;
        ASSERT_FALSE(UIManager::Get()->GetMessageBoxes().empty());
        // The newest box is compared, as boxes of earlier cases may still be listed.
        EXPECT_EQ(UIManager::Get()->GetMessageBoxes().back(), c.message);
        EXPECT_FALSE(UiCalled("CloseWindow", UIID_CONVERSATION_ROOM_INFO_DIALOG));
        EXPECT_TRUE(m_info->GetConversationRoom().password.empty());
    }
}

TEST_F(LuaGlueRoomTest, MissingControlsAreReportedByTheirPointers)
{
    // An empty layout gives a frame without controls, so each of the four calls meets a failed
    // look-up.
    LoadFrame("");
    Run("InitConversationRoomInfoDialog(Frame)");
    Run("ApplyConversationRoomInfo(Frame)");
    Run("uiWhisperChat_SendChat(Frame)");
    Run("uiWhisperChat_Init(Frame)");
    // Reports are compared in call order and with their repeats: a name met twice is listed twice.
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"pRoomTypeName", "pRoomTypeName", "pCombo", "pEdit",
                                                       "pChatHistory", "pCharNameStatic"}));
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(LuaGlueRoomTest, WhispersGoToThePartnerAndNotToOneself)
{
    Run("uiWhisperChat_Init(Frame)");
    EXPECT_EQ(Static("SendName"), "To: Friend");
    Edit("line")->SetText("hi [b]");
    EXPECT_TRUE(Run("uiWhisperChat_SendChat(Frame)").empty());
    EXPECT_STREQ(Edit("line")->GetText(), "");
    EXPECT_EQ(Lines("Chat_Box"), std::vector<std::string>{"Hero whispers hi [b]"});
    EXPECT_TRUE(UiCalled("AddChatMessage", 0));
    // The length covers the whole packet: 2 bytes of type, 2 of length, 24 of name and 2 zeros
    // make 30, and "hi [b]" with its closing zero adds 7. The brackets travel unchanged.
    EXPECT_EQ(TakePackets(), std::vector<std::vector<uint8_t>>{
                                 PacketWriter(162).U16(30 + 7).Text("Friend", 24).Zeros(2).CString("hi [b]").Finish()});
    // An empty line only drops the focus.
    Run("uiWhisperChat_SendChat(Frame)");
    EXPECT_TRUE(TakePackets().empty());
    // A window named after the player: the notice, nothing sent, the line emptied.
    frame->SetName("Hero");
    Edit("line")->SetText("me");
    Run("uiWhisperChat_SendChat(Frame)");
    // Checked together with the notice, since an empty packet list alone would also fit a function
    // that did nothing.
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(UIManager::Get()->GetNotifyText(), "not to yourself");
    EXPECT_STREQ(Edit("line")->GetText(), "");
}

TEST_F(LuaGlueRoomTest, CommandDragsStartOnlyForAnIndex)
{
    Run("uiCommandMenu_DragStart(-1)");
    EXPECT_FALSE(UiCalled("StartDrag", UIDRAG_COMMAND_MENU));
    Run("uiCommandMenu_DragStart(3)");
    // The index travels as the third value of the recorded call; the drag's own slot and count
    // stay 0.
    EXPECT_TRUE(UiCalled("StartDrag", UIDRAG_COMMAND_MENU, 3));
    const SDragInfo* drag = UIManager::Get()->GetDragInfo();
    EXPECT_TRUE(drag->m_bDrag);
    EXPECT_EQ(drag->slot, 0);
    EXPECT_EQ(drag->count, 0);
    // Ends the drag so that none is left in the shared manager.
    UIManager::Get()->EndDrag();
}

TEST_F(LuaGlueRoomTest, ExitDeletesTheWhisperWindow)
{
    // Kept as an address to look up after the window is gone; it must not be dereferenced then.
    UIWindow* window = frame;
    Run("uiWhisperChat_Exit(Frame)");
    // The exit function leaves the deletion pending, and this carries it out. The fixture's frame
    // pointer is dangling from here on, hence the reset.
    UIManager::Get()->FlushDeletedWindows();
    frame = nullptr;
    EXPECT_FALSE(UIManager::Get()->IsWindowListed(window));
}
} // namespace
