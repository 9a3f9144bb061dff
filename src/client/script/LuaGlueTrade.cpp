/*
 * Runs the trade window for its scripts: it finds controls by class and name, fills them from the
 * game info and turns clicks, drops and typed money into exchange packets. TradeFillRows draws
 * both item lists, and TradeSendMoney serves both money edits. Two values in the game info carry
 * control between calls: the trade state picks what SetReadyMode does, and the item-changed flag
 * holds back further money changes once one is sent. Drops and typed amounts go out as packets and
 * are not written into the offers here.
 */
#include "client/script/LuaGlueTrade.h"

#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueMoney.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWindow.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"

#include <algorithm>
#include <map>
#include <string>

namespace
{
// Rows are numbered 0 to 4 and the number is appended to the control name prefix, so the window
// needs controls for each of them.
constexpr int32_t kTradeRows = 5;
constexpr int32_t kTradeItemCountWindow = 67;
constexpr int32_t kTradeKindInventory = 0;
constexpr int32_t kTradeKindEquipment = 1;
constexpr int32_t kTradeKindTrade = 5;
constexpr int32_t kTradeEquippedMessage = 21;
constexpr int32_t kTradeAddPacket = 808;
constexpr int32_t kTradeSubtractPacket = 811;

// Without a network manager the packet is dropped silently, and callers get no sign of it.
void TradeSend(int type, intptr_t data = 0, intptr_t value = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data, value);
}

bool TradeHolds(const SItemData& record)
{
    return record.itemType != gameInfo::ITEM_TYPE_EMPTY;
}

// A record that TradeHolds rejects, so a row showing it cannot start a drag.
SItemData TradeEmptyRow()
{
    SItemData empty;
    empty.typeId = 0;
    empty.itemType = gameInfo::ITEM_TYPE_EMPTY;
    empty.count = 0;
    return empty;
}

std::string TradeRowName(const char* prefix, int32_t row)
{
    return prefix + std::to_string(row);
}

// Money put in or taken out: slot 0 of the trade packets, with its console line. One change
// waits for the server's answer before the next is sent.
void TradeSendMoney(CGameInfo* info, int64_t requested, int64_t offered, int64_t scale)
{
    if (requested == offered)
        return;
    const bool add = requested > offered;
    // The packet carries the difference, not the new total, and it is always positive because the
    // packet type gives the direction. With 7 requested, 5 offered and a scale of 1000, 2000 is
    // added; with 5 requested and 7 offered, 2000 is subtracted.
    const int64_t amount = (add ? requested - offered : offered - requested) * scale;
    TradeSend(add ? kTradeAddPacket : kTradeSubtractPacket, 0, static_cast<intptr_t>(amount));
    PrintConsole(add ? "HEADER_CS_ADD_ITEM_TO_EXCHANGE_LIST %d" : "HEADER_CS_SUBTRACT_ITEM_FROM_EXCHANGE_LIST %d",
                 static_cast<int>(amount));
    // Both money handlers return early while this flag is clear, so nothing more is sent from the
    // edits until it is set again.
    info->SetTradeItemChanged(0);
}

// The digits of a money edit; the edit keeps only its digits when it held anything else.
int64_t TradeTypedMoney(UISingleLineEditControl* edit)
{
    const std::string text = edit->GetText();
    const std::string digits = LuaGlueMoneyDigits(text.c_str());
    // The edit is rewritten only when something was stripped, so text that is already clean is
    // left alone.
    if (digits != text)
        edit->SetText(digits.c_str());
    return LuaGlueMoneyValue(digits);
}

