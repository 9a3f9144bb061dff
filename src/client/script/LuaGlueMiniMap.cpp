// The mini-map's script functions and what the map windows share.
#include "client/script/LuaGlueMiniMap.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueUtil.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/tables/MapTargetInfo.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIMiniMapView.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/util/StringUtil.h"
#include "client/world/GameWorld.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// The arrow's width and height in pixels; LuaGlueMiniMapPlace subtracts 6, half of this, so a new
// size needs that number changed as well.
constexpr int32_t kMiniMapArrowSize = 12;
// How far beyond the map radius, in world units, a point may lie before the far arrow replaces the
// near one.
constexpr float kMiniMapFarExtra = 2000.0f;
// Feeds the radius formula of LuaGlueMiniMapPlace: at zoom 1 the factor 11 gives 11 * 512 + 128 =
// 5760 world units, the target's factor 10 gives 5248.
constexpr float kMiniMapNpcFactor = 11.0f;
constexpr float kMiniMapTargetFactor = 10.0f;
const char* const kMiniMapCheckImage = "UIMiniMap/quest_mapon.dds";
const char* const kMiniMapPartyImage = "UISkillSlot/Arrow_Party_Mark.dds";

std::string MiniMapName(const char* prefix, int32_t n)
{
    return prefix + std::to_string(n);
}

// The names and pictures of one family's symbols.
struct SMiniMapFamily
{
    std::string icon;
    std::string farArrow;
    std::string nearArrow;
    const char* farImage;
    const char* nearImage;
};

// The number n is part of each control name, so an update and a later delete must pass the same
// slot to meet the same controls.
SMiniMapFamily MiniMapQuestFamily(int32_t n)
{
    return {MiniMapName("questNpc", n), MiniMapName("npcArrowFar", n), MiniMapName("npcArrowNear", n),
            "ui/UISkillSlot/Arrow_NPC_Quest_Far.dds", "ui/UISkillSlot/Arrow_NPC_Quest_Near.dds"};
}

// There is a single world-map target, so its names carry no number.
SMiniMapFamily MiniMapTargetFamily()
{
    return {"targetIcon", "targetArrowFar", "targetArrowNear", "ui/UISkillSlot/Arrow_NPC_Function_Far.dds",
            "ui/UISkillSlot/Arrow_NPC_Function_Near.dds"};
}

SMiniMapFamily MiniMapPartyFamily(int32_t n)
{
    return {MiniMapName("partyIcon", n), MiniMapName("partyArrowFar", n), MiniMapName("partyArrowNear", n),
            "ui/UISkillSlot/Arrow_Party_Group_Far.dds", "ui/UISkillSlot/Arrow_Party_Group_Near.dds"};
}

// Clears whichever of the three symbols is present; LuaGlueMapRemove does nothing for a missing
// one, so this can be repeated freely.
void MiniMapRemoveAll(UIWindow* view, const SMiniMapFamily& family)
{
    LuaGlueMapRemove(view, "UIIcon", family.icon.c_str());
    LuaGlueMapRemove(view, "UIMiniMapArrow", family.farArrow.c_str());
    LuaGlueMapRemove(view, "UIMiniMapArrow", family.nearArrow.c_str());
}

// The arrow of that name, made at (0, 0), 12 x 12 with its picture when missing; consoleLine
// says whether its making is written to the console.
UIMiniMapArrow* MiniMapArrow(UIWindow* view, const std::string& name, const char* image, float angle, bool consoleLine)
{
    // An arrow already there comes back unchanged: image and angle count only at its making, so
    // the caller must set the current angle itself.
    if (auto* arrow = dynamic_cast<UIMiniMapArrow*>(LuaGlueMapSymbol(view, "UIMiniMapArrow", name.c_str())))
        return arrow;
    auto* arrow = new UIMiniMapArrow;
    // The position (0, 0) is provisional; MiniMapPlaceSymbol moves the arrow to the rim right
    // after.
    arrow->Create(0, 0, kMiniMapArrowSize, kMiniMapArrowSize, view);
    arrow->SetClassName("UIMiniMapArrow");
    arrow->SetName(name.c_str());
    if (consoleLine)
        PrintConsole("%s", image);
    arrow->SetArrow(image, angle);
    return arrow;
}

