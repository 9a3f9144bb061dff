// The game-mode frame: its order, the game steps before and after the network, the only network
// poll of the game mode, the scene's drawing and the world's clean-up.
#include "client/app/GameApp.h"
#include "client/app/VisualDebugRenderClick.h"
#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/input/InputFrameState.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EffectObject.h"
#include "client/objects/GameObject.h"
#include "client/render/ModelResMgr.h"
#include "client/render/PostEffect.h"
#include "client/render/RenderOptions.h"
#include "client/render/TexturePalette.h"
#include "client/render/Camera.h"
#include "client/render/Renderer.h"
#include "client/streaming/EntityThreadLoader.h"
#include "client/streaming/MapDivision.h"
#include "client/streaming/ModelRootNode.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/SkyDomeList.h"
#include "client/terrain/SkyManager.h"
#include "client/terrain/TerrainSectorBank.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "client/world/MapCaches.h"
#include "client/world/GameWorldRoom.h"
#include "client/world/WorldFrame.h"

#include <cstdio>

namespace
{
// The scene layers' pass flag and renderer, which the models read while they are culled, are
// set around the seamless world's layer passes and cleared after them.
struct CGameWorldLayerPass
{
    explicit CGameWorldLayerPass(CRenderer* renderer) { CModelRootNode::SetSceneLayerPass(true, renderer); }
    ~CGameWorldLayerPass() { CGameWorld::ResetModelDrawOverride(); }
    CGameWorldLayerPass(const CGameWorldLayerPass&) = delete;
    CGameWorldLayerPass& operator=(const CGameWorldLayerPass&) = delete;
};

// The far pass: in a camera bracket of its own, with the far-terrain planes, the sky dome and
// the far terrain; the main pass then clears only the depth, so the far terrain never hides the
// near ground it lies under. The camera gets the normal planes back whether or not the bracket
// began. True when it began.
bool GameWorldFramePassFar(CWorldFrameServices* services, CSkyManager& sky, CSeamlessWorld3X3Division& world,
                           CRenderer* renderer, CCamera* camera, bool outdoors, bool skyDome)
{
    CWorldStepScope step(services, "CGameWorld::Render() far");
    if (camera)
        camera->SetNearFar(g_worldPassDistances.farTerrainNear, g_worldPassDistances.farTerrainFar);
    const bool begun = renderer->BeginCamera(camera, 7);
    if (begun)
    {
        {
            CWorldStepScope dome(services, "CGameWorld::Render() drawSkyDome() - 1");
            if (outdoors && skyDome)
            {
                sky.DrawSkyDome(renderer, camera, CGameWorld::ms_bRenderSky != 0);
                renderer->FlushAlphaSortedGeometry();
            }
        }
        if (outdoors)
        {
            CWorldStepScope far(services, "CGameWorld::Render() far terrain");
            renderer->RenderHorizonCulledFarTerrainSectors();
            world.RenderFarTerrain(renderer, camera);
        }
        renderer->EndCamera();
    }
    if (camera)
        camera->SetNearFar(g_worldPassDistances.nearPlane, g_worldPassDistances.farPlane);
    return begun;
}
} // namespace

float CGameWorld::ms_frameTime = 0.0f;
float CGameWorld::ms_frameDelta = 0.0f;
uint8_t CGameWorld::ms_bUpdate = 1;
uint8_t CGameWorld::ms_bRenderDynamicObject = 1;
uint8_t CGameWorld::ms_bShowPlayer = 1;
uint8_t CGameWorld::ms_bRenderShadow = 1;
uint8_t CGameWorld::ms_bMakeNpcName = 1;
uint8_t CGameWorld::ms_bMakePlayerName = 1;
uint8_t CGameWorld::ms_bRenderSky = 1;
uint8_t CGameWorld::ms_bRenderExtraScenes = 0;
uint8_t& CGameWorld::ms_bApplyPostEffect = g_bPostEffect;

