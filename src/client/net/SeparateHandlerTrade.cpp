// The player trade and merchant packets: requests, the start, both trade lists, readiness,
// confirmation, success and failure; the merchant's goods, price and end.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/ui/core/UIManager.h"

#include <initializer_list>

namespace
{

constexpr uint32_t TRADE_MERCHANT_HEAD = 21;
constexpr int32_t TRADE_STATE_ENDED = 1;
constexpr int32_t TRADE_STATE_ALL_READY = 3;

UIManager* TradeUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

void TradeSend(int32_t eventId)
{
    if (UIManager* ui = TradeUi())
        ui->SendEvent(UIID_TRADE, eventId);
}

void TradeShow(int32_t uiid)
{
    if (UIManager* ui = TradeUi())
        ui->ShowWindow(uiid, true);
}

// The end of a trade: its windows close, the inventory hides, the state is "ended".
void TradeEnd(std::initializer_list<int32_t> windows)
{
    if (UIManager* ui = TradeUi())
    {
        for (int32_t uiid : windows)
            if (ui->IsWindowOpen(uiid))
                ui->CloseWindow(uiid);
        if (ui->IsWindowOpen(UIID_INVENTORY))
            ui->ShowWindow(UIID_INVENTORY, false);
    }
    if (CGameInfo* info = ProxyGameInfo())
        info->SetTradeState(TRADE_STATE_ENDED);
}

} // namespace

void CSeparateHandler::sc_trade_requested(const uint8_t*, uint32_t)
{
    TradeShow(UIID_TRADE_WAIT);
}

void CSeparateHandler::sc_trade_request_received(const uint8_t*, uint32_t)
{
    TradeShow(UIID_TRADE_ACCEPT);
}

void CSeparateHandler::sc_trade_started(const uint8_t* packet, uint32_t)
{
    PrintConsole("%s", "거래 시작");
    if (CGameInfo* info = ProxyGameInfo())
    {
        info->ClearTradeItems();
        info->SetTradePartner(static_cast<int64_t>(ReadId64(packet + 2)));
        info->SetOwnTradeMoney(0);
        info->SetOtherTradeMoney(0);
        info->SetTradeItemChanged(1);
    }
    UIManager* ui = TradeUi();
    if (ui == nullptr)
        return;
    for (int32_t uiid : {UIID_TRADE_WAIT, UIID_TRADE_ACCEPT})
        if (ui->IsWindowShowed(uiid))
            ui->CloseWindow(uiid);
    ui->ShowWindow(UIID_TRADE, true);
    if (!ui->IsWindowShowed(UIID_INVENTORY))
        ui->ShowWindow(UIID_INVENTORY, true);
}

void CSeparateHandler::sc_trade_item_added(const uint8_t* packet, uint32_t)
{
    const int32_t typeId = ReadLEI32(packet + 2);
    const int32_t serial = ReadLEI32(packet + 6);
    const int32_t count = ReadLEI32(packet + 10);
    PrintConsole("거래 아이템 %d, %d, %d", serial, typeId, count);
    if (CGameInfo* info = ProxyGameInfo())
    {
        info->AddOwnTradeItem(serial, typeId, count);
        info->SetTradeItemChanged(1);
    }
    TradeSend(EVENT_INVALIDATE);
}

void CSeparateHandler::sc_trade_partner_item_added(const uint8_t* packet, uint32_t)
{
    const int32_t typeId = ReadLEI32(packet + 2);
    const int32_t serial = ReadLEI32(packet + 6);
    const int32_t count = ReadLEI32(packet + 10);
    PrintConsole("상대편거래 아이템 %d, %d, %d", serial, typeId, count);
    SItemOptionBlock options;
    options.Read(packet + 30, SItemOptionBlock::BYTE_SIZE);
    if (CGameInfo* info = ProxyGameInfo())
        info->AddOtherTradeItem(serial, typeId, count, ReadLEI32(packet + 18), ReadLEI32(packet + 22),
                                ReadLEI32(packet + 26), options);
    TradeSend(EVENT_INVALIDATE);
}

void CSeparateHandler::sc_trade_item_removed(const uint8_t* packet, uint32_t)
{
    const int32_t serial = ReadLEI32(packet + 6);
    const int32_t count = ReadLEI32(packet + 10);
    PrintConsole("거래 아이템빼기 %d, %d, %d", serial, ReadLEI32(packet + 2), count);
    if (CGameInfo* info = ProxyGameInfo())
    {
        info->RemoveOwnTradeItem(serial, count);
        info->SetTradeItemChanged(1);
    }
    TradeSend(EVENT_INVALIDATE);
}

void CSeparateHandler::sc_trade_partner_item_removed(const uint8_t* packet, uint32_t)
{
    const int32_t serial = ReadLEI32(packet + 6);
    const int32_t count = ReadLEI32(packet + 10);
    PrintConsole("상대편거래 아이템빼기 %d, %d, %d", serial, ReadLEI32(packet + 2), count);
    if (CGameInfo* info = ProxyGameInfo())
        info->RemoveOtherTradeItem(serial, count);
    TradeSend(EVENT_INVALIDATE);
}

void CSeparateHandler::sc_trade_partner_ready(const uint8_t*, uint32_t)
{
    TradeSend(EVENT_UPDATE_READY);
}

void CSeparateHandler::sc_trade_all_ready(const uint8_t*, uint32_t)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetTradeState(TRADE_STATE_ALL_READY);
    TradeSend(EVENT_SELECT_REFRESH);
}

void CSeparateHandler::sc_trade_partner_retrade(const uint8_t*, uint32_t)
{
    TradeSend(EVENT_INVALIDATE);
}

void CSeparateHandler::sc_trade_partner_completed(const uint8_t*, uint32_t)
{
    TradeSend(EVENT_UPDATE_OK);
}

void CSeparateHandler::sc_trade_succeeded(const uint8_t*, uint32_t)
{
    TradeEnd({UIID_DIV_COUNT, UIID_TRADE});
}

void CSeparateHandler::sc_trade_failed(const uint8_t*, uint32_t)
{
    TradeEnd({UIID_DIV_COUNT, UIID_TRADE, UIID_TRADE_WAIT, UIID_TRADE_ACCEPT});
}

void CSeparateHandler::sc_merchant_trade_info(const uint8_t* packet, uint32_t size)
{
    const uint32_t tail = size - TRADE_MERCHANT_HEAD;
    if (tail % MERCHANT_ITEM_RECORD_SIZE != 0)
        SERVER_INPUT_REPORT("CSeparateHandler::sc_merchant_trade_info: %u bytes after the last whole record dropped",
                            tail % MERCHANT_ITEM_RECORD_SIZE);
    PrintConsole("거래 리스트 옵니까 %d", ReadLEI32(packet + 12));
    GameProxySetMerchantItems(ReadId64(packet + 4), tail / MERCHANT_ITEM_RECORD_SIZE, packet + TRADE_MERCHANT_HEAD,
                              packet[20]);
}

void CSeparateHandler::sc_sold_item_list(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_trade_price(const uint8_t* packet, uint32_t)
{
    const int32_t price = ReadLEI32(packet + 6);
    PrintConsole("sc_trade_price %d", price);
    if (CGameInfo* info = ProxyGameInfo())
        info->SetMerchantPrice(price);
}

void CSeparateHandler::sc_merchant_trade_closed(const uint8_t*, uint32_t)
{
    GameProxyEndMerchantTrade();
}
