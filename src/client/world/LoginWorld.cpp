#include "client/world/LoginWorld.h"

#include "client/app/GameApp.h"
#include "client/objects/EffectObject.h"
#include "client/render/Renderer.h"
#include "client/scene/ScreenFade.h"
#include "client/streaming/AttachMgr.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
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

CLoginWorld::CLoginWorld() : m_lastTime(timeGetTime())
{}

void CLoginWorld::LoadMap(int32_t, const char*, const float*, bool orthogonal, float, float, float, float, int32_t)
{
    CGameApp* app = CGameApp::Get();
    if (app->GetCamera())
        app->GetCamera()->SetOrthographic(orthogonal);
    app->SetLoading(true);
    app->SetLoading(false);
    if (CAttachMgr::Exists())
        CAttachMgr::Get()->Reset();
    m_lastTime = timeGetTime();
}

void CLoginWorld::Update()
{
    RunWorldFrame(m_lastTime);
}
