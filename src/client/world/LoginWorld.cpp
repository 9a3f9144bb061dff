#include "client/world/LoginWorld.h"

#include "client/app/GameApp.h"
#include "client/objects/EffectObject.h"
#include "client/render/Renderer.h"
#include "client/scene/ScreenFade.h"
#include "client/streaming/AttachMgr.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/net/NetworkMgr.h"
#include "client/ui/core/UIManager.h"
#include "client/world/WorldFrame.h"
#include "platform/os/Time.h"

#include <cstddef>

CLoginWorld* CLoginWorld::ms_loginWorld = nullptr;

void CLoginWorld::Create()
{
    KASSERT(NULL == ms_loginWorld);
    if (!ms_loginWorld)
        ms_loginWorld = new CLoginWorld;
}

void CLoginWorld::Destroy()
{
    KASSERT(ms_loginWorld);
    delete ms_loginWorld;
    ms_loginWorld = nullptr;
    // The login scene's effect models go with it.
    CEffectObject::ClearModelCache();
}

CLoginWorld* CLoginWorld::Get()
{
    KASSERT(ms_loginWorld);
    return ms_loginWorld;
}

CLoginWorld::CLoginWorld() : m_pFrameServices(CWorldFrameServices::GetDefault())
{}

void CLoginWorld::SetFrameServices(CWorldFrameServices* services)
{
    m_pFrameServices = services ? services : CWorldFrameServices::GetDefault();
}

void CLoginWorld::LoadMap(int32_t, const char*, const float*, bool orthogonal, float, float, float, float, int32_t)
{
    CGameApp* app = CGameApp::Get();
    if (app->GetCamera())
        app->GetCamera()->SetOrthographic(orthogonal);
    app->SetLoading(true);
    app->SetLoading(false);
    if (CAttachMgr::Exists())
        CAttachMgr::Get()->Reset();
}

namespace
{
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
    m_frameDelta = delta;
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
        services->DrawScreenFade(nullptr, delta);
    }
    services->UpdateAttachments(delta);
    services->UpdateSound(delta);
    services->SetSceneTime(time);
    PreUpdate(time, delta);
    PostUpdate(time, delta);
    services->UpdateModeChange(delta);
    if (CGameWorld::Exists())
        CGameWorld::Get()->ProcessLoadQueues();
}

void CLoginWorld::PreUpdate(float, float)
{
    CWorldStepScope scope(m_pFrameServices, "CLoginWorld::PreUpdate()");
    m_pFrameServices->UpdateInput();
}

void CLoginWorld::PostUpdate(float, float)
{
    CWorldStepScope scope(m_pFrameServices, "CLoginWorld::PostUpdate()");
    ProcessNetwork();
}

void CLoginWorld::ProcessNetwork()
{
    CWorldFrameServices* services = m_pFrameServices;
    if (services->IsModeChangeQueued())
        return;
    CWorldStepScope scope(services, "CLoginWorld::ProcessNetwork()");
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
    m_pCurrentCamera = camera;
    if (renderer == nullptr || !renderer->BeginCamera(camera, 7))
    {
        if (renderer)
            DebugTrace("%s", "pRenderer->BeginCamera() Failed !!");
        m_pFrameServices->DrawScreenFade(nullptr, m_frameDelta);
        return;
    }
    renderer->RenderDecalList();
    renderer->RenderForceAlphaList();
    renderer->RenderBillboardEffectList();
    m_pFrameServices->DrawInterface(renderer);
    m_pFrameServices->DrawScreenFade(renderer, m_frameDelta);
    renderer->EndCamera();
}
