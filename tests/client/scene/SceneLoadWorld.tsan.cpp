// The world as the scene models' ThreadSanitizer test sees it: the real load hand-over of
// client/world/GameWorldLoads.cpp (pending queue, requested queue, load semaphore, entity
// loader threads) inside a world that has nothing else: no objects, no map, no frame, no
// unload thread. Only this test's executable links it, in place of the world's own sources.
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/objects/Character.h"
#include "client/render/ColorPicker.h"
#include "client/render/StencilShadow.h"
#include "client/streaming/EntityThreadLoader.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/BackgroundParam.h"
#include "client/util/Assert.h"
#include "client/app/VisualDebugRenderClick.h"
#include "client/world/GameWorld.h"
#include "client/terrain/SkyManager.h"
#include "platform/os/Sync.h"

ENTITY_IMPLEMENT_RTTI(CGameWorld, CEntity);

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

CGameWorld::CGameWorld()
{
    m_hThreadLoadSemaphore = CreateSemaphore(nullptr, 1, 1, nullptr);
    CreateEntityThreadLoaders();
}

CGameWorld::~CGameWorld()
{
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
}

void CGameWorld::CreateFootMark(const NiPoint3&, const NiPoint3&, int32_t)
{}

// No program runs in this test.
CGameApp* CGameApp::ms_pGameApp = nullptr;

// The game state's tables are not in this test: no item is a weapon (the model asks only when a
// game state exists, which none of these tests creates).
bool CGameInfo::IsPartModelItem(int32_t) const
{
    return false;
}
