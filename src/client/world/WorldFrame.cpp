/*
 * Passes the requests of a world frame on to the client's managers. Where a manager may be absent,
 * the call tests for it and otherwise does nothing or returns a neutral value, so a frame can run
 * with only some of them present. The object holds no data; the fallback clock keeps its counters
 * in function statics. The renderer's frame calls go through the virtual GetRenderer, so a derived
 * class that replaces only that one redirects them too.
 */
#include "client/world/WorldFrame.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/net/NetworkMgr.h"
#include "client/render/ModelResMgr.h"
#include "client/render/PostEffect.h"
#include "client/render/Renderer.h"
#include "client/scene/ScreenFade.h"
#include "client/sound/SoundHelper.h"
#include "client/streaming/AttachMgr.h"
#include "client/streaming/ModelRootNode.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameCamera.h"
#include "platform/os/Time.h"

CWorldFrameServices* CWorldFrameServices::GetDefault()
{
    // Built at the first call and shared by all later ones; the caller does not own it.
    static CWorldFrameServices s_services;
    return &s_services;
}

void CWorldFrameServices::UpdateInput()
{
    CInputDevice::Get().Update();
}

void CWorldFrameServices::TickFrameClock(float& time, float& delta)
{
    if (CGameInfo::Exists())
    {
        CGameInfo::Get()->GetFrameTime(time, delta);
        return;
    }
    // Before the game state exists (start-up tools) the same clock on a counter of its own.
    static uint32_t s_lastTick = timeGetTime();
    // Summed in whole milliseconds, so the running time gathers no rounding error from adding
    // float steps.
    static uint64_t s_total = 0;
    const uint32_t now = timeGetTime();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms.
    uint32_t step = now - s_lastTick;
    if (step > 100)
        step = 100;
    // Time above the cap is dropped, not carried over: a gap of 250 ms counts as 100 ms, a delta
    // of 0.1, and the other 150 ms never come back.
    s_lastTick = now;
    s_total += step;
    time = static_cast<float>(s_total) / 1000.0f;
    delta = static_cast<float>(step) / 1000.0f;
}

CRenderer* CWorldFrameServices::GetRenderer()
{
    return CGameApp::Get() ? CGameApp::Get()->GetRenderer() : nullptr;
}

CCamera* CWorldFrameServices::GetCamera()
{
    return CGameApp::Get() ? CGameApp::Get()->GetCamera() : nullptr;
}

bool CWorldFrameServices::BeginFrame()
{
    CRenderer* renderer = GetRenderer();
    // A missing renderer counts as a begun frame, so false can only come from the renderer itself.
    return renderer == nullptr || renderer->BeginFrame();
}

void CWorldFrameServices::EndFrame()
{
    if (CRenderer* renderer = GetRenderer())
        renderer->EndFrame();
}

void CWorldFrameServices::DisplayFrame()
{
    if (CRenderer* renderer = GetRenderer())
        renderer->DisplayFrame();
}

void CWorldFrameServices::RecoverBeginFrame()
{
    if (CRenderer* renderer = GetRenderer())
        renderer->RecoverBeginFrame();
}

bool CWorldFrameServices::UpdateInterface(float delta, bool& pressedOutside)
{
    // Cleared first, because without an interface the next line stops before Update could write
    // it.
    pressedOutside = false;
    return UIManager::IsCreated() && UIManager::Get()->Update(delta, pressedOutside);
}

void CWorldFrameServices::DrawInterface(CRenderer* renderer)
{
    if (UIManager::IsCreated())
        UIManager::Get()->Draw(renderer);
}

void CWorldFrameServices::DrawScreenFade(CRenderer* renderer, float delta)
{
    if (CScreenFade::Exists())
        CScreenFade::Get()->UpdateAndDraw(renderer, delta);
}

void CWorldFrameServices::UpdateAttachments(float delta)
{
    if (CAttachMgr::Exists())
        CAttachMgr::Get()->Update(delta);
}

bool CWorldFrameServices::IsDeviceLost()
{
    return CGameApp::Get() && CGameApp::Get()->IsDeviceLost();
}

bool CWorldFrameServices::IsModeChangeQueued()
{
    return CGameApp::Get() && CGameApp::Get()->IsModeChangeQueued();
}

bool CWorldFrameServices::PollNetwork(int& outCode)
{
    // Set before the test, so the caller reads 0 when there is no network manager.
    outCode = 0;
    return CNetworkMgr::Exists() && CNetworkMgr::Get()->Poll(outCode);
}

void CWorldFrameServices::ShowSystemMessageBox(int32_t textId)
{
    // Without an interface the message is dropped, not kept for later.
    if (UIManager::IsCreated())
        UIManager::Get()->ShowMessageBoxById(-1, -1, textId, 0);
}

void CWorldFrameServices::PurgeCaches(uint32_t age)
{
    // Each cache is tested on its own, so a missing one does not keep the others from being
    // purged.
    if (CModelResMgr::Exists())
        CModelResMgr::Get()->UnloadModel(age);
    if (CPartsModelResMgr::Exists())
        CPartsModelResMgr::Get()->UnloadModel(age);
    if (CActorManagerPalette::Exists())
        CActorManagerPalette::Get()->UnloadModel(age);
}

void CWorldFrameServices::UpdatePostEffects()
{
    if (CPostEffectManager* manager = CPostEffectManager::Get())
        manager->Update();
}

void CWorldFrameServices::UpdateSound(float delta)
{
    CTimeChecker timeChecker("soundhelper::Update()", 0, false);
    soundhelper::Update(delta);
}

void CWorldFrameServices::SetSceneTime(float time)
{
    CModelRootNode::SetTime(time);
}

void CWorldFrameServices::TakeScreenshot(int32_t mode)
{
    // A negative mode is no mode: the application refuses modes beyond its formats.
    if (CGameApp* app = CGameApp::Get())
        app->TakeScreenshot(static_cast<uint32_t>(mode));
}

void CWorldFrameServices::UpdateModeChange(float delta)
{
    if (CGameApp::Get())
        CGameApp::Get()->UpdateModeChange(delta);
}

// CWorldStepScope calls this as a step starts; the default ignores the name.
void CWorldFrameServices::OnStep(const char*)
{}
