/*
 * Answers requests from maps keyed by lower-cased name. On a hit the master is copied under that
 * cache's lock; on a miss the lock is let go, the file is read under one load lock shared by the
 * three caches, and Insert settles which master stays if two threads read the same name. The two
 * kinds of lock are not held together here, so a slow read does not block hits. Sweep moves idle
 * masters from the map to a pending list, and TakePending passes them to the caller's list.
 */
#include "client/render/ModelResMgr.h"

#include "client/render/SceneQuery.h"
#include "client/render/SceneUtil.h"
#include "client/render/TexturePalette.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/Singleton.h"
#include "client/util/StringUtil.h"
#include "engine/main/NiStream.h"
#include "framework/base/CriticalSectionProxy.h"
#include "platform/os/Time.h"

namespace
{
bool ModelResDefaultStreamLoad(NiStream& stream, const char* path)
{
    return stream.Load(path);
}

NiActorManager* ModelResDefaultActorCreate(const char* path)
{
    return NiActorManager::Create(path, false, true, nullptr);
}

// Atomic, so a setter can swap a hook while a loader thread is reading; a call in progress
// finishes with the pointer it loaded.
std::atomic<ModelStreamLoadFunction> g_modelStreamLoad{&ModelResDefaultStreamLoad};
std::atomic<ActorManagerCreateFunction> g_actorManagerCreate{&ModelResDefaultActorCreate};

// Null becomes the empty name. "Chair.NIF" and "chair.nif" both give "chair.nif" and so share one
// entry; lowering twice changes nothing, so the Get and Load methods can both do it.
std::string ModelResLowerName(const char* name)
{
    std::string lower = name ? name : "";
    ToLower(lower);
    return lower;
}

// Passes the property and effect state held at the nodes down to the geometry, which a newly
// loaded or copied tree needs before drawing. Null is accepted, so a failed copy can be passed
// straight in.
void ModelResPrepare(NiAVObject* object)
{
    if (!object)
        return;
    object->UpdateProperties();
    object->UpdateEffects();
}

NiActorManager* ModelResCloneActors(NiActorManager* master)
{
    NiCloningProcess cloning(37);
    cloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
    NiActorManager* clone = master->Clone(&cloning);
    if (clone)
        ModelResPrepare(clone->GetNIFRoot());
    return clone;
}

// The KFM file, or the models folder's "error.kfm" after a report.
NiActorManager* ModelResCreateActors(const std::string& name)
{
    NiActorManager* manager = nullptr;
    {
        CCriticalSectionProxy guard(&CModelResMgr::GetModelLoadLock());
        manager = g_actorManagerCreate.load()(name.c_str());
    }
    if (!manager)
    {
        DebugTrace("%s이 없거나 열수가 없음 !!", name.c_str());
        std::string fallback;
        CDataPath::GetModelPath("error.kfm", fallback);
        CCriticalSectionProxy guard(&CModelResMgr::GetModelLoadLock());
        manager = g_actorManagerCreate.load()(fallback.c_str());
        if (!manager)
            DebugTrace("pActorManager: \"%s\" cannot be read", fallback.c_str());
    }
    return manager;
}
} // namespace

// ---- the shared cache ----

template <class Master>
size_t TModelCache<Master>::GetCount()
{
    CCriticalSectionProxy guard(&m_lock);
    return m_map.size();
}

template <class Master>
size_t TModelCache<Master>::GetPendingCount()
{
    CCriticalSectionProxy guard(&m_lock);
    return m_pending.size();
}

template <class Master>
bool TModelCache<Master>::IsCached(const char* name)
{
    const CResourceKey key(ModelResLowerName(name));
    CCriticalSectionProxy guard(&m_lock);
    return m_map.count(key) != 0;
}

template <>
NiAVObject* TModelCache<NiNode>::RootOf(NiNode* master)
{
    return master;
}

template <>
NiAVObject* TModelCache<NiActorManager>::RootOf(NiActorManager* master)
{
    return master ? master->GetNIFRoot() : nullptr;
}

