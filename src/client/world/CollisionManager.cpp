#include "client/world/CollisionManager.h"

#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"

#include <algorithm>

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

float CCollisionManager::GetTerrainVertexHeight(float x, float y, float defaultHeight) const
{
    if (!m_terrainVertex)
        return m_defaultHeight;
    float height = defaultHeight;
    return m_terrainVertex(x, y, height) ? height : defaultHeight;
}

void CCollisionManager::AddCollisionRoot(NiAVObject* root)
{
    if (root && std::find(m_collisionRoots.begin(), m_collisionRoots.end(), root) == m_collisionRoots.end())
        m_collisionRoots.push_back(root);
}

void CCollisionManager::RemoveCollisionRoot(NiAVObject* root)
{
    m_collisionRoots.erase(std::remove(m_collisionRoots.begin(), m_collisionRoots.end(), root), m_collisionRoots.end());
}

namespace
{
// The sphere culler: nodes whose bound misses the sphere are skipped with everything below.
void CollectSphereShapes(NiAVObject* object, const NiPoint3& centre, float radius, std::vector<NiTriShapePtr>& shapes)
{
    const NiBound& bound = object->GetWorldBound();
    const float reach = radius + bound.GetRadius();
    if ((bound.GetCenter() - centre).SqrLength() > reach * reach)
        return;
    if (NiTriShape* shape = NiDynamicCast(NiTriShape, object))
    {
        shapes.push_back(shape);
        return;
    }
    NiNode* node = NiDynamicCast(NiNode, object);
    if (!node)
        return;
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        if (NiAVObject* child = node->GetAt(i))
            CollectSphereShapes(child, centre, radius, shapes);
    }
}
} // namespace

bool CCollisionManager::CollectShapesInSphere(const NiPoint3& centre, NiCamera*, float radius,
                                              std::vector<NiTriShapePtr>& shapes) const
{
    shapes.clear();
    for (NiAVObject* root : m_collisionRoots)
        CollectSphereShapes(root, centre, radius, shapes);
    return !shapes.empty();
}
