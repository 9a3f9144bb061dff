/*
 * Drives the mail windows for scripts: a paged list of received posts, the detail of one post, and
 * the window where a post is written. The received side draws from the CGameInfo records and sends
 * small requests through PostSend, while local changes to the slots come from separate calls such
 * as PostDetail_DelectItem. The writing side keeps its attachments in the ten item slots of the
 * window itself, filled by drops from the inventory and collected again by SendPost_SendMail. A
 * slot's quickSlotIndex carries its own position, so SendPost_Init must run before the drop,
 * double-click and drag handlers can rely on it. The list's current page is one static value
 * shared by the Post_ functions.
 */
#include "client/script/LuaGluePost.h"

#include "client/game/GameInfo.h"
#include "client/net/ClientPackets.h"
#include "client/net/NetworkMgr.h"
#include "common/PacketIds.h"
#include "client/script/LuaGlueMoney.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/LuaGlueDrag.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextClick.h"
#include "client/ui/UIStaticTextMultilineOptional.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMultiLineEditControl.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWindow.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int32_t kPostRows = 10;
constexpr int32_t kPostItemSlots = 10;
// Attachment index of the money, one past the item slots 0..9. Received posts and outgoing ones
// both keep money at this position.
constexpr int32_t kPostMoneySlot = 10;
constexpr int32_t kPostItemCountWindow = 67;
// Drag kinds. SendPost_ItemDrop accepts the inventory kind alone, so an item dragged out of a
// writing or received slot cannot be dropped back in as a new attachment.
constexpr int32_t kPostKindInventory = 0;
constexpr int32_t kPostKindWriting = 8;
constexpr int32_t kPostKindReceived = 9;
constexpr int32_t kPostAttachmentType = 102;
constexpr int32_t kPostNoMoneyMessage = 26;

// Zero-based list page. It outlives the window, which is why Post_Init sets it back to 0.
int32_t& PostPage()
{
    static int32_t page = 0;
    return page;
}

// Does nothing when no network manager exists. The data argument is either a plain number, such as
// a post id or slot, or the address of a structure, depending on the packet type.
void PostSend(int type, intptr_t data = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data);
}

std::string PostName(const char* prefix, int32_t n)
{
    return prefix + std::to_string(n);
}

// Zero-based index of the last page, rounding up: 10 posts give (10 + 9) / 10 - 1 = 0, and 11
// posts give 1. An empty list would give -1, so the result is raised to 0 and there is one blank
// page.
int32_t PostLastPage(const CGameInfo* info)
{
    const int32_t count = static_cast<int32_t>(info->GetPosts().size());
    return std::max(0, (count + kPostRows - 1) / kPostRows - 1);
}

// An empty slot that remembers its attachment slot (or -1).
SItemData PostEmptyItem(int32_t slotIndex)
{
    SItemData empty;
    empty.itemType = gameInfo::ITEM_TYPE_EMPTY;
    empty.typeId = 0;
    empty.count = 0;
    empty.serial = -1;
    empty.quickSlotIndex = slotIndex;
    empty.quickSlotBar = -1;
    empty.usable = 1;
    return empty;
}

// Replaces null texts with empty strings, since the item's fields are assigned from these
// pointers.
void PostItemTexts(const CGameInfo* info, int32_t typeId, SItemData& item)
{
    const char* image = nullptr;
    const char* name = nullptr;
    info->GetItemText(typeId, image, name);
    item.imageName = image ? image : "";
    item.name = name ? name : "";
}

// Can return null when the window lacks the control, so callers test the result in addition to the
// assertion here.
UIItem* PostSlot(UIWindow* window, int32_t n)
{
    UIItem* pItem = LuaGlueFindControl<UIItem>(window, "UIItem", PostName("item_", n).c_str());
    KASSERT(pItem);
    return pItem;
}

