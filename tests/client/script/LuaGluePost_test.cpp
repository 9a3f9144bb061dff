// The post windows' functions: list pages, the opened mail's attachments and money, the slots of
// the mail being written, money typed (digits only, never past the player's money) and the bytes
// of the mail packets.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGluePost.h"
#include "client/script/LuaGlueTarget.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextClick.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMultiLineEditControl.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "support/net/PacketWriter.h"

#include <climits>

namespace
{
// Packets are compared as a whole list, so a missing, extra or reordered packet fails the test
// just as a wrong byte does.
typedef std::vector<std::vector<uint8_t>> PostPackets;

// The controls share one position and size, because the tests reach them by class and name and
// call their functions directly. A body becomes the child element inside the object.
std::string PostTestObject(const char* cls, const std::string& name, const std::string& body = "")
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='0' width='60' height='16'>" + body +
           "</Object>";
}

// Ten rows, numbered 0 to 9, match the page size that the list test expects: an eleventh mail
// starts a second page.
std::string PostListLayout()
{
    std::string xml = "<UIXmlFrame name='post' x='0' y='0' width='300' height='400'>";
    for (int n = 0; n < 10; ++n)
    {
        const std::string i = std::to_string(n);
        xml += PostTestObject("UIStaticTextClick", "SendSubject_" + i, "<UIStaticText/>");
        xml += PostTestObject("UIStaticTextClick", "SendName_" + i, "<UIStaticText/>");
        xml += PostTestObject("UICheckBox", "MailIcon_" + i, "<UICheckBox/>");
    }
    xml += PostTestObject("UIStaticText", "allPage", "<UIStaticText/>");
    return xml + "</UIXmlFrame>";
}

// Item slots end at item_9. Entry 10 of a mail's slots is the money, which is shown as text or
// typed and has no UIItem.
std::string PostItems()
{
    std::string xml;
    for (int n = 0; n < 10; ++n)
        xml += PostTestObject("UIItem", "item_" + std::to_string(n));
    return xml;
}

// Here "pe" and "rn" are plain texts that show the money received. The send layout uses the same
// names for edit controls.
std::string PostDetailLayout()
{
    std::string xml = "<UIXmlFrame name='detail' x='0' y='0' width='300' height='400'>";
    xml += PostTestObject("UIStaticTextMultilineOptional", "Text");
    for (const char* t : {"SendSubject", "SendName", "pe", "rn"})
        xml += PostTestObject("UIStaticText", t, "<UIStaticText/>");
    xml += PostTestObject("UIImageButton", "Receive_Btn");
    return xml + PostItems() + "</UIXmlFrame>";
}

std::string PostSendLayout()
{
    std::string xml = "<UIXmlFrame name='send' x='0' y='0' width='300' height='400'>";
    // The limit of 200 characters lets the money test type a number far too big for 32 bits, such
    // as 99999999999.
    for (const char* e : {"SendSubject", "SendName", "pe", "rn"})
        xml += PostTestObject("UISingleLineEditControl", e, "<UIEditControl maxtext='200'/>");
    xml += PostTestObject("UIMultiLineEditControl", "Text");
    return xml + PostItems() + "</UIXmlFrame>";
}

// Packet 121: recipient, subject, eleven {first, 0, second as 64 bits} slots, the body.
std::vector<uint8_t> PostMail(const std::string& to, const std::string& subject, const std::string& body,
                              const std::vector<std::pair<int32_t, int32_t>>& slots)
{
    PacketWriter p(121, true);
    p.Text(to, 25).U8(0).Text(subject, 50).U8(0);
    // The second value goes out as its low half, then a high half that repeats the sign: 5 is
    // written as 5, 0 and -1 as -1, -1.
    for (const auto& s : slots)
        p.I32(s.first).I32(0).I32(s.second).I32(s.second < 0 ? -1 : 0);
    // The length counts the terminating zero, so "a body" is announced as 7 and an empty body as
    // 1.
    p.U16(static_cast<uint32_t>(body.size() + 1)).CString(body);
    return p.Finish();
}

