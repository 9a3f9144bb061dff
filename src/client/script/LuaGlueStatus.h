#pragma once
// Script functions of the player-information and status windows: the player's and the
// target's status, the job gauge and buttons, window positions, the hidden edit's input
// attributes and the repair-all cost request.
#include <cstdint>

class UILuaObject;
class UIRenderedTexturesView;

// Gives the view the render-target camera of the player's tribe and gender (of that camera
// type) and the player to draw.
void LuaGlueShowPlayer(UIRenderedTexturesView* view, int32_t cameraType);

namespace LuaGlue
{
int32_t GetPlayerLevel();
int32_t GetPlayerCombatLevel();
int32_t GetPlayerLifeLevel();
const char* GetPlayerName();
const char* GetPlayerFullName();
int32_t GetPlayerExp();
int32_t GetPlayerCombatExp();
int32_t GetPlayerLifeExp();
int32_t GetPlayerMaxCombatExp();
int32_t GetPlayerMaxLifeExp();
int32_t GetPlayerHp();
int32_t GetPlayerMaxHp();
int32_t GetPlayerMp();
int32_t GetPlayerMaxMp();
int32_t GetPlayerLp();
int32_t GetPlayerMaxLp();
int32_t GetTargetHp();
int32_t GetTargetMaxHp();
int32_t GetTargetMp();
int32_t GetTargetMaxMp();
int32_t GetComboGage();
int32_t GetComboCount();
int32_t GetStreamGage();
int32_t GetCombatJob();
void LoadXmlFrameLocation(UILuaObject* frame, int32_t uiid);
void SaveXmlFrameLocation(UILuaObject* frame, int32_t uiid);
void DeleteTooltip();
void SetEditorAttribute(bool noBlank, bool korean, bool numbersOnly, bool filtered, bool english);
void SendNeedRepairAllCostPacket();
void PlayerEquipChanged(UILuaObject* frame);
void PlayerStatusView(UILuaObject* frame);
int32_t GetGage();
int32_t GetMaxGage();
void ChangeGage(UILuaObject* gauge, UILuaObject* icon, UILuaObject* text);
void JobButtonEnable(UILuaObject* frame);
void JobChangeButtonClick();
void StremaCheck(UILuaObject* frame);
void StremaOff(UILuaObject* frame);
void SelectPlayer();
void CheckBrokenItem(UILuaObject* frame);
void pcInfo_max_SetPlayerJobLevel(UILuaObject* text);
} // namespace LuaGlue