// Shared by the received and writing slots; the kind tells a drop target where the drag came from.
// Empty slots and items without a known type start no drag.
void PostStartDrag(UILuaObject* item, const char* function, int32_t kind)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, function, "UIItem");
    const CGameInfo* info = LuaGlueGameInfo();
    if (!control || !info || !UIManager::IsCreated())
        return;
    const SItemData& record = *control->GetItemData();
    if (record.itemType == gameInfo::ITEM_TYPE_EMPTY || !info->FindItemInfo(record.typeId))
        return;
    SDragInfo drag = LuaGlueItemDrag(record, kind);
    // SendPost_DelectItem later reads this position from the drag to know which slot to empty.
    drag.extra[4] = record.quickSlotIndex;
    drag.extra[6] = record.usable != 0;
    UIManager::Get()->StartDrag(&drag);
}

// False when one of the ten slots already holds the inventory item of that slot.
bool SendPost_IsNotAttached(UIWindow* window, int32_t inventorySlot)
{
    // In the writing window an item's serial field holds the inventory slot it came from, as set
    // by SendPost_ItemDrop, so comparing the two finds a duplicate. The item type is tested first
    // because an empty slot's serial means nothing.
    for (int32_t n = 0; n < kPostItemSlots; ++n)
    {
        auto* item = LuaGlueFindControl<UIItem>(window, "UIItem", PostName("item_", n).c_str());
        if (item && item->GetItemData()->itemType != gameInfo::ITEM_TYPE_EMPTY &&
            item->GetItemData()->serial == inventorySlot)
            return false;
    }
    return true;
}

// The attachment slot a drag or a pending item names; one outside 0..9 is reported once.
UIItem* PostSlotOf(UIWindow* window, int32_t slotIndex, const char* function)
{
    if (!LuaGlueInRange(slotIndex, 0, kPostItemSlots, function, "attachment slot"))
        return nullptr;
    return PostSlot(window, slotIndex);
}
} // namespace

