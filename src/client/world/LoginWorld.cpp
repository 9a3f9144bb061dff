// The login scene: its singleton, its frame and its drawing.
#include "client/world/LoginWorld.h"

#include "client/app/GameApp.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/Character.h"
#include "client/objects/EffectObject.h"
#include "client/objects/SelectPc.h"
#include "client/render/ModelResMgr.h"
#include "client/render/Renderer.h"
#include "client/ui/core/ConsoleCommand.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/streaming/MapDivision.h"
#include "client/streaming/ModelRootNode.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/SkyDome.h"
#include "client/terrain/SkyManager.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/Singleton.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "client/world/WorldLighting.h"
#include "client/scene/SceneObject.h"

#include <list>
#include <new>

// Runs the login scene one frame at a time. Update draws first and advances afterwards, so the
// picture shows what the previous frame's PreUpdate left behind. Render stores its camera in
// m_pCurrentCamera, and PreUpdate then uses that camera for lighting, sky, fog and streaming. The
// clock, device, interface, sound and network are reached through a replaceable
// CWorldFrameServices. The map is optional: while m_pSeamlessWorld is null, the world's layers,
// the sky update and the streaming are skipped, but characters and interface still run.
CLoginWorld* CLoginWorld::ms_loginWorld = nullptr;

ENTITY_IMPLEMENT_RTTI(CLoginWorld, CEntity);

CEntity* CLoginWorld::CreateEntity()
{
    // A failed allocation gives null here instead of throwing.
    return new (std::nothrow) CLoginWorld;
}

intptr_t CLoginWorld::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    return CEntity::OnMessage(sender, id, a1, a2);
}

void CLoginWorld::Create()
{
    KASSERT(NULL == ms_loginWorld);
    // If the assertion lets execution continue, an existing scene is kept rather than replaced and
    // leaked.
    if (!ms_loginWorld)
        ms_loginWorld = static_cast<CLoginWorld*>(CEntity::Create(&CLoginWorld::CreateEntity));
}

SINGLETON_DEFINE_DESTROY_AND_GET(CLoginWorld, ms_loginWorld)

CLoginWorld::CLoginWorld()
    : m_pSkyManager(std::make_unique<CSkyManager>()), m_pFrameServices(CWorldFrameServices::GetDefault())
{}

// The order matters: the select characters detach themselves from m_spDynamicObjRoot, which
// ReleaseMap drops, so they go before the map. The preview was never attached to that root and
// needs only a delete.
CLoginWorld::~CLoginWorld()
{
    delete m_pCustomizePc;
    m_pCustomizePc = nullptr;
    ClearSelectCharacters();
    ReleaseMap();
    m_pSkyManager.reset();
}

void CLoginWorld::SetFrameServices(CWorldFrameServices* services)
{
    // Falling back to the default services lets the frame code use the pointer without a null
    // test.
    m_pFrameServices = services ? services : CWorldFrameServices::GetDefault();
}

namespace
{
// The scene layers' pass flag and renderer, which the models read while they are culled, are
// set for the seamless world's layer passes and cleared after them.
struct SLoginLayerPass
{
    // The flag lasts as long as the object, so the enclosing block decides which draws see it.
    explicit SLoginLayerPass(CRenderer* renderer) { CModelRootNode::SetSceneLayerPass(true, renderer); }
    ~SLoginLayerPass() { CGameWorld::ResetModelDrawOverride(); }
};

// System messages of a lost connection and of a protocol error.
constexpr int32_t LOGIN_WORLD_TEXT_CONNECTION_LOST = 0;
constexpr int32_t LOGIN_WORLD_TEXT_PROTOCOL_ERROR = 1;
} // namespace

void CLoginWorld::Update()
{
    CWorldFrameServices* services = m_pFrameServices;
    CWorldStepScope scope(services, "CLoginWorld::Update()");
    float time = 0.0f;
    float delta = 0.0f;
    services->TickFrameClock(time, delta);
    // Render takes no time argument, so the step is kept here for its screen fade.
    m_frameDelta = delta;
    // EndFrame and DisplayFrame run only after a successful BeginFrame. The updates further down
    // run in both cases, so input, network and streaming continue while nothing can be drawn.
    if (services->BeginFrame())
    {
        bool pressedOutside = false;
        if (!services->UpdateInterface(delta, pressedOutside) && UIManager::IsCreated())
            UIManager::Get()->SetCursor(0);
        Render(services->GetCamera(), services->GetRenderer());
        services->EndFrame();
        services->DisplayFrame();
    }
    else
    {
        services->RecoverBeginFrame();
        // With no renderer to draw on, the fade still receives this frame's time step.
        services->DrawScreenFade(nullptr, delta);
    }
    services->UpdateAttachments(delta);
    // The game scene counts the frames; the login scene keeps the count at 0.
    g_frameCount = 0;
    services->UpdateSound(delta);
    services->SetSceneTime(time);
    PreUpdate(time, delta);
    PostUpdate(time, delta);
    // The mode change comes after the scene's own updates, and nothing below it in this function
    // reads a member of this object.
    services->UpdateModeChange(delta);
    if (CGameWorld::Exists())
        CGameWorld::Get()->ProcessLoadQueues();
}

