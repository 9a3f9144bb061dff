#include "client/objects/EffectObject.h"

#include "client/objects/EntityMessages.h"
#include "client/render/ModelResources.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "engine/main/NiStream.h"
#include "platform/os/Time.h"

#include <map>
#include <string>

ENTITY_IMPLEMENT_RTTI(CEffectObject, CGameBaseObject);

namespace
{
struct SEffectModelEntry
{
    NiNodePtr prototype;
    uint32_t lastUse = 0;
};

std::map<CResourceKey, SEffectModelEntry>& EffectModelCache()
{
    static std::map<CResourceKey, SEffectModelEntry> cache;
    return cache;
}

std::vector<NiNodePtr>& PreloadedEffectList()
{
    static std::vector<NiNodePtr> preloaded;
    return preloaded;
}

// Names are copied as they are: effects look their nodes up by name.
NiNodePtr EffectModelClone(NiNode* prototype)
{
    NiCloningProcess cloning(37);
    cloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
    return NiDynamicCast(NiNode, prototype->Clone(cloning));
}

// The first object of the file when the file reads and holds a node first; else null (with the
// report of what was wrong).
NiNodePtr EffectModelRead(const char* path)
{
    NiStream stream;
    const bool result = stream.Load(path);
    KASSERT_TEXT(result, path);
    if (!result)
        return nullptr;
    NiObject* first = stream.GetObjectCount() > 0 ? stream.GetObjectAt(0) : nullptr;
    KASSERT_TEXT(stream.GetObjectCount() == 1 && NiIsKindOf(NiNode, stream.GetObjectAt(0)), path);
    return NiDynamicCast(NiNode, first);
}
} // namespace

CEffectObject::~CEffectObject()
{
    DetachTarget();
}

intptr_t CEffectObject::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    if (id == ENTM_CHASE_TARGET_GONE)
    {
        // The target is going: forget it without answering.
        KASSERT(m_pTarget);
        m_pTarget = nullptr;
    }
    return CEntity::OnMessage(sender, id, a1, a2);
}

bool CEffectObject::UpdateBasic(float dt, float t)
{
    return CEffectObject::Update(dt, t);
}

bool CEffectObject::Update(float, float)
{
    return false;
}

void CEffectObject::OnRemove()
{
    DetachTarget();
    CGameBaseObject::OnRemove();
}

void CEffectObject::SetTarget(CGameBaseObject* target)
{
    KASSERT(target);
    if (m_pTarget)
        m_pTarget->OnMessage(this, ENTM_CHASER_DETACHED, 0, 0);
    m_pTarget = target;
    if (m_pTarget)
        m_pTarget->OnMessage(this, ENTM_CHASER_ATTACHED, 0, 0);
}

void CEffectObject::DetachTarget()
{
    if (!m_pTarget)
        return;
    CGameBaseObject* target = m_pTarget;
    m_pTarget = nullptr;
    target->OnMessage(this, ENTM_CHASER_DETACHED, 0, 0);
}

void CEffectObject::ClearModelCache()
{
    EffectModelCache().clear();
}

size_t CEffectObject::GetCachedModelCount()
{
    return EffectModelCache().size();
}

NiNodePtr GetEffectModel(const char* modelPath)
{
    std::string path = modelPath ? modelPath : "";
    ToLower(path);
    auto& cache = EffectModelCache();
    auto it = cache.find(CResourceKey(path));
    if (it == cache.end())
        return LoadEffectModel(path.c_str());
    it->second.lastUse = timeGetTime();
    NiNodePtr clone = EffectModelClone(it->second.prototype);
    if (clone)
        clone->UpdateProperties();
    return clone;
}

NiNodePtr LoadEffectModel(const char* lowerCasePath)
{
    const char* path = lowerCasePath ? lowerCasePath : "";
    NiNodePtr prototype = EffectModelRead(path);
    if (!prototype)
    {
        std::string errorPath;
        CDataPath::GetModelPath("error.nif", errorPath);
        prototype = EffectModelRead(errorPath.c_str());
    }
    if (!prototype)
    {
        KASSERT(false);
        return nullptr;
    }
    // A path asked for meanwhile keeps the prototype it has.
    auto inserted = EffectModelCache().emplace(CResourceKey(path), SEffectModelEntry{prototype, timeGetTime()});
    return EffectModelClone(inserted.first->second.prototype);
}

int32_t ReleaseUnusedEffectModels(std::vector<NiObjectPtr>& releaseList, int32_t maxCount)
{
    int32_t released = 0;
    if (maxCount <= 0)
        return 0;
    const uint32_t now = timeGetTime();
    auto& cache = EffectModelCache();
    for (auto it = cache.begin(); it != cache.end();)
    {
        SEffectModelEntry& entry = it->second;
        // Unsigned difference: the age survives the wrap of the millisecond clock.
        if (now - entry.lastUse < EFFECT_MODEL_RELEASE_AGE)
        {
            ++it;
            continue;
        }
        if (!CanReleaseModel(entry.prototype))
        {
            entry.lastUse = now;
            ++it;
            continue;
        }
        releaseList.push_back(NiObjectPtr(entry.prototype));
        it = cache.erase(it);
        if (++released >= maxCount)
            break;
    }
    return released;
}

void PreloadEffects()
{
    for (const char* name : {"eff_hit_general_00.nif", "eff_hit_magician_lightningSpark_00.nif", "eff_etc_del.nif"})
    {
        std::string path;
        CDataPath::GetEffectPath(name, path);
        PreloadedEffectList().push_back(GetEffectModel(path.c_str()));
    }
}

void ClearPreloadedEffects()
{
    PreloadedEffectList().clear();
}

size_t GetPreloadedEffectCount()
{
    return PreloadedEffectList().size();
}
