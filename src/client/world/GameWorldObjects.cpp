// The game world's object list: each frame every live object is updated and drawn; an object
// whose update answers true is retired, asked each frame whether it is ready to go, and then
// told OnRemove and deleted.
#include "client/objects/GameObject.h"
#include "client/scene/SceneObject.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"

#include <algorithm>

uint8_t CGameWorld::ms_bDynamicShadow = 0;

void CGameWorld::AddGameObject(CGameBaseObject* object, uint64_t objectId)
{
    if (!object)
        return;
    if (objectId != 0 && FindGameObjectById(objectId) != nullptr)
    {
        DebugTrace("CGameWorld::AddGameObject: id %llu is held already", static_cast<unsigned long long>(objectId));
        delete object;
        return;
    }
    m_gameObjects.push_back({object, objectId, false});
}

CGameBaseObject* CGameWorld::FindGameObjectById(uint64_t objectId) const
{
    if (objectId == 0)
        return nullptr;
    for (const SGameObjectEntry& entry : m_gameObjects)
        if (entry.id == objectId && !entry.retiring)
            return entry.object;
    return nullptr;
}

void CGameWorld::RetireGameObject(uint64_t objectId)
{
    for (SGameObjectEntry& entry : m_gameObjects)
        if (entry.id == objectId && objectId != 0)
            entry.retiring = true;
}

void CGameWorld::UpdateObjects(float dt, float t)
{
    // Objects made during the pass (effects, numbers) are appended and wait for the next frame.
    const size_t count = m_gameObjects.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (m_gameObjects[i].retiring)
            continue;
        CGameBaseObject* object = m_gameObjects[i].object;
        if (object->Update(dt, t))
            m_gameObjects[i].retiring = true;
    }
    std::vector<CGameBaseObject*> finished;
    for (size_t i = 0; i < m_gameObjects.size();)
    {
        CGameBaseObject* object = m_gameObjects[i].object;
        if (m_gameObjects[i].retiring && object->IsReadyToDelete())
        {
            // Taken off the list first: OnRemove may add objects (the list may grow).
            m_gameObjects.erase(m_gameObjects.begin() + static_cast<std::ptrdiff_t>(i));
            object->OnRemove();
            finished.push_back(object);
            continue;
        }
        ++i;
    }
    for (CGameBaseObject* object : finished)
    {
        if (object == m_pPlayer)
            m_pPlayer = nullptr;
        delete object;
    }
}

void CGameWorld::RenderObjects(CRenderer* renderer)
{
    // By index: nothing a drawing call does may leave a dangling entry behind.
    const size_t count = m_gameObjects.size();
    for (size_t i = 0; i < count && i < m_gameObjects.size(); ++i)
    {
        CGameBaseObject* object = m_gameObjects[i].object;
        if (!m_gameObjects[i].retiring && !object->IsInvisible())
            object->Render(renderer);
    }
}

void CGameWorld::DeleteAllGameObjects()
{
    std::vector<SGameObjectEntry> objects;
    objects.swap(m_gameObjects);
    m_pPlayer = nullptr;
    for (SGameObjectEntry& entry : objects)
        delete entry.object;
}

size_t CGameWorld::GetGameObjectCount() const
{
    return m_gameObjects.size();
}

size_t CGameWorld::GetRetiringObjectCount() const
{
    return static_cast<size_t>(std::count_if(m_gameObjects.begin(), m_gameObjects.end(),
                                             [](const SGameObjectEntry& entry) { return entry.retiring; }));
}

void CGameWorld::SetPlayer(CGameObject* player, uint64_t objectId)
{
    if (player && FindGameObjectById(objectId) != player)
    {
        const size_t before = m_gameObjects.size();
        AddGameObject(player, objectId);
        // Refused (and deleted): the id belongs to another object.
        if (m_gameObjects.size() == before)
            player = nullptr;
    }
    m_pPlayer = player;
}

bool CGameWorld::GetWaterDepth(const NiPoint3& point, float& depth) const
{
    depth = 0.0f;
    if (!m_bWaterLevel || !(point.z < m_waterLevel))
        return false;
    depth = m_waterLevel - point.z;
    return true;
}

void CGameWorld::SetFog(CSceneObject* sceneObject)
{
    // Objects built without a fog property (fixed lighting) keep none.
    if (sceneObject && sceneObject->GetFogProperty())
        sceneObject->SetFog(false, NiColor(1.0f, 1.0f, 1.0f), 1.0f, 0.0f);
}

