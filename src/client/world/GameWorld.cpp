#include "client/world/GameWorld.h"

#include "client/objects/EffectObject.h"

#include "client/app/GameApp.h"
#include "client/render/Renderer.h"
#include "client/scene/ScreenFade.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
#include "client/world/WorldFrame.h"
#include "platform/os/Time.h"

#include <cstddef>

CGameWorld* CGameWorld::ms_gameWorld = nullptr;
uint8_t CGameWorld::ms_bMouseMove = 1;
uint8_t CGameWorld::ms_bRenderABV = 0;
uint8_t CGameWorld::ms_bWireframe = 0;
uint8_t CGameWorld::ms_bDayNight = 0;
uint8_t CGameWorld::ms_bShadow = 0;

namespace
{
constexpr int32_t ENTM_MOUNT = 89;
constexpr int32_t ENTM_DISMOUNT = 90;
} // namespace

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

void CGameWorld::Update() { RunWorldFrame(m_lastTime); }

void CGameWorld::Clear() {}

void CGameWorld::RemoveAllObjects() { m_objectCount = 0; }

void CGameWorld::ReapplyPlayerBuffEffects() {}

void CGameWorld::RestoreSkillCoolTimes() {}

void CGameWorld::SendMountMessage(uint64_t, bool mount, int32_t)
{
    m_lastPlayerMessage = mount ? ENTM_MOUNT : ENTM_DISMOUNT;
}

void CGameWorld::SendMessageToPlayer(int32_t message, intptr_t, intptr_t) { m_lastPlayerMessage = message; }

void CGameWorld::RegisterClass()
{
    // The world itself is created by the application; the factory only has to know it.
    CEntity::RegisterClass("CGameWorld", CLASS_ID, nullptr);
}

namespace
{
const NiPoint3 g_origin(0.0f, 0.0f, 0.0f);
constexpr int32_t OBJECT_KIND_PC = 6;
} // namespace

const NiPoint3* CGameWorld::GetPlayerPosition() const { return &m_playerPosition; }

const NiPoint3* CGameWorld::GetTargetPosition() const { return m_bHasTarget ? &m_targetPosition : &g_origin; }

void CGameWorld::SetPlayerPosition(const NiPoint3& position) { m_playerPosition = position; }

void CGameWorld::SetTargetPosition(const NiPoint3* position)
{
    m_bHasTarget = position != nullptr;
    if (position)
        m_targetPosition = *position;
}

void CGameWorld::RemoveObjectEffect(int64_t objectId, int32_t effectSlot)
{
    if (effectSlot == -1)
        return;
    m_removedEffects.emplace_back(objectId, effectSlot);
}

int32_t CGameWorld::AttachBuffEffect(int64_t, int32_t, int32_t proposedSlot) { return proposedSlot; }

void CGameWorld::ShowObjectName(int64_t, uint8_t show) { m_nameRequests.emplace_back(OBJECT_KIND_PC, show); }

void CGameWorld::ShowNamesOfKind(int32_t kind, uint8_t show) { m_nameRequests.emplace_back(kind, show); }

void CGameWorld::SetPlayerHelmetShown(uint8_t show)
{
    SendMessageToPlayer(201, show, 0);
    ++m_helmetPackets;
}