// Of two threads that missed on the same name, the second finds the key taken: the first one's
// master is returned, with its use mark and time renewed but its deepCopy and preLoaded flags as
// first stored. The pointer is copied before the guard leaves the lock, so the master lives on
// even if a sweep removes the entry right after.
template <class Master>
typename TModelCache<Master>::MasterPtr TModelCache<Master>::Insert(const CResourceKey& key, const Entry& entry)
{
    CCriticalSectionProxy guard(&m_lock);
    const auto result = m_map.emplace(key, entry);
    Entry& kept = result.first->second;
    if (!result.second)
    {
        kept.used = true;
        kept.lastUse = entry.lastUse;
    }
    return kept.master;
}

// An entry must be found idle twice, since the first find merely clears its use mark. With age
// 1000, the >= rule and a last use at 5000, a sweep at 6000 clears the mark and sets the time to
// 6000, and a sweep at 7000 can release it. Entries marked preLoaded are passed over and stay
// until the map is cleared.
template <class Master>
void TModelCache<Master>::Sweep(uint32_t age, const SweepRules& rules)
{
    if (!TryEnterCriticalSection(&m_lock))
        return;
    CCriticalSectionProxy guard(&m_lock, CCriticalSectionProxy::Entered);
    const uint32_t now = timeGetTime();
    bool released = false;
    for (auto it = m_map.begin(); it != m_map.end();)
    {
        Entry& entry = it->second;
        // Ages as differences: the millisecond clock wraps after 49.7 days.
        const uint32_t idle = now - entry.lastUse;
        // Unsigned subtraction holds across the wrap: last use 0xFFFFFF00 and now 0x00000100 give
        // an idle time of 0x200, 512 ms.
        const bool old = rules.strictlyOlder ? idle > age : idle >= age;
        if (entry.preLoaded || !old)
        {
            ++it;
            continue;
        }
        // A master whose data is still shared counts as in use. Its time restarts, so it is not
        // tested again until another full age has passed.
        if (!HasOnlyOwnModelData(RootOf(entry.master)))
        {
            entry.lastUse = now;
            ++it;
            continue;
        }
        if (entry.used)
        {
            entry.used = false;
            entry.lastUse = now;
            ++it;
            continue;
        }
        if (rules.traceFormat)
            DebugTrace(rules.traceFormat, it->first.GetText().c_str(), static_cast<int>(m_map.size()));
        // The pending list takes its reference before the erase drops the map's, so the master is
        // not destroyed here under the lock.
        m_pending.push_back(entry.master);
        it = m_map.erase(it);
        released = true;
        if (!rules.releaseAll)
            break;
    }
    if (released)
        m_pendingFlag = true;
}

// The flag is read without the lock, so a call with nothing pending costs one atomic load. With a
// limit of 8, 20 pending masters leave as 8, 8 and 4 over three calls, and the third clears the
// flag.
template <class Master>
void TModelCache<Master>::TakePending(std::list<MasterPtr>& out, size_t limit)
{
    if (!m_pendingFlag)
        return;
    if (!TryEnterCriticalSection(&m_lock))
        return;
    CCriticalSectionProxy guard(&m_lock, CCriticalSectionProxy::Entered);
    for (size_t moved = 0; moved < limit && !m_pending.empty(); moved++)
    {
        out.push_back(m_pending.front());
        m_pending.pop_front();
    }
    if (m_pending.empty())
        m_pendingFlag = false;
}

// Empties the map whatever the age or the preLoaded flag; masters already pending stay in their
// list.
template <class Master>
size_t TModelCache<Master>::Clear()
{
    CCriticalSectionProxy guard(&m_lock);
    const size_t count = m_map.size();
    m_map.clear();
    return count;
}