// The slots of a mail without attachments: ten {-1, 0} entries, then the money at index 10 with 0
// as its first value. For 12345 the last entry is {0, 12345}. Tests with attachments overwrite
// entries of this list.
std::vector<std::pair<int32_t, int32_t>> PostNoItems(int32_t money)
{
    std::vector<std::pair<int32_t, int32_t>> slots(10, {-1, 0});
    slots.emplace_back(0, money);
    return slots;
}

class LuaGluePostTest : public LuaGlueTest
{
protected:
    // The list window is the default frame; tests of the other windows replace it with LoadFrame
    // before they look up a control.
    std::string Layout() const override { return PostListLayout(); }
    // Supplies the text that the refused money cases look for in the message box.
    std::vector<std::pair<int, std::string>> Messages() const override { return {{26, "not enough money"}}; }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // Reports raised while entering the zone are dropped here, so the TakeReports checks at
        // the end of the tests see what the test itself caused.
        ClearReports();
    }
    // Money is stored as the inventory item of type 0 with the amount as its count. The money
    // cases rely on a later call replacing the amount: after INT_MAX, a call with 2000 must make
    // 2001 too much.
    void SetMoney(int32_t money) { m_info->AddInventoryItem(0, money, 0, 0, 0, 0, 1, SItemOptionBlock()); }
    // Replaces the list with mails whose ids start at 100, so mail i has id 100 + i and an id
    // can't be mistaken for a row number. Odd mails are the unread ones, which the icon checks
    // rely on.
    void Mails(int count)
    {
        m_info->ClearPostList();
        for (int i = 0; i < count; ++i)
            m_info->SetPost(100 + i, ("from" + std::to_string(i)).c_str(), ("subject" + std::to_string(i)).c_str(),
                            i % 2);
    }
    template <typename T>
    T* Control(const char* cls, const std::string& name)
    {
        // The frame is read at the time of the call, so these helpers follow a LoadFrame. The cast
        // gives null when the control is missing or has another type.
        return dynamic_cast<T*>(frame->FindControl(cls, name.c_str()));
    }
    UIStaticTextClick* Click(const std::string& name) { return Control<UIStaticTextClick>("UIStaticTextClick", name); }
    std::string Text(const char* name) { return Control<UIStaticText>("UIStaticText", name)->GetText(); }
    UIItem* Slot(int n) { return Control<UIItem>("UIItem", "item_" + std::to_string(n)); }
    UISingleLineEditControl* Edit(const char* name)
    {
        return Control<UISingleLineEditControl>("UISingleLineEditControl", name);
    }
};

