// The world map window's script functions.
#include "client/script/LuaGlueWorldMap.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/script/LuaGlueMiniMap.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/MapTargetInfo.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIMiniMapView.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISlider.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiColor.h"

#include <cmath>
#include <string>

namespace
{
// Drives the world map window: its pictures, its icons and the chain of combo boxes from continent
// to area to naming to place. Each select function reads the boxes above it, refills or locks
// those below and stores the resulting target in the game state, so a selection must be made from
// the top down. The selected area kept in the game state, together with s_worldMapFollow, decides
// which map is shown and whether UpdateWorldMap may switch it to the player's area. Icons are
// named by a prefix and a number, which lets an update find and replace them and a later delete
// call remove them. World positions become view pixels in LuaGlueWorldMapPosition.
constexpr int32_t kWorldMapNoneText = 35;
const char* const kWorldMapCheckImage = "UIMiniMap/quest_mapon.dds";
const char* const kWorldMapPartyImage = "UISkillSlot/Arrow_Party_Mark.dds";

// While true, UpdateWorldMap changes the shown map whenever the player enters another area.
// MiniMapInit sets it, choosing a continent clears it, and choosing an area sets it exactly when
// that area is the player's.
bool s_worldMapFollow = false;

// Builds the icon names, such as "party3" from "party" and 3. The update and delete functions must
// use the same prefix and number, or an icon stays on the view.
std::string WorldMapName(const char* prefix, int32_t n)
{
    return prefix + std::to_string(n);
}

// The six combo boxes of the window, each reported by its pointer when missing.
struct SWorldMapCombos
{
    UIComboBox* world = nullptr;
    UIComboBox* area = nullptr;
    UIComboBox* naming = nullptr;
    UIComboBox* building = nullptr;
    UIComboBox* bulletin = nullptr;
    UIComboBox* abilityNpc = nullptr;
    // Type 0 is the building box, 1 the bulletin box, and every other value ends at the ability
    // NPC box. Callers therefore have to keep the type within 0 to 2 themselves.
    UIComboBox* Place(int32_t type) const { return type == 0 ? building : type == 1 ? bulletin : abilityNpc; }
};

// Looks up all six boxes before judging the result, so each missing one is reported in a single
// call. On false the struct can still hold nulls, and callers must not use it.
bool WorldMapCombosOf(UIWindow* window, SWorldMapCombos& c)
{
    LUAGLUE_FIND(UIComboBox, pWorldLayoutComboBox, window, "UIComboBox", "worldLayout");
    LUAGLUE_FIND(UIComboBox, pAreaLayoutComboBox, window, "UIComboBox", "areaLayout");
    LUAGLUE_FIND(UIComboBox, pNamingLayoutComboBox, window, "UIComboBox", "namingLayout");
    LUAGLUE_FIND(UIComboBox, pBuildingLayoutComboBox, window, "UIComboBox", "buildingLayout");
    LUAGLUE_FIND(UIComboBox, pBulletinLayoutComboBox, window, "UIComboBox", "bulletinLayout");
    LUAGLUE_FIND(UIComboBox, pAbilityNpcLayoutComboBox, window, "UIComboBox", "abilityNpcLayout");
    // The order follows the member order of the struct. All members have the same type, so a
    // swapped pair would compile and fill the wrong boxes.
    c = {pWorldLayoutComboBox,    pAreaLayoutComboBox,     pNamingLayoutComboBox,
         pBuildingLayoutComboBox, pBulletinLayoutComboBox, pAbilityNpcLayoutComboBox};
    return c.world && c.area && c.naming && c.building && c.bulletin && c.abilityNpc;
}

// Used for boxes below a level that has no choice yet. They hold no entries at all, not even the
// "none" entry, until the level above is chosen and WorldMapResetToNone fills them again.
void WorldMapClearAndLock(UIComboBox* combo)
{
    combo->ClearItems();
    combo->SetDisable(1);
}

// Emptied, given the "none" entry and left on it.
void WorldMapResetToNone(UIComboBox* combo)
{
    combo->ClearItems();
    combo->AddItem(LuaGlueSystemText(kWorldMapNoneText).c_str());
    combo->SetCurSel(0);
}

UIWallpaper* WorldMapWallpaper(UIWindow* window, const char* name)
{
    return LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", name);
}

void WorldMapShowPictures(UIWindow* window, const std::string& image, const std::string& frameImage)
{
    if (UIWallpaper* view = WorldMapWallpaper(window, "worldView"))
        view->SetWallpaper(image.c_str(), 0, 0, false);
    if (UIWallpaper* frame = WorldMapWallpaper(window, "worldFrame"))
        frame->SetWallpaper(frameImage.c_str(), 0, 0, false);
}

const SWorldmapArea* WorldMapAreaOf(const SWorldMapCombos& c)
{
    // Entry 0 is the "none" entry and -1 can come from an empty box, so both give null. Otherwise
    // the selection less one is passed as the area index. The game state is used unchecked here,
    // so callers test it first.
    const int32_t area = c.area->GetCurSel();
    if (area <= 0)
        return nullptr;
    return LuaGlueGameInfo()->GetWorldmapArea(c.world->GetCurSel(), area - 1);
}

const SWorldmapNaming* WorldMapNamingOf(const SWorldMapCombos& c)
{
    const int32_t naming = c.naming->GetCurSel();
    // A naming counts only below a valid area, which is why the area is resolved first even though
    // its record is not used. The entry number is lowered by one for the leading "none" entry, as
    // for the area.
    if (!WorldMapAreaOf(c) || naming <= 0)
        return nullptr;
    return LuaGlueGameInfo()->GetWorldmapNaming(c.world->GetCurSel(), c.area->GetCurSel() - 1, naming - 1);
}

// The icon of that name on the view, given its picture, text and rectangle, and shown.
void WorldMapPlaceIcon(UIWindow* view, const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height,
                       const char* image, const char* text, bool show)
{
    UIIcon* icon = LuaGlueMapIcon(view, name.c_str(), x, y, width, height);
    icon->SetIconImage(image);
    icon->SetText(text);
    icon->SetRect(x, y, width, height);
    // With show false the icon's visibility is left as it is; it is not hidden.
    if (show)
        icon->SetShow(true);
}

// The selected area's record when the player's area can be told (a seamless world).
const SWorldAreaMap* WorldMapSelectedRecord()
{
    // The area number is only a test here: without a player area the result is null, whatever is
    // selected. A selected area of -1 also gives null, through the range check of
    // LuaGlueWorldAreaRecord.
    int32_t playerArea = 0;
    if (!LuaGlueMapPlayerArea(playerArea))
        return nullptr;
    return LuaGlueWorldAreaRecord(LuaGlueGameInfo()->GetWorldMapSelectedArea());
}

// Shared by the three place boxes, which exclude one another: choosing in one puts the other two
// back to "none". A chosen place sets its own map target; going back to "none" falls back to the
// target of the naming, or to -1 without a naming.
void WorldMapSelectPlace(UILuaObject* frame, int32_t type, const char* consoleFormat)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    SWorldMapCombos c;
    CGameInfo* info = LuaGlueGameInfo();
    if (!WorldMapCombosOf(window, c) || !info)
        return;
    for (int32_t other = 0; other < 3; ++other)
        if (other != type)
            c.Place(other)->SetCurSel(0);
    const int32_t own = c.Place(type)->GetCurSel();
    const SWorldmapNaming* naming = WorldMapNamingOf(c);
    if (own > 0 && naming)
    {
        const int32_t continent = c.world->GetCurSel();
        const int32_t area = c.area->GetCurSel() - 1;
        const int32_t namingIndex = c.naming->GetCurSel() - 1;
        // Place indices start at 0 while entry 0 of the box is "none". With type 1 and the third
        // place chosen, own is 3 and the target is asked for bulletin place 2.
        info->SetWorldMapTarget(info->GetPlaceMapTargetId(continent, area, namingIndex, type, own - 1));
        if (consoleFormat)
            PrintConsole(consoleFormat, continent, area, namingIndex, type, own - 1);
        return;
    }
    info->SetWorldMapTarget(naming ? naming->mapTargetID : -1);
}