namespace
{
// The network waits this many frames after a map load: the first frames draw the new scene.
constexpr uint32_t GAME_WORLD_FRAMES_BEFORE_POLL = 24;
// Cache entries nothing used for a minute leave their caches.
constexpr uint32_t GAME_WORLD_CACHE_AGE_MS = 60000;
// System messages of a lost connection and of a protocol error.
constexpr int32_t GAME_WORLD_TEXT_CONNECTION_LOST = 0;
constexpr int32_t GAME_WORLD_TEXT_PROTOCOL_ERROR = 1;
// The key bindings of tab targeting.
constexpr int32_t GAME_WORLD_BINDING_TAB = 53;
constexpr int32_t GAME_WORLD_BINDING_LEFT_ALT = 30;
} // namespace

void CGameWorld::SetFrameServices(CWorldFrameServices* services)
{
    m_pFrameServices = services ? services : CWorldFrameServices::GetDefault();
}

void CGameWorld::Update()
{
    static CStaticTimeChecker s_profile("CGameWorld::Update()");
    s_profile.Begin();
    {
        CWorldFrameServices* services = m_pFrameServices;
        CWorldStepScope scope(services, "CGameWorld::Update()");
        services->UpdateInput();
        services->TickFrameClock(ms_frameTime, ms_frameDelta);
        bool pressedOutside = false;
        if (services->BeginFrame())
        {
            m_bMouseOverUI = services->UpdateInterface(ms_frameDelta, pressedOutside);
            Render(services->GetCamera(), services->GetRenderer());
            services->EndFrame();
            services->DisplayFrame();
        }
        else
        {
            services->RecoverBeginFrame();
            // The fade's time goes on while nothing is drawn.
            services->DrawScreenFade(nullptr, ms_frameDelta);
        }
        services->UpdateAttachments(ms_frameDelta);
        ++g_frameCount;
        PreUpdate(ms_frameTime, ms_frameDelta, pressedOutside);
        PostUpdate(ms_frameTime, ms_frameDelta);
        ProcessLoadQueues();
        services->PurgeCaches(GAME_WORLD_CACHE_AGE_MS);
        services->UpdatePostEffects();
        services->UpdateSound(ms_frameDelta);
        services->SetSceneTime(ms_frameTime);
        services->UpdateModeChange(ms_frameDelta);
        ++m_frameCount;
    }
    s_profile.End();
}

void CGameWorld::PreUpdate(float time, float delta, bool pressedOutside)
{
    CWorldStepScope scope(m_pFrameServices, "CGameWorld::PreUpdate()");
    bool leftReleased = false;
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - 1");
        m_clickTarget.Update(delta);
        m_clickMoveDest.Update(delta);
        m_pFrameServices->TakeScreenshot(CGameApp::ms_screenShotMode);
        ApplyAppearanceChange();
        const SInputFrameState buttons = ReadInputFrameState();
        leftReleased = buttons.left == CInputDevice::KEY_STATE_RELEASED;
        const bool rightReleased = buttons.right == CInputDevice::KEY_STATE_RELEASED;
        {
            CWorldStepScope click(m_pFrameServices, "CGameWorld::PreUpdate() - ProcessMouseClickMove");
            ProcessMouseClickMove(leftReleased, rightReleased);
        }
        ProcessInput(pressedOutside, leftReleased, rightReleased);
        ProcessKeepAlive(delta);
    }
    CMapDivision* division = m_pSeamlessWorld ? m_pSeamlessWorld->GetCurrentDivision() : nullptr;
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - ProcessTimeOfDay");
        ProcessTimeOfDay();
    }
    if (division)
        UpdateSkyAndBorderLight(division, time, delta);
    if (m_pSeamlessWorld)
    {
        // The divisions around the current one follow the time of day with their own parameters.
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - UpdateBackgroundParams");
        m_pSeamlessWorld->UpdateBackgroundParams();
    }
    const NiPoint3 playerPosition = *GetPlayerPosition();
    if (m_pSeamlessWorld)
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - m_pSeamlessWorld->Update");
        m_pSeamlessWorld->Update(playerPosition, m_pFrameServices->GetCamera(), delta);
    }
    // The player moves over the divisions the seamless world has just brought in.
    if (ms_bUpdate && m_pPlayer)
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - m_pPlayer->Update");
        m_pPlayer->Update(delta, time);
    }
    // While the equipment window is shown its view updates the copy it draws.
    if (ms_bUpdate && m_pRenderTargetPlayer &&
        !(UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(UIID_EQUIP)))
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - m_pRenderTargetPlayer->Update");
        m_pRenderTargetPlayer->Update(delta, time);
    }
    {
        // Horizon culling is off while the player stands on cave geometry.
        const CCamera* camera = m_pFrameServices->GetCamera();
        CRenderer::ms_outdoors =
            !m_collisionManager.IsInCave(playerPosition, camera ? camera->GetNiCamera() : nullptr, 1.0f);
    }
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - UpdateFogAndTrigger");
        UpdateFogAndTrigger(playerPosition);
    }
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - ProcessCamera");
        ProcessCamera(delta, m_bMouseOverUI, pressedOutside);
    }
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - CheckPortal");
        CheckPortal(playerPosition);
    }
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - ProcessGroundSelection");
        ProcessGroundSelection(leftReleased);
    }
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - ProcessBuff");
        ProcessBuff();
    }
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - ProcessCoolTime");
        ProcessCoolTime();
    }
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - ProcessJobChange");
        ProcessJobChange();
    }
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - ProcessUIDelayUpdate");
        ProcessUIDelayUpdate(delta);
    }
}

