#include "client/objects/EffectObject.h"

#include "client/objects/EntityMessages.h"
#include "client/render/ModelResources.h"
#include "client/render/SceneQuery.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiTransformController.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiBillboardNode.h"
#include "engine/main/NiLight.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTimeController.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriStrips.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <map>
#include <string>

ENTITY_IMPLEMENT_RTTI(CEffectObject, CGameBaseObject);

namespace
{
struct SEffectModelEntry
{
    NiNodePtr prototype;
    uint32_t lastUse = 0;
    // Whether clones of the prototype can be set back to a fresh clone's state, and the clones
    // given back, waiting to be handed out again.
    bool reusable = false;
    std::vector<NiNodePtr> spares;
    // Clones handed out and not given back (in use, or let go elsewhere), and whether any came
    // back (the spares made ahead are for models whose clones do).
    size_t out = 0;
    bool givenBack = false;
    // The shader declarations of a clone that came back drawn, in the order of its geometry: the
    // spares made later take them instead of building their own at their first draw.
    std::vector<NiShaderDeclarationPtr> drawnDeclarations;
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
// The kinds whose state a clone can be given back from its prototype: nodes, billboards, plain
// geometry (its data is shared with the prototype), lights, and the keyed transform, material
// colour, alpha and visibility controllers. Particles, switches, morphs, paths and the like keep
// state of their own and are not reused.
bool EffectModelControllersReusable(const NiObjectNET* object)
{
    for (NiTimeController* controller = object->GetControllers(); controller; controller = controller->GetNext())
    {
        if (!NiIsExactKindOf(NiTransformController, controller) &&
            !NiIsExactKindOf(NiMaterialColorController, controller) &&
            !NiIsExactKindOf(NiAlphaController, controller) && !NiIsExactKindOf(NiVisController, controller))
            return false;
        auto* interp = static_cast<NiInterpController*>(controller);
        for (unsigned short i = 0; i < interp->GetInterpolatorCount(); i++)
            if (NiInterpolator* interpolator = interp->GetInterpolator(i))
                if (!NiIsKindOf(NiKeyBasedInterpolator, interpolator))
                    return false;
    }
    return true;
}

bool EffectModelTreeReusable(NiAVObject* object)
{
    if (!object)
        return true;
    const bool node = NiIsExactKindOf(NiNode, object) || NiIsExactKindOf(NiBillboardNode, object);
    if (!node && !NiIsExactKindOf(NiTriShape, object) && !NiIsExactKindOf(NiTriStrips, object) &&
        !NiIsKindOf(NiLight, object))
        return false;
    if (!EffectModelControllersReusable(object))
        return false;
    for (NiTListIterator it = object->GetPropertyList().GetHeadPos(); it;)
    {
        NiProperty* property = object->GetPropertyList().GetNext(it);
        // Only a material's values are set back; other properties must stay as they are.
        if (property && property->GetControllers() &&
            (!NiIsExactKindOf(NiMaterialProperty, property) || !EffectModelControllersReusable(property)))
            return false;
    }
    if (!node)
        return true;
    auto* asNode = static_cast<NiNode*>(object);
    for (unsigned int i = 0; i < asNode->GetArrayCount(); i++)
        if (!EffectModelTreeReusable(asNode->GetAt(i)))
            return false;
    for (NiTListIterator it = asNode->GetEffectList().GetHeadPos(); it;)
        if (!EffectModelTreeReusable(asNode->GetEffectList().GetNext(it)))
            return false;
    return true;
}

bool EffectModelResetControllers(NiObjectNET* clone, const NiObjectNET* prototype)
{
    NiTimeController* c = clone->GetControllers();
    NiTimeController* p = prototype->GetControllers();
    for (; c && p; c = c->GetNext(), p = p->GetNext())
    {
        if (c->GetRTTI() != p->GetRTTI())
            return false;
        c->ResetTimingFrom(*p);
        if (auto* interp = NiDynamicCast(NiInterpController, c))
            for (unsigned short i = 0; i < interp->GetInterpolatorCount(); i++)
                if (NiInterpolator* interpolator = interp->GetInterpolator(i))
                    interpolator->ResetLastTime();
    }
    return !c && !p;
}

// Read through the list's reading side: a count leaves the object's kept property pass standing.
size_t EffectPropertyCount(const NiAVObject* object)
{
    const NiPropertyList& properties = object->GetPropertyList();
    size_t count = 0;
    for (NiTListIterator it = properties.GetHeadPos(); it; properties.GetNext(it))
        count++;
    return count;
}

// Main thread only, as the cache.
NiDynamicEffect** EffectModelKeptLights()
{
    static NiDynamicEffect* lights[2] = {nullptr, nullptr};
    return lights;
}

// The effects of the node's list, the kept lights left out.
size_t EffectListSize(const NiNode* node)
{
    size_t count = 0;
    for (NiTListIterator it = node->GetEffectList().GetHeadPos(); it;)
        if (!IsEffectModelKeptLight(node->GetEffectList().GetNext(it)))
            count++;
    return count;
}

// The next effect of the list from it on that is no kept light (null at the end).
NiDynamicEffect* EffectListNextOwn(const NiDynamicEffectList& list, NiTListIterator& it)
{
    while (it)
    {
        NiDynamicEffect* effect = list.GetNext(it);
        if (!IsEffectModelKeptLight(effect))
            return effect;
    }
    return nullptr;
}

// Calls visit for every geometry of the tree, children in order.
template <class Visit>
void EffectModelEachGeometry(NiAVObject* object, Visit&& visit)
{
    if (auto* geometry = NiDynamicCast(NiGeometry, object))
        visit(geometry);
    else if (auto* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
            EffectModelEachGeometry(node->GetAt(i), visit);
}

// The geometry of a spare takes the declarations of the drawn clone, one by one in the same order
// (the same geometry data and materials: the declaration its first draw would build).
void EffectModelShareDeclarations(NiNode* spare, const std::vector<NiShaderDeclarationPtr>& declarations)
{
    size_t index = 0;
    EffectModelEachGeometry(spare, [&](NiGeometry* geometry) {
        if (index < declarations.size() && declarations[index] && !geometry->GetShaderDecl())
            geometry->SetShaderDeclaration(declarations[index]);
        ++index;
    });
}

// The renderer's records of the tree's materials, made now (the first draw would make them).
void EffectModelPrepareMaterials(NiAVObject* object)
{
    if (!object || !dynamic_cast<NiDX9Renderer*>(NiRenderer::GetRenderer()))
        return;
    for (NiTListIterator it = object->GetPropertyList().GetHeadPos(); it;)
        if (auto* material = NiDynamicCast(NiMaterialProperty, object->GetPropertyList().GetNext(it)))
        {
            bool rebuilt = false;
            (void)NiDX9RenderState::GetMaterialRecord(material, rebuilt);
        }
    if (auto* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
            EffectModelPrepareMaterials(node->GetAt(i));
}

// A spare made ahead: its properties pushed down, its materials' renderer records made and, once a
// clone has come back drawn, the declarations of that clone's geometry (its buffers are the
// prototype's, made at the first draw): its own first draw makes none of them.
NiNodePtr EffectModelSpare(SEffectModelEntry& entry)
{
    NiNodePtr spare = EffectModelClone(entry.prototype);
    if (!spare)
        return nullptr;
    spare->UpdateProperties();
    if (!entry.drawnDeclarations.empty())
        EffectModelShareDeclarations(spare, entry.drawnDeclarations);
    EffectModelPrepareMaterials(spare);
    return spare;
}

// The declarations of a clone's geometry, drawn or made ready to draw, kept for the spares (those
// made before it too), when none are kept yet.
void EffectModelTakeDeclarations(SEffectModelEntry& entry, NiNode* clone)
{
    if (!entry.drawnDeclarations.empty())
        return;
    std::vector<NiShaderDeclarationPtr>& declarations = entry.drawnDeclarations;
    size_t geometries = 0;
    EffectModelEachGeometry(clone, [&geometries](NiGeometry*) { ++geometries; });
    declarations.reserve(geometries);
    bool drawn = false;
    EffectModelEachGeometry(clone, [&declarations, &drawn](NiGeometry* geometry) {
        declarations.push_back(geometry->GetShaderDecl());
        drawn = drawn || geometry->GetShaderDecl();
    });
    if (!drawn)
        declarations.clear();
    for (NiNodePtr& spare : entry.spares)
        EffectModelShareDeclarations(spare, entry.drawnDeclarations);
}

SEffectModelEntry* EffectModelEntryOf(const NiNode* prototype)
{
    for (auto& [key, entry] : EffectModelCache())
        if (entry.prototype == prototype)
            return &entry;
    return nullptr;
}

float EffectModelControllersEnd(const NiObjectNET* object)
{
    float end = 0.0f;
    if (!object)
        return end;
    for (NiTimeController* controller = object->GetControllers(); controller; controller = controller->GetNext())
        end = std::max(end, controller->GetEndKeyTime());
    const NiAVObject* av = NiDynamicCast(NiAVObject, const_cast<NiObjectNET*>(object));
    if (!av)
        return end;
    for (NiTListIterator it = av->GetPropertyList().GetHeadPos(); it;)
        end = std::max(end, EffectModelControllersEnd(av->GetPropertyList().GetNext(it)));
    const NiNode* node = NiDynamicCast(NiNode, const_cast<NiAVObject*>(av));
    if (!node)
        return end;
    for (unsigned int i = 0; i < node->GetArrayCount(); i++)
        end = std::max(end, EffectModelControllersEnd(node->GetAt(i)));
    for (NiTListIterator it = node->GetEffectList().GetHeadPos(); it;)
        end = std::max(end, EffectModelControllersEnd(node->GetEffectList().GetNext(it)));
    return end;
}
} // namespace

bool ResetEffectModelClone(NiAVObject* clone, NiAVObject* prototype)
{
    if (!clone || !prototype)
        return clone == prototype;
    if (clone->GetRTTI() != prototype->GetRTTI() || clone->GetExtraDataSize() != prototype->GetExtraDataSize())
        return false;
    if (!EffectModelResetControllers(clone, prototype))
        return false;
    clone->ResetTransformsFrom(*prototype);
    // A clone lists its properties in the reverse order of its source's: they pair by type.
    if (EffectPropertyCount(clone) != EffectPropertyCount(prototype))
        return false;
    auto* cm = static_cast<NiMaterialProperty*>(clone->GetProperty(NiProperty::MATERIAL));
    auto* pm = static_cast<NiMaterialProperty*>(prototype->GetProperty(NiProperty::MATERIAL));
    if (!cm != !pm)
        return false;
    if (cm)
    {
        if (cm->GetRTTI() != pm->GetRTTI() || !EffectModelResetControllers(cm, pm))
            return false;
        if (cm->GetAmbientColor() != pm->GetAmbientColor())
            cm->SetAmbientColor(pm->GetAmbientColor());
        if (cm->GetDiffuseColor() != pm->GetDiffuseColor())
            cm->SetDiffuseColor(pm->GetDiffuseColor());
        if (cm->GetSpecularColor() != pm->GetSpecularColor())
            cm->SetSpecularColor(pm->GetSpecularColor());
        if (cm->GetEmittance() != pm->GetEmittance())
            cm->SetEmittance(pm->GetEmittance());
        if (cm->GetShineness() != pm->GetShineness())
            cm->SetShineness(pm->GetShineness());
        if (cm->GetAlpha() != pm->GetAlpha())
            cm->SetAlpha(pm->GetAlpha());
    }
    if (auto* geometry = NiDynamicCast(NiGeometry, clone))
        return geometry->GetModelData() == static_cast<NiGeometry*>(prototype)->GetModelData();
    auto* cn = NiDynamicCast(NiNode, clone);
    if (!cn)
        return true;
    auto* pn = static_cast<NiNode*>(prototype);
    if (cn->GetArrayCount() != pn->GetArrayCount() || EffectListSize(cn) != EffectListSize(pn))
        return false;
    for (unsigned int i = 0; i < cn->GetArrayCount(); i++)
        if (!ResetEffectModelClone(cn->GetAt(i), pn->GetAt(i)))
            return false;
    // The counts are equal without the kept lights: the effects pair in order past them.
    NiTListIterator ce = cn->GetEffectList().GetHeadPos();
    NiTListIterator pe = pn->GetEffectList().GetHeadPos();
    while (pe)
        if (!ResetEffectModelClone(EffectListNextOwn(cn->GetEffectList(), ce), pn->GetEffectList().GetNext(pe)))
            return false;
    return true;
}

void SetEffectModelKeptLights(NiDynamicEffect* first, NiDynamicEffect* second)
{
    EffectModelKeptLights()[0] = first;
    EffectModelKeptLights()[1] = second;
}

bool IsEffectModelKeptLight(const NiDynamicEffect* effect)
{
    NiDynamicEffect* const* lights = EffectModelKeptLights();
    return effect && (effect == lights[0] || effect == lights[1]);
}

bool IsEffectModelReusable(NiNode* prototype)
{
    return prototype && EffectModelTreeReusable(prototype);
}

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

NiNodePtr GetEffectModel(const char* modelPath, NiNodePtr* prototype)
{
    // Kept per thread: a look-up allocates nothing once a path this long has been asked for, and
    // the same path asked again (every footstep asks for its dust) keeps the key made for it.
    static thread_local std::string asked;
    static thread_local std::string path;
    static thread_local CResourceKey key;
    static thread_local bool keyMade = false;
    const char* const given = modelPath ? modelPath : "";
    if (!keyMade || asked != given)
    {
        asked.assign(given);
        path.assign(given);
        ToLower(path);
        key.Assign(path);
        keyMade = true;
    }
    auto& cache = EffectModelCache();
    auto it = cache.find(key);
    if (it == cache.end())
        return LoadEffectModel(std::string(path).c_str(), prototype);
    SEffectModelEntry& entry = it->second;
    entry.lastUse = timeGetTime();
    if (prototype)
        *prototype = entry.prototype;
    while (!entry.spares.empty())
    {
        NiNodePtr spare = entry.spares.back();
        entry.spares.pop_back();
        if (!ResetEffectModelClone(spare, entry.prototype))
            continue;
        // Set back in place, it holds the property objects its last pass handed out.
        spare->UpdatePropertiesWhenChanged();
        if (!entry.drawnDeclarations.empty())
            EffectModelShareDeclarations(spare, entry.drawnDeclarations);
        ++entry.out;
        return spare;
    }
    NiNodePtr clone = EffectModelClone(entry.prototype);
    if (!clone)
        return nullptr;
    clone->UpdateProperties();
    if (entry.reusable && entry.givenBack)
    {
        // More in use than ever before: half as many spares again as are out are made now, so
        // that a crowd's effects swinging above their last peak find one waiting.
        const size_t wanted = std::min(entry.out / 2, EFFECT_MODEL_SPARE_LIMIT);
        if (entry.spares.capacity() < EFFECT_MODEL_SPARE_LIMIT)
            entry.spares.reserve(EFFECT_MODEL_SPARE_LIMIT);
        for (size_t i = 0; i < wanted; ++i)
            if (NiNodePtr spare = EffectModelSpare(entry))
                entry.spares.push_back(spare);
    }
    ++entry.out;
    return clone;
}

NiNodePtr LoadEffectModel(const char* lowerCasePath, NiNodePtr* prototypeOut)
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
    auto inserted = EffectModelCache().emplace(CResourceKey(path),
                                               SEffectModelEntry{prototype, timeGetTime(), false, {}, 0, false, {}});
    SEffectModelEntry& entry = inserted.first->second;
    if (inserted.second)
        entry.reusable = IsEffectModelReusable(prototype);
    if (prototypeOut)
        *prototypeOut = entry.prototype;
    ++entry.out;
    return EffectModelClone(entry.prototype);
}

void ReturnEffectModel(NiNode* prototype, NiNodePtr& clone)
{
    // Held by the caller alone: no tree, list or effect kind still points at it.
    if (!prototype || !clone || clone == prototype || clone->GetParent() || clone->GetRefCount() != 1)
        return;
    for (auto& [key, entry] : EffectModelCache())
    {
        if (entry.prototype != prototype)
            continue;
        if (!entry.reusable || entry.spares.size() >= EFFECT_MODEL_SPARE_LIMIT)
            return;
        if (entry.spares.capacity() < EFFECT_MODEL_SPARE_LIMIT)
            entry.spares.reserve(EFFECT_MODEL_SPARE_LIMIT);
        EffectModelTakeDeclarations(entry, clone);
        entry.spares.push_back(clone);
        clone = nullptr;
        entry.givenBack = true;
        if (entry.out > 0)
            --entry.out;
        return;
    }
}

float ReserveEffectModel(const char* modelPath, size_t total)
{
    NiNodePtr prototype;
    NiNodePtr first = GetEffectModel(modelPath, &prototype);
    SEffectModelEntry* entry = EffectModelEntryOf(prototype);
    if (!first || !entry)
        return 0.0f;
    const float life = EffectModelControllersEnd(prototype);
    // The clone asked for above is not out: it is the first spare, or goes.
    if (entry->out > 0)
        --entry->out;
    if (!entry->reusable)
        return life;
    if (entry->spares.capacity() < EFFECT_MODEL_SPARE_LIMIT)
        entry->spares.reserve(EFFECT_MODEL_SPARE_LIMIT);
    if (entry->spares.size() < EFFECT_MODEL_SPARE_LIMIT)
    {
        // The first spare is made ready to draw as an attached model is (its declarations, its
        // data's buffers), and the spares take its declarations: before any clone has come back
        // drawn, a crowd's first effects then build none at their first draws.
        first->UpdateProperties();
        EffectModelPrepareMaterials(first);
        PrepareGeometryForDrawing(first);
        EffectModelTakeDeclarations(*entry, first);
        entry->spares.push_back(first);
    }
    while (entry->spares.size() + entry->out < total && entry->spares.size() < EFFECT_MODEL_SPARE_LIMIT)
    {
        NiNodePtr spare = EffectModelSpare(*entry);
        if (!spare)
            break;
        entry->spares.push_back(spare);
    }
    return life;
}

size_t GetSpareEffectModelCount()
{
    size_t count = 0;
    for (const auto& [key, entry] : EffectModelCache())
        count += entry.spares.size();
    return count;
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
        // The clones waiting to be handed out again are no use of the model: they go first (here,
        // as an ended effect's clone did), so that they do not hold the prototype's data.
        entry.spares.clear();
        entry.spares.shrink_to_fit();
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
