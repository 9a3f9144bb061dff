// The game world's object list: each frame every live object is updated and drawn, in the
// order of their addresses; an object whose update answers true leaves the list, waits until it
// is ready to go, is told OnRemove, and is handed to the unload thread, which deletes it.
#include "client/game/GameInfo.h"
#include "client/objects/GameObject.h"
#include "client/objects/Character.h"
#include "client/objects/Npc.h"
#include "client/objects/Pc.h"
#include "client/scene/PartSkinnedModel.h"
#include "client/render/Camera.h"
#include "client/scene/FootMark.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/scene/SceneObject.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/util/Assert.h"
#include "client/util/KeptVector.h"
#include "client/util/PrefetchLines.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiFrustumPlanes.h"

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
    const size_t before = m_gameObjectList.size();
    uint64_t& listed = m_gameObjectList[object];
    // An object added again takes the new id.
    if (listed != 0 && listed != NO_OBJECT_ID)
        m_gameObjectsById.erase(listed);
    listed = objectId == 0 ? NO_OBJECT_ID : objectId;
    if (objectId != 0 && objectId != NO_OBJECT_ID)
        m_gameObjectsById[objectId] = object;
    KeepObjectOrderAdded(object, listed, m_gameObjectList.size() != before);
}

bool CGameWorld::ListedBefore(const SListedObject& a, const SListedObject& b)
{
    return std::less<CGameBaseObject*>()(a.object, b.object);
}

CGameWorld::SListedObject* CGameWorld::FindListed(std::vector<SListedObject>& order, CGameBaseObject* object)
{
    auto it = std::lower_bound(order.begin(), order.end(), SListedObject{object, 0, false}, ListedBefore);
    for (; it != order.end() && it->object == object; ++it)
        if (!it->gone)
            return &*it;
    return nullptr;
}

void CGameWorld::KeepObjectOrderAdded(CGameBaseObject* object, uint64_t id, bool newEntry)
{
    if (newEntry)
    {
        m_objectOrderAdded.push_back({object, id, false});
        return;
    }
    SListedObject* entry = FindListed(m_objectOrder, object);
    if (!entry)
    {
        for (SListedObject& added : m_objectOrderAdded)
            if (added.object == object)
                entry = &added;
    }
    if (entry)
        entry->id = id;
}

void CGameWorld::KeepObjectOrderDropped(CGameBaseObject* object)
{
    if (SListedObject* entry = FindListed(m_objectOrder, object))
    {
        entry->gone = true;
        ++m_objectOrderGone;
        return;
    }
    for (auto it = m_objectOrderAdded.begin(); it != m_objectOrderAdded.end(); ++it)
        if (it->object == object)
        {
            m_objectOrderAdded.erase(it);
            return;
        }
}

const std::vector<CGameWorld::SListedObject>& CGameWorld::TakeObjectOrder()
{
    if (m_objectOrderAdded.empty() && m_objectOrderGone == 0)
        return m_objectOrder;
    std::sort(m_objectOrderAdded.begin(), m_objectOrderAdded.end(), ListedBefore);
    m_objectOrderMerged.clear();
    m_objectOrderMerged.reserve(m_objectOrder.size() + m_objectOrderAdded.size());
    auto kept = m_objectOrder.begin();
    for (const SListedObject& added : m_objectOrderAdded)
    {
        for (; kept != m_objectOrder.end() && ListedBefore(*kept, added); ++kept)
            if (!kept->gone)
                m_objectOrderMerged.push_back(*kept);
        m_objectOrderMerged.push_back(added);
    }
    for (; kept != m_objectOrder.end(); ++kept)
        if (!kept->gone)
            m_objectOrderMerged.push_back(*kept);
    m_objectOrder.swap(m_objectOrderMerged);
    m_objectOrderAdded.clear();
    m_objectOrderGone = 0;
    return m_objectOrder;
}

CGameBaseObject* CGameWorld::FindGameObjectById(uint64_t objectId) const
{
    if (objectId == 0 || objectId == NO_OBJECT_ID)
        return nullptr;
    auto found = m_gameObjectsById.find(objectId);
    return found != m_gameObjectsById.end() ? found->second : nullptr;
}

uint64_t CGameWorld::GetGameObjectId(const CGameBaseObject* object) const
{
    if (!object)
        return 0;
    if (object == m_pPlayer)
        return CGameInfo::Exists() ? CGameInfo::Get()->GetPlayerId() : 0;
    auto found = m_gameObjectList.find(const_cast<CGameBaseObject*>(object));
    return found != m_gameObjectList.end() ? found->second : 0;
}