// The common step of the quest, target and party families: an icon inside the radius, else
// the far or near rim arrow.
struct SMiniMapSymbol
{
    const SMiniMapFamily* family;
    const char* image;
    int32_t width;
    int32_t height;
    const char* text;
    bool farLine;
    bool nearLine;
};

// Keeps one symbol of a family at a time: each branch removes the other kinds before it finds or
// makes its own, so a point crossing the radius leaves no second symbol behind.
void MiniMapPlaceSymbol(UIWindow* view, const SMiniMapPlace& place, const SMiniMapSymbol& symbol)
{
    const SMiniMapFamily& family = *symbol.family;
    if (place.inside)
    {
        LuaGlueMapRemove(view, "UIMiniMapArrow", family.farArrow.c_str());
        LuaGlueMapRemove(view, "UIMiniMapArrow", family.nearArrow.c_str());
        // The place is the icon's centre, while controls are set by their top-left corner: a place
        // at x = 75 with a 20 pixel wide icon gives x = 65.
        const int32_t x = static_cast<int32_t>(place.x) - symbol.width / 2;
        const int32_t y = static_cast<int32_t>(place.y) - symbol.height / 2;
        UIIcon* icon = LuaGlueMapIcon(view, family.icon.c_str(), x, y, symbol.width, symbol.height);
        icon->SetIconImage(symbol.image);
        icon->SetText(symbol.text);
        // LuaGlueMapIcon applies position and size only to a new icon, so an existing one is moved
        // here on each update.
        icon->SetRect(x, y, symbol.width, symbol.height);
        icon->SetShow(true);
        return;
    }
    LuaGlueMapRemove(view, "UIIcon", family.icon.c_str());
    // When the distance class changes, the arrow is not given another picture: the one of the old
    // class is dropped and the other is found or made.
    const std::string& keep = place.far ? family.farArrow : family.nearArrow;
    const std::string& drop = place.far ? family.nearArrow : family.farArrow;
    LuaGlueMapRemove(view, "UIMiniMapArrow", drop.c_str());
    UIMiniMapArrow* arrow = MiniMapArrow(view, keep, place.far ? family.farImage : family.nearImage, place.angle,
                                         place.far ? symbol.farLine : symbol.nearLine);
    arrow->SetTooltipText(symbol.text);
    // Needed for an arrow that already existed, since MiniMapArrow gives its angle to new ones
    // only.
    arrow->SetAngle(place.angle);
    arrow->Move(place.arrowX, place.arrowY);
}

// What an update function needs for placing symbols. view and map point to the same control, once
// as a plain window and once with its zoom; nothing here is owned.
struct SMiniMapFrame
{
    UIWindow* view = nullptr;
    UIMiniMapView* map = nullptr;
    const NiPoint3* player = nullptr;
};

// The view of the frame ("pMiniMapView"); with turnArrow the player's arrow takes the heading
// ("pMiniMapArrow"). False when a control or the world is missing.
bool MiniMapFrameOf(UILuaObject* frame, bool turnArrow, SMiniMapFrame& out)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window || !LuaGlueGameInfo())
        return false;
    LUAGLUE_FIND(UIMiniMapView, pMiniMapView, window, "UIMiniMapView", "miniMap");
    if (!pMiniMapView)
        return false;
    if (turnArrow)
    {
        LUAGLUE_FIND(UIMiniMapArrow, pMiniMapArrow, window, "UIMiniMapArrow", "miniArrow");
        if (!pMiniMapArrow)
            return false;
        // The heading is taken before the world is checked; without a world it is 0, and the
        // function then returns false.
        pMiniMapArrow->SetAngle(LuaGlueMapPlayerHeading());
    }
    CGameWorld* world = LuaGlueGameWorld();
    if (!world)
        return false;
    out.view = pMiniMapView;
    out.map = pMiniMapView;
    out.player = world->GetPlayerPosition();
    return true;
}

