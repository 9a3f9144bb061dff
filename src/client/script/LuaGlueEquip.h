#pragma once
// Script functions of the equipment window: the rendered character and both equipment sets,
// putting items on and taking them off, repair, the pages, the statistics and the life
// status points.
#include <cstdint>

class UILuaObject;

// One life status point added to (plus) or taken back from a life stat, in the pending
// distribution that packet 460 sends: a stat rises to 99 at most. Shows the stat's new value
// and the points left in the two texts; gives 1 while something is pending, else 0.
enum class ELuaGlueLifeStat
{
    Idea,
    Sense,
    Craft,
    Mind
};
int32_t LuaGlueLifePoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus, ELuaGlueLifeStat stat,
                         const char* function);

namespace LuaGlue
{
void uiEquip_CharacterStatusView(UILuaObject* frame);
void EquipListView(UILuaObject* frame);
void EquipDragStart(UILuaObject* item, UILuaObject* ignored);
void EquipDrop(UILuaObject* ignored);
void EquipInvalidate(UILuaObject* frame);
void EquipDoubleClick(UILuaObject* item);
void SetEquipTabMode(int32_t mode);
int32_t GetEquipTabMode();
void CheckCombatEquipRadio(UILuaObject* frame, bool ignore);
void RepairEquipItem(UILuaObject* item);
void RequestRepairCost(UILuaObject* item);
void uiEquip_CheckJobEquip(UILuaObject* frame, int32_t kind);
int32_t uiEquip_SetIdeaPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t uiEquip_SetSencePoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t uiEquip_SetCraftPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t uiEquip_SetMindPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
void uiEquip_SetButtonMode(UILuaObject* frame, int32_t ignored, bool show);
void uiEquip_SendLifeStatusPoint();
void uiEquip_ChangedStatus(UILuaObject* frame);
} // namespace LuaGlue
