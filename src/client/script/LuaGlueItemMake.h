#pragma once
// The script functions of the item-making window: the recipe tree of the learned making
// skills, the product and its materials with what the inventory holds, the number of items to
// make and the requests that prepare, start, repeat and stop a making.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void ItemMakeing_Init(UILuaObject* frame);
void ItemMakeing_View(UILuaObject* frame);
void ItemMakeing_SelectMaking(UILuaObject* frame);
void ItemMakeing_PlusMakingClicked(UILuaObject* frame);
void ItemMakeing_MinusMakingClicked(UILuaObject* frame);
// The largest count the player's LP and materials afford (at least 1), sent as a run.
void ItemMakeing_AllMakingStart(UILuaObject* frame);
void ItemMakeing_MakingStart(UILuaObject* frame);
void ItemMakeing_MakeingClose();
void ItemMakeing_MakingStop();
void ItemMaking_RefreshItemMake(UILuaObject* frame);
void ItemMaking_SelectAble(UILuaObject* frame);
void ItemMaking_SelectUnable(UILuaObject* frame);

// The most items one run asks for, whatever LP and materials would allow.
constexpr int32_t kItemMakeMaxCount = 999;
// The number of items to make (tests).
int32_t ItemMakeCount();
// How many items of the current recipe LP and the materials afford, 0 to kItemMakeMaxCount;
// kItemMakeMaxCount when nothing limits it (no recipe, nothing needed).
int32_t ItemMakeAffordableCount();
// Whether LP and the materials afford the number of items to make.
bool ItemMakeing_CanMake(UILuaObject* frame);
// What the inventory holds of an item type, over every stack.
int32_t ItemMakeHave(int32_t itemTypeId);
} // namespace LuaGlue