// Passes the offset from the player to the point, in world units, and ignores height: a point
// straight above the player lies at the map's centre.
SMiniMapPlace MiniMapPlaceOf(const SMiniMapFrame& f, float factor, float x, float y)
{
    return LuaGlueMiniMapPlace(f.map->GetZoom(), f.view->GetWidth(), f.view->GetHeight(), factor, x - f.player->x,
                               y - f.player->y);
}

// Precondition: the game info exists. The callers get here only after MiniMapFrameOf has returned
// true.
int32_t MiniMapCurrentMap()
{
    return LuaGlueGameInfo()->GetCurrentMapInfo()->areaIndex;
}

// The member's map index and last reported position, as the party packets keep them.
int32_t MiniMapMemberMap(const SPartyMemberInfo& member)
{
    return member.GetWord(88);
}

// Prefers the live position of a member whose character is in the world, and falls back to the
// reported whole-number coordinates otherwise. An id of 0 is never looked up.
NiPoint3 MiniMapMemberPosition(const SPartyMemberInfo& member)
{
    const int64_t id = member.GetObjectId();
    CGameWorld* world = LuaGlueGameWorld();
    if (world && id != 0 && world->FindCharacter(static_cast<uint64_t>(id)))
        return *world->GetCharacterPosition(static_cast<uint64_t>(id));
    return NiPoint3(static_cast<float>(member.GetWord(76)), static_cast<float>(member.GetWord(80)), 0.0f);
}

// Finding the icon ends the work, because the update functions remove both arrows whenever they
// place an icon. Without an icon, either arrow may be there and both are tried.
void MiniMapDeleteSymbols(UILuaObject* frame, const SMiniMapFamily& family, bool consoleLine)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UIMiniMapView, pMiniMapView, window, "UIMiniMapView", "miniMap");
    if (!pMiniMapView)
        return;
    if (consoleLine)
        PrintConsole("DeleteMapQuestIcon %s", family.icon.c_str());
    if (LuaGlueMapSymbol(pMiniMapView, "UIIcon", family.icon.c_str()))
    {
        LuaGlueMapRemove(pMiniMapView, "UIIcon", family.icon.c_str());
        return;
    }
    LuaGlueMapRemove(pMiniMapView, "UIMiniMapArrow", family.farArrow.c_str());
    LuaGlueMapRemove(pMiniMapView, "UIMiniMapArrow", family.nearArrow.c_str());
}
} // namespace

