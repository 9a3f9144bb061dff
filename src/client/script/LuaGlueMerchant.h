#pragma once
// The script functions of the merchant window and repairs: the six-row list with a selection
// button per row, the ten-row list with a selection area, buy count and total price, buying,
// selling by a drop, dragging goods into the inventory, ending the trade and the repair
// buttons (all equipped items at once, or one item at a time in repair mode).
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void uiMerchant_Init(UILuaObject* frame);
// Six goods a page: rows "Skill0" to "Skill5" with their prices and the page text.
void uiMerchant_view(UILuaObject* frame);
void uiMerchant_PreviousPage(UILuaObject* frame);
void uiMerchant_NextPage(UILuaObject* frame);
void uiMerchant_ItemClicked(UILuaObject* frame, UILuaObject* item, int32_t row);
void uiMerchant_ItemClickedIndex(UILuaObject* frame, int32_t row);
void uiMerchant_ClickedBuyItem();
void MerchantInit(UILuaObject* frame);
int32_t GetMerchantIPage();
// Ten goods a page; page -1 only refreshes the repair-all cost of the tooltip.
void MerchantView(UILuaObject* frame, int32_t page);
void MerchantItemClick(UILuaObject* item, UILuaObject* frame);
// The buy count stepped by delta: at least 1, at most what the player's money pays for.
void MerchantBuyItemCount(UILuaObject* countText, UILuaObject* frame, int32_t delta);
void MerchantDrop(UILuaObject* frame);
void MerchantDragStart(UILuaObject* item);
void MerchantItemDoubleClick(UILuaObject* item);
void CloseMerchant(UILuaObject* frame);
void BuyMerchantItem();
// 1: every equipped item repaired; 0: repair mode, one item a click.
void ClickRepairButton(int32_t all);
// The six-row list's page, last page and selection (tests).
int32_t MerchantSixRowPage();
int32_t MerchantSixRowSelection();
} // namespace LuaGlue
