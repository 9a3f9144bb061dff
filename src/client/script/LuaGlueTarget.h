#pragma once
// Script functions of the target window's buffs and gauges, the item-count and item deletion
// windows and the status bar's buttons.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
// Fills the target window for a character (mode 0) or a prop (mode 1) and updates it each frame.
void TargetInit(UILuaObject* frame, int32_t mode);
void UpdateTarget(UILuaObject* frame);
void TargetUISubMenu(UILuaObject* frame);
int32_t uiTarget_GetGage();
int32_t uiTarget_GetMaxGage();
int32_t GetDragItemMaxCount();
void DropSelectItemCount(int32_t count);
void ItemCountCheck(UILuaObject* frame);
void uiItemDelSelect_Init(UILuaObject* frame);
void ItemDel();
void StatusButtonClick();
void uiCombatButton_ButtonClick();
void uiLifeButton_ButtonClick();
} // namespace LuaGlue
