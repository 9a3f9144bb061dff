#include "client/script/LuaGlueServerImage.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWindow.h"
#include "engine/main/NiColor.h"
#include "platform/os/Time.h"

#include <cstdint>

namespace
{
// A window's timer: the clock at its start and the display time; the full window fades over
// the display time less its first second.
struct SServerImageTimer
{
    uint32_t start = 0;
    int32_t display = 0;
    int32_t fade = 0;
    float alpha = 1.0f;
};

SServerImageTimer& ServerImageTimer(bool full)
{
    static SServerImageTimer timers[2];
    return timers[full ? 1 : 0];
}

// The time since the start: unsigned, so that the clock's wrap past 2^32 ms does not misfire.
int64_t ServerImageElapsed(const SServerImageTimer& timer)
{
    return static_cast<uint32_t>(timeGetTime() - timer.start);
}

void ServerImageInit(UILuaObject* frame, bool full)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!info || !window)
        return;
    const SServerImage* request = info->GetServerImageRequest();
    const SServerImageInfo* record = info->GetServerImageInfo(request->imageId);
    if (!record)
        return;
    LUAGLUE_FIND(UIWallpaper, pImag, window, "UIWallpaper", full ? "Tutor_full_Img" : "Tutor_Img");
    if (!pImag)
        return;
    pImag->SetWallpaper(record->image.c_str(), 0, 0, true);
    SServerImageTimer& timer = ServerImageTimer(full);
    timer.start = timeGetTime();
    timer.display = request->value;
    timer.fade = request->value - 1000;
    timer.alpha = 1.0f;
}

void ServerImageClose(int32_t uiid)
{
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(uiid);
}
} // namespace

namespace LuaGlue
{
void serverImage_Init(UILuaObject* frame)
{
    ServerImageInit(frame, false);
}

void serverImage_Update(UILuaObject* frame)
{
    if (!LuaGlueWindowOf(frame))
        return;
    const SServerImageTimer& timer = ServerImageTimer(false);
    if (ServerImageElapsed(timer) >= timer.display)
        ServerImageClose(UIID_SERVER_IMAGE);
}

void serverImageFull_Init(UILuaObject* frame)
{
    ServerImageInit(frame, true);
}

void serverImageFull_Update(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window)
        return;
    SServerImageTimer& timer = ServerImageTimer(true);
    const int64_t elapsed = ServerImageElapsed(timer);
    if (elapsed >= timer.display)
    {
        ServerImageClose(UIID_SERVER_IMAGE_FULL);
        return;
    }
    // A display time of a second or less has nothing to fade.
    const int64_t hold = static_cast<int64_t>(timer.display) - timer.fade;
    if (timer.fade <= 0 || elapsed < hold)
        return;
    timer.alpha = 1.0f - static_cast<float>(static_cast<double>(elapsed - hold) / timer.fade);
    window->SetSurfaceColor(timer.alpha, NiColor(1.0f, 1.0f, 1.0f));
}

float ServerImageFullAlpha()
{
    return ServerImageTimer(true).alpha;
}
} // namespace LuaGlue
