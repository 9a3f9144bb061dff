#include "client/world/CollisionManager.h"

#include "client/scene/SceneObject.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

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

// ---- the collision move's queries

int CCollisionManager::OnContact(NiCollisionReport& report)
{
    NiCollisionData* data =
        report.m_pkRoot0 ? NiDynamicCast(NiCollisionData, report.m_pkRoot0->GetCollisionObject()) : nullptr;
    CSceneObject* object = data ? static_cast<CSceneObject*>(data->GetCollideCallbackData()) : nullptr;
    if (!object)
        return NiCollisionData::CONTINUE_COLLISIONS;
    SCollisionContacts& contacts = object->GetContacts();
    SCollisionContact* contact = new SCollisionContact;
    contact->root0 = report.m_pkRoot0;
    contact->root1 = report.m_pkRoot1;
    contact->object0 = report.m_pkObj0;
    contact->object1 = report.m_pkObj1;
    contact->point = report.m_kPoint;
    contact->normal0 = report.m_kNormal0;
    contact->normal1 = report.m_kNormal1;
    contacts.Add(contact);
    contacts.hit = 1;
    if (report.m_fTime < contacts.earliestTime)
        contacts.earliestTime = report.m_fTime;
    return NiCollisionData::CONTINUE_COLLISIONS;
}

void CCollisionManager::TestMove(float dt, const NiPoint3& velocity, CSceneObject* object) const
{
    if (!object)
        return;
    object->ClearContacts();
    if (m_contacts)
        m_contacts(dt, velocity, object);
}

bool CCollisionManager::TestCollision(float dt, CSceneObject* object) const
{
    if (!object)
        return false;
    object->ClearContacts();
    if (m_contacts)
        m_contacts(dt, NiPoint3(0.0f, 0.0f, 0.0f), object);
    return object->GetContacts().hit != 0;
}

bool CCollisionManager::IsTerrainHole(float x, float y) const
{
    return m_holes && m_holes(x, y);
}

NiPoint3 CCollisionManager::GetTerrainNormal(float x, float y, float, float) const
{
    return m_terrainNormal ? m_terrainNormal(x, y) : NiPoint3(0.0f, 0.0f, 1.0f);
}

float CCollisionManager::GetCollisionHeight(float x, float y, float z, float probe) const
{
    float height = -FLT_MAX;
    NiPoint3 normal(0.0f, 0.0f, 1.0f);
    if (m_surfaces && m_surfaces(x, y, z, probe, height, normal))
        return height;
    return -FLT_MAX;
}

bool CCollisionManager::GetCollisionHeightAndNormal(float x, float y, float z, float probe, NiPoint3& normal) const
{
    float height = -FLT_MAX;
    return m_surfaces && m_surfaces(x, y, z, probe, height, normal);
}

void CCollisionManager::SlopeFromNormal(const NiPoint3& normal, float& slope, NiPoint3& downhill)
{
    const float z = normal.z < -1.0f ? -1.0f : (normal.z > 1.0f ? 1.0f : normal.z);
    slope = 1.5707963f - std::asin(z);
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    downhill = length > 1e-6f ? NiPoint3(normal.x / length, normal.y / length, 0.0f) : NiPoint3(0.0f, 0.0f, 0.0f);
}
