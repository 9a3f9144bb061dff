#pragma once
// Script functions of the inventory window: laying it out for the granted slots, refreshing
// slots and money, category and usability dimming, cool times, drags and drops, clicks and
// the item applied to another slot.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void SetInventoryItemInit(UILuaObject* frame);
void SetInventoryItem(UILuaObject* frame);
void uiInventory_ItemSort(UILuaObject* frame, int32_t category);
void ItemDragStart(UILuaObject* item);
void ItemDrop(UILuaObject* item);
void uiInventory_ItemClick(UILuaObject* item);
void ItemInfoSelect(UILuaObject* item);
void CheckStuffItem(UILuaObject* frame);
void ResetInventoryEnable(UILuaObject* frame);
void uiInventory_UpdateUseItem(UILuaObject* frame);
void DeleteItem(UILuaObject* frame);
void ItemRClick(UILuaObject* item, UILuaObject* frame);
void uiInventory_UpdateCoolTime(UILuaObject* frame);
void uiInventory_StartSlotUserItem(UILuaObject* frame);
void uiInventory_CloseSlotUserItem(UILuaObject* frame);

// The bank window: the inventory's rules over the bank's records, money and own filter.
void uiBank_Init(UILuaObject* frame);
void uiBank_SetBankItem(UILuaObject* frame);
void uiBank_ItemSort(UILuaObject* frame, int32_t category);
void uiBank_DragStart(UILuaObject* item);
void uiBank_Drop(UILuaObject* item);

// The category the inventory shows (-1: all).
int32_t GetInventoryCategoryFilter();
int32_t GetBankCategoryFilter();
} // namespace LuaGlue