template <class Master>
void TModelCache<Master>::ClearTraced(const char* owner)
{
    CCriticalSectionProxy guard(&m_lock);
    const int count = static_cast<int>(m_map.size());
    DebugTrace("begin - %s::Cleanup() numModel(%d)", owner, count);
    m_map.clear();
    DebugTrace("end - %s::Cleanup() numModel(%d)", owner, count);
}

template class TModelCache<NiNode>;
template class TModelCache<NiActorManager>;

// ---- world models ----

CModelResMgr* CModelResMgr::ms_modelResMgr = nullptr;

CRITICAL_SECTION& CModelResMgr::GetModelLoadLock()
{
    static CRITICAL_SECTION s_modelLoadLock;
    return s_modelLoadLock;
}

void CModelResMgr::SetStreamLoadFunction(ModelStreamLoadFunction function)
{
    g_modelStreamLoad = function ? function : &ModelResDefaultStreamLoad;
}

void CModelResMgr::SetActorManagerCreateFunction(ActorManagerCreateFunction function)
{
    g_actorManagerCreate = function ? function : &ModelResDefaultActorCreate;
}

void CModelResMgr::Create()
{
    // clang-format off
    KASSERT(0==ms_modelResMgr);
    // clang-format on
    if (!ms_modelResMgr)
        ms_modelResMgr = new CModelResMgr;
}

SINGLETON_DEFINE_DESTROY_AND_GET(CModelResMgr, ms_modelResMgr)

CModelResMgr::~CModelResMgr()
{
    Cleanup();
}

NiNodePtr CModelResMgr::Clone(NiNode* master)
{
    if (!master)
        return nullptr;
    NiCloningProcess cloning(37);
    cloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
    return static_cast<NiNode*>(master->Clone(cloning));
}

// The copy gets geometry data of its own, where Clone shares the master's, so it can be changed
// without touching the master but costs more to make.
NiNodePtr CModelResMgr::DeepCopy(NiNode* master)
{
    if (!master)
        return nullptr;
    NiObjectPtr copy = master->CreateDeepCopy();
    return NiDynamicCast(NiNode, copy.operator NiObject*());
}

NiNodePtr CModelResMgr::LoadMaster(const std::string& name)
{
    NiStream stream;
    // Textures named by the file are shared through the palette.
    if (CTexturePalette::Exists())
        stream.SetTexturePalette(CTexturePalette::Get());
    bool result;
    {
        CCriticalSectionProxy guard(&GetModelLoadLock());
        result = g_modelStreamLoad.load()(stream, name.c_str());
    }
    if (!result)
    {
        // A missing or unreadable model shows as the fallback model.
        DebugTrace("result: model \"%s\" cannot be read", name.c_str());
        // When LoadModel caches the result, the fallback is stored under the name that was asked
        // for, so later requests hit it and do not try the missing file again until the entry is
        // gone.
        std::string fallback;
        CDataPath::GetModelPath("error.nif", fallback);
        CCriticalSectionProxy guard(&GetModelLoadLock());
        result = g_modelStreamLoad.load()(stream, fallback.c_str());
        if (!result)
            DebugTrace("result: the fallback \"%s\" cannot be read", fallback.c_str());
    }
    if (!result || stream.GetObjectCount() == 0)
        return nullptr;
    // Only a report: a file with two top-level objects still yields the first one if it is a node.
    if (!(stream.GetObjectCount() == 1 && NiIsKindOf(NiNode, stream.GetObjectAt(0))))
        DebugTrace("stream.GetObjectCount() == 1 && NiIsKindOf(NiNode, stream.GetObjectAt(0)): \"%s\"", name.c_str());
    return NiDynamicCast(NiNode, stream.GetObjectAt(0));
}