// Runs a select function after choosing an entry of its combo box.
void WorldMapChoose(UIComboBox* combo, int32_t entry, void (*select)(UILuaObject*), UILuaObject* frame)
{
    combo->SetCurSel(entry);
    select(frame);
}

void WorldMapRestoreSelection(UILuaObject* frame, const SWorldMapCombos& c)
{
    // The four values are naming, building, bulletin and ability NPC, in the order
    // uiWorldMap_TargetSave stores them. A naming of 0 means nothing was saved.
    const int32_t* saved = LuaGlueGameInfo()->GetSavedWorldMapSelection();
    if (saved[0] <= 0)
        return;
    // The naming comes first because its select function fills the three place boxes; an entry
    // chosen before that would be lost when they are cleared. After it at most one place is
    // restored, since the place boxes exclude one another.
    WorldMapChoose(c.naming, saved[0], &LuaGlue::uiWorldMap_SelectNaming, frame);
    if (saved[1] > 0)
        WorldMapChoose(c.building, saved[1], &LuaGlue::uiWorldMap_SelectBuilding, frame);
    else if (saved[2] > 0)
        WorldMapChoose(c.bulletin, saved[2], &LuaGlue::uiWorldMap_SelectBulletin, frame);
    else if (saved[3] > 0)
        WorldMapChoose(c.abilityNpc, saved[3], &LuaGlue::uiWorldMap_SelectabilityNpc, frame);
}

