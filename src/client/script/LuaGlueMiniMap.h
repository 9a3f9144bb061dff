#pragma once
// The script functions of the mini-map on the skill slot bar: icons of the checked quest NPCs,
// the quest NPCs of the map, the world-map target and the party members within the map's
// radius, and arrows on the rim towards those outside it; the local area's name. What the
// map windows share (the symbols below a view, the player's heading and area) is here too.
#include <cstdint>

class UILuaObject;
class UIWindow;
class UIIcon;
class UIMiniMapArrow;
class CGameWorld;

namespace LuaGlue
{
void uiSkillSlot_UpdateMapQuestCheckNpcIcon(UILuaObject* frame);
void uiSkillSlot_DeleteMapQuestCheckNpcIcon(UILuaObject* frame);
void uiSkillSlot_UpdateMapQuestIcon(UILuaObject* frame);
void uiSkillSlot_DeleteMapQuestIcon(UILuaObject* frame);
void uiSkillSlot_UpdateMapTargetIcon(UILuaObject* frame);
void uiSkillSlot_UpdateMapPartyIcon(UILuaObject* frame);
void uiSkillSlot_DelAllPartyMemberIcon(UILuaObject* frame);
void uiSkillSlot_DelPartyMemberIcon(UILuaObject* frame);
void uiSkillSlot_SetMapName(UILuaObject* frame);
void ShowMiniMap(bool show);
} // namespace LuaGlue

// Where a point lies on a round map of W x H pixels around the player: inside the radius its
// map position, outside it the rim arrow's top-left, its turn and whether it is far.
struct SMiniMapPlace
{
    bool inside = false;
    float x = 0.0f;
    float y = 0.0f;
    int32_t arrowX = 0;
    int32_t arrowY = 0;
    float angle = 0.0f;
    bool far = false;
};
// radiusFactor is 11 for NPCs and party members, 10 for the world-map target.
SMiniMapPlace LuaGlueMiniMapPlace(float zoom, int32_t width, int32_t height, float radiusFactor, float dx, float dy);

// The control of a class and name among the view's children, or null.
UIWindow* LuaGlueMapSymbol(UIWindow* view, const char* className, const char* name);
// Removes the symbol when the view has it.
void LuaGlueMapRemove(UIWindow* view, const char* className, const char* name);
// The icon of that name below the view, made at (x, y) with the size when missing.
UIIcon* LuaGlueMapIcon(UIWindow* view, const char* name, int32_t x, int32_t y, int32_t width, int32_t height);
// The game world, or null while there is none (its own accessor asserts then).
CGameWorld* LuaGlueGameWorld();
// The player's heading (radians); 0 without a world.
float LuaGlueMapPlayerHeading();
// The world area the player is in (by the current map and the map block of the seamless
// world); false without a seamless world.
bool LuaGlueMapPlayerArea(int32_t& area);