namespace LuaGlue
{
// The page must be reset before the view and the page count, since both read it.
void Post_Init(UILuaObject* frame)
{
    PostPage() = 0;
    Post_View(frame);
    Post_PostPageCount(frame);
}

void Post_View(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    const CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    const auto& posts = info->GetPosts();
    // With page 2 the first post is 20, and the rows show posts 20 to 29.
    const int64_t first = static_cast<int64_t>(PostPage()) * kPostRows;
    for (int32_t r = 0; r < kPostRows; ++r)
    {
        UIStaticTextClick* titleTextC =
            LuaGlueFindControl<UIStaticTextClick>(window, "UIStaticTextClick", PostName("SendSubject_", r).c_str());
        KASSERT(titleTextC);
        UIStaticTextClick* nameText =
            LuaGlueFindControl<UIStaticTextClick>(window, "UIStaticTextClick", PostName("SendName_", r).c_str());
        KASSERT(nameText);
        UICheckBox* pPostCheck = LuaGlueFindControl<UICheckBox>(window, "UICheckBox", PostName("MailIcon_", r).c_str());
        KASSERT(pPostCheck);
        if (!titleTextC || !nameText || !pPostCheck)
            return;
        const int64_t i = first + r;
        // Rows past the end of the list get no post. They are blanked instead of skipped, so that
        // texts from the page shown before do not stay behind.
        const SPostInfo* post = i >= 0 && i < static_cast<int64_t>(posts.size()) ? &posts[size_t(i)] : nullptr;
        titleTextC->SetText(post ? post->subject.c_str() : "");
        nameText->SetText(post ? post->sender.c_str() : "");
        // The post id travels with both texts of the row; -1 marks a blank row, which
        // Post_DetailSend ignores.
        titleTextC->SetDataIndex(post ? post->postId : -1);
        nameText->SetDataIndex(post ? post->postId : -1);
        // The box is checked for an unread post and also for a blank row; a post already read is
        // unchecked.
        pPostCheck->SetCheck(post ? post->unread != 0 : true);
    }
    window->DoRefresh();
}

void Post_PreviousPage(UILuaObject* frame)
{
    PostPage() = std::max(0, PostPage() - 1);
    Post_View(frame);
    Post_PostPageCount(frame);
}

// Stops at the last page, so calling it there redraws the same page.
void Post_NextPage(UILuaObject* frame)
{
    if (const CGameInfo* info = LuaGlueGameInfo())
        PostPage() = std::min(PostPage() + 1, PostLastPage(info));
    Post_View(frame);
    Post_PostPageCount(frame);
}

void Post_PostPageCount(UILuaObject* frame)
{
    const CGameInfo* info = LuaGlueGameInfo();
    UIStaticText* pageText = LuaGlueFindControl<UIStaticText>(LuaGlueWindowOf(frame), "UIStaticText", "allPage");
    KASSERT(pageText);
    if (!pageText || !info)
        return;
    // Both numbers are shown from one: 25 posts on page index 2 read "3 / 3", and an empty list
    // reads "1 / 1".
    pageText->SetText(LuaGlueFillText("%d / %d", {PostPage() + 1, PostLastPage(info) + 1}).c_str());
}

void Post_DetailSend(int32_t mailId)
{
    if (mailId != -1)
        PostSend(PACKET_CS_REQUEST_POST, mailId);
}

void Post_MakeMail(UILuaObject*)
{
    if (UIManager::IsCreated())
        UIManager::Get()->OpenWindow(UIID_SEND_POST, 0, 0);
}

void PostDetail_Init(UILuaObject* frame)
{
    PostDetail_View(frame);
}

// Fills the window from the post detail held in the game info. A missing control ends the method
// early, before the refresh.
void PostDetail_View(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    const CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIStaticTextMultilineOptional, detailTextM, window, "UIStaticTextMultilineOptional", "Text");
    LUAGLUE_FIND(UIStaticText, titleText, window, "UIStaticText", "SendSubject");
    LUAGLUE_FIND(UIStaticText, fromNameText, window, "UIStaticText", "SendName");
    LUAGLUE_FIND(UIStaticText, pPederText, window, "UIStaticText", "pe");
    LUAGLUE_FIND(UIStaticText, pRantText, window, "UIStaticText", "rn");
    LUAGLUE_FIND(UIImageButton, pMoneyButton, window, "UIImageButton", "Receive_Btn");
    if (!detailTextM || !titleText || !fromNameText || !pPederText || !pRantText || !pMoneyButton || !info)
        return;
    const SPostDetail& mail = info->GetPostDetail();
    detailTextM->SetText(mail.text.c_str());
    titleText->SetText(mail.subject.c_str());
    fromNameText->SetText(mail.sender.c_str());
    for (int32_t n = 0; n < kPostItemSlots; ++n)
    {
        UIItem* pItem = PostSlot(window, n);
        if (!pItem)
            return;
        // The attachment list may be shorter than ten entries, and an entry with a count below 1
        // is treated as an empty slot.
        const bool held = size_t(n) < mail.attachments.size() && mail.attachments[size_t(n)].count >= 1;
        if (!held)
        {
            const SItemData empty = PostEmptyItem(-1);
            pItem->SetItem(&empty);
            continue;
        }
        const SPostAttachment& attachment = mail.attachments[size_t(n)];
        // Starting from the empty record with index n gives the slot its position, which
        // PostDetail_ItemDoubleClick sends to take the item.
        SItemData item = PostEmptyItem(n);
        item.itemType = kPostAttachmentType;
        item.typeId = attachment.typeId;
        PostItemTexts(info, item.typeId, item);
        item.count = attachment.count;
        item.durability = attachment.durability;
        item.maxDurability = attachment.maxDurability;
        item.enhanceGrade = attachment.enhanceGrade;
        item.optionBlock = attachment.options;
        // Marks a stack: a count of 1 gives 0, a count of 5 gives 1.
        item.stackFlag = item.count > 1 ? 1 : 0;
        item.quickSlotBar = 0;
        pItem->SetItem(&item);
    }
    const int32_t amount =
        size_t(kPostMoneySlot) < mail.attachments.size() ? mail.attachments[size_t(kPostMoneySlot)].count : 0;
    if (amount < 1)
    {
        pRantText->SetText("0");
        pPederText->SetText("0");
        pMoneyButton->Enable(false);
    }
    else
    {
        pMoneyButton->Enable(true);
        // The amount is split at a thousand: 12345 shows 345 in "rn" and 12 in "pe".
        pRantText->SetText(std::to_string(amount % 1000).c_str());
        pPederText->SetText(std::to_string(amount / 1000).c_str());
    }
    window->DoRefresh();
}

