#pragma once
// The script functions of the ticketing windows (the player's place in a waiting queue, the
// mission zone given up) and of the combat-job choice with its animated focus icons.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void TicketingCount(UILuaObject* frame);
void SetMissionZoneTicketingCount(UILuaObject* frame);
void CloseMissionZoneTicketing();
void ChoiceCombatJob_Init(UILuaObject* frame);
void ClickedCombatJob();
void SelectCombatJob(UILuaObject* frame, int32_t job);
} // namespace LuaGlue