void CGameWorld::RetireGameObject(uint64_t objectId)
{
    if (CGameBaseObject* object = FindGameObjectById(objectId))
        DropFromObjectList(object, true);
}

bool CGameWorld::DropFromObjectList(CGameBaseObject* object, bool alsoRemoveId)
{
    auto it = m_gameObjectList.find(object);
    if (it == m_gameObjectList.end())
    {
        KASSERT(false);
        return false;
    }
    const uint64_t objectId = it->second;
    m_gameObjectList.erase(it);
    ++m_objectListDrops;
    KeepObjectOrderDropped(object);
    if (objectId != NO_OBJECT_ID)
        m_gameObjectsById.erase(objectId);
    if (alsoRemoveId && objectId != NO_OBJECT_ID)
        RemoveObject(objectId, false);
    if (object == m_pPlayer)
        m_pPlayer = nullptr;
    m_removedObjectList.push_back(object);
    return true;
}

namespace
{
// The lists of the object pass, kept between frames.
struct SUpdatedObjects;
struct SModelObjects;
struct SFinishedObjects;

// The bytes of a modelled object the pass asks into the caches ahead of its update: a
// character's (the largest kind in the list; for a smaller object the lines after it are asked
// for nothing).
constexpr size_t MODELLED_OBJECT_BYTES = std::max(sizeof(CPc), sizeof(CNpc));

// A modelled object's own memory for its update: the object, its scene object and a part-skinned
// model's actor manager. A character's update reads fields all over each (its timers, state
// machine and move, the model's flags, lighting and fog, the actor manager's timeline), most of
// their lines first touched in the frame there.
void PrefetchObjectMemory(const CGameObject* object, const CSceneObject* sceneObject)
{
    PrefetchLines(object, MODELLED_OBJECT_BYTES);
    if (sceneObject->IsKindOf(&CPartSkinnedModel::ms_RTTI))
    {
        const auto* model = static_cast<const CPartSkinnedModel*>(sceneObject);
        PrefetchLines(model, sizeof(CPartSkinnedModel));
        PrefetchLines(model->GetActorManager(), sizeof(NiActorManager));
    }
    else
        PrefetchLines(sceneObject, sizeof(CSceneObject));
}

// The model of an object of the pass, warmed ahead of its update or its drawing
// (CSceneObject::PrefetchModelTree), and ahead of its update the object's own memory.
void PrefetchObjectModel(CGameBaseObject* object, EModelWarmUp use)
{
    if (object->IsKindOf(&CGameObject::ms_RTTI))
        if (CSceneObject* sceneObject = static_cast<CGameObject*>(object)->GetSceneObject())
        {
            if (use == EModelWarmUp::Update)
                PrefetchObjectMemory(static_cast<CGameObject*>(object), sceneObject);
            sceneObject->PrefetchModelTree(use);
        }
}

struct SRemovedObjects;
} // namespace

