/*
 * Runs the timed notices (subtitles, the area picture, the brief tooltip of the selected object)
 * and fits the logo to the screen. Each notice's Init stores the clock in one shared set of times,
 * and its Update compares the clock with that start to fade or delete the window, so Init has to
 * come before Update. The area notice also takes its duration from its Refresh. The Refresh
 * functions fill the window and place it on the screen without restarting the time.
 */
#include "client/script/LuaGlueNotice.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/objects/EntityMessages.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWallpaperTiled.h"
#include "client/ui/core/UIWindow.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiColor.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
constexpr int64_t kNoticeSubtitleTime = 5000;
constexpr int64_t kNoticeAreaFade = 2000;
// In milliseconds from the start: the tooltip stays opaque until 1000, then fades over the
// remaining 2000 and is deleted at 3000.
constexpr int64_t kNoticeBriefHold = 1000;
constexpr int64_t kNoticeBriefEnd = 3000;

// The starts (clock values) and the area notice's show time, kept for the run.
struct SNoticeTimes
{
    uint32_t subtitleStart = 0;
    uint32_t areaStart = 0;
    int32_t areaShowTime = 0;
    uint32_t briefStart = 0;
    // The alpha each fading window was given last.
    float areaAlpha = 1.0f;
    float briefAlpha = 1.0f;
};

// One set serves the whole program, so two windows of the same notice would share their start and
// alpha.
SNoticeTimes& NoticeTimes()
{
    static SNoticeTimes times;
    return times;
}

// The time since a start: unsigned, so that the clock's wrap past 2^32 ms does not misfire.
int64_t NoticeElapsed(uint32_t start)
{
    // A start of 4294967290 and a clock of 10 give 16 ms. The unsigned result is then widened, so
    // it compares correctly with the signed limits.
    return static_cast<uint32_t>(timeGetTime() - start);
}

// Deletes only a window that is its own root; a child is left alone. Callers do not touch the
// window afterwards.
void NoticeDelete(UIWindow* window)
{
    if (UIManager::IsCreated() && window && window->GetRootWindow() == window)
        UIManager::Get()->DeleteWindow(window);
}

void NoticeAlpha(UIWindow* window, double alpha, float& kept)
{
    // Stores the clamped value, so the kept alpha is exactly the one given to the window.
    kept = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    window->SetSurfaceColor(kept, NiColor(1.0f, 1.0f, 1.0f));
}

// The fade of a window shown for `end` ms whose last `fade` ms fade it out: deleted at the
// end, faded before it.
void NoticeFade(UIWindow* window, uint32_t start, int64_t end, int64_t fade, float& kept)
{
    const int64_t elapsed = NoticeElapsed(start);
    if (elapsed >= end)
    {
        NoticeDelete(window);
        return;
    }
    const int64_t fadeStart = end - fade;
    if (elapsed >= fadeStart)
        NoticeAlpha(window, 1.0 - static_cast<double>(elapsed - fadeStart) / static_cast<double>(fade), kept);
}

int NoticeWidth(UIWindow* window, const std::string& text, const UIFont& font)
{
    return text.empty() ? 0 : window->GetTextExtent(text.c_str(), static_cast<int>(text.size()), font).cx;
}
} // namespace

namespace LuaGlue
{
// Takes the smaller of the two ratios so that the whole logo fits and keeps its proportions: an
// 800 x 600 window on a 1920 x 1080 screen gets min(1.8, 2.4) = 1.8. Sizes of zero are refused
// before the division.
void Logo_Init(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window || !UIManager::IsCreated() || window->GetWidth() <= 0 || window->GetHeight() <= 0)
        return;
    const UIManager* ui = UIManager::Get();
    const float scale = std::min(static_cast<float>(ui->GetScreenHeight()) / static_cast<float>(window->GetHeight()),
                                 static_cast<float>(ui->GetScreenWidth()) / static_cast<float>(window->GetWidth()));
    window->SetScale(scale, scale);
}

void notifySubtitles_Init()
{
    NoticeTimes().subtitleStart = timeGetTime();
}

void notifySubtitles_Update(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (window && NoticeElapsed(NoticeTimes().subtitleStart) > kNoticeSubtitleTime)
        NoticeDelete(window);
}

void objectBriefTooltip_Init(UILuaObject* frame)
{
    NoticeTimes().briefStart = timeGetTime();
    NoticeTimes().briefAlpha = 1.0f;
    objectBriefTooltip_Refresh(frame);
}

void objectBriefTooltip_Update(UILuaObject* frame)
{
    if (UIWindow* window = LuaGlueWindowOf(frame))
        NoticeFade(window, NoticeTimes().briefStart, kNoticeBriefEnd, kNoticeBriefEnd - kNoticeBriefHold,
                   NoticeTimes().briefAlpha);
}

void objectBriefTooltip_ResetFadeTime(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window)
        return;
    NoticeTimes().briefStart = timeGetTime();
    // NoticeFade sets no alpha before the fade begins, so a half-faded window has to be made
    // opaque here.
    NoticeAlpha(window, 1.0, NoticeTimes().briefAlpha);
}

