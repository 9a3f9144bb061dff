#pragma once
// Script functions of the looting window and the collect choice: the list the server offers,
// taking one item or everything, dragging one into the inventory, and the gathering actions.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void SetLootingItem(UILuaObject* frame);
void ExitLooting();
void LootingItemDoubleClick(UILuaObject* item);
void ClickLootingUpButton();
void ClickLootingDownButton();
void LootingItmeDragStart(UILuaObject* item, UILuaObject* ignored);
void uiLooting_ClickedLootingAll();
void LootingSelect(int32_t action, int32_t skillId);
void LottingInit(UILuaObject* frame);
} // namespace LuaGlue
