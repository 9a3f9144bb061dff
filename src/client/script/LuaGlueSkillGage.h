#pragma once
// The script functions of the casting bar: eleven gauges, one per casting attribute, of which
// the cast's own fills as the casting time runs, with the seconds left beside it.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
// Shows the gauge of the casting attribute at 0, hides the others and takes the start tick.
void InitSkillGage(UILuaObject* frame);
// Fills the gauge by the time gone since the start tick and closes the bar when it is full.
void UpdateSkillGage(UILuaObject* frame);
// The tick taken by the last InitSkillGage (tests).
uint32_t GetSkillGageStartTick();
} // namespace LuaGlue
