#pragma once
// Script functions of the character-status window: the life status points handed out one at
// a time and sent, the combat stats' functions that hand out nothing, and the experience
// pop-ups.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void InitCharacterStatus(UILuaObject* frame);
void SendCombStatusPoint();
void SendLifeStatusPoint();
int32_t SetStrPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t SetIntPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t SetDexPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t SetAgiPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t SetVitPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t SetSpiPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t SetIdeaPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t SetSencePoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t SetCraftPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
int32_t SetMindPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus);
void SetButtonMode(UILuaObject* frame, int32_t kind, bool show);
void ChangedStatus(UILuaObject* frame);
void ChangedStatusLv(UILuaObject* frame);
void ChangedStatusFinal(UILuaObject* frame);
void ClickedCombatExp();
void ClickedLifeExp();
} // namespace LuaGlue
