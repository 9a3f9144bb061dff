// The area map, village map and breath gauge script functions.
#include "client/script/LuaGlueAreaMap.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueMiniMap.h"
#include "client/script/LuaGlueUtil.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIMiniMapView.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The count of characters dropped from the front of the mini-map image name. The replacement
// prefix is 11 characters long as well, so a converted name keeps its length.
constexpr size_t kAreaMapPrefixLength = 11;
const char* const kAreaMapPrefix = "MiniMap/dm_";
// Picture units for each world unit: 1280 world units become 150 on the picture.
constexpr float kAreaMapScale = 0.1171875f;

// The pair is written together by NowAreaMap_Init once a picture was set. An early return there
// keeps the old pair, so the next update still sees a difference and tries again.
int32_t s_areaMapPicture = 0;
int32_t s_areaMapMap = 0;
// Tick of the last gauge step; the time between two steps is the difference to it.
uint32_t s_breathClock = 0;

const CSeamlessWorld3X3Division* AreaMapWorld()
{
    CGameWorld* world = LuaGlueGameWorld();
    return world ? world->GetSeamlessWorld() : nullptr;
}

// Reads through the game info and its map info untested, so a caller must have checked
// LuaGlueGameInfo() first.
int32_t AreaMapCurrentMap()
{
    return LuaGlueGameInfo()->GetCurrentMapInfo()->areaIndex;
}

// The picture index g: the group formula applied to the group number of the current block.
int32_t AreaMapPictureIndex(const CSeamlessWorld3X3Division& world)
{
    return LuaGlueBlockGroup(world.GetCurrentMapBlockIndex(), world.GetBlockRowLength());
}

// Both village maps differ only in their two images: map type 2 shows the first, any other type
// the second. Without a world the type is asked for block 0.
void AreaMapVillage(UILuaObject* frame, const char* areaTwoImage, const char* otherImage)
{
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIIcon, pIconView, LuaGlueWindowOf(frame), "UIIcon", "worldView");
    if (!pIconView || !info)
        return;
    const CSeamlessWorld3X3Division* world = AreaMapWorld();
    const int32_t block = world ? world->GetCurrentSectionMap() : 0;
    const int32_t type = info->GetMinimapMapTypeId(AreaMapCurrentMap(), block);
    pIconView->SetIconImage(type == 2 ? areaTwoImage : otherImage);
}

// Keeps the sign of a value out of range: 3000000000 becomes 2147483647, where a plain cast would
// turn it negative.
int32_t AreaMapClampToInt(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
} // namespace

int32_t LuaGlueBlockGroup(int32_t n, int32_t rowLength)
{
    // Also keeps the divisions below from dividing by zero.
    if (rowLength <= 0 || n < 0)
        return 0;
    // The row is halved before it is multiplied, so both rows of a pair give the same group. With
    // 8 blocks a row, block 27 is row 3, column 3: 3 / 2 * 4 + 3 / 2 = 5.
    return (n / rowLength) / 2 * (rowLength / 2) + (n % rowLength) / 2;
}

int32_t LuaGlueGroupFirstBlock(int32_t n, int32_t rowLength)
{
    if (rowLength <= 0 || n < 0)
        return 0;
    // Row and column are each rounded down to an even number. With 8 blocks a row, block 27 (row
    // 3, column 3) gives 8 * 2 + 2 = 18.
    const int32_t r = n / rowLength;
    const int32_t c = n % rowLength;
    return rowLength * (r - r % 2) + (c - c % 2);
}

std::string LuaGlueAreaMapPicture(const char* imageName)
{
    // Only the length is tested, not what the dropped characters are. A null name gives "" too,
    // and a name of exactly 11 characters gives the bare prefix.
    if (!imageName || std::strlen(imageName) < kAreaMapPrefixLength)
        return "";
    return kAreaMapPrefix + std::string(imageName + kAreaMapPrefixLength);
}