// Needs a loaded map, because m_pSeamlessWorld is used unchecked. PreUpdate calls it only after
// its own test for a missing map.
void CLoginWorld::UpdateFog(const NiPoint3& lookAt, CCamera* camera)
{
    // The sky dome reads the fog the scene stands in: whether it is on, its colour and how much of
    // the view it leaves (the blend).
    bool underWater = false;
    m_pSeamlessWorld->UpdateFog(lookAt, camera, underWater, m_pSkyManager->GetTouchFogVolume(),
                                m_pSkyManager->GetVolumeFogColor(), m_pSkyManager->GetVolumeFogAmount());
}

void CLoginWorld::PreUpdate(float time, float delta)
{
    CWorldStepScope scope(m_pFrameServices, "CLoginWorld::PreUpdate()");
    m_pFrameServices->UpdateInput();
    m_pFrameServices->TakeScreenshot(CGameApp::ms_screenShotMode);
    ProcessDeveloperChord();
    // The stored camera is null until a frame has been rendered, so the services' camera stands in
    // for it.
    CCamera* camera = m_pCurrentCamera ? m_pCurrentCamera : m_pFrameServices->GetCamera();
    const NiCamera* cameraNode = camera ? camera->GetNiCamera() : nullptr;
    // The select characters and the creation preview share these steps. The character is updated
    // first, then the seamless world works out the lighting for its model. Without a map, a scene
    // object or a model root, the lighting is skipped.
    auto updateCharacter = [&](CSelectPc* pc) {
        pc->Update(delta, time);
        CSceneObject* sceneObject = pc->GetSceneObject();
        CDynamicModelRootNode* root = pc->GetDynamicModelRootNode();
        if (m_pSeamlessWorld && sceneObject && root)
        {
            intptr_t setIndex = 0;
            int32_t setValue = -1;
            m_pSeamlessWorld->UpdateModelLighting(root, cameraNode, sceneObject->GetLight(), false, setIndex, setValue,
                                                  false, false, -1);
            // The results are stored on the model root. If the lighting call leaves setValue at
            // -1, the cast to 16 bits stores 65535.
            SetLightSetExtraData(root, static_cast<int32_t>(setIndex), static_cast<uint16_t>(setValue));
        }
    };
    for (CSelectPc* pc : m_selectPcList)
        updateCharacter(pc);
    if (m_pCustomizePc)
        updateCharacter(m_pCustomizePc);
    // The characters above have already moved, so they animate even with no map. Everything below
    // needs one.
    if (!m_pSeamlessWorld)
        return;
    if (CMapDivision* division = m_pSeamlessWorld->GetCurrentDivision())
    {
        CTimeChecker checker("CGameWorld::PreUpdate() - 3", 15, true);
        // The sky takes its light record and directional light from the division the world
        // currently stands in, ahead of the division's own light updates.
        m_pSkyManager->Update(delta, time, camera, division->GetLightRecord(), nullptr, division->GetGlobalDirLight());
        division->UpdateGlobalLight();
        m_pSeamlessWorld->UpdateDivisionLights();
    }
    else
    {
        // No map streamed in yet: the sky still turns and follows the camera.
        m_pSkyManager->Update(delta, time, camera, nullptr, nullptr, nullptr);
    }
    m_pSeamlessWorld->UpdateBackgroundParams();
    // Fog and streaming share this point: the camera's target, or the map's start position when
    // there is no camera.
    const NiPoint3 lookAt = camera ? camera->GetTarget() : m_pSeamlessWorld->GetStartPosition();
    UpdateFog(lookAt, camera);
    m_pSeamlessWorld->ProcessTrigger(camera);
    m_pSeamlessWorld->Update(lookAt, camera, time);
}

NiNode* CLoginWorld::GetSkyDome() const
{
    return m_pSkyManager ? m_pSkyManager->GetSkyDome()->GetSkyRoot() : nullptr;
}

void CLoginWorld::ProcessDeveloperChord()
{
    ProcessDeveloperChordKeys();
}

void CLoginWorld::PostUpdate(float, float)
{
    CWorldStepScope scope(m_pFrameServices, "CLoginWorld::PostUpdate()");
    ReleaseCacheEntries();
    ProcessNetwork();
}

void CLoginWorld::ReleaseCacheEntries()
{
    // The login scene has no unload thread: what the caches let go is deleted here. A cache a
    // loader thread holds is left for the next frame.
    if (CActorManagerPalette::Exists())
    {
        // The list takes over the references and drops them at the end of the block, after the
        // cache's call has returned. An object still referenced elsewhere survives.
        std::list<NiActorManagerPtr> released;
        CActorManagerPalette::Get()->TakePendingReleases(released);
    }
    if (CModelResMgr::Exists())
    {
        std::list<NiNodePtr> released;
        CModelResMgr::Get()->TakePendingReleases(released);
    }
}

