#pragma once
// Script functions of the small game-screen windows: the player's buff bar, the pet naming
// window, the combo counter and the item gain or loss message.
#include <cstdint>
#include <vector>

class CGameInfo;
class UILuaObject;
class UIWindow;

namespace LuaGlue
{
void PetNameMake();
void ItemInfoView();
void InitItemInfo(UILuaObject* frame);
void BuffView(UILuaObject* frame);
void UpdataBuff(UILuaObject* frame, int32_t ignored);
void InitComboCount(UILuaObject* frame);
void UpdateComboCount(UILuaObject* frame);
void UpdateComboNumber(UILuaObject* frame);
void UpdateComboSkill(UILuaObject* frame);
void ClickedComboSkill(UILuaObject* item);
void InitItemAddMessage(UILuaObject* frame);
} // namespace LuaGlue

struct SBuffState;
// Seconds left of a buff at the clock's now: the time to its end as a signed 32-bit difference,
// so a buff that ended shows a negative time also when the clock wrapped; no end gives 2^32.
double LuaGlueBuffSecondsLeft(const SBuffState& buff, uint32_t now);
// The window's buff and debuff icon sets ("buff", "debuff") show the buffs given that have not
// ended, each with its detail text (a level the record holds no text for shows none and is
// reported once, named after site); the icon of a buff not given goes. smallImages: the
// records' small images. Nothing without either set.
void LuaGlueShowBuffs(UIWindow* window, CGameInfo* info, const std::vector<const SBuffState*>& buffs, bool smallImages,
                      const char* site);

// The text box of the gain or loss message: the text and its margins, at least one and a half
// balloon edges high and two edges wide, never wider than the box's own width.
void LuaGlueItemAddSize(int textWidth, int textHeight, int marginX, int marginY, int edge, int maxWidth, int& width,
                        int& height);