// Draws one side's offer into its five rows. The map is walked in ascending key order and rows are
// filled without gaps, so keys 2 and 7 land in rows 0 and 1. Entries past the fifth are not shown.
void TradeFillRows(UIWindow* window, const std::map<int32_t, SItemData>& list, const char* prefix, bool own)
{
    CGameWorld* world = CGameWorld::Get();
    int32_t row = 0;
    for (const auto& entry : list)
    {
        if (row >= kTradeRows)
            break;
        const std::string name = TradeRowName(prefix, row);
        auto* item = LuaGlueFindControl<UIItem>(window, "UIItem", name.c_str());
        auto* text = LuaGlueFindControl<UIStaticTextMultilineNoScrollOptional>(
            window, "UIStaticTextMultilineNoScrollOptional", name.c_str());
        // Only the partner's rows assert that their controls exist; for either side a missing
        // control is skipped.
        if (!own)
        {
            KASSERT_TEXT(item, name.c_str());
            KASSERT_TEXT(text, name.c_str());
        }
        if (item)
        {
            item->SetItem(&entry.second);
            // An own item the player cannot use is shown disabled, as is every own item while
            // there is no world. The partner's rows keep whatever enabled state they have.
            if (own)
                item->SetEnable(world && world->CanPlayerUseItem(entry.second.typeId));
        }
        if (text)
            text->SetText(entry.second.name.c_str());
        ++row;
    }
    // Rows left over are overwritten with the empty record, otherwise an item taken out of the
    // offer would stay visible.
    const SItemData empty = TradeEmptyRow();
    for (; row < kTradeRows; ++row)
    {
        const std::string name = TradeRowName(prefix, row);
        if (auto* item = LuaGlueFindControl<UIItem>(window, "UIItem", name.c_str()))
            item->SetItem(&empty);
        if (auto* text = LuaGlueFindControl<UIStaticTextMultilineNoScrollOptional>(
                window, "UIStaticTextMultilineNoScrollOptional", name.c_str()))
            text->SetText("/n");
    }
    window->DoRefresh();
}

// The four controls that the trade states switch, looked up again by TradeFindButtons on each call
// rather than kept.
struct STradeButtons
{
    UIWallpaper* alphaBox = nullptr;
    UIImageButton* ready = nullptr;
    UIImageButton* cancel = nullptr;
    UIImageButton* trade = nullptr;
};

// Fills b even when a control is missing, so callers must test the result before using any pointer
// in it. The again flag changes nothing but which local name the assert on the trade button uses.
bool TradeFindButtons(UIWindow* window, STradeButtons& b, bool again)
{
    LUAGLUE_FIND(UIWallpaper, pAlphaBox, window, "UIWallpaper", "AlphaBox");
    LUAGLUE_FIND(UIImageButton, pReadyButton, window, "UIImageButton", "ready");
    LUAGLUE_FIND(UIImageButton, pCancleButton, window, "UIImageButton", "cancle");
    UIImageButton* trade = LuaGlueFindControl<UIImageButton>(window, "UIImageButton", "trade");
    if (again)
    {
        UIImageButton* pButton = trade;
        KASSERT(pButton);
    }
    else
    {
        UIImageButton* pTradeeButton = trade;
        KASSERT(pTradeeButton);
    }
    b = {pAlphaBox, pReadyButton, pCancleButton, trade};
    return pAlphaBox && pReadyButton && pCancleButton && trade;
}
} // namespace

namespace LuaGlue
{
// Sets the starting view: both names, and 0 in both money edits. If any of these controls or the
// game info is missing, nothing is changed.
void TradeInit(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UISingleLineEditControl, pEditPe, window, "UISingleLineEditControl", "pe");
    LUAGLUE_FIND(UISingleLineEditControl, pEditRe, window, "UISingleLineEditControl", "re");
    LUAGLUE_FIND(UIStaticText, pMynameText, window, "UIStaticText", "nickname0");
    LUAGLUE_FIND(UIStaticText, pTonameText, window, "UIStaticText", "nickname1");
    if (!pEditPe || !pEditRe || !pMynameText || !pTonameText || !info)
        return;
    pMynameText->SetText(GetPlayerFullName());
    pEditPe->SetText("0");
    pEditRe->SetText("0");
    CGameWorld* world = CGameWorld::Get();
    // Without a world the partner's name is shown as empty.
    const std::string partner =
        world ? world->GetCharacterName(static_cast<uint64_t>(info->GetTradePartner())) : std::string();
    pTonameText->SetText(partner.c_str());
}

