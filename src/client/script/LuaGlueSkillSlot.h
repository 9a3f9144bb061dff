#pragma once
// Script functions of the skill slot bar: the quick slots of the four main pages and the Alt
// and Ctrl rows, their drags, drops, cool times and usability, the command buttons, the
// experience gauges' tooltips, the mail button, the time-of-day icon and simple commands.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void uiSkillSlot_SetExpGageTooltip(UILuaObject* frame, int32_t kind);
void SetSlotItem(UILuaObject* frame, int32_t page);
void SetSlotTabItem(UILuaObject* frame, int32_t page);
void uiSkillSlot_SetCommandMenu(UILuaObject* frame);
void SlotDragStart(UILuaObject* item, int32_t slot, int32_t type);
void SlotDrop(UILuaObject* item, UILuaObject* frame, int32_t slot, int32_t type);
void uiSkillSlot_CommandDragStart(int32_t index);
void uiSkillSlot_CommandDrop(UILuaObject* frame, int32_t index);
void SlotDoubleClick(UILuaObject* ignored, int32_t slot, int32_t type);
void UpdateSlotItem(UILuaObject* frame);
int32_t GetSlotTab();
void UpdateCoolTime(UILuaObject* frame);
void uiSkillSlot_UpdateSkillSlotCheck(UILuaObject* frame);
int32_t GetSubGage();
int32_t GetSubMaxGage();
void SlotChangeGage(UILuaObject* gauge);
void uiSkillSlot_ToggleStandSit();
void uiSkillSlot_ToggleAutoRun();
void uiSkillSlot_CheckDistance(UILuaObject* frame);
void uiSkillSlot_ClickedSlotUp(UILuaObject* frame);
void uiSkillSlot_ClickedSlotDown(UILuaObject* frame);
void uiSkillSlot_NewPostAni(UILuaObject* frame);
void uiSkillSlot_ClickedCommandmenu(int32_t index);
void uiSkillSlot_DeleteCommandMenu(UILuaObject* frame);
void uiSkillSlot_RClickQuickSlot(UILuaObject* item);
void SetSlotTypeCtrlVisibility(UILuaObject* frame);
void SetSlotTypeAltVisibility(UILuaObject* frame);
void uiSkillSlot_UpdateTime(UILuaObject* frame);
void QuickMenuButtonDown(int32_t kind);
void QuickSlotButtonDown(int32_t kind);
int32_t StramOver();
void UseStreamGaugeClick();
} // namespace LuaGlue
