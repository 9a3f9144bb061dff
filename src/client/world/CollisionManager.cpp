#include "client/world/CollisionManager.h"

float CCollisionManager::GetGroundHeight(float x, float y, float z, float tolerance) const
{
    if (m_ground)
        return m_ground(x, y, z, tolerance);
    return m_defaultHeight;
}

float CCollisionManager::GetTerrainHeight(float x, float y) const
{
    if (m_ground)
        return m_ground(x, y, 1e30f, 0.0f);
    return m_defaultHeight;
}