void TradeMyView(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    TradeFillRows(window, info->GetOwnTradeItems(), "to", true);
}

void TradeOthersView(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    TradeFillRows(window, info->GetOtherTradeItems(), "from", false);
}

void TradeDrop(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window || !UIManager::IsCreated())
        return;
    UIManager* ui = UIManager::Get();
    // The drag is copied, so changing its kind below leaves the manager's own drag as it was until
    // StartDrag is called.
    SDragInfo drag = *ui->GetDragInfo();
    if (drag.kind == kTradeKindInventory)
    {
        // A count below 2 leaves nothing to ask, so the item is offered directly.
        if (drag.count < 2)
        {
            TradeSend(kTradeAddPacket, drag.extra[2], drag.count);
        }
        else
        {
            // The drag is started again as a trade drag before the count window opens, so that the
            // drag in progress carries the stack's data under the trade kind.
            drag.kind = kTradeKindTrade;
            ui->StartDrag(&drag);
            int x = 0;
            int y = 0;
            ui->GetMousePos(&x, &y);
            ui->OpenWindow(kTradeItemCountWindow, x, y);
        }
    }
    else if (drag.kind == kTradeKindEquipment)
    {
        // Equipped items are refused with a message; any other kind of drag, a trade drag
        // included, only causes the refresh below.
        ui->ShowMessageBoxById(-1, -1, kTradeEquippedMessage, 0);
    }
    window->DoRefresh();
}

void TradeDragStart(UILuaObject* item, UILuaObject*)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "TradeDragStart", "UIItem");
    // The cast result is tested before the record is read, and a row with the empty record starts
    // no drag.
    if (!control || !UIManager::IsCreated() || !TradeHolds(*control->GetItemData()))
        return;
    const SItemData& record = *control->GetItemData();
    SDragInfo drag;
    drag.slot = record.itemType;
    drag.m_bDrag = true;
    drag.kind = kTradeKindTrade;
    drag.typeId = record.typeId;
    drag.count = record.count;
    // The serial travels in the same extra slot that TradeDrop reads when it sends an item.
    drag.extra[2] = record.serial;
    UIManager::Get()->StartDrag(&drag);
}

void TradeItemDoubleClick(UILuaObject*)
{}

void CloseTrade()
{
    TradeSend(PACKET_CS_CANCEL_EXCHANGE);
}

// One step per call, chosen by the trade state. State 1 reports ready and moves to 0, state 3
// enables the trade button and moves to 2, and state 2 asks for completion. The buttons are looked
// up first, so with one missing no packet is sent and the state stays.
void SetReadyMode(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    STradeButtons b;
    if (!TradeFindButtons(window, b, false) || !info)
        return;
    switch (info->GetTradeState())
    {
    case 1:
        b.ready->SetShow(false);
        b.cancel->SetShow(true);
        b.alphaBox->SetShow(true);
        TradeSend(PACKET_CS_EXCHANGE_READY);
        // State 0 has no case here, so further calls send nothing until the state is changed
        // elsewhere.
        info->SetTradeState(0);
        break;
    case 2:
        // The button is disabled before the request goes out; the state stays 2.
        b.trade->Enable(false);
        TradeSend(PACKET_CS_REQUEST_EXCHANGE_COMPLETION);
        break;
    case 3:
        b.trade->Enable(true);
        info->SetTradeState(2);
        break;
    default: break;
    }
    window->DoRefresh();
}

// Puts the buttons back to how they were before ready was pressed and returns to state 1, from
// which SetReadyMode can report ready again. It sends no packet itself.
void AgainTrade(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    STradeButtons b;
    if (!TradeFindButtons(window, b, true) || !info)
        return;
    b.ready->SetShow(true);
    b.cancel->SetShow(false);
    b.alphaBox->SetShow(false);
    b.trade->Enable(false);
    info->SetTradeState(1);
}

