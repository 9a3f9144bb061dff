// Map loading: the area and the seamless world, the model pre-load with loading frames, the
// local player and the collision manager.
#include "client/world/GameWorld.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/Pc.h"
#include "client/objects/Player.h"
#include "client/render/ModelResMgr.h"
#include "client/render/Renderer.h"
#include "client/streaming/AttachMgr.h"
#include "client/streaming/MapDivision.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/SkyManager.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "client/world/GameCamera.h"
#include "client/world/MapLoadStallWatch.h"
#include "client/world/WorldFrame.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"
#include "platform/os/Sync.h"
#include "platform/os/Time.h"

#include <cmath>

namespace
{
constexpr float kMapPreLoadDone = 10.0f;

// Sets the job's done flag however the pre-load ends.
struct SMapPreLoadDoneGuard
{
    CGameWorld::SPreLoadJob& job;
    ~SMapPreLoadDoneGuard() { job.done.store(true); }
};

void MapSetLoadingProgress(float progress)
{
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetLoadingProgress(progress);
}
} // namespace

void CGameWorld::LoadMap(const char* mapName, const float startPos[3], const char* worldInfoName, int32_t areaIndex)
{
    LoadMap(mapName, NiPoint3(startPos[0], startPos[1], startPos[2]), worldInfoName, areaIndex);
}

void CGameWorld::LoadMap(const char* mapName, const NiPoint3& startPos, const char* worldInfoName, int32_t areaIndex)
{
    Clear();
    PrintConsole("CGameWorld::LoadMap() areaIndex(%d) startPos(%.3f %.3f %.3f) %s", areaIndex, startPos.x, startPos.y,
                 startPos.z, worldInfoName ? worldInfoName : "");
    const bool engine = NiStaticDataManager::IsStarted();
    if (engine)
    {
        const float posScaleOffset[4] = {1.2f, 1.2f, 1.2f, 0.0f};
        NiShaderFactory::UpdateGlobalShaderConstant(NiFixedString("PosScaleOffset"), sizeof(posScaleOffset),
                                                    posScaleOffset);
    }
    CGameApp* app = CGameApp::Get();
    if (app)
        app->StartPreLoadActorManager();
    ResetPicker();
    ApplyCameraConfig();
    if (CRenderer* renderer = m_pFrameServices->GetRenderer())
        renderer->SetBackgroundColor(0.0f, 0.0f, 0.0f);
    if (app)
        app->SetLoading(true);
    if (UIManager::IsCreated())
    {
        UIManager::Get()->OpenWindow(UIID_LOADING_SCREEN_GAGE, 0, 0);
        UIManager::Get()->SetCursor(0);
    }
    MapSetLoadingProgress(0.0f);
    DrawLoadingFrame();

    LoadArea(mapName, worldInfoName, areaIndex);
    StartPreLoadModels();

    NiPoint3 position = startPos;
    NiPoint3 direction(1.0f, 1.0f, 0.0f);
    direction.Unitize();
    if (CNetworkMgr::Exists() && CNetworkMgr::Get()->GetStreamState() && CGameInfo::Exists())
    {
        const float* p = CGameInfo::Get()->GetStartPosition();
        const float* d = CGameInfo::Get()->GetStartDirection();
        position = NiPoint3(p[0], p[1], p[2]);
        direction = NiPoint3(d[0], d[1], d[2]);
    }

    KASSERT(0 == m_pSeamlessWorld);
    m_pSeamlessWorld = std::make_unique<CSeamlessWorld3X3Division>();
    // An empty area (its world information did not load) was reported already: the world stays
    // empty, with nothing to stream.
    if (m_areaInfo.GetNumMaps() > 0)
        m_pSeamlessWorld->Init(m_areaInfo, position);
    SLoadInfo progress;
    CMapLoadStallWatch watch(m_loadStallTimeout);
    bool loading = m_pSeamlessWorld->IsInitialized();
    while (loading && (loading = m_pSeamlessWorld->UpdateLoading(progress)))
    {
        Sleep(1);
        MapSetLoadingProgress(progress.total);
        DrawLoadingFrame();
        if (watch.Stalled(progress.total))
        {
            OsLog(OsLogLevel::Warning, "CGameWorld::LoadMap() the world load made no progress for %u ms (%.2f)",
                  m_loadStallTimeout, progress.total);
            break;
        }
    }
    // The last poll found every division loaded: its total is 100, and the gauge shows it full.
    if (m_pSeamlessWorld->IsInitialized() && !loading)
    {
        MapSetLoadingProgress(progress.total);
        DrawLoadingFrame();
    }

    if (app)
    {
        app->WaitPreLoadActorManager();
        app->SetLoading(false);
    }
    CreatePlayer(position, direction);
    m_loaderReferencePoint = position;
    InitCollision();
    InitSky();
    if (CAttachMgr::Exists())
        CAttachMgr::Get()->Reset();
    g_frameCount = 0;
    m_frameCount = 0;
}