// Scales a world offset to pixels around the view's centre. On a 150 x 150 view with radius 5760,
// dx = 2880 and dy = 0 give x = 75 + 75 / 5760 * 2880 = 112.5 and y = 75.
SMiniMapPlace LuaGlueMiniMapPlace(float zoom, int32_t width, int32_t height, float radiusFactor, float dx, float dy)
{
    SMiniMapPlace place;
    const float radius = zoom * radiusFactor * 512.0f + 128.0f;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const int32_t halfW = width / 2;
    const int32_t halfH = height / 2;
    // A point exactly on the radius still counts as inside. The second test keeps a zero or
    // negative radius away from the divisions below.
    if (distance <= radius && radius > 0.0f)
    {
        place.inside = true;
        place.x = static_cast<float>(halfW) + static_cast<float>(halfW) / radius * dx;
        // Screen y grows downwards while a larger world y is drawn higher, hence the minus: dy =
        // 2880 in the same example gives y = 37.5.
        place.y = static_cast<float>(halfH) - static_cast<float>(halfH) / radius * dy;
        return place;
    }
    // A distance of 0 gets here only when the radius is not positive; the direction is then (0, 0)
    // instead of a division by zero.
    const float nx = distance > 0.0f ? dx / distance : 0.0f;
    const float ny = distance > 0.0f ? dy / distance : 0.0f;
    const float a = -DirectionToAngle(nx, ny);
    float ux = 0.0f;
    float uy = 0.0f;
    // The two sign changes cancel out, so the rim position and place.angle both come from
    // DirectionToAngle(nx, ny) and the arrow's turn agrees with its place.
    AngleToDirection(-a, ux, uy);
    // The arrow's centre lies 5 pixels beyond the half width, and the 6 leads from the centre to
    // its top-left. With halfW = 75, ux = 1 gives 75 - 80 - 6 = -11 and ux = -1 gives 149, so
    // negative values are normal.
    place.arrowX = static_cast<int32_t>(static_cast<float>(halfW) - static_cast<float>(halfW + 5) * ux) - 6;
    place.arrowY = static_cast<int32_t>(static_cast<float>(halfH) - static_cast<float>(halfH + 5) * uy) - 6;
    place.angle = -a;
    // With radius 5760 the change comes at 7760: a point 7000 away gets the near arrow, one 8000
    // away the far arrow.
    place.far = distance > radius + kMiniMapFarExtra;
    return place;
}

// Goes through the direct children only and returns the first whose name and class name both match
// exactly. The name alone is not enough.
UIWindow* LuaGlueMapSymbol(UIWindow* view, const char* className, const char* name)
{
    if (!view)
        return nullptr;
    for (UIWindow* child : view->GetChildren())
        if (std::string(child->GetName()) == name && std::string(child->GetClassName()) == className)
            return child;
    return nullptr;
}

void LuaGlueMapRemove(UIWindow* view, const char* className, const char* name)
{
    // The search has finished before RemoveChild runs, so the child list does not change while it
    // is being walked.
    if (UIWindow* symbol = LuaGlueMapSymbol(view, className, name))
        view->RemoveChild(symbol);
}

// Gives an existing icon back with its old position and size, so callers place it again
// themselves.
UIIcon* LuaGlueMapIcon(UIWindow* view, const char* name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The cast fails when nothing is found, or when a child carries the class name "UIIcon"
    // without being a UIIcon object; the removal below takes away such a child.
    if (auto* icon = dynamic_cast<UIIcon*>(LuaGlueMapSymbol(view, "UIIcon", name)))
        return icon;
    // A control of that name and another class is taken away first: names are the key.
    LuaGlueMapRemove(view, "UIIcon", name);
    auto* icon = new UIIcon;
    icon->Create(x, y, width, height, view);
    icon->SetClassName("UIIcon");
    icon->SetName(name);
    return icon;
}

CGameWorld* LuaGlueGameWorld()
{
    return CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
}

float LuaGlueMapPlayerHeading()
{
    CGameWorld* world = LuaGlueGameWorld();
    return world ? world->GetPlayerHeading() : 0.0f;
}

// Writes area only when it returns true. The game info and the world must exist as well as the
// seamless world.
bool LuaGlueMapPlayerArea(int32_t& area)
{
    CGameWorld* world = LuaGlueGameWorld();
    CGameInfo* info = LuaGlueGameInfo();
    if (!world || !info || !world->GetSeamlessWorld())
        return false;
    area = info->GetMinimapMapTypeId(info->GetCurrentMapInfo()->areaIndex,
                                     world->GetSeamlessWorld()->GetCurrentMapBlockIndex());
    return true;
}