// Requests deletion of the post whose detail is currently held; the window itself is not changed
// here.
void PostDetail_ClickedMailDelect()
{
    if (const CGameInfo* info = LuaGlueGameInfo())
        PostSend(PACKET_CS_DELETE_POST, info->GetPostDetail().postId);
}

void PostDetail_ItemDoubleClick(UILuaObject* item)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "PostDetail_ItemDoubleClick", "UIItem");
    // A cleared slot has count 0, so double-clicking it sends nothing.
    if (control && control->GetItemData()->count > 0)
        PostSend(PACKET_CS_TAKE_POST_ITEM, control->GetItemData()->quickSlotIndex);
}

// Money is taken with the same packet as an item, using slot 10. Nothing is sent when the post has
// no money entry or its count is 0.
void PostDetail_clickedMoney()
{
    const CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    const auto& attachments = info->GetPostDetail().attachments;
    if (size_t(kPostMoneySlot) < attachments.size() && attachments[size_t(kPostMoneySlot)].count > 0)
        PostSend(PACKET_CS_TAKE_POST_ITEM, kPostMoneySlot);
}

// Clears what was taken from the post, using the slot recorded in the game info: 10 blanks the two
// money texts, 0..9 empties that item slot, and any other value clears nothing.
void PostDetail_DelectItem(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    const CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    const int32_t s = info->GetTakenPostItem();
    if (s == kPostMoneySlot)
    {
        LUAGLUE_FIND(UIStaticText, pRantText, window, "UIStaticText", "rn");
        LUAGLUE_FIND(UIStaticText, pPederText, window, "UIStaticText", "pe");
        if (pRantText)
            pRantText->SetText("");
        if (pPederText)
            pPederText->SetText("");
    }
    else if (s >= 0 && s < kPostItemSlots)
    {
        if (UIItem* pItem = PostSlot(window, s))
        {
            const SItemData empty = PostEmptyItem(-1);
            pItem->SetItem(&empty);
        }
    }
    window->DoRefresh();
}

void PostDetail_ItemDragStart(UILuaObject* item)
{
    PostStartDrag(item, "PostDetail_ItemDragStart", kPostKindReceived);
}

void SendPost_Init(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    for (int32_t n = 0; n < kPostItemSlots; ++n)
    {
        UIItem* pItem = PostSlot(window, n);
        if (!pItem)
            return;
        // Each slot remembers its own number here. Later handlers read it back from the control
        // and must carry it over whenever they replace the item.
        const SItemData empty = PostEmptyItem(n);
        pItem->SetItem(&empty);
    }
}

// Collects the written post and sends it with eleven entries: ten item slots in order, then the
// money. A missing control or too large an amount ends the method with nothing sent.
void SendPost_SendMail(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UISingleLineEditControl, pEditSubject, window, "UISingleLineEditControl", "SendSubject");
    LUAGLUE_FIND(UISingleLineEditControl, pEditName, window, "UISingleLineEditControl", "SendName");
    LUAGLUE_FIND(UIMultiLineEditControl, pEditText, window, "UIMultiLineEditControl", "Text");
    if (!pEditSubject || !pEditName || !pEditText || !info)
        return;
    SSendPostInfo post;
    post.receiver = pEditName->GetText();
    post.body = pEditText->GetText();
    post.title = pEditSubject->GetText();
    for (int32_t n = 0; n < kPostItemSlots; ++n)
    {
        UIItem* pItem = PostSlot(window, n);
        if (!pItem)
            return;
        const SItemData& record = *pItem->GetItemData();
        const bool empty = record.itemType == gameInfo::ITEM_TYPE_EMPTY;
        SPostItem pair;
        // Empty slots are sent too, as serial -1 (4294967295 once unsigned) with count 0, so that
        // the money stays at index 10. For a filled slot the serial is the inventory slot.
        pair.serial = static_cast<uint32_t>(empty ? -1 : record.serial);
        pair.count = empty ? 0 : record.count;
        post.items.push_back(pair);
    }
    LUAGLUE_FIND(UISingleLineEditControl, pEditPe, window, "UISingleLineEditControl", "pe");
    LUAGLUE_FIND(UISingleLineEditControl, pEditRn, window, "UISingleLineEditControl", "rn");
    if (!pEditPe || !pEditRn)
        return;
    // Digits only, in 64-bit arithmetic: a sign or a long number never makes a negative or a
    // wrapped amount, and no more than the player has is attached.
    const int64_t amount = LuaGlueMoneyOfParts(pEditPe->GetText(), pEditRn->GetText());
    if (amount > info->GetMoney())
    {
        if (UIManager::IsCreated())
            UIManager::Get()->ShowMessageBoxById(-1, -1, kPostNoMoneyMessage, 0);
        return;
    }
    SPostItem money;
    // The money entry is added even when the amount is 0.
    money.serial = 0;
    money.count = static_cast<int32_t>(amount);
    post.items.push_back(money);
    // The packet data is the address of a local variable, valid only until this method returns.
    PostSend(PACKET_CS_SEND_POST, reinterpret_cast<intptr_t>(&post));
}