void CGameWorld::LoadWorldInfo(const char* name)
{
    m_worldInfo.Load(name && *name ? name : "world.area");
}

void CGameWorld::LoadArea(const char* mapName, const char* worldInfoName, int32_t areaIndex)
{
    m_areaInfo = CAreaInfo();
    if (worldInfoName)
    {
        LoadWorldInfo(worldInfoName);
        // The index comes from the server and the file from the data: either may be wrong, and
        // the world then loads empty.
        if (!m_worldInfo.IsInitialized())
            OsLog(OsLogLevel::Warning, "CGameWorld::LoadMap() world information \"%s\" did not load: empty area",
                  worldInfoName);
        else if (const CAreaInfo* area = m_worldInfo.GetArea(areaIndex))
            m_areaInfo = *area;
        else
            OsLog(OsLogLevel::Warning, "CGameWorld::LoadMap() area %d is not in \"%s\" (%d areas): empty area",
                  areaIndex, worldInfoName, m_worldInfo.GetNumAreas());
        return;
    }
    m_areaInfo.InitSingle("area 88", "map 0", mapName ? mapName : "", "");
    m_worldInfo.InitWithArea(m_areaInfo);
}

void CGameWorld::StartPreLoadModels()
{
    JoinPreLoadThread();
    CModelFileNameSet set;
    m_areaInfo.CollectModelFileNames(set);
    m_preLoadJob.names.clear();
    for (const auto& entry : set)
    {
        // A file found only in an archive has no size on disk and is not pre-loaded.
        if (GetFileSizeByName(entry.first.c_str()) > PRELOAD_MIN_FILE_SIZE)
            m_preLoadJob.names.push_back(entry.first);
    }
    m_preLoadJob.progress.store(0.0f);
    m_preLoadJob.done.store(false);
    for (int32_t attempt = 0; attempt < THREAD_CREATE_TRIES && !m_hPreLoadThread; ++attempt)
    {
        HANDLE hLoadThread = CreateThread(nullptr, 0, &CGameWorld::PreLoadModelsThreadMain, &m_preLoadJob, 0, nullptr);
        KASSERT(hLoadThread);
        m_hPreLoadThread = hLoadThread;
    }
    if (m_hPreLoadThread)
        SetThreadPriority(m_hPreLoadThread, THREAD_PRIORITY_BELOW_NORMAL);
    else
        PreLoadModelsThread(m_preLoadJob);
    if (WaitForPreLoad(m_preLoadJob))
    {
        JoinPreLoadThread();
        m_preLoadJob.names.clear();
    }
    DebugTrace("%s", "CGameWorld::PreLoadModelsThread() end");
}

bool CGameWorld::WaitForPreLoad(SPreLoadJob& job)
{
    CMapLoadStallWatch watch(m_loadStallTimeout);
    while (!job.done.load())
    {
        Sleep(1);
        const float progress = job.progress.load();
        MapSetLoadingProgress(progress);
        DrawLoadingFrame();
        if (watch.Stalled(progress))
        {
            OsLog(OsLogLevel::Warning, "CGameWorld::StartPreLoadModels() no progress for %u ms (%.2f of 10)",
                  m_loadStallTimeout, progress);
            return false;
        }
    }
    return true;
}