void WorldMapRemoveIcon(UILuaObject* frame, const std::string& name)
{
    LuaGlueMapRemove(WorldMapWallpaper(LuaGlueWindowOf(frame), "worldView"), "UIIcon", name.c_str());
}
} // namespace

// Converts a world position to a pixel of a view of the given size. The result is false, with px
// and py untouched, when the record or the view has no extent or the position is not finite.
bool LuaGlueWorldMapPosition(const SWorldAreaMap& record, int32_t width, int32_t height, float x, float y, int32_t& px,
                             int32_t& py)
{
    // These are half extents, as world zero lies in the middle of the map before the offset is
    // added. A record width of 2 gives 2 * 5120 / 2 = 5120 to each side.
    const float sx = static_cast<float>(record.width) * 5120.0f / 2.0f;
    const float sy = static_cast<float>(record.height) * 5120.0f / 2.0f;
    if (sx <= 0.0f || sy <= 0.0f || width <= 0 || height <= 0)
        return false;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float wx = x + static_cast<float>(record.offSetX) * 2560.0f;
    const float wy = y + static_cast<float>(record.offSetY) * 2560.0f;
    // Example with record width 2, offset 1, a 512 pixel wide view and x = 0: wx is 2560 and fx is
    // 256 + 256 / 5120 * 2560 = 384. The y term is subtracted because world y grows upwards on the
    // map while pixel rows grow downwards.
    float fx = w / 2.0f + (w / 2.0f) / sx * wx;
    float fy = h / 2.0f - (h / 2.0f) / sy * wy;
    // Converting a NaN or an infinity to an integer is undefined in C++, so such values have to
    // leave before the casts below.
    if (!std::isfinite(fx) || !std::isfinite(fy))
        return false;
    // Positions beyond an edge wrap round to the opposite side. In a 512 pixel wide view 640
    // becomes 128, and -10 becomes 502 because floor rounds towards minus infinity.
    fx -= std::floor(fx / w) * w;
    fy -= std::floor(fy / h) * h;
    px = static_cast<int32_t>(fx);
    py = static_cast<int32_t>(fy);
    return true;
}

const SWorldAreaMap* LuaGlueWorldAreaRecord(int32_t typeId)
{
    CGameInfo* info = LuaGlueGameInfo();
    // Type ids come from data and from the selected area, which is -1 when nothing is selected.
    // The sign is tested before the cast to size_t, where a negative id would turn into a huge
    // number.
    if (!info || typeId < 0 || static_cast<size_t>(typeId) >= info->GetMinimapTable().GetWorldAreaList().size())
        return nullptr;
    return info->GetMinimapWorld(typeId);
}

