#include "client/world/GameWorld.h"

namespace {
CGameWorld* g_pGameWorld = nullptr;

constexpr int32_t ENTM_MOUNT = 89;
constexpr int32_t ENTM_DISMOUNT = 90;
} // namespace

void CGameWorld::Create()
{
    if (g_pGameWorld == nullptr)
        g_pGameWorld = new CGameWorld;
}

void CGameWorld::Destroy()
{
    delete g_pGameWorld;
    g_pGameWorld = nullptr;
}

CGameWorld* CGameWorld::Get()
{
    return g_pGameWorld;
}

void CGameWorld::RemoveAllObjects()
{
    m_objectCount = 0;
}

void CGameWorld::ReapplyPlayerBuffEffects()
{
}

void CGameWorld::RestoreSkillCoolTimes()
{
}

void CGameWorld::SendMountMessage(uint64_t, bool mount, int32_t)
{
    m_lastPlayerMessage = mount ? ENTM_MOUNT : ENTM_DISMOUNT;
}

void CGameWorld::SendMessageToPlayer(int32_t message, intptr_t, intptr_t)
{
    m_lastPlayerMessage = message;
}