namespace LuaGlue
{
// Shows a check mark over NPCs inside the radius only. Unlike the other updates it makes no rim
// arrow: outside the radius the icon is simply removed.
void uiSkillSlot_UpdateMapQuestCheckNpcIcon(UILuaObject* frame)
{
    SMiniMapFrame f;
    if (!MiniMapFrameOf(frame, true, f))
        return;
    CGameWorld* world = LuaGlueGameWorld();
    for (const auto& [objectId, icon] : LuaGlueGameInfo()->GetVillagerIcons())
    {
        // The position below is read through a pointer, so an NPC whose character is not in the
        // world is passed over first.
        if (!world->FindCharacter(static_cast<uint64_t>(objectId)))
            continue;
        const NiPoint3* at = world->GetCharacterPosition(static_cast<uint64_t>(objectId));
        const std::string name = world->GetCharacterName(static_cast<uint64_t>(objectId));
        const SMiniMapPlace place = MiniMapPlaceOf(f, kMiniMapNpcFactor, at->x, at->y);
        const std::string iconName = MiniMapName("questCheckNpc", icon.slot);
        if (!place.inside)
        {
            LuaGlueMapRemove(f.view, "UIIcon", iconName.c_str());
            continue;
        }
        LuaGlueMapRemove(f.view, "UIMiniMapArrow", MiniMapName("npcCheckArrowFar", icon.slot).c_str());
        LuaGlueMapRemove(f.view, "UIMiniMapArrow", MiniMapName("npcCheckArrowNear", icon.slot).c_str());
        // Half of the fixed 20 x 20 icon, to centre it on the place.
        const int32_t x = static_cast<int32_t>(place.x) - 10;
        const int32_t y = static_cast<int32_t>(place.y) - 10;
        UIIcon* pIcon = LuaGlueMapIcon(f.view, iconName.c_str(), x, y, 20, 20);
        pIcon->SetIconImage(kMiniMapCheckImage);
        pIcon->SetText(name.c_str());
        // The size never changes, so moving is enough for an icon that already existed.
        pIcon->Move(x, y);
        pIcon->SetShow(true);
    }
}

void uiSkillSlot_DeleteMapQuestCheckNpcIcon(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    const int32_t n = info->GetRemovedVillagerIconSlot();
    // The pictures stay empty because deleting uses only the three names.
    const SMiniMapFamily family{MiniMapName("questCheckNpc", n), MiniMapName("npcCheckArrowFar", n),
                                MiniMapName("npcCheckArrowNear", n), "", ""};
    MiniMapDeleteSymbols(frame, family, false);
}

// Works from the map target records rather than from characters, so a quest NPC is shown even when
// its character is not in the world. Records of other maps are skipped, as their coordinates do
// not relate to the player's.
void uiSkillSlot_UpdateMapQuestIcon(UILuaObject* frame)
{
    SMiniMapFrame f;
    if (!MiniMapFrameOf(frame, true, f))
        return;
    CGameInfo* info = LuaGlueGameInfo();
    for (const auto& [targetId, icon] : info->GetQuestIconNpcs())
    {
        const SMapTargetInfo* record = info->GetMapTargetInfo(targetId);
        if (!record || record->worldIndex != MiniMapCurrentMap())
            continue;
        const SMiniMapFamily family = MiniMapQuestFamily(icon.slot);
        const SMiniMapPlace place = MiniMapPlaceOf(f, kMiniMapNpcFactor, record->pos[0], record->pos[1]);
        // worldImageX and worldImageY serve as the icon's pixel size, not as a position.
        MiniMapPlaceSymbol(f.view, place,
                           {&family, record->imageName.c_str(), record->worldImageX, record->worldImageY,
                            record->exp.c_str(), true, true});
    }
}

void uiSkillSlot_DeleteMapQuestIcon(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // The slot comes from the game info's record of the last removal and must be the one the icon
    // was made with, since it forms the control names.
    MiniMapDeleteSymbols(frame, MiniMapQuestFamily(info->GetRemovedQuestIconSlot()), true);
}

void uiSkillSlot_UpdateMapTargetIcon(UILuaObject* frame)
{
    SMiniMapFrame f;
    // Passes false, so this update neither needs nor turns the player's arrow.
    if (!MiniMapFrameOf(frame, false, f))
        return;
    CGameInfo* info = LuaGlueGameInfo();
    const SMiniMapFamily family = MiniMapTargetFamily();
    const int32_t target = info->GetSavedMapTarget();
    // -1 means that no target is set; the symbol of an earlier target is then cleared.
    if (target == -1)
    {
        MiniMapRemoveAll(f.view, family);
        return;
    }
    const SMapTargetInfo* record = info->GetMapTargetInfo(target);
    if (!record || record->worldIndex != MiniMapCurrentMap())
        return;
    // The smaller factor makes the target turn into an arrow sooner: at zoom 1 and 5500 units away
    // it is on the rim, while a quest NPC at that distance is still an icon.
    const SMiniMapPlace place = MiniMapPlaceOf(f, kMiniMapTargetFactor, record->pos[0], record->pos[1]);
    MiniMapPlaceSymbol(f.view, place,
                       {&family, record->imageName.c_str(), record->worldImageX, record->worldImageY,
                        record->exp.c_str(), false, false});
}

void uiSkillSlot_UpdateMapPartyIcon(UILuaObject* frame)
{
    SMiniMapFrame f;
    if (!MiniMapFrameOf(frame, true, f))
        return;
    CGameInfo* info = LuaGlueGameInfo();
    for (const auto& [index, entry] : info->GetPartyMembers())
    {
        const SPartyMemberInfo* member = &entry;
        // The player's own entry gets no symbol.
        if (index == info->GetMyPartyIndex())
            continue;
        const SMiniMapFamily family = MiniMapPartyFamily(member->GetIndex());
        // A member who disconnects or changes map loses all symbols here, otherwise the last one
        // drawn would stay on the map.
        if (!member->IsConnected() || MiniMapMemberMap(*member) != MiniMapCurrentMap())
        {
            MiniMapRemoveAll(f.view, family);
            continue;
        }
        const NiPoint3 at = MiniMapMemberPosition(*member);
        // Kept in a local because the symbol below carries only a pointer to the text.
        const std::string name = member->GetName();
        const SMiniMapPlace place = MiniMapPlaceOf(f, kMiniMapNpcFactor, at.x, at.y);
        MiniMapPlaceSymbol(f.view, place, {&family, kMiniMapPartyImage, 20, 20, name.c_str(), false, true});
    }
}

// Needs neither the world nor the player's position, so it does without MiniMapFrameOf.
void uiSkillSlot_DelAllPartyMemberIcon(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIMiniMapView, pMiniMapView, window, "UIMiniMapView", "miniMap");
    if (!pMiniMapView || !info)
        return;
    for (const auto& entry : info->GetPartyMembers())
        MiniMapRemoveAll(pMiniMapView, MiniMapPartyFamily(entry.first));
}

void uiSkillSlot_DelPartyMemberIcon(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIMiniMapView, pMiniMapView, window, "UIMiniMapView", "miniMap");
    if (!pMiniMapView || !info)
        return;
    // The removed member is fetched only after the check that there is one, because the result is
    // dereferenced at once.
    if (info->HasRemovedPartyMember())
        MiniMapRemoveAll(pMiniMapView, MiniMapPartyFamily(info->GetRemovedPartyMember()->GetIndex()));
}

void uiSkillSlot_SetMapName(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIMiniMapView, pMiniMap, window, "UIMiniMapView", "miniMap");
    LUAGLUE_FIND(UIStaticText, pMapText, window, "UIStaticText", "miniMap_text");
    if (!pMiniMap || !pMapText || !info)
        return;
    // The name is shown and hidden together with the map. When the current local area has no
    // record, the text set before stays.
    pMapText->SetShow(pMiniMap->IsMapVisible());
    if (const SLocalAreaInfo* area = info->GetLocalAreaTable().GetLocalAreaInfo(*info->GetCurrentLocalArea()))
        pMapText->SetText(area->name.c_str());
}

void ShowMiniMap(bool)
{}
} // namespace LuaGlue