TEST_F(LuaGluePostTest, ListPagesOfTenWithEmptyRows)
{
    struct Case
    {
        int mails;
        const char* first;
        const char* afterNext;
        int rowZeroAfterNext; // mail id in row 0 after a next page
        int emptyFrom;        // the first empty row after it
    };
    // With 11 mails the ids run from 100 to 110: page one holds 100 to 109, page two has 110 in
    // row 0 and rows 1 to 9 empty. With exactly 10 there is still one page, and with none the text
    // is "1 / 1" and row 0 holds -1.
    const Case cases[] = {
        {0, "1 / 1", "1 / 1", -1, 0}, {10, "1 / 1", "1 / 1", 100, 10}, {11, "1 / 2", "2 / 2", 110, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mails);
        Mails(c.mails);
        EXPECT_TRUE(Run("Post_Init(Frame)").empty());
        EXPECT_EQ(Text("allPage"), c.first);
        // Next is pressed twice although no case has more than two pages, which shows that paging
        // stops at the last one.
        Run("Post_NextPage(Frame); Post_NextPage(Frame)");
        EXPECT_EQ(Text("allPage"), c.afterNext);
        EXPECT_EQ(Click("SendSubject_0")->GetDataIndex(), c.rowZeroAfterNext);
        for (int r = c.emptyFrom; r < 10; ++r)
        {
            EXPECT_STREQ(Click("SendSubject_" + std::to_string(r))->GetText(), "") << r;
            EXPECT_EQ(Click("SendName_" + std::to_string(r))->GetDataIndex(), -1);
            // An empty row's icon is checked like an unread mail's, so the check alone doesn't
            // tell the two apart; the data index of -1 does.
            EXPECT_TRUE(Control<UICheckBox>("UICheckBox", "MailIcon_" + std::to_string(r))->GetCheck());
        }
    }
    // Unread mails are checked, read ones not.
    Mails(3);
    // The last case left the list on its second page, so this also shows that Post_Init brings
    // back the first rows.
    Run("Post_Init(Frame)");
    EXPECT_STREQ(Click("SendSubject_1")->GetText(), "subject1");
    EXPECT_STREQ(Click("SendName_1")->GetText(), "from1");
    EXPECT_TRUE(Control<UICheckBox>("UICheckBox", "MailIcon_1")->GetCheck());
    EXPECT_FALSE(Control<UICheckBox>("UICheckBox", "MailIcon_0")->GetCheck());
    // Previous on the first page stays there. PostShownPage counts from 0, while the text on the
    // window counts from 1.
    Run("Post_PreviousPage(Frame)");
    EXPECT_EQ(LuaGlue::PostShownPage(), 0);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGluePostTest, ListRequestsAndTheWriteWindow)
{
    // -1 is the data index that an empty row carries.
    Run("Post_DetailSend(-1)");
    EXPECT_TRUE(TakePackets().empty()) << "an empty row asks nothing";
    // The smallest 32-bit value still goes out, so what is refused is -1 and not negative ids in
    // general. It also shows that the number survives the trip through the script.
    Run("Post_DetailSend(107); Post_DetailSend(-2147483648)");
    EXPECT_EQ(TakePackets(),
              (PostPackets{PacketWriter(115).I32(107).Finish(), PacketWriter(115).I32(INT_MIN).Finish()}));
    // Earlier calls are cleared so that the OpenWindow found below comes from Post_MakeMail.
    UIManager::Get()->ClearCalls();
    Run("Post_MakeMail(Frame)");
    EXPECT_TRUE(UiCalled("OpenWindow", UIID_SEND_POST));
}