void CGameWorld::JoinPreLoadThread()
{
    if (!m_hPreLoadThread)
        return;
    while (WaitForSingleObject(m_hPreLoadThread, 0) != WAIT_OBJECT_0)
        Sleep(1);
    CloseHandle(m_hPreLoadThread);
    m_hPreLoadThread = nullptr;
}

DWORD CGameWorld::PreLoadModelsThreadMain(void* job)
{
    PreLoadModelsThread(*static_cast<SPreLoadJob*>(job));
    return 0;
}

void CGameWorld::PreLoadModelsThread(SPreLoadJob& job)
{
    SMapPreLoadDoneGuard guard{job};
    const size_t count = job.names.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (CModelResMgr::Exists())
            CModelResMgr::Get()->GetModel(job.names[i].c_str(), false, true);
        job.progress.store(static_cast<float>(i + 1) * kMapPreLoadDone / static_cast<float>(count));
    }
    job.progress.store(kMapPreLoadDone);
}

bool CGameWorld::DrawLoadingFrame()
{
    float time = 0.0f;
    float delta = 0.0f;
    m_pFrameServices->TickFrameClock(time, delta);
    bool pressedOutside = false;
    m_pFrameServices->UpdateInterface(delta, pressedOutside);
    m_pCamera = m_pFrameServices->GetCamera();
    bool presented = false;
    if (m_pFrameServices->BeginFrame())
    {
        m_pFrameServices->DrawInterface(m_pFrameServices->GetRenderer());
        m_pFrameServices->EndFrame();
        m_pFrameServices->DisplayFrame();
        presented = true;
    }
    else
    {
        m_pFrameServices->RecoverBeginFrame();
    }
    // The window stays alive while the map loads.
    m_pFrameServices->UpdateInput();
    return presented;
}

void CGameWorld::CreatePlayer(const NiPoint3& position, const NiPoint3& direction)
{
    KASSERT(0 == m_pPlayer);
    if (m_pPlayer || !NiStaticDataManager::IsStarted() || !CGameInfo::Exists())
        return;
    CGameInfo* info = CGameInfo::Get();
    const SPcShape appearance = *info->GetPlayerAppearance();
    // The local player: a player character that reports its own movement to the server.
    auto* player = static_cast<CPlayer*>(CEntity::Create(&CPlayer::CreateEntity));
    if (!player)
        return;
    // The player's own set-up: its collision volumes, standing at once, facing the direction.
    player->Init(position, direction, appearance);
    // The plate and the effects over the head stand at the heights of the player's own shape.
    const int32_t tribeGender = appearance.GetTribeGenderType();
    player->SetHeight(info->GetNameHeight(tribeGender));
    player->SetSize(info->GetNameScale(tribeGender));
    player->SetName(info->GetPlayerName());
    player->SetFamilyNameIndex(info->GetFamilyNameIndex());
    SetPlayer(player, info->GetPlayerId());
    if (!m_pPlayer)
        return;

    if (CGameApp* app = CGameApp::Get())
        if (CGameCamera* camera = app->GetCamera())
        {
            camera->ResetCameraNode();
            camera->SetTarget(position);
            camera->SetYaw(static_cast<float>(M_PI) - m_pPlayer->GetHeading());
            camera->SetPitch(0.2617994f);
            // The distance the camera eases toward too: it stays at the player instead of
            // drifting out to the farthest distance allowed.
            camera->SetDistance(120.1f);
            camera->SetDesiredDistance(120.1f);
        }

    // The player reads the values through pointers: it fades in from 0.1 to the transparency of
    // its zone-entry record, takes the record's other value and its colour (the rule of every
    // object's colour).
    float startAlpha = 0.1f;
    float transparency = info->GetPlayerFloatA();
    float scale = info->GetPlayerFloatB();
    uint8_t* colour = info->GetPlayerExtraBytes();
    const intptr_t tinted = (colour[0] != 0 || colour[1] != 0 || colour[2] == 0) ? 1 : 0;
    m_pPlayer->OnMessage(nullptr, ENTM_UNLOCK_ALPHA, 0, 0);
    m_pPlayer->OnMessage(nullptr, ENTM_SET_ALPHA, reinterpret_cast<intptr_t>(&startAlpha), 0);
    m_pPlayer->OnMessage(nullptr, ENTM_SET_TARGET_ALPHA, reinterpret_cast<intptr_t>(&transparency), 0);
    m_pPlayer->OnMessage(nullptr, ENTM_SET_SCALE, reinterpret_cast<intptr_t>(&scale), 0);
    m_pPlayer->OnMessage(nullptr, ENTM_SET_LIGHT_TINT, tinted, reinterpret_cast<intptr_t>(colour));
    PrintConsole("CreatePlayer %s", info->GetGuildName());
    if (info->IsShowPlayerName())
        CreatePlayerFloatingName();
    // The copy the status and equipment windows draw stands at the origin, facing the view; it
    // is refreshed until its model has loaded.
    SetRenderTargetPlayer(
        CreateRenderTargetPlayer(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -0.1f, 0.0f), appearance));
    QueueDelayedEvent(0.2f, DELAYED_PREVIEW_REFRESH);
}

