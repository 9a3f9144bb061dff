#include "client/render/SceneRenderServices.h"

#include "client/render/RenderServices.h"
#include "client/util/Assert.h"
#include "engine/animation/NiActorManager.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTimeController.h"

#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

CRenderer::SSceneLists& CRenderer::GetSceneLists()
{
    if (!m_spSceneLists)
        m_spSceneLists = std::make_shared<SSceneLists>();
    return *m_spSceneLists;
}

void CRenderer::RenderScene(NiAVObject* root, CCamera*)
{
    if (!root)
        return;
    SSceneLists& lists = GetSceneLists();
    ++lists.sceneDraws;
    lists.lastScene = root;
}

void CRenderer::AddForceAlphaObject(NiAVObject* root, float alpha)
{
    if (root)
        GetSceneLists().forceAlpha.emplace_back(root, alpha);
}

void CRenderer::RenderForceAlphaList()
{
    SSceneLists& lists = GetSceneLists();
    lists.forceAlphaDraws += static_cast<uint32_t>(lists.forceAlpha.size());
    lists.forceAlpha.clear();
}

namespace
{
std::atomic<uint32_t> g_alphaShaderRemovals{0};
} // namespace

void SetAlphaShaderRecursive(NiAVObject* node, const SAlphaShaderSettings& settings)
{
    if (node && settings.alpha == 0.0f && settings.reference == 0.0f)
        g_alphaShaderRemovals.fetch_add(1, std::memory_order_relaxed);
}

uint32_t GetAlphaShaderRemovalCount()
{
    return g_alphaShaderRemovals.load(std::memory_order_relaxed);
}

void ApplyTextureChangeInfo(NiAVObject*, const char*)
{}

struct CPartsModelResMgr::SCache
{
    mutable std::mutex lock;
    // Keyed by the lower-case path: the game's file names ignore case.
    std::map<std::string, NiAVObjectPtr> models;
};

CPartsModelResMgr::CPartsModelResMgr() : m_spCache(std::make_shared<SCache>())
{}

NiAVObjectPtr CPartsModelResMgr::GetModel(const char* modelPath)
{
    if (!modelPath || !modelPath[0])
        return nullptr;
    std::string key(modelPath);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::lock_guard<std::mutex> guard(m_spCache->lock);
    auto it = m_spCache->models.find(key);
    if (it == m_spCache->models.end())
    {
        NiStream stream;
        NiAVObjectPtr model;
        if (stream.Load(modelPath) && stream.GetObjectCount() > 0)
            model = NiDynamicCast(NiAVObject, stream.GetObjectAt(0));
        if (!model)
        {
            DebugTrace("model \"%s\" cannot be loaded", modelPath);
            return nullptr;
        }
        it = m_spCache->models.emplace(key, model).first;
    }
    // Clones keep the names: the models look their nodes up by name.
    NiCloningProcess cloning;
    cloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
    return NiDynamicCast(NiAVObject, it->second->Clone(cloning));
}

size_t CPartsModelResMgr::GetCachedModelCount() const
{
    std::lock_guard<std::mutex> guard(m_spCache->lock);
    return m_spCache->models.size();
}

void CPartsModelResMgr::Clear()
{
    std::lock_guard<std::mutex> guard(m_spCache->lock);
    m_spCache->models.clear();
}

NiActorManager* CActorManagerPalette::GetActorManager(const char* kfmPath)
{
    if (!kfmPath || !kfmPath[0])
        return nullptr;
    return NiActorManager::Create(kfmPath);
}

namespace
{
// Calls visit for every controller of every object below the root, the root first.
template <typename Visit>
void ForEachSceneController(NiAVObject* object, Visit& visit)
{
    if (!object)
        return;
    for (NiTimeController* controller = object->GetControllers(); controller; controller = controller->GetNext())
        visit(controller);
    NiTListIterator pos = object->GetPropertyList().GetHeadPos();
    while (pos)
    {
        NiProperty* property = object->GetPropertyList().GetNext(pos);
        for (NiTimeController* controller = property ? property->GetControllers() : nullptr; controller;
             controller = controller->GetNext())
            visit(controller);
    }
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            ForEachSceneController(node->GetAt(i), visit);
}
} // namespace

bool SetAllControllersLoop(NiAVObject* root)
{
    bool any = false;
    auto visit = [&any](NiTimeController* controller) {
        controller->SetCycleType(NiTimeController::LOOP);
        controller->Start(0.0f);
        any = true;
    };
    ForEachSceneController(root, visit);
    return any;
}

void SetAllControllersPhase(NiAVObject* root, float seconds)
{
    auto visit = [seconds](NiTimeController* controller) {
        controller->SetPhase(seconds);
        if (controller->GetAnimType() == NiTimeController::APP_INIT)
            controller->Start(0.0f);
    };
    ForEachSceneController(root, visit);
}

bool CollectChildGeometries(NiNode* node, std::vector<NiGeometry*>& geometries)
{
    if (!node)
        return false;
    const size_t before = geometries.size();
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        NiAVObject* child = node->GetAt(i);
        if (NiGeometry* geometry = NiDynamicCast(NiGeometry, child))
            geometries.push_back(geometry);
        else if (NiNode* childNode = NiDynamicCast(NiNode, child))
            CollectChildGeometries(childNode, geometries);
    }
    return geometries.size() != before;
}

void CollectGeometries(NiAVObject* object, std::vector<NiGeometry*>& geometries)
{
    if (NiGeometry* geometry = NiDynamicCast(NiGeometry, object))
        geometries.push_back(geometry);
    else if (NiNode* node = NiDynamicCast(NiNode, object))
        CollectChildGeometries(node, geometries);
}