TEST_F(LuaGluePostTest, TheOpenedMailShowsItsAttachmentsAndMoney)
{
    LoadFrame(PostDetailLayout());
    // Ten item entries and the money at index 10, with {-1, 0} meaning empty.
    std::deque<SPostAttachment> attachments(11, {-1, 0});
    attachments[2] = {901, 5};
    attachments[4] = {111, 1};
    attachments[4].durability = 39;
    attachments[4].maxDurability = 250;
    attachments[4].enhanceGrade = 4;
    attachments[4].options.options[0] = SItemOption{7, 15, 2};
    // 12345 is split at the thousands: 12345 / 1000 gives "12" and the remainder gives "345".
    attachments[10] = {0, 12345};
    // 55 is the mail's id, which comes back in packet 119 below.
    m_info->SetPostDetail(55, "Alba", "gift", "for you", attachments);
    EXPECT_TRUE(Run("PostDetail_Init(Frame)").empty());
    EXPECT_EQ(Text("SendSubject"), "gift");
    EXPECT_EQ(Text("SendName"), "Alba");
    EXPECT_EQ(Text("pe"), "12");
    EXPECT_EQ(Text("rn"), "345");
    EXPECT_TRUE(Control<UIButton>("UIImageButton", "Receive_Btn")->IsEnabled());
    const SItemData* stack = Slot(2)->GetItemData();
    EXPECT_EQ(stack->itemType, 102);
    EXPECT_EQ(stack->typeId, 901);
    EXPECT_EQ(stack->name, "potion");
    EXPECT_EQ(stack->count, 5);
    EXPECT_EQ(stack->stackFlag, 1);
    EXPECT_EQ(stack->quickSlotIndex, 2);
    // A received attachment has no inventory serial. In the send window the slot takes its serial
    // from the dragged item instead.
    EXPECT_EQ(stack->serial, -1);
    EXPECT_EQ(Slot(4)->GetItemData()->stackFlag, 0);
    // An attachment shows its durability, maximum, grade and options as the mail carries them.
    const SItemData* worn = Slot(4)->GetItemData();
    // Compared as one list, so a failure prints the six values together.
    EXPECT_EQ((std::vector<int32_t>{worn->durability, worn->maxDurability, worn->enhanceGrade,
                                    worn->optionBlock.options[0].optionId, worn->optionBlock.options[0].value,
                                    worn->optionBlock.options[0].third}),
              (std::vector<int32_t>{39, 250, 4, 7, 15, 2}));
    EXPECT_EQ(Slot(0)->GetItemData()->itemType, 96);
    // An empty slot of this window has index -1, unlike the send window, where an empty slot keeps
    // its own number.
    EXPECT_EQ(Slot(0)->GetItemData()->quickSlotIndex, -1);
    BindObject("Stack", Slot(2));
    BindObject("Empty", Slot(0));
    // Four calls give three packets: 117 with slot 2, nothing for the empty slot, 117 with 10 for
    // the money, and 119 with the mail's id.
    Run("PostDetail_ItemDoubleClick(Stack); PostDetail_ItemDoubleClick(Empty); PostDetail_clickedMoney(); "
        "PostDetail_ClickedMailDelect()");
    EXPECT_EQ(TakePackets(), (PostPackets{PacketWriter(117).I32(2).Finish(), PacketWriter(117).I32(10).Finish(),
                                          PacketWriter(119).I32(55).Finish()}));
    // Taken attachments are emptied as the server confirms them.
    m_info->TakePostItem(2);
    // TakePostItem changes the stored mail; this call then brings the slots and money texts into
    // line with it.
    Run("PostDetail_DelectItem(Frame)");
    EXPECT_EQ(Slot(2)->GetItemData()->itemType, 96);
    m_info->TakePostItem(10);
    Run("PostDetail_DelectItem(Frame)");
    EXPECT_EQ(Text("pe"), "");
    EXPECT_EQ(Text("rn"), "");
    // Without money the button is off and nothing is asked.
    Run("PostDetail_View(Frame); PostDetail_clickedMoney()");
    EXPECT_EQ(Text("pe"), "0");
    EXPECT_EQ(Text("rn"), "0");
    EXPECT_FALSE(Control<UIButton>("UIImageButton", "Receive_Btn")->IsEnabled());
    EXPECT_TRUE(TakePackets().empty());
    // A received attachment drags with its slot, which the inventory asks for.
    Run("PostDetail_ItemDragStart(Empty)");
    EXPECT_FALSE(UIManager::Get()->IsDragging());
    BindObject("Single", Slot(4));
    Run("PostDetail_ItemDragStart(Single)");
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 9);
    // The drag carries the number of the slot it came from in extra[4]; kind 9 marks it as coming
    // from the opened mail.
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->extra[4], 4);
    // The manager is shared, so the drag is ended here and doesn't reach the next test.
    UIManager::Get()->EndDrag();
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGluePostTest, MoneyTypedIsDigitsOnlyAndNotPastThePlayersMoney)
{
    LoadFrame(PostSendLayout());
    Run("SendPost_Init(Frame)");
    // Recipient, subject and body are filled in once, before the loop. Later cases expect them
    // unchanged, so sending must not clear the fields.
    Edit("SendName")->SetText("Alba");
    Edit("SendSubject")->SetText("hello");
    Control<UIMultiLineEditControl>("UIMultiLineEditControl", "Text")->SetText("a body");
    struct Case
    {
        const char* pe;
        const char* rn;
        int32_t money;
        int32_t sent; // -1: refused with the box
    };
    // The amount is the first field times 1000 plus the second, counting digits alone: "-5" gives
    // 5000 and "abc" gives 0. An amount equal to the player's money passes, as 999 of 999 does,
    // while 2001 of 2000 is refused. 2147483 and 647 make exactly INT_MAX, and 99999999999
    // thousands must be refused rather than wrap to a smaller number.
    const Case cases[] = {
        {"12", "345", 20000, 12345},
        {"", "", 0, 0},
        {"abc", "", 100, 0},
        {"-5", "", 10000, 5000},
        {"99999999999", "", INT_MAX, -1},
        {"2", "1", 2000, -1},
        {"0", "999", 999, 999},
        {"2147483", "647", INT_MAX, INT_MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pe) + " " + c.rn);
        SetMoney(c.money);
        Edit("pe")->SetText(c.pe);
        Edit("rn")->SetText(c.rn);
        // Boxes from earlier refusals stay in the list, so the test counts how many were there
        // before the send.
        const size_t boxes = UIManager::Get()->GetMessageBoxes().size();
        EXPECT_TRUE(Run("SendPost_SendMail(Frame)").empty());
        if (c.sent < 0)
        {
            EXPECT_TRUE(TakePackets().empty());
            ASSERT_EQ(UIManager::Get()->GetMessageBoxes().size(), boxes + 1);
            EXPECT_EQ(UIManager::Get()->GetMessageBoxes().back(), "not enough money");
        }
        else
        {
            EXPECT_EQ(TakePackets(), (PostPackets{PostMail("Alba", "hello", "a body", PostNoItems(c.sent))}));
        }
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGluePostTest, AttachingByDropAndByTheCountWindow)
{
    LoadFrame(PostSendLayout());
    Run("SendPost_Init(Frame)");
    // An empty slot already knows its number after SendPost_Init; dropping and emptying must keep
    // it.
    EXPECT_EQ(Slot(3)->GetItemData()->quickSlotIndex, 3);
    BindObject("Slot3", Slot(3));
    BindObject("Slot5", Slot(5));
    SDragInfo drag;
    drag.slot = 97;
    drag.kind = 0;
    drag.typeId = 901;
    drag.count = 1;
    // extra[2] is the inventory serial. It identifies the item when it is attached, when a
    // duplicate is dropped and in the mail packet.
    drag.extra[2] = 7;
    drag.extra[6] = 1;
    UIManager::Get()->StartDrag(&drag);
    Run("SendPost_ItemDrop(Slot3, Frame)");
    EXPECT_EQ(Slot(3)->GetItemData()->serial, 7);
    EXPECT_EQ(Slot(3)->GetItemData()->name, "potion");
    EXPECT_EQ(Slot(3)->GetItemData()->quickSlotIndex, 3);
    // The same inventory item again, or a drag from elsewhere, is ignored.
    Run("SendPost_ItemDrop(Slot5, Frame)");
    EXPECT_EQ(Slot(5)->GetItemData()->itemType, 96);
    // A fresh serial rules out the duplicate check, leaving the drag's kind as the reason for the
    // refusal.
    drag.extra[2] = 8;
    drag.kind = 13;
    UIManager::Get()->StartDrag(&drag);
    Run("SendPost_ItemDrop(Slot5, Frame)");
    EXPECT_EQ(Slot(5)->GetItemData()->itemType, 96);
    // A stack waits for its count.
    drag.kind = 0;
    drag.typeId = 902;
    drag.count = 5;
    UIManager::Get()->StartDrag(&drag);
    UIManager::Get()->ClearCalls();
    Run("SendPost_ItemDrop(Slot5, Frame)");
    EXPECT_TRUE(UiCalled("OpenWindow", 67));
    EXPECT_EQ(Slot(5)->GetItemData()->itemType, 96);
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 8);
    // Choosing 3 of the 5 sends event 57 to the send window. The test then runs SendPost_AddItem
    // itself, and the slot is filled at that point, not at the drop.
    LuaGlue::DropSelectItemCount(3);
    EXPECT_EQ(CountEvents(UIID_SEND_POST, 57), 1);
    Run("SendPost_AddItem(Frame)");
    EXPECT_EQ(Slot(5)->GetItemData()->count, 3);
    EXPECT_EQ(Slot(5)->GetItemData()->serial, 8);
    SetMoney(50);
    Edit("SendName")->SetText("Bran");
    Edit("pe")->SetText("");
    Edit("rn")->SetText("50");
    Run("SendPost_SendMail(Frame)");
    // An attached slot is sent as {serial, count}, so the item type isn't in the packet. The money
    // of 50 equals what the player has, and the empty subject and body don't stop the mail.
    auto slots = PostNoItems(50);
    slots[3] = {7, 1};
    slots[5] = {8, 3};
    EXPECT_EQ(TakePackets(), (PostPackets{PostMail("Bran", "", "", slots)}));
    // A double click or a drag taken out empties its slot; a slot from outside 0..9 is ignored.
    Run("SendPost_ItemDoubleClick(Slot3)");
    EXPECT_EQ(Slot(3)->GetItemData()->itemType, 96);
    EXPECT_EQ(Slot(3)->GetItemData()->quickSlotIndex, 3);
    // Starting the drag leaves the item in place and records slot 5 in extra[4].
    // SendPost_DelectItem reads that number to know which slot to empty.
    Run("SendPost_ItemDragStart(Slot5)");
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 8);
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->extra[4], 5);
    Run("SendPost_DelectItem(Frame)");
    EXPECT_EQ(Slot(5)->GetItemData()->itemType, 96);
    // 99 lies above the slot range. The empty result of Run means that the script raised no error.
    UIManager::Get()->GetDragInfo()->extra[4] = 99;
    EXPECT_TRUE(Run("SendPost_DelectItem(Frame)").empty());
    // SendPost_AddItem takes its target slot from this stored item, so -7 tries the range from
    // below.
    m_info->GetSendPostItem()->quickSlotIndex = -7;
    EXPECT_TRUE(Run("SendPost_AddItem(Frame)").empty());
    UIManager::Get()->EndDrag();
    EXPECT_TRUE(TakeReports().empty());
}

