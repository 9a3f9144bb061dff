#pragma once
// Script functions of the small game-screen windows: the player's buff bar, the pet naming
// window and the combo counter.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void PetNameMake();
void ItemInfoView();
void BuffView(UILuaObject* frame);
void UpdataBuff(UILuaObject* frame, int32_t ignored);
void InitComboCount(UILuaObject* frame);
void UpdateComboCount(UILuaObject* frame);
void UpdateComboNumber(UILuaObject* frame);
void UpdateComboSkill(UILuaObject* frame);
void ClickedComboSkill(UILuaObject* item);
} // namespace LuaGlue

struct SBuffState;
// Seconds left of a buff at the clock's now: the time to its end as a signed 32-bit difference,
// so a buff that ended shows a negative time also when the clock wrapped; no end gives 2^32.
double LuaGlueBuffSecondsLeft(const SBuffState& buff, uint32_t now);