void CGameWorld::PostUpdate(float time, float delta)
{
    CWorldStepScope scope(m_pFrameServices, "CGameWorld::PostUpdate()");
    ProcessNetwork();
    UpdateDynamicObjectAndTryDelete(delta, time);
    ProcessDeleteRes();
    // Tab released this frame, left Alt up: the next target.
    CInputDevice& input = CInputDevice::Get();
    if (input.GetKeyBindingState(GAME_WORLD_BINDING_TAB) == CInputDevice::KEY_STATE_RELEASED &&
        input.GetKeyBindingState(GAME_WORLD_BINDING_LEFT_ALT) == CInputDevice::KEY_STATE_UP)
        SelectNextTarget();
}

void CGameWorld::ProcessNetwork()
{
    CWorldFrameServices* services = m_pFrameServices;
    if (services->IsDeviceLost() || services->IsModeChangeQueued() || m_frameCount < GAME_WORLD_FRAMES_BEFORE_POLL)
        return;
    CWorldStepScope scope(services, "CGameWorld::ProcessNetwork()");
    int code = CNetworkMgr::POLL_OK;
    services->PollNetwork(code);
    if (code == CNetworkMgr::POLL_CONNECTION_LOST)
        services->ShowSystemMessageBox(GAME_WORLD_TEXT_CONNECTION_LOST);
    else if (code == CNetworkMgr::POLL_DROPPED)
        services->ShowSystemMessageBox(GAME_WORLD_TEXT_PROTOCOL_ERROR);
}

void CGameWorld::ProcessLoadQueues()
{
    CWorldStepScope scope(m_pFrameServices, "CGameWorld::ProcessLoadQueues()");
    ProcessThreadLoadRequest();
    for (int32_t i = 0; i < m_numEntityThreadLoader; ++i)
        m_entityThreadLoaders[static_cast<size_t>(i)]->ProcessRequestQueue();
    m_unloadThread.ProcessRequestQueue();
}

void CGameWorld::ProcessBuff()
{
    if (!CGameInfo::Exists())
        return;
    // What ran out loses its state on the object it was on.
    for (const SExpiredBuff& expired : CGameInfo::Get()->RemoveExpiredBuffs())
        NotifyBuffRemoved(static_cast<uint64_t>(expired.objectId), expired.buffTypeId);
}

void CGameWorld::ProcessCoolTime()
{
    GameProxyProcessCoolTime();
}

