// The login scene's map: loading one section map with the camera placed once, the time of day,
// the release of the map and the caches, and the scene's own sky dome.
#include "client/world/LoginWorld.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/objects/EffectObject.h"
#include "client/render/ModelResMgr.h"
#include "client/render/Renderer.h"
#include "client/render/TexturePalette.h"
#include "client/streaming/AttachMgr.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/SkyManager.h"
#include "client/terrain/TerrainSectorBank.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/world/GameCamera.h"
#include "client/world/MapCaches.h"
#include "client/world/MapLoadStallWatch.h"
#include "client/world/WorldFrame.h"
#include "platform/os/Log.h"
#include "platform/os/Sync.h"
#include "platform/os/Time.h"

namespace
{
void LoginMapSetLoadingProgress(float progress)
{
    // Progress is dropped when no game info exists to hold it.
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetLoadingProgress(progress);
}

} // namespace

float CLoginWorld::GetTimeOfDayFraction(int32_t kind)
{
    switch (kind)
    {
    case 1: return 0.25f;
    case 2: return 0.5f;
    case 3: return 0.75f;
    default: return 0.0f;
    }
}

void CLoginWorld::SetTimeOfDay(int32_t kind)
{
    m_pSkyManager->SetTimeOfDay(GetTimeOfDayFraction(kind));
}

// Blocks until the map has loaded or stalled, drawing its own loading frames meanwhile. The camera
// is placed first, since that is needed even when the map is already loaded.
void CLoginWorld::LoadMap(int32_t areaIndex, const char* mapName, const float lookAt[3], bool orthogonal,
                          float longitude, float latitude, float radius, float fov, int32_t lightType)
{
    KASSERT(mapName);
    if (!mapName)
        return;
    const NiPoint3 startPos(lookAt[0], lookAt[1], lookAt[2]);
    PrintConsole("CLoginWorld::LoadMap() areaIndex(%d) startPos(%.3f %.3f %.3f) %s", areaIndex, startPos.x, startPos.y,
                 startPos.z, mapName);
    CGameApp* app = CGameApp::Get();
    if (app)
        app->SetViewDistancePreset(true);
    // The application's camera (the frame services hand it over).
    if (CGameCamera* camera = dynamic_cast<CGameCamera*>(m_pFrameServices->GetCamera()))
    {
        camera->ResetCameraNode();
        camera->SetTarget(startPos);
        camera->SetYaw(longitude);
        camera->SetPitch(latitude);
        camera->SetDistance(radius);
        // The current and the desired distance get the same value, leaving the camera no gap to
        // close after the load.
        camera->SetDesiredDistance(radius);
        camera->SetOrthographic(orthogonal);
        camera->SetFOV(fov);
        camera->UpdateTransform();
    }
    // Must precede ReleaseMap, because the characters detach from the root node that it drops.
    ClearSelectCharacters();
    // The name alone is not enough: a world must also exist for the reload to be skipped.
    if (m_mapName == mapName && m_pSeamlessWorld)
    {
        SetTimeOfDay(lightType);
        return;
    }

    ReleaseMap();
    if (UIManager::IsCreated())
        UIManager::Get()->OpenWindow(UIID_LOADING_SCREEN_GAGE);
    LoginMapSetLoadingProgress(0.0f);
    // One frame is drawn at progress 0 so the loading window is visible before the heavy work
    // starts.
    RenderLoadingFrame();
    // Started here to run alongside the map load; WaitPreLoadActorManager below waits for it.
    if (app)
        app->StartPreLoadActorManager();

    KASSERT(0 == m_spDynamicObjRoot);
    m_spDynamicObjRoot = new NiNode;
    KASSERT(0 == m_pSeamlessWorld);
    m_pSeamlessWorld = std::make_unique<CSeamlessWorld3X3Division>();

    PrintConsole("CLoginWorld::LoadMap %s", mapName);
    m_mapName = mapName;
    m_areaInfo = CAreaInfo();
    // The area is filled before the world info and the seamless world are initialised from it.
    m_areaInfo.InitSingle("area 88", "map 0", mapName, "");
    m_worldInfo.InitWithArea(m_areaInfo);

    m_pSeamlessWorld->Init(m_areaInfo, startPos);
    if (app)
        app->SetLoading(true);
    SLoadInfo progress;
    CMapLoadStallWatch watch(m_loadStallTimeout);
    // The loop ends when loading reports it is finished, when the world is not initialised, or
    // when the watch gives up.
    while (m_pSeamlessWorld->IsInitialized() && m_pSeamlessWorld->UpdateLoading(progress))
    {
        Sleep(1);
        LoginMapSetLoadingProgress(progress.total);
        RenderLoadingFrame();
        // The watch looks at the total progress. After a stall the steps below still run, so the
        // loading flag is cleared and the window closed.
        if (watch.Stalled(progress.total))
        {
            OsLog(OsLogLevel::Warning, "CLoginWorld::LoadMap() the map load made no progress for %u ms (%.2f)",
                  m_loadStallTimeout, static_cast<double>(progress.total));
            break;
        }
    }

    if (CRenderer* renderer = m_pFrameServices->GetRenderer())
        renderer->SetBackgroundColorAlpha(NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    if (app)
    {
        app->WaitPreLoadActorManager();
        app->SetLoading(false);
    }
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_LOADING_SCREEN_GAGE);
    // The sky is set up only after the load loop, and the time of day is applied to it afterwards.
    m_pSkyManager->InitForLogin(m_pFrameServices->GetCamera());
    SetTimeOfDay(lightType);
    if (CAttachMgr::Exists())
        CAttachMgr::Get()->Reset();
}

void CLoginWorld::RenderLoadingFrame()
{
    CWorldFrameServices* services = m_pFrameServices;
    float time = 0.0f;
    float delta = 0.0f;
    // Ticking the clock in each loading frame keeps the load time from arriving as one huge step
    // in the next Update.
    services->TickFrameClock(time, delta);
    bool pressedOutside = false;
    services->UpdateInterface(delta, pressedOutside);
    m_pCurrentCamera = services->GetCamera();
    if (services->BeginFrame())
    {
        CRenderer* renderer = services->GetRenderer();
        if (renderer && renderer->BeginCamera(m_pCurrentCamera, 7))
        {
            services->DrawInterface(renderer);
            renderer->EndCamera();
        }
        // A frame that was begun is ended and shown even when the camera could not begin and
        // nothing was drawn.
        services->EndFrame();
        services->DisplayFrame();
    }
    else
    {
        services->RecoverBeginFrame();
    }
    // The window stays alive while the map loads.
    services->UpdateInput();
}

// Select characters must be gone before this runs. The world is destroyed before the caches are
// cleared, so its own holds on cached resources are released first.
void CLoginWorld::ReleaseMap()
{
    m_pSeamlessWorld.reset();
    ClearMapCaches(false);
    m_spDynamicObjRoot = nullptr;
    // An empty name makes a later LoadMap of the same map load it again.
    m_mapName.clear();
}