void UpdataTradePeder(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    auto* edit = LuaGlueFindControl<UISingleLineEditControl>(LuaGlueWindowOf(frame), "UISingleLineEditControl", "pe");
    if (!info || !edit || !info->IsTradeItemChanged())
        return;
    int64_t requested = TradeTypedMoney(edit);
    const int64_t money = info->GetMoney();
    const int64_t mine = info->GetOwnTradeMoney();
    const int64_t offered = mine / 1000;
    const int64_t free = money - mine;
    // Less than a full thousand is left outside the offer, so an increase is impossible: the edit
    // goes back to the offered thousands and nothing is sent. Lowering the amount still passes.
    if (requested > offered && free < 1000)
    {
        edit->SetText(LuaGlueMoneyText(offered).c_str());
        return;
    }
    // Never more thousands than the player has, nor more than the money not yet put in.
    const int64_t limit = std::min<int64_t>(money / 1000, offered + free / 1000);
    // With 12100 owned and 3200 offered, 8900 is free and the limit is min(12, 3 + 8) = 11.
    // Allowing 12 would make 12200 with the 200 already offered, more than the player has.
    if (requested > limit)
    {
        requested = LuaGlueMoneyClamp(requested, limit);
        edit->SetText(LuaGlueMoneyText(requested).c_str());
    }
    TradeSendMoney(info, requested, offered, 1000);
}

void UpdataTradeLant(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    auto* edit = LuaGlueFindControl<UISingleLineEditControl>(LuaGlueWindowOf(frame), "UISingleLineEditControl", "re");
    if (!info || !edit || !info->IsTradeItemChanged())
        return;
    int64_t requested = TradeTypedMoney(edit);
    const int64_t money = info->GetMoney();
    const int64_t mine = info->GetOwnTradeMoney();
    const int64_t offered = mine % 1000;
    // The full 999 is allowed only while the player owns more whole thousands than are offered.
    // With 3400 owned and 3200 offered both have 3 thousands, so the limit is 400; with 4100 owned
    // it is 999.
    const int64_t limit = money / 1000 > mine / 1000 ? 999 : LuaGlueMoneyClamp(money % 1000, 999);
    if (requested > limit)
    {
        requested = limit;
        edit->SetText(LuaGlueMoneyText(requested).c_str());
    }
    // The scale is 1 because this edit holds single units, while the thousands already offered are
    // left untouched.
    TradeSendMoney(info, requested, offered, 1);
}

void RefreshTradeMoney(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    auto* pe = LuaGlueFindControl<UISingleLineEditControl>(window, "UISingleLineEditControl", "pe");
    auto* re = LuaGlueFindControl<UISingleLineEditControl>(window, "UISingleLineEditControl", "re");
    auto* fromPe = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "frompe");
    auto* fromRe = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "fromre");
    if (!info || !pe || !re || !fromPe || !fromRe)
        return;
    const int32_t mine = info->GetOwnTradeMoney();
    // A zero part leaves its edit as it is: 3200 writes 3 and 200, while 3000 writes only the 3.
    // The partner's two texts below are written even when zero.
    if (mine / 1000 != 0)
        pe->SetText(std::to_string(mine / 1000).c_str());
    if (mine % 1000 != 0)
        re->SetText(std::to_string(mine % 1000).c_str());
    const int32_t other = info->GetOtherTradeMoney();
    fromPe->SetText(std::to_string(other / 1000).c_str());
    fromRe->SetText(std::to_string(other % 1000).c_str());
}

// Only asks the server for another round; the buttons and the state are reset by AgainTrade.
void uiTrade_ReadyCancle(UILuaObject*)
{
    TradeSend(PACKET_CS_REQUEST_EXCHANGE_AGAIN);
}

void ClickTradeAccept()
{
    TradeSend(PACKET_CS_ACCEPT_EXCHANGE);
}

void ClickTradeCancel()
{
    TradeSend(PACKET_CS_REFUSE_EXCHANGE);
}
} // namespace LuaGlue
