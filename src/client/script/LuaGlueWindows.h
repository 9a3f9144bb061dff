#pragma once
// Script functions that many windows share: toggling and closing windows with their side
// effects, folding a frame to its title, the command buttons, the player's actions, talk
// balloons and click boards above their objects, and the loading gauge.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void OnAccess(int32_t server);
bool SetTitleMode(UILuaObject* frame, int32_t titleHeight);
bool CheckButtonClose(int32_t uiid);
void CheckWindowClose(UILuaObject* frame, int32_t uiid, bool distanceCheck);
void CommandToggleButton(int32_t command);
void AdjustTalkBalloonPos(UILuaObject* frame, UILuaObject* balloon);
void ExitTalkBalloon(UILuaObject* balloon);
void AdjustClickBoardPos(UILuaObject* frame);
void ExitClickBoard(UILuaObject* frame);
// Asks for the board's entry (the input dialog with system text 49) unless it was entered.
void ClickBoardEnter(UILuaObject* frame);
void HavePlayerAction(int32_t action);
// Fits the loading screen to the screen and shows the start block's picture and a help text.
void LoadingScreenGage_Init(UILuaObject* frame);
void UpdataLoadingGage(UILuaObject* frame);
} // namespace LuaGlue