namespace LuaGlue
{
bool IsWorldMapFollowing()
{
    return s_worldMapFollow;
}

void SetWorldMapFollowing(bool follow)
{
    s_worldMapFollow = follow;
}

void MiniMapInit(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    // Clicks on the transparent parts of the map pass through to the world.
    if (auto* gameFrame = dynamic_cast<UIGameFrame*>(window))
        gameFrame->SetPickCheckByAlpha(true);
    // Following starts and the selected area is cleared before the player's area is asked for. If
    // that area cannot be told yet, a later UpdateWorldMap finds a difference and brings up the
    // right map itself.
    s_worldMapFollow = true;
    info->SetWorldMapSelectedArea(-1);
    int32_t playerArea = 0;
    if (!LuaGlueMapPlayerArea(playerArea))
        return;
    const float t = info->GetWorldMapTranslucency();
    LUAGLUE_FIND(UISlider, pTransSlider, window, "UISlider", "slider");
    LUAGLUE_FIND(UIWallpaper, pWorldView, window, "UIWallpaper", "worldView");
    LUAGLUE_FIND(UIWallpaper, pWorldFrame, window, "UIWallpaper", "worldFrame");
    SWorldMapCombos c;
    if (!pTransSlider || !pWorldView || !pWorldFrame || !WorldMapCombosOf(window, c))
        return;
    // The slider works in whole percent, so a stored translucency of 0.5 is passed as 50.
    // uiWorldMap_SliderTranslucency divides by the same 100 on the way back.
    pTransSlider->SetRange(static_cast<int32_t>(t * 100.0f), 100);
    pWorldView->SetSurfaceColor(t, NiColor(1.0f, 1.0f, 1.0f));
    pWorldFrame->SetSurfaceColor(t, NiColor(1.0f, 1.0f, 1.0f));
    const int32_t currentMap = info->GetCurrentMapInfo()->areaIndex;
    int32_t i = 0;
    for (const SWorldmapContinent& continent : info->GetContinentList())
    {
        c.world->AddItem(continent.continentName.c_str());
        if (continent.areaTypeID == currentMap)
        {
            // The continent has to be selected before an area is chosen below, because
            // uiWorldMap_SelectArea looks the area up through the current entry of this box.
            c.world->SetCurSel(i);
            c.area->AddItem(LuaGlueSystemText(kWorldMapNoneText).c_str());
            int32_t j = 0;
            for (const SWorldmapArea& area : continent.areaList)
            {
                if (const SWorldAreaMap* record = LuaGlueWorldAreaRecord(area.mapTypeID))
                {
                    c.area->AddItem(record->name.c_str());
                    if (area.mapTypeID == playerArea)
                    {
                        // The entry is j + 1 because "none" occupies entry 0. The saved selection
                        // follows straight after, as it needs the naming box that the area's
                        // select function has just filled. Neither call empties the area box, so
                        // the loop can go on adding to it.
                        WorldMapChoose(c.area, j + 1, &uiWorldMap_SelectArea, frame);
                        WorldMapRestoreSelection(frame, c);
                    }
                }
                ++j;
            }
        }
        ++i;
    }
}

void UpdateWorldMap(UILuaObject* frame, UILuaObject* arrowObject)
{
    auto* arrow = dynamic_cast<UIMiniMapArrow*>(LuaGlueWindowOf(arrowObject));
    if (!arrow)
    {
        KASSERT(false);
        return;
    }
    // The heading is set before any of the checks below, so the arrow keeps turning even when the
    // map view or the area record is not available.
    arrow->SetAngle(LuaGlueMapPlayerHeading());
    UIWindow* window = LuaGlueWindowOf(frame);
    UIWallpaper* view = WorldMapWallpaper(window, "worldView");
    int32_t playerArea = 0;
    if (!view || !LuaGlueMapPlayerArea(playerArea))
        return;
    const SWorldAreaMap* record = LuaGlueWorldAreaRecord(playerArea);
    if (!record)
        return;
    CGameInfo* info = LuaGlueGameInfo();
    // Without following, a map the user picked stays up while the player walks elsewhere. The
    // selected area must be stored before the icons are updated, since uiWorldMap_UpdateNpcIcon
    // reads it to decide which icons belong on the view.
    if (info->GetWorldMapSelectedArea() != playerArea && s_worldMapFollow)
    {
        info->SetWorldMapSelectedArea(playerArea);
        WorldMapShowPictures(window, record->imageName, record->frameimageName);
        uiWorldMap_UpdateNpcIcon(frame);
        window->DoRefresh();
    }
    LUAGLUE_FIND(UIMiniMapArrow, pPlayArrow, window, "UIMiniMapArrow", "playArrow");
    if (!pPlayArrow)
        return;
    const NiPoint3* player = LuaGlueGameWorld()->GetPlayerPosition();
    int32_t px = 0;
    int32_t py = 0;
    // The record is that of the player's area, so its pixels are meaningful only while that same
    // area is shown. On any other map, or when the position cannot be converted, the arrow is
    // hidden.
    if (info->GetWorldMapSelectedArea() != playerArea ||
        !LuaGlueWorldMapPosition(*record, view->GetWidth(), view->GetHeight(), player->x, player->y, px, py))
    {
        pPlayArrow->SetShow(false);
        return;
    }
    if (!pPlayArrow->IsShowed())
        pPlayArrow->SetShow(true);
    // Move sets the top left corner, so half the arrow's size is taken off to put its centre on
    // the player's pixel.
    pPlayArrow->Move(px - pPlayArrow->GetWidth() / 2, py - pPlayArrow->GetHeight() / 2);
}

void uiWorldMap_UpdateMapQuestCheckNpcIcon(UILuaObject* frame)
{
    UIWallpaper* view = WorldMapWallpaper(LuaGlueWindowOf(frame), "worldView");
    int32_t playerArea = 0;
    if (!view || !LuaGlueMapPlayerArea(playerArea))
        return;
    CGameInfo* info = LuaGlueGameInfo();
    CGameWorld* world = LuaGlueGameWorld();
    const bool here = info->GetWorldMapSelectedArea() == playerArea;
    const SWorldAreaMap* record = LuaGlueWorldAreaRecord(playerArea);
    // Each villager's icon is either placed anew or removed on every call, so icons vanish when
    // the map is switched or the character is no longer found.
    for (const auto& [objectId, icon] : info->GetVillagerIcons())
    {
        const std::string name = WorldMapName("questCheckNpc", icon.slot);
        const NiPoint3* at = world->GetCharacterPosition(static_cast<uint64_t>(objectId));
        int32_t px = 0;
        int32_t py = 0;
        // The order of the tests matters: the position pointer is read only after FindCharacter
        // has confirmed the character, and the record only after its null test.
        if (!here || !record || !world->FindCharacter(static_cast<uint64_t>(objectId)) ||
            !LuaGlueWorldMapPosition(*record, view->GetWidth(), view->GetHeight(), at->x, at->y, px, py))
        {
            LuaGlueMapRemove(view, "UIIcon", name.c_str());
            continue;
        }
        const std::string text = world->GetCharacterName(static_cast<uint64_t>(objectId));
        // The 20 x 20 icon is centred on the pixel: for px 384 its left edge is at 374.
        WorldMapPlaceIcon(view, name, px - 10, py - 10, 20, 20, kWorldMapCheckImage, text.c_str(), true);
    }
}

// Expects the game state to hold the slot of the villager icon just removed. The slot rebuilds the
// name that the update function gave the icon.
void uiWorldMap_DeleteMapQuestCheckNpcIcon(UILuaObject* frame)
{
    if (CGameInfo* info = LuaGlueGameInfo())
        WorldMapRemoveIcon(frame, WorldMapName("questCheckNpc", info->GetRemovedVillagerIconSlot()));
}

// The icons of the selected area are placed with that area's own record.
void uiWorldMap_UpdateNpcIcon(UILuaObject* frame)
{
    UIWallpaper* view = WorldMapWallpaper(LuaGlueWindowOf(frame), "worldView");
    int32_t playerArea = 0;
    if (!view || !LuaGlueMapPlayerArea(playerArea))
        return;
    CGameInfo* info = LuaGlueGameInfo();
    const int32_t selected = info->GetWorldMapSelectedArea();
    const SWorldAreaMap* record = WorldMapSelectedRecord();
    for (const auto& [targetId, icon] : info->GetQuestIconNpcs())
    {
        const std::string name = WorldMapName("questNpc", icon.slot);
        const SMapTargetInfo* target = info->GetMapTargetInfo(targetId);
        int32_t px = 0;
        int32_t py = 0;
        // A target shows only if it lies in the player's current world map and in the selected
        // area; either test failing removes its icon. The null tests stand first because the later
        // ones read through both pointers.
        if (!target || !record || target->worldIndex != info->GetCurrentMapInfo()->areaIndex ||
            target->worldMapTypeId != selected ||
            !LuaGlueWorldMapPosition(*record, view->GetWidth(), view->GetHeight(), target->pos[0], target->pos[1], px,
                                     py))
        {
            LuaGlueMapRemove(view, "UIIcon", name.c_str());
            continue;
        }
        // Size, picture and text come from the target's own record, and half of each side is taken
        // off so that pictures of different sizes are all centred on their spot.
        WorldMapPlaceIcon(view, name, px - target->worldImageX / 2, py - target->worldImageY / 2, target->worldImageX,
                          target->worldImageY, target->worldImageName.c_str(), target->exp.c_str(), true);
    }
}

void uiWorldMap_DeleteMapQuestIcon(UILuaObject* frame)
{
    if (CGameInfo* info = LuaGlueGameInfo())
        WorldMapRemoveIcon(frame, WorldMapName("questNpc", info->GetRemovedQuestIconSlot()));
}

void uiWorldMap_UpdateMapTargetIcon(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    UIWallpaper* view = WorldMapWallpaper(window, "worldView");
    CGameInfo* info = LuaGlueGameInfo();
    if (!view || !info)
        return;
    const int32_t chosen = info->GetWorldMapTarget();
    // A target of -1 means none is chosen and is the one case that removes the icon. The later
    // returns leave an icon that is already there as it was.
    if (chosen == -1)
    {
        LuaGlueMapRemove(view, "UIIcon", "targetIcon");
        return;
    }
    const SMapTargetInfo* target = info->GetMapTargetInfo(chosen);
    if (!target)
        return;
    LUAGLUE_FIND(UIComboBox, pWorldLayoutComboBox, window, "UIComboBox", "worldLayout");
    LUAGLUE_FIND(UIComboBox, pAreaLayoutComboBox, window, "UIComboBox", "areaLayout");
    if (!pWorldLayoutComboBox || !pAreaLayoutComboBox || pAreaLayoutComboBox->GetCurSel() <= 0)
        return;
    // The area is taken from the combo boxes here, not from the stored selected area, so the
    // conversion uses the record of the area the user has picked.
    const SWorldmapArea* area =
        info->GetWorldmapArea(pWorldLayoutComboBox->GetCurSel(), pAreaLayoutComboBox->GetCurSel() - 1);
    const SWorldAreaMap* record = area ? LuaGlueWorldAreaRecord(area->mapTypeID) : nullptr;
    int32_t px = 0;
    int32_t py = 0;
    if (!record ||
        !LuaGlueWorldMapPosition(*record, view->GetWidth(), view->GetHeight(), target->pos[0], target->pos[1], px, py))
        return;
    // The last argument is false: unlike the NPC and party icons, this one is not made visible by
    // the update.
    WorldMapPlaceIcon(view, "targetIcon", px - target->worldImageX / 2, py - target->worldImageY / 2,
                      target->worldImageX, target->worldImageY, target->worldImageName.c_str(), target->exp.c_str(),
                      false);
}

void uiWorldMap_UpdateMapPartyIcon(UILuaObject* frame)
{
    UIWallpaper* view = WorldMapWallpaper(LuaGlueWindowOf(frame), "worldView");
    int32_t playerArea = 0;
    if (!view || !LuaGlueMapPlayerArea(playerArea))
        return;
    CGameInfo* info = LuaGlueGameInfo();
    CGameWorld* world = LuaGlueGameWorld();
    const int32_t selected = info->GetWorldMapSelectedArea();
    const SWorldAreaMap* record = WorldMapSelectedRecord();
    for (const auto& [index, member] : info->GetPartyMembers())
    {
        // The player has no party icon on this map; the play arrow of UpdateWorldMap marks that
        // position.
        if (index == info->GetMyPartyIndex())
            continue;
        const std::string name = WorldMapName("party", index);
        // The position held in the party data is the starting value. When the member's character
        // exists in this client's world, its live position replaces it, and an id of 0 is not
        // looked up.
        NiPoint3 at(static_cast<float>(member.GetWord(76)), static_cast<float>(member.GetWord(80)), 0.0f);
        const uint64_t id = static_cast<uint64_t>(member.GetObjectId());
        if (id != 0 && world->FindCharacter(id))
            at = *world->GetCharacterPosition(id);
        const int32_t memberMap = member.GetWord(88);
        // A member who is not connected gets area -1. That could equal a selected area of -1, so
        // the condition below tests the connection and the record as well as the areas.
        const int32_t memberArea =
            member.IsConnected() ? info->GetMinimapMapTypeId(memberMap, GameProxyGetAreaCellIndex(memberMap, at)) : -1;
        int32_t px = 0;
        int32_t py = 0;
        if (!member.IsConnected() || memberArea != selected || !record ||
            !LuaGlueWorldMapPosition(*record, view->GetWidth(), view->GetHeight(), at.x, at.y, px, py))
        {
            LuaGlueMapRemove(view, "UIIcon", name.c_str());
            continue;
        }
        const std::string text = member.GetName();
        WorldMapPlaceIcon(view, name, px - 10, py - 10, 20, 20, kWorldMapPartyImage, text.c_str(), true);
    }
}

// Goes through the current party list, so it has to run while the members are still in it. For a
// member already taken out there is uiWorldMap_DelPartyMemberIcon.
void uiWorldMap_DelAllPartyMemberIcon(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    for (const auto& entry : info->GetPartyMembers())
        WorldMapRemoveIcon(frame, WorldMapName("party", entry.first));
}

void uiWorldMap_DelPartyMemberIcon(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    // The removed member is asked for only after the game state says there is one, since its index
    // is read at once.
    if (info && info->HasRemovedPartyMember())
        WorldMapRemoveIcon(frame, WorldMapName("party", info->GetRemovedPartyMember()->GetIndex()));
}

// Starts the selection over for the chosen continent. The old area, target and lower boxes are
// cleared even when the box has no valid entry; the pictures and the follow switch change only
// with a valid one.
void uiWorldMap_SelectWorld(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    SWorldMapCombos c;
    LUAGLUE_FIND(UIWallpaper, pWorldView, window, "UIWallpaper", "worldView");
    LUAGLUE_FIND(UIWallpaper, pWorldFrame, window, "UIWallpaper", "worldFrame");
    if (!pWorldView || !pWorldFrame || !WorldMapCombosOf(window, c) || !info)
        return;
    const int32_t index = c.world->GetCurSel();
    const auto& continents = info->GetContinentList();
    const SWorldmapContinent* continent = index >= 0 && static_cast<size_t>(index) < continents.size()
                                              ? &continents[static_cast<size_t>(index)]
                                              : nullptr;
    // With no area selected, UpdateWorldMap hides the play arrow, as -1 does not match the
    // player's area.
    info->SetWorldMapSelectedArea(-1);
    info->SetWorldMapTarget(-1);
    for (UIComboBox* combo : {c.naming, c.building, c.bulletin, c.abilityNpc})
        WorldMapClearAndLock(combo);
    WorldMapResetToNone(c.area);
    if (!continent)
        return;
    // Following must end here, or the next UpdateWorldMap would see the cleared area and replace
    // the continent picture with the map of the player's area.
    s_worldMapFollow = false;
    pWorldView->SetWallpaper(continent->imageName.c_str(), 0, 0, false);
    pWorldFrame->SetWallpaper(continent->frameimageName.c_str(), 0, 0, false);
    for (const SWorldmapArea& area : continent->areaList)
    {
        PrintConsole("SelectWorld %d", area.mapTypeID);
        if (const SWorldAreaMap* record = LuaGlueWorldAreaRecord(area.mapTypeID))
        {
            c.area->AddItem(record->name.c_str());
            PrintConsole("SelectWorld %s", record->name.c_str());
        }
    }
}

void uiWorldMap_SelectArea(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    SWorldMapCombos c;
    if (!WorldMapCombosOf(window, c) || !info)
        return;
    // Back on "none" the target is dropped and the lower boxes are locked, but the stored area and
    // the pictures stay, so the map last shown remains visible.
    if (c.area->GetCurSel() <= 0)
    {
        info->SetWorldMapTarget(-1);
        for (UIComboBox* combo : {c.naming, c.building, c.bulletin, c.abilityNpc})
            WorldMapClearAndLock(combo);
        return;
    }
    const SWorldmapArea* area = WorldMapAreaOf(c);
    if (!area)
        return;
    c.naming->SetDisable(0);
    for (UIComboBox* combo : {c.building, c.bulletin, c.abilityNpc})
        WorldMapClearAndLock(combo);
    const SWorldAreaMap* record = LuaGlueWorldAreaRecord(area->mapTypeID);
    int32_t playerArea = 0;
    if (!record || !LuaGlueMapPlayerArea(playerArea))
        return;
    // Picking the player's own area resumes following, so the map changes again when the player
    // moves on. Any other area holds the map still.
    s_worldMapFollow = playerArea == area->mapTypeID;
    info->SetWorldMapSelectedArea(area->mapTypeID);
    WorldMapShowPictures(window, record->imageName, record->frameimageName);
    // Needs the selected area stored above; run earlier, it would place the icons of the area
    // shown before.
    uiWorldMap_UpdateNpcIcon(frame);
    WorldMapResetToNone(c.naming);
    info->SetWorldMapTarget(-1);
    for (const SWorldmapNaming& naming : area->namingList)
        if (const SMapTargetInfo* target = info->GetMapTargetInfo(naming.mapTargetID))
            c.naming->AddItem(target->exp.c_str());
}

// A naming is a map target itself, and it also opens the three place boxes. Its own target stands
// until a place is chosen, and WorldMapSelectPlace returns to it when the place goes back to
// "none".
void uiWorldMap_SelectNaming(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    SWorldMapCombos c;
    if (!WorldMapCombosOf(window, c) || !info)
        return;
    if (c.naming->GetCurSel() <= 0)
    {
        info->SetWorldMapTarget(-1);
        for (UIComboBox* combo : {c.building, c.bulletin, c.abilityNpc})
            WorldMapClearAndLock(combo);
        return;
    }
    const SWorldmapNaming* naming = WorldMapNamingOf(c);
    if (!naming)
        return;
    for (UIComboBox* combo : {c.building, c.bulletin, c.abilityNpc})
    {
        WorldMapResetToNone(combo);
        combo->SetDisable(0);
    }
    info->SetWorldMapTarget(naming->mapTargetID);
    int32_t type = 0;
    for (const auto& places : naming->placeList)
    {
        // Only three boxes exist, and Place gives the ability NPC box for any higher type. Without
        // this stop the entries of a fourth list would be added there too.
        if (type > 2)
            break;
        for (int32_t targetId : places)
            if (const SMapTargetInfo* target = info->GetMapTargetInfo(targetId))
                c.Place(type)->AddItem(target->exp.c_str());
        ++type;
    }
}

// Runs for a choice in the building box, type 0. The type also serves as the list position in the
// naming's places, so the numbers of these three functions must agree with SWorldMapCombos::Place.
void uiWorldMap_SelectBuilding(UILuaObject* frame)
{
    WorldMapSelectPlace(frame, 0, "SelectBuilding1 %d %d %d %d %d");
}

void uiWorldMap_SelectBulletin(UILuaObject* frame)
{
    WorldMapSelectPlace(frame, 1, "SelectBulletin2 %d %d %d %d %d");
}

void uiWorldMap_SelectabilityNpc(UILuaObject* frame)
{
    WorldMapSelectPlace(frame, 2, nullptr);
}

// Stores the current choice for the next MiniMapInit, but only when it lies in the player's area
// and has a naming. Any other choice erases what was saved, because MiniMapInit opens on the
// player's area and could not restore it there.
void uiWorldMap_TargetSave(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    int32_t playerArea = 0;
    SWorldMapCombos c;
    if (!info || !LuaGlueMapPlayerArea(playerArea) || !WorldMapCombosOf(window, c))
        return;
    const bool areaChosen = c.area->GetCurSel() > 0;
    const SWorldmapArea* area = WorldMapAreaOf(c);
    // An area entry without a record ends the call and keeps the earlier saved values. This also
    // protects the read of mapTypeID below, which relies on a chosen area being non-null.
    if (areaChosen && !area)
        return;
    if (areaChosen && area->mapTypeID == playerArea && c.naming->GetCurSel() > 0)
    {
        info->SetSavedWorldMapSelection(c.naming->GetCurSel(), c.building->GetCurSel(), c.bulletin->GetCurSel(),
                                        c.abilityNpc->GetCurSel());
        info->SetSavedMapTarget(info->GetWorldMapTarget());
        return;
    }
    // A naming of 0 makes WorldMapRestoreSelection do nothing, and -1 is the value for no target
    // used throughout.
    info->SetSavedWorldMapSelection(0, 0, 0, 0);
    info->SetSavedMapTarget(-1);
}

void uiWorldMap_SliderTranslucency(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UISlider, pTransSlider, window, "UISlider", "slider");
    LUAGLUE_FIND(UIWallpaper, pWorldView, window, "UIWallpaper", "worldView");
    LUAGLUE_FIND(UIWallpaper, pWorldFrame, window, "UIWallpaper", "worldFrame");
    if (!pTransSlider || !pWorldView || !pWorldFrame || !info)
        return;
    // Position 35 gives 0.35. The same value goes to the map and its frame so that they fade
    // together, and into the game state so that the window opens with it next time.
    const float t = static_cast<float>(pTransSlider->GetPos()) / 100.0f;
    pWorldView->SetSurfaceColor(t, NiColor(1.0f, 1.0f, 1.0f));
    pWorldFrame->SetSurfaceColor(t, NiColor(1.0f, 1.0f, 1.0f));
    info->SetWorldMapTranslucency(t);
}

void uiWorldMap_SetMenuVisible(UILuaObject* frame, bool visible)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    UIWindow* pMenuContainer = LuaGlueFindWindow(window, "UIContainer", "menu");
    KASSERT(pMenuContainer);
    if (!pMenuContainer)
        return;
    pMenuContainer->SetShow(visible);
    // The whole window is refreshed after the change, not just the menu container.
    window->DoRefresh();
}
} // namespace LuaGlue
