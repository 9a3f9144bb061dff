#include "client/world/GameWorld.h"

#include "client/app/GameApp.h"
#include "client/render/Renderer.h"
#include "client/scene/ScreenFade.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
#include "platform/os/Time.h"

#include <cstddef>

CGameWorld* CGameWorld::ms_gameWorld = nullptr;

void CGameWorld::Create()
{
    KASSERT(NULL == ms_gameWorld);
    if (!ms_gameWorld)
        ms_gameWorld = new CGameWorld;
}

void CGameWorld::Destroy()
{
    KASSERT(ms_gameWorld);
    delete ms_gameWorld;
    ms_gameWorld = nullptr;
}

CGameWorld* CGameWorld::Get()
{
    KASSERT(ms_gameWorld);
    return ms_gameWorld;
}

CGameWorld::CGameWorld() : m_lastTime(timeGetTime()) {}

void CGameWorld::LoadMap(const char*, const float*, const char*, int32_t)
{
    CGameApp* app = CGameApp::Get();
    app->SetLoading(true);
    app->SetLoading(false);
    m_lastTime = timeGetTime();
}

void CGameWorld::Update()
{
    CGameApp* app = CGameApp::Get();
    uint32_t now = timeGetTime();
    float elapsed = static_cast<float>(now - m_lastTime) / 1000.0f;
    m_lastTime = now;

    if (CScreenFade::Exists())
        CScreenFade::Get()->Update(elapsed);
    if (CRenderer* renderer = app->GetRenderer())
    {
        if (renderer->BeginFrame())
        {
            if (renderer->BeginCamera(app->GetCamera(), 7))
                renderer->EndCamera();
            renderer->EndFrame();
            renderer->DisplayFrame();
        }
        else
        {
            renderer->RecoverBeginFrame();
        }
    }
    app->UpdateModeChange(elapsed);
}

void CGameWorld::Clear() {}