namespace LuaGlue
{
int32_t GetNowAreaMapPicture()
{
    return s_areaMapPicture;
}

int32_t GetNowAreaMapMap()
{
    return s_areaMapMap;
}

void ResetNowAreaMap()
{
    s_areaMapPicture = 0;
    s_areaMapMap = 0;
}

uint32_t GetBreathClock()
{
    return s_breathClock;
}

// A picture name too short to take the prefix shows no picture.
void NowAreaMap_Init(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    const CSeamlessWorld3X3Division* world = AreaMapWorld();
    if (!window || !info || !world)
        return;
    LUAGLUE_FIND(UIWallpaper, pIconView, window, "UIWallpaper", "worldView");
    if (!pIconView)
        return;
    const int32_t g = AreaMapPictureIndex(*world);
    const std::string picture = LuaGlueAreaMapPicture(info->GetMinimapImageName(AreaMapCurrentMap(), g));
    pIconView->SetWallpaper(picture.c_str(), 0, 0, false);
    // Stored also when the picture name came back empty, so an area without a picture is not
    // loaded again on each update.
    s_areaMapPicture = g;
    s_areaMapMap = AreaMapCurrentMap();
    window->DoRefresh();
}

// The picture is loaded again only when the picture index or the map differs from the one
// it was loaded for.
void NowAreaMap_UpdateNowAreaMap(UILuaObject* frame, UILuaObject* arrowObject)
{
    auto* arrow = dynamic_cast<UIMiniMapArrow*>(LuaGlueWindowOf(arrowObject));
    if (!arrow)
    {
        KASSERT(false);
        return;
    }
    // Turned before the world is tested, so the arrow follows the heading even while no position
    // can be worked out.
    arrow->SetAngle(LuaGlueMapPlayerHeading());
    const CSeamlessWorld3X3Division* world = AreaMapWorld();
    if (!world || !LuaGlueGameInfo())
        return;
    // The game world needs no test of its own here: AreaMapWorld() gave a world, which it only
    // gets from an existing game world.
    const NiPoint3* player = LuaGlueGameWorld()->GetPlayerPosition();
    const int32_t f = LuaGlueGroupFirstBlock(world->GetCurrentSectionMap(), world->GetBlockRowLength());
    NiPoint3 origin = world->GetBlockOrigin(f);
    // The shifted point is the one drawn at 300, 300 of the picture.
    origin.x += 1280.0f;
    origin.y += 1280.0f;
    const int32_t map = AreaMapCurrentMap();
    if (AreaMapPictureIndex(*world) != s_areaMapPicture || map != s_areaMapMap)
    {
        PrintConsole("UpdateNowAreaMap %d %d %d %d", f, map, s_areaMapPicture, s_areaMapMap);
        NowAreaMap_Init(frame);
        NowAreaMap_UpdateNpcIcon(frame);
    }
    // World y grows upwards and picture y downwards, hence the minus sign. A player 1280 right of
    // and 1280 above the shifted point gives 450, 150, and the arrow control moves to 383, 83.
    const float mx = (player->x - origin.x) * kAreaMapScale + 300.0f;
    const float my = -(player->y - origin.y) * kAreaMapScale + 300.0f;
    // Casting a NaN or an infinite float to an integer is undefined, so such a position leaves the
    // arrow where it was.
    if (!std::isfinite(mx) || !std::isfinite(my))
        return;
    arrow->Move(static_cast<int32_t>(std::trunc(mx)) - 67, static_cast<int32_t>(std::trunc(my)) - 67);
}

void NowAreaMap_UpdateNpcIcon(UILuaObject*)
{}

void SmallVillageMap_Init(UILuaObject* frame)
{
    AreaMapVillage(frame, "MiniMap/dm_wo032_greencoral.dds", "MiniMap/dm_no022_kuniba.dds");
}

void BigVillageAreaMap_Init(UILuaObject* frame)
{
    AreaMapVillage(frame, "MiniMap/dm_wo032_bluecoral.dds", "MiniMap/dm_no022_karakunta.dds");
}

// Has to run before the first update of a newly opened gauge; otherwise that update would count
// all the time since the previous step as one step.
void BreathGaugeBar_Init(UILuaObject*)
{
    s_breathClock = static_cast<uint32_t>(timeGetTime());
}

// The breath is worked in 64 bits and kept within 32; a maximum of 0 shows an empty gauge.
void BreathGaugeBar_UpdateGauge(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIGage, pGage, window, "UIGage", "gage");
    UIWindow* pSkillTime = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "breathTime");
    KASSERT(pSkillTime);
    if (!pGage || !pSkillTime || !info)
        return;
    const uint32_t now = static_cast<uint32_t>(timeGetTime());
    // The unsigned 32-bit difference stays right when the tick counter wraps: from 0xFFFFFFF0 to
    // 0x10 it is 32.
    const int64_t dt = static_cast<uint32_t>(now - s_breathClock);
    if (dt == 0)
        return;
    SBreathGauge* breath = info->GetBreathInfo();
    const int64_t maximum = breath->startValue;
    int64_t current = breath->value;
    if (breath->ended != 0)
    {
        // Once ended is set the breath refills, by 0.00015 of the missing part for each
        // millisecond but at least 50, so the last stretch does not slow to nothing. Missing
        // 2010000 gives 301; missing 200000 would give about 30 and is raised to 50.
        int64_t rate = static_cast<int64_t>(static_cast<double>(maximum - current) * 0.00015);
        rate = std::max<int64_t>(rate, 50);
        current += dt * rate;
    }
    else
        current -= dt * static_cast<int64_t>(breath->limit);
    breath->value = AreaMapClampToInt(current);
    if (current < 1)
        return;
    current = std::min(current, maximum);
    breath->value = AreaMapClampToInt(current);
    // The comparison with exactly 100.0 below works because current was capped at maximum, and
    // equal values divide to 100 without a remainder.
    const double percent = maximum > 0 ? static_cast<double>(current) * 100.0 / static_cast<double>(maximum) : 0.0;
    if (percent == 100.0 && UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_BREATH_GAUGEBAR);
    s_breathClock = now;
    pGage->SetPercent(static_cast<float>(percent));
}
} // namespace LuaGlue