void CGameWorld::ProcessJobChange()
{
    GameProxyUpdateJobChangeDelay();
}

void CGameWorld::Render(CCamera* camera, CRenderer* renderer)
{
    CWorldStepScope scope(m_pFrameServices, "CGameWorld::Render()");
    m_pCamera = camera;
    if (renderer == nullptr)
    {
        // Nothing to draw on: the fade still takes its step.
        m_pFrameServices->DrawScreenFade(nullptr, ms_frameDelta);
        return;
    }
    // Outside every room, or a door to the outside in view.
    const bool outdoors = m_portalRoomList.empty() || m_bPortalOutdoorsVisible;
    if (outdoors && camera)
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() horizon");
        renderer->BeginHorizonCulling(camera);
    }
    const bool horizon = outdoors && CRenderer::IsHorizonCullingActive();
    CSeamlessWorld3X3Division* world = IsSeamlessWorldInitialized() ? m_pSeamlessWorld.get() : nullptr;
    // The current section map may ask for a sky of one colour; under water it is one colour too:
    // the terrain's fog colour.
    const CSectionMapDivision* currentMap = world ? world->GetCurrentMap() : nullptr;
    const bool singleColourSky = (currentMap && currentMap->IsSingleColorSky()) || m_bInWaterVolume;
    if (singleColourSky)
        renderer->SetBackgroundColor(GetTerrainFogColor());
    // The horizon pass sorts what it culls into the renderer's horizon lists; the far pass and
    // the main pass draw them.
    if (world && outdoors)
        RenderWorldHorizonAndFar(world, renderer, camera, horizon);
    const bool farPass = world && CRenderer::ms_renderFar && CSeamlessWorld3X3Division::ms_layerSwitches.farTerrain;
    const bool farBegun = farPass && GameWorldFramePassFar(m_pFrameServices, *m_skyManager, *world, renderer, camera,
                                                           outdoors, !singleColourSky);
    if (!renderer->BeginCamera(camera, farBegun ? 4 : 7))
    {
        m_pFrameServices->DrawScreenFade(nullptr, ms_frameDelta);
        return;
    }
    if (!farPass)
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() drawSkyDome() - 2");
        if (outdoors && !singleColourSky)
        {
            m_skyManager->DrawSkyDome(renderer, camera, ms_bRenderSky != 0);
            renderer->FlushAlphaSortedGeometry();
        }
    }
    // Inside a room with no door to the outside in view nothing of the outside is drawn.
    if (world && outdoors)
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() render bg");
        CGameWorldLayerPass pass(renderer);
        {
            CWorldStepScope layer(m_pFrameServices, "CGameWorld::Render() render grass");
            world->RenderGrass(renderer, camera);
        }
        {
            CWorldStepScope layer(m_pFrameServices, "CGameWorld::Render() render nearest");
            world->RenderNearest(renderer, camera);
        }
        {
            CWorldStepScope layer(m_pFrameServices, "CGameWorld::Render() render near");
            world->RenderNear(renderer, camera);
        }
        // The horizon pass has sorted these layers' models into the horizon-culled list.
        if (!(CRenderer::ms_modelHorizon && horizon))
        {
            world->RenderMiddle(renderer, camera);
            world->RenderFar(renderer, camera);
            world->RenderFarthest(renderer, camera);
        }
    }
    if (outdoors && horizon)
    {
        {
            CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() render Horizon Geometry");
            renderer->RenderHorizonCulledGeometry();
        }
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() render Horizon Terrain");
        renderer->RenderHorizonCulledTerrainSectors();
        renderer->DrawHorizonBuffer(camera);
    }
    if (world && outdoors)
        world->RenderTerrain(renderer, camera);
    // The rooms that hold the camera.
    if (!m_portalRoomList.empty() && CSeamlessWorld3X3Division::ms_layerSwitches.farthest)
    {
        for (NiNode* room : m_portalRoomList)
            if (room)
            {
                room->UpdateSelected(ms_frameTime);
                renderer->RenderScene(room, camera);
            }
    }
    if (ms_bRenderDynamicObject)
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() render dynamic object");
        RenderObjects(renderer);
        renderer->RenderBatchRenderList();
    }
    // The extra pass of the section maps: their collision volumes.
    if (world && ms_bRenderExtraScenes)
        world->RenderBoundingVolumes(renderer, camera);
    if (outdoors)
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() FlushAlphaSortedGeometry - 1");
        renderer->AccumulateHorizonCulledAlphaGeometry();
    }
    renderer->FlushAlphaSortedGeometry();
    renderer->RenderDecalList();
    if (!m_spStencilShadow && renderer->GetEngineRenderer())
        m_spStencilShadow = std::make_unique<CStencilShadowWrapper>(renderer);
    if (m_spStencilShadow)
        m_spStencilShadow->Draw();
    renderer->RenderForceAlphaList();
    if (world)
    {
        CGameWorldLayerPass pass(renderer);
        if (outdoors)
        {
            world->RenderWater(renderer, camera);
            world->RenderWaterFar(renderer, camera);
            world->RenderWaterMiddle(renderer, camera);
            world->RenderWaterNear(renderer, camera);
        }
        world->RenderInPortalRoom(renderer, camera);
    }
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() FlushAlphaSortedGeometry water - 2");
        renderer->FlushAlphaSortedGeometry();
        renderer->RenderImmediateArray();
    }
    if (world)
    {
        CGameWorldLayerPass pass(renderer);
        world->RenderEffectFarthest(renderer, camera);
        world->RenderEffectFar(renderer, camera);
        world->RenderEffectMiddle(renderer, camera);
        world->RenderEffectNear(renderer, camera);
    }
    renderer->RenderBatchRenderList();
    renderer->RenderForceAlphaList();
    renderer->FlushAlphaSortedGeometry();
    renderer->RenderBillboardEffectList();
    // The sun's flare over the finished scene.
    m_skyManager->DrawLensFlare(renderer);
    if (ms_bApplyPostEffect && CPostEffectManager::Get())
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() pe end");
        CPostEffectManager::Get()->Render(ms_frameTime);
    }
    if (m_developerToggle2)
        DrawVisualDebug(renderer);
    else
        m_pVisualDebug.reset();
    if (m_bShowPositionText && m_pPlayer)
    {
        // The position, heading and room count of the player, the camera and the frame rate.
        renderer->UpdateInfoTexts(m_pPlayer->GetPosition(), -m_pPlayer->GetHeading(), g_pCurrentRoom);
        renderer->DrawInfoTexts();
    }
    if (m_bShowLightText)
        DrawLightDebugText(renderer);
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() UIManager::Get()->Draw()");
        m_pFrameServices->DrawInterface(renderer);
    }
    m_pFrameServices->DrawScreenFade(renderer, ms_frameDelta);
    renderer->EndCamera();
}

