#pragma once
// The caches of loaded world models, character-part models and animation sets. Each hands
// out copies of a cached master, releases masters that nothing used for an age, and passes
// released masters to the game world for deletion on the main thread in small batches.
// Names are lower-cased first; file reads of all three caches run one at a time.
//
// Loader threads block on a cache's lock; the main thread's sweeps and hand-overs only try
// it and skip the frame when a loader holds it.
#include "client/render/ResourceKey.h"
#include "engine/animation/NiActorManager.h"
#include "engine/main/NiNode.h"
#include "platform/os/Sync.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>

class NiStream;

// Reads a model file into the stream (replaceable for tests); default NiStream::Load.
typedef bool (*ModelStreamLoadFunction)(NiStream& stream, const char* path);
// Creates an animation set from a KFM file (replaceable for tests); default
// NiActorManager::Create (path, not cumulative, files from the disk, no stream).
typedef NiActorManager* (*ActorManagerCreateFunction)(const char* path);

template <class Master>
struct TModelCacheEntry
{
    bool deepCopy = false;
    bool preLoaded = false;
    bool used = false;
    uint32_t lastUse = 0;
    NiPointer<Master> master;
};

// The map, the pending releases and their lock, shared by the three caches.
template <class Master>
class TModelCache
{
public:
    typedef NiPointer<Master> MasterPtr;
    typedef TModelCacheEntry<Master> Entry;

    size_t GetCount();
    size_t GetPendingCount();
    bool IsCached(const char* name);

protected:
    // Sweep rules of one cache.
    struct SweepRules
    {
        bool strictlyOlder;      // now - last use > age instead of >=
        bool releaseAll;         // every eligible entry in one sweep instead of one
        const char* traceFormat; // debug line per release (text, count), or null
    };
    void Sweep(uint32_t age, const SweepRules& rules);
    void TakePending(std::list<MasterPtr>& out, size_t limit);
    size_t Clear();
    // The same under one hold of the lock, with a debug line before and after naming the
    // cache and the count ("begin - <owner>::Cleanup() numModel(<count>)").
    void ClearTraced(const char* owner);
    // Inserts unless the key exists (another thread loaded the same name meanwhile); the master
    // the cache keeps for the key, which copies are to be made from: a copy's skins refer to
    // its master's nodes, and a master that lost the race is released when its loader returns.
    MasterPtr Insert(const CResourceKey& key, const Entry& entry);
    static NiAVObject* RootOf(Master* master);

    CRITICAL_SECTION m_lock;
    std::map<CResourceKey, Entry> m_map;
    std::list<MasterPtr> m_pending;
    std::atomic<bool> m_pendingFlag{false};
};

class CModelResMgr : public TModelCache<NiNode>
{
public:
    static void Create();
    static void Destroy();
    static CModelResMgr* Get();
    static bool Exists() { return ms_modelResMgr != nullptr; }

    NiNodePtr GetModel(const char* name, bool deepCopy, bool preLoaded);
    NiNodePtr LoadModel(const char* name, bool deepCopy, bool preLoaded);
    void UnloadModel(uint32_t age);
    void TakePendingReleases(std::list<NiNodePtr>& out);
    void Cleanup();

    // The hooks of the file reads; null restores the defaults.
    static void SetStreamLoadFunction(ModelStreamLoadFunction function);
    static void SetActorManagerCreateFunction(ActorManagerCreateFunction function);
    // Loads the file, or the models folder's "error.nif" after a report; the first top-level
    // object when it is a node, else null.
    static NiNodePtr LoadMaster(const std::string& name);
    static NiNodePtr Clone(NiNode* master);
    static NiNodePtr DeepCopy(NiNode* master);
    static CRITICAL_SECTION& GetModelLoadLock();

private:
    CModelResMgr() = default;
    ~CModelResMgr();
    static CModelResMgr* ms_modelResMgr;
};

class CPartsModelResMgr : public TModelCache<NiNode>
{
public:
    static void Create();
    static void Destroy();
    static CPartsModelResMgr* Get();
    static bool Exists() { return ms_partsModelResMgr != nullptr; }

    NiNodePtr GetModel(const char* name, bool preLoaded, bool deepCopy);
    NiNodePtr LoadModel(const char* name, bool preLoaded, bool deepCopy);
    void UnloadModel(uint32_t age);
    void TakePendingReleases(std::list<NiNodePtr>& out);
    void Cleanup();

private:
    CPartsModelResMgr() = default;
    ~CPartsModelResMgr();
    static CPartsModelResMgr* ms_partsModelResMgr;
};

class CActorManagerPalette : public TModelCache<NiActorManager>
{
public:
    static void Create();
    static void Destroy();
    static CActorManagerPalette* Get();
    static bool Exists() { return ms_actorManagerPalette != nullptr; }

    // A new actor manager the caller owns, or null.
    NiActorManager* GetActorManager(const char* name, bool preLoaded);
    NiActorManager* LoadActorManager(const char* name, bool preLoaded);
    void UnloadModel(uint32_t age);
    void TakePendingReleases(std::list<NiActorManagerPtr>& out);
    void Cleanup();

private:
    CActorManagerPalette() = default;
    ~CActorManagerPalette();
    static CActorManagerPalette* ms_actorManagerPalette;
};
