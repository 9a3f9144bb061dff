#pragma once
// The script functions of the world map window: the pictures of a continent or an area, the
// player's arrow, icons of quest NPCs, the chosen place and party members, the combo boxes
// that choose a continent, an area, a name and a place, the saved target and the map's
// translucency; MiniMapInit prepares the window when it opens.
#include <cstdint>

class UILuaObject;
struct SWorldAreaMap;

namespace LuaGlue
{
void MiniMapInit(UILuaObject* frame);
void UpdateWorldMap(UILuaObject* frame, UILuaObject* arrow);
void uiWorldMap_UpdateMapQuestCheckNpcIcon(UILuaObject* frame);
void uiWorldMap_DeleteMapQuestCheckNpcIcon(UILuaObject* frame);
void uiWorldMap_UpdateNpcIcon(UILuaObject* frame);
void uiWorldMap_DeleteMapQuestIcon(UILuaObject* frame);
void uiWorldMap_UpdateMapTargetIcon(UILuaObject* frame);
void uiWorldMap_UpdateMapPartyIcon(UILuaObject* frame);
void uiWorldMap_DelAllPartyMemberIcon(UILuaObject* frame);
void uiWorldMap_DelPartyMemberIcon(UILuaObject* frame);
void uiWorldMap_SelectWorld(UILuaObject* frame);
void uiWorldMap_SelectArea(UILuaObject* frame);
void uiWorldMap_SelectNaming(UILuaObject* frame);
void uiWorldMap_SelectBuilding(UILuaObject* frame);
void uiWorldMap_SelectBulletin(UILuaObject* frame);
void uiWorldMap_SelectabilityNpc(UILuaObject* frame);
void uiWorldMap_TargetSave(UILuaObject* frame);
void uiWorldMap_SliderTranslucency(UILuaObject* frame);
void uiWorldMap_SetMenuVisible(UILuaObject* frame, bool visible);

// Whether the map follows the player's area (tests).
bool IsWorldMapFollowing();
void SetWorldMapFollowing(bool follow);
} // namespace LuaGlue

// A world position on a picture of width x height pixels of the world area record: false when
// the area or the picture has no size. The position is brought into the picture by one floor
// modulo of its size on each axis.
bool LuaGlueWorldMapPosition(const SWorldAreaMap& record, int32_t width, int32_t height, float x, float y, int32_t& px,
                             int32_t& py);
// The world area record of a type id, or null when the table has none.
const SWorldAreaMap* LuaGlueWorldAreaRecord(int32_t typeId);
