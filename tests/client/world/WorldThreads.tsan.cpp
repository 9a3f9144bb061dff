// The world as its ThreadSanitizer test sees it: the real load hand-over (GameWorldLoads.cpp:
// pending and requested queues, load semaphore, entity loader threads), the real object list and
// its retiring steps (GameWorldObjects.cpp), the real hand-over of released resources
// (GameWorldResources.cpp) and the real unload thread, inside a world that has nothing else: no
// map, no sky, no interface, no network. The frame's load step and the world's end run the same
// calls in the same order as the program's (ProcessLoadQueues, Clear); the frame services are
// empty. Only this test's executable links it, in place of the world's other sources.
#include "client/app/GameApp.h"
#include "client/objects/Character.h"
#include "client/render/ColorPicker.h"
#include "client/render/StencilShadow.h"
#include "client/streaming/EntityThreadLoader.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/SkyManager.h"
#include "client/util/Assert.h"
#include "client/app/VisualDebugRenderClick.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "platform/os/Sync.h"

ENTITY_IMPLEMENT_RTTI(CGameWorld, CEntity);

CGameWorld* CGameWorld::ms_gameWorld = nullptr;
uint8_t CGameWorld::ms_bUpdate = 1;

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

CGameWorld::CGameWorld() : m_pFrameServices(CWorldFrameServices::GetDefault())
{
    m_hThreadLoadSemaphore = CreateSemaphore(nullptr, 1, 1, nullptr);
    CreateEntityThreadLoaders();
}

CGameWorld::~CGameWorld()
{
    // The thread steps of the world's Clear, in its order: the unload thread's work first, the
    // loaders stopped, the objects deleted here, the remaining requests deleted last.
    m_unloadThread.Quit();
    for (int32_t i = 0; i < m_numEntityThreadLoader; ++i)
        m_entityThreadLoaders[static_cast<size_t>(i)]->RequestQuit();
    DeleteAllGameObjects();
    m_actorManagerReleaseList.clear();
    m_modelReleaseList.clear();
    ClearThreadLoads();
    CloseHandle(m_hThreadLoadSemaphore);
}

intptr_t CGameWorld::OnMessage(CEntity*, int32_t, intptr_t, intptr_t)
{
    return 0;
}

void CGameWorld::ProcessLoadQueues()
{
    ProcessThreadLoadRequest();
    for (int32_t i = 0; i < m_numEntityThreadLoader; ++i)
        m_entityThreadLoaders[static_cast<size_t>(i)]->ProcessRequestQueue();
    m_unloadThread.ProcessRequestQueue();
}

// No object is registered by id here: only the object list holds them.
bool CGameWorld::RemoveObject(uint64_t, bool)
{
    return false;
}

// The frame services of a world without a program: every step does nothing.
CWorldFrameServices* CWorldFrameServices::GetDefault()
{
    static CWorldFrameServices s_services;
    return &s_services;
}
void CWorldFrameServices::UpdateInput()
{}
void CWorldFrameServices::TickFrameClock(float& time, float& delta)
{
    time = 0.0f;
    delta = 0.0f;
}
CRenderer* CWorldFrameServices::GetRenderer()
{
    return nullptr;
}
CCamera* CWorldFrameServices::GetCamera()
{
    return nullptr;
}
bool CWorldFrameServices::BeginFrame()
{
    return true;
}
void CWorldFrameServices::EndFrame()
{}
void CWorldFrameServices::DisplayFrame()
{}
void CWorldFrameServices::RecoverBeginFrame()
{}
void CWorldFrameServices::TakeScreenshot(int32_t)
{}
bool CWorldFrameServices::UpdateInterface(float, bool& pressedOutside)
{
    pressedOutside = false;
    return false;
}
void CWorldFrameServices::DrawInterface(CRenderer*)
{}
void CWorldFrameServices::DrawScreenFade(CRenderer*, float)
{}
void CWorldFrameServices::UpdateAttachments(float)
{}
bool CWorldFrameServices::IsDeviceLost()
{
    return false;
}
bool CWorldFrameServices::IsModeChangeQueued()
{
    return false;
}
bool CWorldFrameServices::PollNetwork(int& outCode)
{
    outCode = 0;
    return false;
}
void CWorldFrameServices::ShowSystemMessageBox(int32_t)
{}
void CWorldFrameServices::PurgeCaches(uint32_t)
{}
void CWorldFrameServices::UpdatePostEffects()
{}
void CWorldFrameServices::UpdateSound(float)
{}
void CWorldFrameServices::SetSceneTime(float)
{}
void CWorldFrameServices::UpdateModeChange(float)
{}
void CWorldFrameServices::OnStep(const char*)
{}

// No program runs in this test.
CGameApp* CGameApp::ms_pGameApp = nullptr;