NiNodePtr CModelResMgr::GetModel(const char* name, bool deepCopy, bool preLoaded)
{
    const std::string lower = ModelResLowerName(name);
    const CResourceKey key(lower);
    {
        // Held through the copy so that no sweep or clear can drop the entry meanwhile, and left
        // before LoadModel so that the file read does not stall other users of the cache.
        CCriticalSectionProxy guard(&m_lock);
        auto it = m_map.find(key);
        if (it != m_map.end())
        {
            KASSERT_TEXT(!preLoaded, lower.c_str());
            Entry& entry = it->second;
            entry.lastUse = timeGetTime();
            entry.used = true;
            NiNodePtr copy = deepCopy || entry.deepCopy ? DeepCopy(entry.master) : Clone(entry.master);
            ModelResPrepare(copy);
            return copy;
        }
    }
    return LoadModel(lower.c_str(), deepCopy, preLoaded);
}

// A plain request caches the master and returns a clone; preLoaded caches it and returns the
// master itself, even with deepCopy set. Otherwise a deepCopy request, or a model with a portal or
// room group, is not cached and gets the freshly read object, so the next such request reads the
// file again.
NiNodePtr CModelResMgr::LoadModel(const char* name, bool deepCopy, bool preLoaded)
{
    const std::string lower = ModelResLowerName(name);
    NiNodePtr master = LoadMaster(lower);
    if (!master)
    {
        DebugTrace("spModel: no model for \"%s\"", lower.c_str());
        return nullptr;
    }
    const bool deepCopyFlag = ContainsPortal(master) || ContainsRoomGroup(master);
    const bool cloned = !(deepCopy || deepCopyFlag || preLoaded);
    if (cloned || preLoaded)
    {
        Entry entry;
        // Set only in preLoaded entries, as other models with portals or room groups are not
        // cached; it makes GetModel deep-copy them for later callers whatever they ask for.
        entry.deepCopy = deepCopyFlag;
        entry.preLoaded = preLoaded;
        entry.used = true;
        entry.lastUse = timeGetTime();
        entry.master = master;
        master = Insert(CResourceKey(lower), entry);
    }
    NiNodePtr model = cloned ? Clone(master) : master;
    ModelResPrepare(model);
    return model;
}

void CModelResMgr::UnloadModel(uint32_t age)
{
    Sweep(age, {false, false, "CModelResMgr UnloadModel model(%s) numModel(%d)"});
}

void CModelResMgr::TakePendingReleases(std::list<NiNodePtr>& out)
{
    TakePending(out, 8);
}

void CModelResMgr::Cleanup()
{
    ClearTraced("CModelResMgr");
}

// ---- character parts ----

CPartsModelResMgr* CPartsModelResMgr::ms_partsModelResMgr = nullptr;

void CPartsModelResMgr::Create()
{
    // clang-format off
    KASSERT(0==ms_partsModelResMgr);
    // clang-format on
    if (!ms_partsModelResMgr)
        ms_partsModelResMgr = new CPartsModelResMgr;
}

SINGLETON_DEFINE_DESTROY_AND_GET(CPartsModelResMgr, ms_partsModelResMgr)

CPartsModelResMgr::~CPartsModelResMgr()
{
    Cleanup();
}

// The two flags come in the opposite order to CModelResMgr::GetModel, and both are bool, so a
// mix-up compiles.
NiNodePtr CPartsModelResMgr::GetModel(const char* name, bool preLoaded, bool deepCopy)
{
    const std::string lower = ModelResLowerName(name);
    const CResourceKey key(lower);
    {
        CCriticalSectionProxy guard(&m_lock);
        auto it = m_map.find(key);
        if (it != m_map.end())
        {
            KASSERT(!preLoaded);
            Entry& entry = it->second;
            entry.lastUse = timeGetTime();
            entry.used = true;
            NiNodePtr copy = deepCopy ? CModelResMgr::DeepCopy(entry.master) : CModelResMgr::Clone(entry.master);
            ModelResPrepare(copy);
            return copy;
        }
    }
    return LoadModel(lower.c_str(), preLoaded, deepCopy);
}