// Builds up to three lines (name, level, kind), sizes the text to the widest one and then fits the
// background and the window around it.
void objectBriefTooltip_Refresh(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info || !UIManager::IsCreated())
        return;
    window->Invalidate();
    LUAGLUE_FIND(UIWallpaperTiled, wallpaper, window, "UIWallpaperTiled", "bg");
    LUAGLUE_FIND(UIStaticTextMultilineNoScrollOptional, nameStatic, window, "UIStaticTextMultilineNoScrollOptional",
                 "name");
    if (!wallpaper || !nameStatic)
        return;
    const uint64_t id = static_cast<uint64_t>(*info->GetSelectedObjectId());
    const CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    const std::string name = world ? world->GetCharacterName(id) : std::string();
    const int32_t kind = world ? world->GetObjectType(id) : -1;
    const std::string kindText = GameProxyGetGradeText(kind);
    // An NPC's kind name (by its model) is the second part of the kind line.
    const bool npc = kind >= 0 && kind < OBJECT_KIND_PC;
    const std::string npcName = npc ? info->GetNpcTypeName(info->GetNpcTypeOfModel(world->GetObjectTypeId(id))) : "";
    const SObjectStatus* status = info->FindObjectStatus(static_cast<int64_t>(id));
    // The level is the low byte of head: 0x0132 gives "Lv.50".
    const std::string level = status ? "Lv." + std::to_string(status->head & 0xFF) : std::string();
    UIFont font;
    nameStatic->GetFont(font);
    // Measured on the plain texts, before escaping and colour codes are added, because those
    // characters would widen the box.
    const int width =
        std::max({NoticeWidth(window, name, font), NoticeWidth(window, npc ? kindText + " " + npcName : kindText, font),
                  NoticeWidth(window, level, font)});
    // The name is the server's (another player's): it shows as typed, never as codes.
    std::string text = EscapeFlexText(name.c_str());
    // The line break is added only when something stands before it, so a missing name leaves no
    // blank first line.
    if (!level.empty())
        text += (name.empty() ? "" : "/n") + std::string("^#ffffff") + level;
    text += (text.empty() ? "" : "/n") + GameProxyGetGradeColor(kind) + kindText;
    if (!npcName.empty())
        text += " ^#ffffff" + npcName;
    nameStatic->SetRect(nameStatic->GetX(), nameStatic->GetY(), width, nameStatic->GetHeight());
    nameStatic->SetText(text.c_str());
    // Read back after the text is set. The text's own offset serves as margin on both sides: x = 8
    // and width 100 give 116.
    const int tooltipWidth = nameStatic->GetWidth() + 2 * nameStatic->GetX();
    const int tooltipHeight = nameStatic->GetHeight() + 2 * nameStatic->GetY();
    wallpaper->SetRect(0, 0, tooltipWidth, tooltipHeight);
    const UIManager* ui = UIManager::Get();
    window->SetRect(ui->AlignRight(tooltipWidth, 6) + 5, ui->AlignBottom(tooltipHeight, 110) + 7, tooltipWidth,
                    tooltipHeight);
}

void notifyAreaInfo_Init(UILuaObject* frame)
{
    NoticeTimes().areaStart = timeGetTime();
    NoticeTimes().areaAlpha = 1.0f;
    notifyAreaInfo_Refresh(frame);
}

void notifyAreaInfo_Update(UILuaObject* frame)
{
    // A show time of 0 or less deletes the window on the first update.
    if (UIWindow* window = LuaGlueWindowOf(frame))
        NoticeFade(window, NoticeTimes().areaStart, std::max<int64_t>(NoticeTimes().areaShowTime, 0), kNoticeAreaFade,
                   NoticeTimes().areaAlpha);
}

void notifyAreaInfo_Refresh(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info || !UIManager::IsCreated())
        return;
    window->Invalidate();
    const SLocalAreaInfo* area = info->GetLocalAreaTable().GetLocalAreaInfo(*info->GetCurrentLocalArea());
    // The picture is looked up only when the area has a record, so a found picture also means that
    // area can be used below. Returning here leaves areaShowTime at its earlier value.
    UIWallpaper* picture = area ? LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "AreaInfo") : nullptr;
    if (!picture)
        return;
    picture->SetWallpaper(area->wallpapername.c_str(), 0, 0, false);
    const UIManager* ui = UIManager::Get();
    const int screenWidth = ui->GetScreenWidth();
    const int screenHeight = ui->GetScreenHeight();
    int width = picture->GetWidth();
    int height = picture->GetHeight();
    // One non-zero size is enough to take both from the record; only when both are 0 does the
    // picture keep its own size.
    if (area->width != 0 || area->height != 0)
    {
        width = area->width;
        height = area->height;
        picture->SetRect(0, 0, width, height);
    }
    // posY is a fraction of the screen height: 0.25 on 1080 gives 270. Horizontally the window is
    // centred.
    const int y = static_cast<int>(static_cast<float>(screenHeight) * area->posY);
    window->SetRect(screenWidth / 2 - width / 2, y, width, height);
    NoticeTimes().areaShowTime = area->showtime;
}
} // namespace LuaGlue

namespace LuaGlue
{
// The alpha given last: 1 after Init until an update falls into the fade.
float NoticeAreaAlpha()
{
    return NoticeTimes().areaAlpha;
}

float NoticeBriefAlpha()
{
    return NoticeTimes().briefAlpha;
}
} // namespace LuaGlue