void CLoginWorld::ProcessNetwork()
{
    CWorldFrameServices* services = m_pFrameServices;
    // Once a mode change is queued the connection is not polled, so no error box appears while the
    // scene is being left.
    if (services->IsModeChangeQueued())
        return;
    CWorldStepScope scope(services, "CLoginWorld::ProcessNetwork()");
    // Starting from POLL_OK means a poll that leaves the code untouched shows no message.
    int code = CNetworkMgr::POLL_OK;
    services->PollNetwork(code);
    if (code == CNetworkMgr::POLL_CONNECTION_LOST)
        services->ShowSystemMessageBox(LOGIN_WORLD_TEXT_CONNECTION_LOST);
    else if (code == CNetworkMgr::POLL_DROPPED)
        services->ShowSystemMessageBox(LOGIN_WORLD_TEXT_PROTOCOL_ERROR);
}

void CLoginWorld::Render(CCamera* camera, CRenderer* renderer)
{
    CWorldStepScope scope(m_pFrameServices, "CLoginWorld::Render()");
    // Stored before anything can fail, so PreUpdate follows this camera even if the scene is not
    // drawn.
    m_pCurrentCamera = camera;
    if (renderer)
        renderer->BeginHorizonCulling(camera);
    // A missing renderer and a failed BeginCamera both end here, but only the failure is traced.
    // EndCamera is not called on this path because no camera was begun.
    if (renderer == nullptr || !renderer->BeginCamera(camera, 7))
    {
        if (renderer)
            DebugTrace("%s", "pRenderer->BeginCamera() Failed !!");
        m_pFrameServices->DrawScreenFade(nullptr, m_frameDelta);
        return;
    }
    m_pSkyManager->DrawSkyDome(renderer, camera, true);
    // The sky's sorted geometry is flushed now, so that the characters and the world are drawn
    // after it.
    renderer->FlushAlphaSortedGeometry();
    // Only the list is drawn. The creation preview is left out because an interface view shows it.
    for (CSelectPc* pc : m_selectPcList)
        pc->Render(renderer);
    RenderWorldPasses(renderer, camera);
    renderer->RenderBillboardEffectList();
    m_pSkyManager->DrawLensFlare(renderer);
    // The interface goes over the finished scene, and the fade comes last so that it covers the
    // interface too.
    m_pFrameServices->DrawInterface(renderer);
    m_pFrameServices->DrawScreenFade(renderer, m_frameDelta);
    renderer->EndCamera();
}

// Opaque lists and layers come first, then water, then effects, with the sorted alpha geometry
// flushed between the stages. Moving a stage across a flush changes what blends over what. Without
// a world, only the renderer's own lists are drawn.
void CLoginWorld::RenderWorldPasses(CRenderer* renderer, CCamera* camera)
{
    CSeamlessWorld3X3Division* world = m_pSeamlessWorld.get();
    renderer->RenderBatchRenderList();
    renderer->RenderHorizonCulledFarTerrainSectors();
    renderer->RenderHorizonCulledGeometry();
    renderer->RenderHorizonCulledTerrainSectors();
    if (world)
    {
        {
            // The inner block ends the layer pass before RenderTerrain, which therefore runs with
            // the flag cleared.
            SLoginLayerPass pass(renderer);
            // These layers run from nearest to farthest, the reverse of the water and effect
            // layers below.
            world->RenderNearest(renderer, camera);
            world->RenderGrass(renderer, camera);
            world->RenderNear(renderer, camera);
            world->RenderMiddle(renderer, camera);
            world->RenderFar(renderer, camera);
            world->RenderFarthest(renderer, camera);
            world->RenderBoundingVolumes(renderer, camera);
        }
        world->RenderTerrain(renderer, camera);
    }
    // The culled alpha geometry has to be accumulated before the flush that draws it, and both
    // precede the water.
    renderer->AccumulateHorizonCulledAlphaGeometry();
    renderer->FlushAlphaSortedGeometry();
    renderer->RenderDecalList();
    renderer->RenderImmediateArray();
    if (world)
    {
        {
            SLoginLayerPass pass(renderer);
            world->RenderWater(renderer, camera);
            // Far water is drawn before near water, so nearer surfaces blend over farther ones.
            world->RenderWaterFar(renderer, camera);
            world->RenderWaterMiddle(renderer, camera);
            world->RenderWaterNear(renderer, camera);
        }
        // The water's pass has already been cleared, so the portal room sets the flag again for
        // itself.
        SLoginLayerPass pass(renderer);
        world->RenderInPortalRoom(renderer, camera);
    }
    renderer->RenderForceAlphaList();
    renderer->FlushAlphaSortedGeometry();
    renderer->RenderImmediateArray();
    if (world)
    {
        SLoginLayerPass pass(renderer);
        world->RenderEffectFarthest(renderer, camera);
        world->RenderEffectFar(renderer, camera);
        world->RenderEffectMiddle(renderer, camera);
        world->RenderEffectNear(renderer, camera);
        // Batches, forced alpha and sorted geometry queued by the effect layers are drawn while
        // the layer pass is still set.
        renderer->RenderBatchRenderList();
        renderer->RenderForceAlphaList();
        renderer->FlushAlphaSortedGeometry();
    }
}