void CGameWorld::UpdateDynamicObjectAndTryDelete(float delta, float time)
{
    if (ms_bUpdate)
    {
        CWorldStepScope step(m_pFrameServices,
                             "CGameWorld::UpdateDynamicObjectAndTryDelete() for () pObject->Update()");
        // The pass runs over the objects of the frame's start; one that an update took out of the
        // list meanwhile (it still lives: deletion waits) is not updated.
        KeptVector<CGameBaseObject*, SUpdatedObjects> keptObjects;
        std::vector<CGameBaseObject*>& objects = keptObjects.Items();
        objects.reserve(m_gameObjectList.size());
        // Where in the pass the objects with an id (the characters and the other modelled
        // objects) stand: while one is updated, the model of the next is asked into the caches.
        KeptVector<size_t, SModelObjects> keptModels;
        std::vector<size_t>& models = keptModels.Items();
        // The player took its step before the camera (PreUpdate).
        for (const SListedObject& entry : TakeObjectOrder())
            if (entry.object != m_pPlayer)
            {
                if (entry.id != NO_OBJECT_ID)
                    models.push_back(objects.size());
                objects.push_back(entry.object);
            }
        models.push_back(objects.size());
        KeptVector<CGameBaseObject*, SFinishedObjects> keptFinished;
        std::vector<CGameBaseObject*>& finished = keptFinished.Items();
        // Until an update takes an object out, every object of the frame's start is still in.
        const uint64_t dropsBefore = m_objectListDrops;
        size_t nextModel = 0;
        if (models[0] < objects.size())
            PrefetchObjectModel(objects[models[0]], EModelWarmUp::Update);
        for (size_t i = 0; i < objects.size(); ++i)
        {
            CGameBaseObject* object = objects[i];
            const bool live = m_objectListDrops == dropsBefore || m_gameObjectList.count(object) != 0;
            if (i == models[nextModel])
            {
                // Two ahead, the object itself; one ahead, its model.
                ++nextModel;
                if (models[nextModel] < objects.size())
                {
                    if (models[nextModel + 1] < objects.size())
                        __builtin_prefetch(objects[models[nextModel + 1]]);
                    if (m_objectListDrops == dropsBefore)
                        PrefetchObjectModel(objects[models[nextModel]], EModelWarmUp::Update);
                }
            }
            if (live && object->Update(delta, time))
                finished.push_back(object);
        }
        if (!finished.empty())
        {
            CWorldStepScope remove(m_pFrameServices,
                                   "CGameWorld::UpdateDynamicObjectAndTryDelete() for () RemoveObject(pGameObject)");
            for (CGameBaseObject* object : finished)
                if (m_gameObjectList.count(object) != 0)
                    DropFromObjectList(object, true);
        }
    }
    if (m_removedObjectList.empty())
        return;
    CWorldStepScope transfer(m_pFrameServices,
                             "CGameWorld::UpdateDynamicObjectAndTryDelete() for () transfer pGameObject");
    // OnRemove may add objects to the world (they join the live list) or take others out (they
    // join the end of this list and are asked in a later frame).
    KeptVector<CGameBaseObject*, SRemovedObjects> keptRemoved;
    std::vector<CGameBaseObject*>& removed = keptRemoved.Items();
    removed.swap(m_removedObjectList);
    for (CGameBaseObject* object : removed)
    {
        if (object->IsReadyToDelete())
        {
            object->OnRemove();
            m_deleteReadyList.push_back(object);
        }
        else
            m_removedObjectList.push_back(object);
    }
}

void CGameWorld::FindNpcsInSphere(const NiBound& sphere)
{
    for (const auto& entry : m_gameObjectList)
    {
        if (entry.second == NO_OBJECT_ID)
            continue;
        auto* npc = dynamic_cast<CNpc*>(entry.first);
        if (!npc || npc->IsPassable() || !npc->GetSceneObject())
            continue;
        CDynamicModelRootNode* root = npc->GetSceneObject()->GetDynamicModelRootNode();
        if (!root)
            continue;
        const NiBound& bound = root->GetWorldBound();
        const float reach = bound.GetRadius() + sphere.GetRadius();
        if ((bound.GetCenter() - sphere.GetCenter()).SqrLength() <= reach * reach)
            m_collisionManager.AddCollidee(root);
    }
}

void CGameWorld::RenderObjects(CRenderer* renderer)
{
    RenderInputDecals(renderer);
    if (ms_bShowPlayer && m_pPlayer && !m_pPlayer->IsInvisible())
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() render player");
        m_pPlayer->Render(renderer);
    }
    // Characters closer than this in front of the near plane are not drawn.
    const NiCamera* engineCamera = m_pCamera ? m_pCamera->GetNiCamera() : nullptr;
    NiPlane nearPlane;
    if (engineCamera)
    {
        NiFrustumPlanes planes;
        planes.Set(*engineCamera);
        nearPlane = planes.GetPlane(NiFrustumPlanes::NEAR_PLANE);
    }
    CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() m_gameObjectList render");
    const auto drawOne = [this, engineCamera, &nearPlane, renderer](CGameBaseObject* object) {
        if (object == m_pPlayer || object->IsInvisible())
            return;
        // The entities' own class records tell a character (every object of the list is asked,
        // the foot marks and effects too).
        if (engineCamera && object->IsKindOf(&CCharacter::ms_RTTI) &&
            nearPlane.Distance(static_cast<CCharacter*>(object)->GetPosition()) < CHARACTER_NEAR_CULL_DISTANCE)
            return;
        object->Render(renderer);
    };
    // The list's objects in its order, walked in the order kept beside it (its entries lie side
    // by side, the list's nodes each in memory of its own). While one object draws, the object a
    // few entries on is asked into the caches, and while one with an id (a character, a modelled
    // object) draws, the model of the next such: its cull opens every object of the tree, most of
    // them first reached there in the frame's drawing.
    const std::vector<SListedObject>& order = TakeObjectOrder();
    const size_t count = order.size();
    constexpr size_t OBJECT_AHEAD = 4;
    const auto nextModelled = [&order, count](size_t from) {
        while (from < count && (order[from].id == NO_OBJECT_ID || order[from].gone))
            ++from;
        return from;
    };
    size_t ahead = nextModelled(0);
    if (ahead < count)
        PrefetchObjectModel(order[ahead].object, EModelWarmUp::Drawing);
    for (size_t i = 0; i < count; ++i)
    {
        if (!m_objectOrderAdded.empty())
        {
            // A draw added an object to the list: the rest of the walk is the list's own, from
            // the object after the last one drawn, so that what was added behind it is drawn too.
            for (auto it = i == 0 ? m_gameObjectList.begin() : m_gameObjectList.upper_bound(order[i - 1].object);
                 it != m_gameObjectList.end(); ++it)
                drawOne(it->first);
            return;
        }
        if (i + OBJECT_AHEAD < count)
            __builtin_prefetch(order[i + OBJECT_AHEAD].object);
        if (i == ahead)
        {
            ahead = nextModelled(ahead + 1);
            if (ahead < count)
                PrefetchObjectModel(order[ahead].object, EModelWarmUp::Drawing);
        }
        // An object a draw took out of the list is not drawn.
        if (!order[i].gone)
            drawOne(order[i].object);
    }
}