// Attaches a dragged inventory item to the slot it was dropped on. A single item goes in at once;
// a stack first opens the count window and waits as the pending item until SendPost_AddItem places
// it.
void SendPost_ItemDrop(UILuaObject* item, UILuaObject* frame)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "SendPost_ItemDrop", "UIItem");
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!control || !window || !info || !UIManager::IsCreated())
        return;
    UIManager* ui = UIManager::Get();
    // Taken as a copy, because its kind is changed below before it is handed back to StartDrag.
    SDragInfo drag = *ui->GetDragInfo();
    // An inventory slot can be attached once; a second drop of the same slot is ignored, whichever
    // attachment slot it lands on.
    if (!SendPost_IsNotAttached(window, drag.extra[2]) || drag.kind != kPostKindInventory)
        return;
    SItemData attached;
    attached.typeId = drag.typeId;
    PostItemTexts(info, drag.typeId, attached);
    attached.stackFlag = drag.count > 1 ? 1 : 0;
    attached.count = drag.count;
    attached.itemType = drag.slot;
    attached.serial = drag.extra[2];
    attached.usable = drag.extra[6] != 0 ? 1 : 0;
    // SetItem replaces the whole record, so the target's position is copied over first. For a
    // stack it also tells SendPost_AddItem where to put the pending item.
    attached.quickSlotIndex = control->GetItemData()->quickSlotIndex;
    if (drag.count <= 1)
    {
        control->SetItem(&attached);
        return;
    }
    // The drag goes on as a writing-window drag, so dropping it on an attachment slot does not
    // attach it again.
    drag.kind = kPostKindWriting;
    ui->StartDrag(&drag);
    int x = 0;
    int y = 0;
    ui->GetMousePos(&x, &y);
    ui->OpenWindow(kPostItemCountWindow, x, y);
    info->SetSendPostItem(attached);
}

// Detaches the item by emptying the slot while keeping its position, so that it can take another
// drop.
void SendPost_ItemDoubleClick(UILuaObject* item)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "SendPost_ItemDoubleClick", "UIItem");
    if (!control)
        return;
    const SItemData empty = PostEmptyItem(control->GetItemData()->quickSlotIndex);
    control->SetItem(&empty);
}

void SendPost_ItemDragStart(UILuaObject* item)
{
    PostStartDrag(item, "SendPost_ItemDragStart", kPostKindWriting);
}

void SendPost_DelectItem(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window || !UIManager::IsCreated())
        return;
    // The position was stored by PostStartDrag. PostSlotOf checks its range, because the current
    // drag may have been started elsewhere.
    const int32_t s = UIManager::Get()->GetDragInfo()->extra[4];
    if (UIItem* pItem = PostSlotOf(window, s, "SendPost_DelectItem"))
    {
        const SItemData empty = PostEmptyItem(s);
        pItem->SetItem(&empty);
    }
    window->DoRefresh();
}

// Second half of a stack drop: puts the pending item from the game info into the slot named by its
// quickSlotIndex. An index outside 0..9 places nothing.
void SendPost_AddItem(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    const SItemData pending = *info->GetSendPostItem();
    if (UIItem* pItem = PostSlotOf(window, pending.quickSlotIndex, "SendPost_AddItem"))
        pItem->SetItem(&pending);
    window->DoRefresh();
}

// Zero-based, so it returns 0 while the page text shows 1.
int32_t PostShownPage()
{
    return PostPage();
}
} // namespace LuaGlue