// The horizon pass of the models, the terrain and the far terrain, before the far pass.
void CGameWorld::RenderWorldHorizonAndFar(CSeamlessWorld3X3Division* world, CRenderer* renderer, CCamera* camera,
                                          bool horizon)
{
    if (!horizon)
        return;
    CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() collect for horizon");
    if (CRenderer::ms_modelHorizon)
    {
        CGameWorldLayerPass pass(renderer);
        world->CollectMiddleForHorizon(renderer, camera);
        world->CollectFarForHorizon(renderer, camera);
        world->CollectFarthestForHorizon(renderer, camera);
    }
    world->CollectTerrainForHorizon(renderer, camera);
    if (CRenderer::ms_renderFar && CSeamlessWorld3X3Division::ms_layerSwitches.farTerrain)
        world->CollectFarTerrainForHorizon(renderer, camera);
}

void CGameWorld::Clear()
{
    m_triggerSounds.StopAll();
    m_portalRoomList.clear();
    g_pCurrentRoom = nullptr;
    g_pCurrentPortal = nullptr;
    m_bPortalOutdoorsVisible = false;
    m_portalRoomCount = 0;
    m_portalCount = 0;
    m_bBgmTriggerActive = false;
    m_mapBgmDivision = -1;
    // The collision manager holds the seamless world's roots and terrain.
    m_collisionManager.Reset();
    JoinPreLoadThread();
    m_pSeamlessWorld.reset();
    // Every release waiting on the unload thread is finished before anything else goes.
    m_unloadThread.Quit();
    // The loaders end next: nothing reports to the requests while they go.
    for (int32_t i = 0; i < m_numEntityThreadLoader; ++i)
        m_entityThreadLoaders[static_cast<size_t>(i)]->RequestQuit();
    DeleteAllGameObjects();
    RemoveAllObjects();
    SetRenderTargetPlayer(nullptr);
    m_pUnderwaterEffect = nullptr;
    m_frameCount = 0;
    m_actorManagerReleaseList.clear();
    m_modelReleaseList.clear();
    m_groundSelection.Reset();
    m_clickTarget.Clear();
    m_clickMoveDest.Clear();
    ClearMapCaches(true);
    ClearThreadLoads();
}