void CGameWorld::DeleteAllGameObjects()
{
    // What the unload thread holds goes first; then everything else, here.
    m_unloadThread.Quit();
    GameObjectList objects;
    objects.swap(m_gameObjectList);
    ++m_objectListDrops;
    m_objectOrder.clear();
    m_objectOrderAdded.clear();
    m_objectOrderGone = 0;
    m_gameObjectsById.clear();
    m_pPlayer = nullptr;
    for (auto& entry : objects)
        delete entry.first;
    std::vector<CGameBaseObject*> removed;
    removed.swap(m_removedObjectList);
    for (CGameBaseObject* object : removed)
        delete object;
    std::vector<CGameBaseObject*> ready;
    ready.swap(m_deleteReadyList);
    for (CGameBaseObject* object : ready)
        delete object;
    // The decals finished foot marks left for the next ones go with the objects.
    CFootMark::ReleaseDecalPool();
}

size_t CGameWorld::GetGameObjectCount() const
{
    return m_gameObjectList.size();
}

size_t CGameWorld::GetRetiringObjectCount() const
{
    return m_removedObjectList.size() + m_deleteReadyList.size();
}

void CGameWorld::ReserveObjectRoom(size_t objects)
{
    ReserveKeptNodes<GameObjectList>(objects);
    // The object pass's lists (the removed list trades its room with its kept list every pass).
    KeptVector<CGameBaseObject*, SUpdatedObjects> updated;
    updated.Items().reserve(m_gameObjectList.size() + objects);
    KeptVector<size_t, SModelObjects> models;
    models.Items().reserve(m_gameObjectList.size() + objects + 1);
    m_objectOrder.reserve(m_gameObjectList.size() + objects);
    m_objectOrderMerged.reserve(m_gameObjectList.size() + objects);
    m_objectOrderAdded.reserve(objects);
    KeptVector<CGameBaseObject*, SFinishedObjects> finished;
    finished.Items().reserve(objects);
    KeptVector<CGameBaseObject*, SRemovedObjects> removed;
    removed.Items().reserve(objects);
    m_removedObjectList.reserve(objects);
    m_deleteReadyList.reserve(objects);
    m_unloadThread.ReserveObjectRoom(objects);
}

void CGameWorld::SetPlayer(CGameObject* player, uint64_t objectId)
{
    if (player && FindGameObjectById(objectId) != player)
    {
        const size_t before = m_gameObjectList.size();
        AddGameObject(player, objectId);
        // Refused (and deleted): the id belongs to another object.
        if (m_gameObjectList.size() == before)
            player = nullptr;
    }
    m_pPlayer = player;
}

bool CGameWorld::GetWaterDepth(const NiPoint3& point, float& depth) const
{
    depth = 0.0f;
    if (m_bWaterLevel && point.z < m_waterLevel)
    {
        depth = m_waterLevel - point.z;
        return true;
    }
    // The water volumes the seamless world has placed.
    return m_pSeamlessWorld && GetWaterDepthAt(point, depth);
}