// The sample send window: an attachment dragged out of it and dropped on no window leaves the mail,
// and the other attachments stay.
TEST_F(LuaGluePostTest, TheSampleSendWindowLetsAnAttachmentDraggedOutLeave)
{
    // The handlers come from the sample window's own file here, so this covers its OnDrop and
    // OnDragStart wiring as well as the functions. The slots are checked for null first because
    // their names depend on that file.
    ASSERT_TRUE(StartSampleFrame("UISendPost.xml"));
    ASSERT_NE(Slot(3), nullptr);
    ASSERT_NE(Slot(5), nullptr);
    // Both items have type 901 but different serials, so the second isn't taken for a duplicate of
    // the first.
    for (const auto& [slot, serial] : {std::pair<int, int32_t>{3, 7}, {5, 8}})
    {
        SDragInfo drag;
        drag.kind = 0;
        drag.typeId = 901;
        drag.count = 1;
        drag.extra[2] = serial;
        drag.extra[6] = 1;
        UIManager::Get()->StartDrag(&drag);
        Slot(slot)->RunHandler("OnDrop");
        UIManager::Get()->EndDrag();
        EXPECT_EQ(Slot(slot)->GetItemData()->serial, serial);
    }
    // The frame is registered under the send window's id for the drop outside, and removed
    // afterwards so that the shared manager keeps no pointer to this test's frame.
    UIManager::Get()->SetWindowSlot(UIID_SEND_POST, frame);
    Slot(3)->RunHandler("OnDragStart");
    ASSERT_TRUE(UIManager::Get()->IsDragging());
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 8);
    // The drop has to come before EndDrag, because the slot to empty is carried by the running
    // drag.
    UIManager::Get()->DropOutside();
    UIManager::Get()->EndDrag();
    UIManager::Get()->SetWindowSlot(UIID_SEND_POST, nullptr);
    EXPECT_EQ(Slot(3)->GetItemData()->itemType, 96);
    EXPECT_EQ(Slot(3)->GetItemData()->quickSlotIndex, 3);
    EXPECT_EQ(Slot(5)->GetItemData()->serial, 8);
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