void CGameWorld::DrawLightDebugText(CRenderer* renderer)
{
    if (!renderer)
        return;
    // Each line puts the renderer into its screen-space camera before it draws.
    int32_t row = 20;
    m_skyManager->DrawScatteringStats(renderer, row);
    CMapDivision* current = m_pSeamlessWorld ? m_pSeamlessWorld->GetCurrentDivision() : nullptr;
    if (const CBackGroundParam* background = current ? current->GetLightRecord() : nullptr)
        background->DrawFogStats(renderer, row);
    char text[160];
    // The character light of the division the player stands in, when it has one.
    const auto* division = dynamic_cast<const CSectionMapDivision*>(current);
    if (const NiLight* light =
            division ? division->GetGlobalLights()[CSectionMapDivision::GL_CHARACTER_DIRECTIONAL].m_spLight : nullptr)
    {
        const NiColor& ambient = light->GetAmbientColor();
        const NiColor& diffuse = light->GetDiffuseColor();
        std::snprintf(text, sizeof(text), "CharDirLight ambient(%.3f %.3f %.3f), diffuse(%.3f %.3f %.3f), dimmer(%.3f)",
                      ambient.r, ambient.g, ambient.b, diffuse.r, diffuse.g, diffuse.b, light->GetDimmer());
        renderer->DrawDebugRow(NiColorA(1.0f, 0.0f, 0.0f, 1.0f), row, text);
    }
    std::snprintf(text, sizeof(text), "numRenderCount(%d)", CRenderer::GetRenderCount());
    renderer->DrawDebugRow(NiColorA(0.0f, 0.0f, 1.0f, 1.0f), row, text);
}

void CGameWorld::DrawVisualDebug(CRenderer* renderer)
{
    if (!renderer)
        return;
    CCamera* camera = renderer->GetCurrentCamera();
    if (!m_pVisualDebug)
    {
        m_pVisualDebug = std::make_unique<VisualDebugRenderClick>();
        if (camera && camera->GetNiCamera())
            m_pVisualDebug->CaptureFrustum(*camera->GetNiCamera());
        CSectionMapDivision* map = m_pSeamlessWorld ? m_pSeamlessWorld->GetCurrentMap() : nullptr;
        m_pVisualDebug->ShowTexture(map ? map->GetTerrain().GetLightmapTexture() : nullptr, 0.75f, 0.2f, 0.75f, 0.2f);
    }
    const NiPoint3 from = m_pVisualDebug->GetCapturedPosition();
    m_pVisualDebug->SetLine(from, m_pPlayer ? m_pPlayer->GetPosition() : from);
    char text[128];
    std::snprintf(text, sizeof(text), "frustum from (%.1f %.1f %.1f)", from.x, from.y, from.z);
    m_pVisualDebug->SetText(renderer, text, 10, 60);
    m_pVisualDebug->Render(renderer);
}
