#pragma once
// The script functions of player trade: the request and waiting windows' answers, the trade
// window's two lists of five rows, the money each side puts in (typed in two parts) and the
// ready, trade-again and trade buttons stepped through the trade states.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void TradeInit(UILuaObject* frame);
// The player's offer in rows "to0" to "to4", in ascending slot order.
void TradeMyView(UILuaObject* frame);
// The partner's offer in rows "from0" to "from4".
void TradeOthersView(UILuaObject* frame);
// An inventory stack dropped on the window: put in at once, or its count asked first.
void TradeDrop(UILuaObject* frame);
void TradeDragStart(UILuaObject* item, UILuaObject* frame);
void TradeItemDoubleClick(UILuaObject* item);
void CloseTrade();
// Ready, then trade once both sides are ready; by the trade state.
void SetReadyMode(UILuaObject* frame);
void AgainTrade(UILuaObject* frame);
// The thousands typed into "pe" put in or taken out.
void UpdataTradePeder(UILuaObject* frame);
// The remainder (0 to 999) typed into "re" put in or taken out.
void UpdataTradeLant(UILuaObject* frame);
void RefreshTradeMoney(UILuaObject* frame);
void uiTrade_ReadyCancle(UILuaObject* frame);
void ClickTradeAccept();
void ClickTradeCancel();
} // namespace LuaGlue