CGameObject* CGameWorld::CreateRenderTargetPlayer(const NiPoint3& position, const NiPoint3& direction,
                                                  const SPcShape& shape)
{
    if (!NiStaticDataManager::IsStarted())
        return nullptr;
    auto* preview = static_cast<CPc*>(CEntity::Create(&CPc::CreateEntity));
    if (preview)
        preview->Init(position, direction, 0, shape);
    return preview;
}

void CGameWorld::SetRenderTargetPlayer(CGameObject* preview)
{
    if (preview == m_pRenderTargetPlayer)
        return;
    delete m_pRenderTargetPlayer;
    m_pRenderTargetPlayer = preview;
}

void CGameWorld::InitSky()
{
    CMapDivision* map = m_pSeamlessWorld ? m_pSeamlessWorld->GetCurrentDivision() : nullptr;
    if (!map)
        return;
    // A map without a global directional light keeps the sky of the last initialisation.
    if (NiDirectionalLight* light = map->GetGlobalDirLight())
        m_skyManager->Init(m_pFrameServices->GetRenderer(), m_pCamera, map->GetLightRecord(), light);
}

bool CGameWorld::IsSeamlessWorldInitialized() const
{
    return m_pSeamlessWorld && m_pSeamlessWorld->IsInitialized();
}

void CGameWorld::InitCollision()
{
    if (m_pSeamlessWorld && !IsSeamlessWorldInitialized())
    {
        DebugTrace("CGameWorld::InitCollision: the area has no maps; nothing collides");
        return;
    }
    const bool ready = m_pSeamlessWorld && m_pPlayer && m_pPlayer->GetSceneObject();
    KASSERT_TEXT(ready, "m_pSeamlessWorld && m_pPlayer");
    if (!ready)
        return;
    m_collisionManager.Initialize(&m_pSeamlessWorld->GetModelRootList(), m_pSeamlessWorld->GetPolyPickRoot(),
                                  m_pPlayer->GetSceneObject(), m_pSeamlessWorld->GetWireABVPickRoot(),
                                  &m_pSeamlessWorld->GetTerrainList());
    m_collisionManager.SetDefaultHeight(-999000000.0f);
}

void CGameWorld::ResetPicker()
{
    // The world's picks: the nearest triangle hit, in world space, without normals, no target
    // and no results kept from before (each pick sets its target).
    m_pick.SetPickType(NiPick::PICK_FIRST);
    m_pick.SetSortType(NiPick::SORT_BY_DISTANCE);
    m_pick.SetIntersectType(NiPick::TRIANGLE_HITS);
    m_pick.SetCoordinateType(NiPick::WORLD_SPACE);
    m_pick.SetReturnNormal(false);
    m_pick.SetTarget(nullptr);
    m_pick.ClearResultsArray();
}

void CGameWorld::ApplyCameraConfig()
{
    CGameApp* app = CGameApp::Get();
    CGameCamera* camera = app ? app->GetCamera() : nullptr;
    if (!camera)
        return;
    const CGameConfig& config = app->GetConfig();
    if (config.m_startFov > 0.0f)
        camera->SetFOV(config.m_startFov);
    camera->SetOrthographic(config.m_bStartOrthogonal);
}