// Unlike the world models, a master is cached for deepCopy requests too, and no portal test is
// made. deepCopy wins over preLoaded: with both set the caller gets a copy, not the master.
NiNodePtr CPartsModelResMgr::LoadModel(const char* name, bool preLoaded, bool deepCopy)
{
    const std::string lower = ModelResLowerName(name);
    NiNodePtr master = CModelResMgr::LoadMaster(lower);
    if (!master)
    {
        DebugTrace("spModel: no model for \"%s\"", lower.c_str());
        return nullptr;
    }
    Entry entry;
    entry.preLoaded = preLoaded;
    entry.used = true;
    entry.lastUse = timeGetTime();
    entry.master = master;
    master = Insert(CResourceKey(lower), entry);
    NiNodePtr model = deepCopy ? CModelResMgr::DeepCopy(master) : (preLoaded ? master : CModelResMgr::Clone(master));
    ModelResPrepare(model);
    return model;
}

// All masters that are due go to the pending list in one sweep, where the world models release one
// per sweep.
void CPartsModelResMgr::UnloadModel(uint32_t age)
{
    Sweep(age, {false, true, "CPartsModelResMgr model(%s) numModel(%d)"});
}

void CPartsModelResMgr::TakePendingReleases(std::list<NiNodePtr>& out)
{
    TakePending(out, 8);
}

void CPartsModelResMgr::Cleanup()
{
    ClearTraced("CPartsModelResMgr");
}

// ---- animation sets ----

CActorManagerPalette* CActorManagerPalette::ms_actorManagerPalette = nullptr;

void CActorManagerPalette::Create()
{
    // clang-format off
    KASSERT(0==ms_actorManagerPalette);
    // clang-format on
    if (!ms_actorManagerPalette)
        ms_actorManagerPalette = new CActorManagerPalette;
}

SINGLETON_DEFINE_DESTROY_AND_GET(CActorManagerPalette, ms_actorManagerPalette)

CActorManagerPalette::~CActorManagerPalette()
{
    Cleanup();
}

NiActorManager* CActorManagerPalette::GetActorManager(const char* name, bool preLoaded)
{
    const std::string lower = ModelResLowerName(name);
    const CResourceKey key(lower);
    {
        CCriticalSectionProxy guard(&m_lock);
        auto it = m_map.find(key);
        if (it != m_map.end())
        {
            KASSERT(!preLoaded);
            Entry& entry = it->second;
            entry.lastUse = timeGetTime();
            entry.used = true;
            return ModelResCloneActors(entry.master);
        }
    }
    return LoadActorManager(lower.c_str(), preLoaded);
}

NiActorManager* CActorManagerPalette::LoadActorManager(const char* name, bool preLoaded)
{
    const std::string lower = ModelResLowerName(name);
    NiActorManager* manager = ModelResCreateActors(lower);
    if (!manager)
    {
        DebugTrace("pNewActorManager: no animation set for \"%s\"", lower.c_str());
        return nullptr;
    }
    ModelResPrepare(manager->GetNIFRoot());
    Entry entry;
    entry.preLoaded = preLoaded;
    entry.used = true;
    entry.lastUse = timeGetTime();
    entry.master = manager;
    // The smart pointer keeps the master alive until it is cloned, even if the entry is removed in
    // between.
    const MasterPtr kept = Insert(CResourceKey(lower), entry);
    NiActorManager* result = preLoaded ? static_cast<NiActorManager*>(kept) : ModelResCloneActors(kept);
    if (!result)
        DebugTrace("pNewActorManager: \"%s\" cannot be copied", lower.c_str());
    return result;
}

// The idle time must exceed the age: with age 1000, 1000 ms is not enough and 1001 is. At most one
// set goes per sweep, without a trace.
void CActorManagerPalette::UnloadModel(uint32_t age)
{
    Sweep(age, {true, false, nullptr});
}

void CActorManagerPalette::TakePendingReleases(std::list<NiActorManagerPtr>& out)
{
    // The largest size_t serves as no limit, so the whole pending list is handed over at once.
    TakePending(out, static_cast<size_t>(-1));
}

void CActorManagerPalette::Cleanup()
{
    Clear();
}
