// The renderer's scene passes and render lists: culling roots into visible arrays for the
// sorter, the cull-only passes and the horizon sort, and the lists drawn at fixed points of the
// frame (decals, billboard effects, forced alpha, batches).
#include "client/render/Accumulator.h"
#include "client/render/Camera.h"
#include "client/render/CullProcess.h"
#include "client/render/DX9Renderer.h"
#include "client/render/DrawWarmUp.h"
#include "client/render/RenderLists.h"
#include "client/render/SceneUtil.h"
#include "client/render/ShaderSelection.h"
#include "client/util/Assert.h"
#include "client/util/PrefetchLines.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiLight.h"
#include "engine/main/NiDrawSceneUtility.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/main/NiZBufferProperty.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>

SBatchKey SBatchKey::Of(NiGeometry* geometry)
{
    SBatchKey key;
    if (!geometry)
        return key;
    key.modelData = geometry->GetModelData();
    const NiBinaryExtraData* ls = NiDynamicCast(NiBinaryExtraData, geometry->GetExtraData("ls"));
    if (ls && ls->GetValue() && ls->GetSize() >= 8)
    {
        key.ls0 = ReadLEI32(ls->GetValue());
        key.ls1 = ReadLEI32(ls->GetValue() + 4);
    }
    if (const NiIntegerExtraData* mtc = NiDynamicCast(NiIntegerExtraData, geometry->GetExtraData("mtc")))
        key.mtc = mtc->GetValue();
    return key;
}

bool SBatchKey::operator<(const SBatchKey& other) const
{
    if (modelData != other.modelData)
        return std::less<const NiGeometryData*>()(modelData, other.modelData);
    if (ls1 != other.ls1)
        return ls1 < other.ls1;
    if (ls0 != other.ls0)
        return ls0 < other.ls0;
    return mtc < other.mtc;
}

namespace
{
// How many calls on CollectDecalShapes asks for the reads of a decal root, and the most roots a
// list records (a list no RenderDecalList ends stops growing there).
constexpr size_t DECAL_ROOT_READS_AHEAD = 8;
constexpr size_t DECAL_ROOT_READS_MOST = size_t(1) << 16;
// The bytes of a root's owner asked for with the root's reads (CollectDecalShapes).
constexpr size_t DECAL_OWNER_READ_BYTES = 128;

// How far from the place it is looked for a decal root is looked for among the frame before's
// calls, either way (FindDecalRootBefore).
constexpr size_t DECAL_ROOT_SEARCH = 64;

// The place of the root among the frame before's calls, looked for from `place` out to
// DECAL_ROOT_SEARCH places either way (the list's size when it is not there: a decal laid since).
// Addresses are compared, nothing is read through them.
size_t FindDecalRootBefore(const std::vector<CRenderer::SSceneLists::SDecalRootReads>& before, size_t place,
                           const void* root)
{
    const size_t count = before.size();
    if (place < count && before[place].root == root)
        return place;
    for (size_t step = 1; step <= DECAL_ROOT_SEARCH; ++step)
    {
        if (place + step < count && before[place + step].root == root)
            return place + step;
        if (step <= place && place - step < count && before[place - step].root == root)
            return place - step;
    }
    return count;
}

void RenderPassesDraw(NiAVObject* object)
{
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (NiGeometry* geometry = NiDynamicCast(NiGeometry, object); geometry && renderer)
        geometry->RenderImmediate(renderer);
}
} // namespace

int32_t CRenderer::ms_renderCount = 0;

namespace
{
template <class T>
void RenderPassesRelease(T*& object)
{
    if (object)
        object->DecRefCount();
    object = nullptr;
}
} // namespace

void CRenderer::EnsureEngineObjects()
{
    // Made at first need rather than at construction: the application may make its renderer
    // before the engine's allocator runs.
    if (m_visibleArray)
        return;
    m_visibleArray = std::make_unique<NiVisibleArray>(1024, 1024);
    m_sortVisibleArray = std::make_unique<NiVisibleArray>(1024, 1024);
    m_collectArray = std::make_unique<NiVisibleArray>(1024, 1024);
    m_immediateArray = std::make_unique<NiVisibleArray>(1024, 1024);
    m_portalVisibleArray = std::make_unique<NiVisibleArray>(1024, 1024);
    m_cullingProcess = new NiCullingProcess(m_visibleArray.get());
    m_horizonCullingProcess = new CHorizonCullingProcess(m_visibleArray.get());
    m_noCullProcess = new CNoCullProcess(m_visibleArray.get());
    m_portalCullProcess = new CPortalCullProcess(m_portalVisibleArray.get());
    for (NiCullingProcess* process : {m_cullingProcess, m_horizonCullingProcess, m_noCullProcess, m_portalCullProcess})
        process->IncRefCount();
}

void CRenderer::ReleaseEngineObjects()
{
    m_spSceneLists->decalDrawer.Release();
    RenderPassesRelease(m_portalCullProcess);
    RenderPassesRelease(m_noCullProcess);
    RenderPassesRelease(m_horizonCullingProcess);
    RenderPassesRelease(m_cullingProcess);
    m_visibleArray.reset();
    m_sortVisibleArray.reset();
    m_collectArray.reset();
    m_immediateArray.reset();
    m_portalVisibleArray.reset();
}

// ---- scene passes

CCamera* CRenderer::PassCamera(CCamera* camera)
{
    KASSERT(m_pCurCamera);
    return camera ? camera : m_pCurCamera;
}

void CRenderer::RunScenePass(std::span<NiAVObject* const> roots, CCamera* camera, NiCullingProcess& process)
{
    CCamera* passCamera = PassCamera(camera);
    NiCamera* engineCamera = passCamera ? passCamera->GetNiCamera() : nullptr;
    if (!engineCamera || !m_pkRenderer)
        return;
    m_visibleArray->RemoveAll();
    for (NiAVObject* root : roots)
        if (root)
            process.Process(engineCamera, root, m_visibleArray.get());
    if (NiAccumulator* sorter = m_pkRenderer->GetSorter())
        sorter->StartAccumulating(engineCamera);
    ms_renderCount += static_cast<int32_t>(m_visibleArray->GetCount());
    NiSubmitVisibleSet(*m_visibleArray);
    m_bAlphaFlushed = false;
}

void CRenderer::RenderScene(NiAVObject* root, CCamera* camera)
{
    if (!root)
        return;
    ++m_spSceneLists->sceneDraws;
    m_spSceneLists->lastScene = root;
    // Without a device nothing is drawn (and no camera is needed).
    if (!m_pkRenderer)
        return;
    m_spAccumulator->SetCollect(false);
    RunScenePass(std::span<NiAVObject* const>(&root, 1), camera, *m_cullingProcess);
}

void CRenderer::RenderSceneList(const std::vector<NiAVObject*>& roots, CCamera* camera)
{
    if (!m_pkRenderer)
        return;
    m_spAccumulator->SetCollect(false);
    RunScenePass(roots, camera, *m_cullingProcess);
}

void CRenderer::RenderSceneListHorizon(const std::vector<NiAVObject*>& roots, CCamera* camera)
{
    if (!m_pkRenderer)
        return;
    m_spAccumulator->SetCollect(false);
    RunScenePass(roots, camera, *m_horizonCullingProcess);
}

void CRenderer::RenderSceneListCollect(const std::vector<NiAVObject*>& roots, CCamera* camera)
{
    if (!m_pkRenderer)
        return;
    m_spAccumulator->SetCollect(IsHorizonCullingActive());
    RunScenePass(roots, camera, *m_cullingProcess);
}

void CRenderer::CollectFarTerrainList(const std::vector<NiAVObject*>& roots, CCamera* pCameraForCulling)
{
    KASSERT(pCameraForCulling);
    if (!pCameraForCulling)
        return;
    CullSceneListHorizon(roots, pCameraForCulling);
    SortSceneForHorizon(pCameraForCulling);
}

void CRenderer::RenderSceneListBatched(const std::vector<NiAVObject*>& roots, CCamera* camera)
{
    if (!m_pkRenderer)
        return;
    m_spAccumulator->SetCollect(false);
    m_spAccumulator->SetKeepCollected(true);
    RunScenePass(roots, camera, *m_cullingProcess);
    RenderBatchRenderList();
    m_spAccumulator->SetKeepCollected(false);
}

void CRenderer::CullInto(const std::vector<NiAVObject*>& roots, CCamera* pCameraForCulling, NiCullingProcess& process)
{
    KASSERT(pCameraForCulling);
    NiCamera* engineCamera = pCameraForCulling ? pCameraForCulling->GetNiCamera() : nullptr;
    if (!engineCamera || !m_spAccumulator)
        return;
    // The sort array is not emptied: several culls before one sort add up.
    for (NiAVObject* root : roots)
    {
        if (!root)
            continue;
        m_spAccumulator->SetPortalFixtures(true);
        process.Process(engineCamera, root, m_sortVisibleArray.get());
        m_spAccumulator->SetPortalFixtures(false);
    }
}

void CRenderer::CullSceneList(const std::vector<NiAVObject*>& roots, CCamera* camera)
{
    EnsureEngineObjects();
    CullInto(roots, camera, *m_cullingProcess);
}

void CRenderer::CullSceneListHorizon(const std::vector<NiAVObject*>& roots, CCamera* camera)
{
    EnsureEngineObjects();
    CullInto(roots, camera, *m_horizonCullingProcess);
}

void CRenderer::SortSceneForHorizon(CCamera* pCameraForSort)
{
    if (!m_spAccumulator || !m_pkRenderer)
        return;
    m_spAccumulator->SetCollect(IsHorizonCullingActive());
    m_spAccumulator->SetHorizonSort(true);
    KASSERT(pCameraForSort);
    NiCamera* engineCamera = pCameraForSort ? pCameraForSort->GetNiCamera() : nullptr;
    if (engineCamera)
    {
        m_spAccumulator->StartAccumulating(engineCamera);
        NiSubmitVisibleSet(*m_sortVisibleArray);
        m_bAlphaFlushed = false;
    }
    m_sortVisibleArray->RemoveAll();
    m_spAccumulator->SetHorizonSort(false);
}

unsigned int CRenderer::VisitScene(CCamera* camera, NiAVObject* root)
{
    EnsureEngineObjects();
    m_visibleArray->RemoveAll();
    NiCamera* engineCamera = camera ? camera->GetNiCamera() : nullptr;
    if (!engineCamera || !root)
        return 0;
    if (m_pkRenderer)
        m_pkRenderer->SetCameraData(engineCamera);
    m_noCullProcess->Process(engineCamera, root, m_visibleArray.get());
    return m_visibleArray->GetCount();
}

// ---- lists

void CRenderer::AddHorizonCulledGeometry(NiGeometry* geometry)
{
    if (!geometry)
        return;
    m_spSceneLists->horizonCulledGeometryList.push_back(geometry);
    AddPortalCandidate(geometry);
}

void CRenderer::AddHorizonCulledFarTerrainSector(NiGeometry* geometry)
{
    if (geometry)
        m_spSceneLists->horizonCulledFarTerrainSectorList.push_back(geometry);
}

void CRenderer::AddHorizonCulledAlphaGeometry(NiGeometry* geometry)
{
    if (geometry)
        m_spSceneLists->horizonCulledAlphaGeometryList.push_back(geometry);
}

unsigned int CRenderer::CollectInto(NiAVObject* root, std::vector<NiAVObjectPtr>& list)
{
    if (!root)
        return 0;
    // Without a device nothing is culled: what is shown is kept as it is.
    if (!m_pkRenderer)
    {
        CObjectList geometries;
        CollectVisibleGeometries(root, geometries);
        unsigned int count = 0;
        for (NiTListIterator pos = geometries.GetHeadPos(); pos; ++count)
            list.emplace_back(geometries.GetNext(pos));
        return count;
    }
    KASSERT(m_pCurCamera);
    NiCamera* engineCamera = m_pCurCamera ? m_pCurCamera->GetNiCamera() : nullptr;
    if (!engineCamera)
        return 0;
    m_collectArray->RemoveAll();
    m_cullingProcess->Process(engineCamera, root, m_collectArray.get());
    const unsigned int count = m_collectArray->GetCount();
    for (unsigned int i = 0; i < count; ++i)
        list.emplace_back(&m_collectArray->GetAt(i));
    return count;
}

unsigned int CRenderer::CollectDecals(NiAVObject* root)
{
    return CollectInto(root, m_spSceneLists->decals);
}

unsigned int CRenderer::CollectBatchedDecals(NiAVObject* root)
{
    return CollectInto(root, m_spSceneLists->shadowDecals);
}

unsigned int CRenderer::CollectDecalShapes(NiAVObject* root, bool batched, const void* owner)
{
    SSceneLists& lists = *m_spSceneLists;
    // Most decal roots (a foot mark's, a shadow's) are first reached in the frame here, each read
    // waiting on the one before (the root, its child array, a child): the reads of the root the
    // frame before met a few calls on are asked for now, all at once. The frame before's calls
    // come in this frame's order but for the decals laid and gone between them, which move the
    // rest of the list by one place each (a crowd lays and loses hundreds a frame): the root is
    // looked for where the frame before's calls stand, so that the calls on from it are this
    // frame's next ones.
    const std::vector<SSceneLists::SDecalRootReads>& before = lists.decalRootReadsBefore;
    size_t from = lists.decalRootCursor;
    if (const size_t met = FindDecalRootBefore(before, from, root); met < before.size())
    {
        from = met;
        lists.decalRootCursor = met + 1;
    }
    if (const size_t ahead = from + DECAL_ROOT_READS_AHEAD; ahead < before.size())
    {
        const SSceneLists::SDecalRootReads& reads = before[ahead];
        PrefetchLines(reads.root, sizeof(NiNode));
        __builtin_prefetch(reads.children);
        PrefetchLines(reads.first, sizeof(NiTriShape));
        PrefetchLines(reads.second, sizeof(NiTriShape));
        PrefetchLines(reads.owner, DECAL_OWNER_READ_BYTES);
    }
    std::vector<NiAVObjectPtr>& list = batched ? lists.shadowDecals : lists.decals;
    NiNode* node = NiIsExactKindOf(NiNode, root) ? static_cast<NiNode*>(root) : nullptr;
    if (!node)
        return CollectInto(root, list);
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        NiAVObject* child = node->GetAt(i);
        if (child && !NiIsExactKindOf(NiTriShape, child))
            return CollectInto(root, list);
    }
    if (lists.decalRootReads.size() < DECAL_ROOT_READS_MOST)
        lists.decalRootReads.push_back({node, node->GetChildStorage(), node->GetAt(0), node->GetAt(1), owner});
    if (m_pkRenderer)
    {
        KASSERT(m_pCurCamera);
        if (!m_pCurCamera || !m_pCurCamera->GetNiCamera())
            return 0;
    }
    // What the culling passes over whatever the view: a root hidden or (with a device) of no
    // extent, an empty node; a child hidden.
    if (node->GetAppCulled() || (m_pkRenderer && node->GetWorldBound().GetRadius() == 0.0f))
        return 0;
    unsigned int count = 0;
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        NiAVObject* child = node->GetAt(i);
        if (child && !child->GetAppCulled())
        {
            list.emplace_back(child);
            ++count;
        }
    }
    return count;
}

unsigned int CRenderer::CollectBillboardEffects(NiAVObject* root)
{
    return CollectInto(root, m_spSceneLists->billboardEffects);
}

void CRenderer::FlushAlphaSortedGeometry()
{
    NiAccumulator* sorter = m_pkRenderer ? m_pkRenderer->GetSorter() : nullptr;
    if (!sorter || !sorter->IsAccumulating())
        return;
    if (m_spAccumulator && sorter == m_spSorter)
        ms_renderCount += static_cast<int32_t>(m_spAccumulator->GetQueuedCount());
    sorter->FinishAccumulating();
    m_bAlphaFlushed = true;
}

namespace
{
// Two properties of one kind that draw alike: the same object, or decal properties (texturing,
// alpha, depth, vertex colour) of equal settings without controllers.
bool DecalPropertiesAlike(const NiProperty* a, const NiProperty* b, int type)
{
    if (a == b)
        return true;
    if (!a || !b || a->GetControllers() || b->GetControllers())
        return false;
    switch (type)
    {
    case NiProperty::ALPHA: {
        const auto* x = static_cast<const NiAlphaProperty*>(a);
        const auto* y = static_cast<const NiAlphaProperty*>(b);
        return x->GetFlags() == y->GetFlags() && x->GetTestRef() == y->GetTestRef();
    }
    case NiProperty::ZBUFFER:
        return static_cast<const NiZBufferProperty*>(a)->GetFlags() ==
               static_cast<const NiZBufferProperty*>(b)->GetFlags();
    case NiProperty::VERTEX_COLOR:
        return static_cast<const NiVertexColorProperty*>(a)->GetFlags() ==
               static_cast<const NiVertexColorProperty*>(b)->GetFlags();
    case NiProperty::TEXTURING: {
        const auto* x = static_cast<const NiTexturingProperty*>(a);
        const auto* y = static_cast<const NiTexturingProperty*>(b);
        if (x->GetFlags() != y->GetFlags() || x->GetMapCount() != y->GetMapCount() || x->GetShaderMapCount() != 0 ||
            y->GetShaderMapCount() != 0)
            return false;
        for (unsigned int i = 0; i < x->GetMapCount(); ++i)
        {
            const NiTexturingProperty::Map* m = x->GetMaps().GetAt(i);
            const NiTexturingProperty::Map* n = y->GetMaps().GetAt(i);
            if (!m && !n)
                continue;
            if (!m || !n || m->GetMapClass() != NiTexturingProperty::MAP_CLASS_BASE ||
                n->GetMapClass() != NiTexturingProperty::MAP_CLASS_BASE || m->GetTexture() != n->GetTexture() ||
                m->GetFlags() != n->GetFlags() || m->GetTextureTransform() || n->GetTextureTransform())
                return false;
        }
        return true;
    }
    default: return false;
    }
}

bool DecalEffectListsAlike(const NiDynamicEffectState::EffectList& a, const NiDynamicEffectState::EffectList& b,
                           bool lights)
{
    if (a.GetSize() != b.GetSize())
        return false;
    NiTListIterator i = a.GetHeadPos();
    NiTListIterator j = b.GetHeadPos();
    while (i && j)
    {
        const NiDynamicEffect* x = a.GetNext(i);
        const NiDynamicEffect* y = b.GetNext(j);
        if (x == y)
            continue;
        // Ambient lights have no place: equal colours, dimmer and switch light alike.
        if (!lights || !x || !y || x->GetEffectType() != NiDynamicEffect::AMBIENT_LIGHT ||
            y->GetEffectType() != NiDynamicEffect::AMBIENT_LIGHT || x->GetSwitch() != y->GetSwitch() ||
            x->GetControllers() || y->GetControllers())
            return false;
        const auto* l = static_cast<const NiLight*>(x);
        const auto* m = static_cast<const NiLight*>(y);
        if (l->GetDimmer() != m->GetDimmer() || l->GetAmbientColor() != m->GetAmbientColor() ||
            l->GetDiffuseColor() != m->GetDiffuseColor() || l->GetSpecularColor() != m->GetSpecularColor())
            return false;
    }
    return true;
}
} // namespace

bool CRenderer::DecalsDrawAlike(NiGeometry* a, NiGeometry* b)
{
    if (!a || !b || !NiIsKindOf(NiTriShape, a) || !NiIsKindOf(NiTriShape, b) || a->GetSkinInstance() ||
        b->GetSkinInstance() || a->GetActiveMaterial() != b->GetActiveMaterial())
        return false;
    const NiGeometryData* x = a->GetModelData();
    const NiGeometryData* y = b->GetModelData();
    if (!x || !y || (x->GetNormals() != nullptr) != (y->GetNormals() != nullptr) ||
        (x->GetColors() != nullptr) != (y->GetColors() != nullptr) || x->GetTextureSets() != y->GetTextureSets())
        return false;
    return DecalStatesDrawAlike(a, b);
}

bool CRenderer::DecalStatesDrawAlike(const NiGeometry* a, const NiGeometry* b)
{
    const NiPropertyState* p = a->GetPropertyState();
    const NiPropertyState* q = b->GetPropertyState();
    if (!p || !q)
        return p == q;
    // Most decals of a kind hold the same property objects in states of their own: the settings
    // are compared only where the objects differ.
    if (!p->HoldsSamePropertiesAs(*q))
        for (int type = 0; type < NiProperty::MAX_TYPES; ++type)
        {
            const NiProperty* mine = p->GetProperty(type);
            const NiProperty* theirs = q->GetProperty(type);
            if (mine != theirs && !DecalPropertiesAlike(mine, theirs, type))
                return false;
        }
    const NiDynamicEffectState* e = a->GetEffectState();
    const NiDynamicEffectState* f = b->GetEffectState();
    if (e == f)
        return true;
    if (!e || !f)
        return false;
    // The projected lights and shadows are seldom there: two empty lists are alike without a call.
    auto projectedAlike = [](const NiDynamicEffectState::EffectList& x, const NiDynamicEffectState::EffectList& y) {
        return x.GetSize() == y.GetSize() && (x.GetSize() == 0 || DecalEffectListsAlike(x, y, false));
    };
    return e->GetEnvironmentMap() == f->GetEnvironmentMap() && e->GetFogMap() == f->GetFogMap() &&
           e->GetMultiTexture() == f->GetMultiTexture() &&
           DecalEffectListsAlike(e->GetLightList(), f->GetLightList(), true) &&
           projectedAlike(e->GetProjLightList(), f->GetProjLightList()) &&
           projectedAlike(e->GetProjShadowList(), f->GetProjShadowList());
}

void CRenderer::RenderDecalList()
{
    SSceneLists& lists = *m_spSceneLists;
    // The roots collected for this list are those the next frame's calls warm up.
    std::swap(lists.decalRootReads, lists.decalRootReadsBefore);
    lists.decalRootReads.clear();
    lists.decalRootCursor = 0;
    NiCamera* camera = m_pCurCamera ? m_pCurCamera->GetNiCamera() : nullptr;
    lists.decalDrawer.BeginLists();
    for (std::vector<NiAVObjectPtr>* list : {&lists.decals, &lists.shadowDecals})
    {
        lists.decalDrawer.Draw(*list, camera, NiRenderer::GetRenderer());
        lists.decalDraws += static_cast<uint32_t>(list->size());
        list->clear();
    }
}

void CRenderer::ReserveDecalRoom(size_t decals, size_t shadows)
{
    SSceneLists& lists = *m_spSceneLists;
    lists.decals.reserve(decals);
    lists.shadowDecals.reserve(shadows);
    lists.decalRootReads.reserve(decals + shadows);
    lists.decalRootReadsBefore.reserve(decals + shadows);
    lists.decalDrawer.Reserve(std::max(decals, shadows));
}

size_t CRenderer::GetDecalShapeBytes() const
{
    return m_spSceneLists->decalDrawer.GetBatchShapeBytes();
}

void CRenderer::ReserveBillboardRoom(size_t geometries)
{
    m_spSceneLists->billboardEffects.reserve(geometries);
}

void CRenderer::RenderBillboardEffectList()
{
    SSceneLists& lists = *m_spSceneLists;
    // The names and the footsteps' effects, each drawn alone and first reached in the frame by its
    // draw (their cull came earlier in the frame): each draw's first reads asked for a few shapes
    // ahead, from the shapes' own lines on, and with the renderer's own records of a draw when the
    // engine draws through this renderer. The list holds geometries only (CollectInto).
    const std::vector<NiAVObjectPtr>& list = lists.billboardEffects;
    const auto geometryAt = [&list](int at) {
        return static_cast<const NiGeometry*>(static_cast<const NiAVObject*>(list[static_cast<size_t>(at)]));
    };
    const int count = static_cast<int>(list.size());
    const auto drawAll = [&list, &geometryAt, count](auto from) {
        WarmUpDrawStart<decltype(from)::value>(geometryAt, count);
        for (int at = 0; at < count; ++at)
        {
            WarmUpDrawAhead<decltype(from)::value>(geometryAt, count, at);
            RenderPassesDraw(list[static_cast<size_t>(at)]);
        }
    };
    if (m_pkRenderer && NiRenderer::GetRenderer() == m_pkRenderer)
        drawAll(std::integral_constant<EDrawWarmUpFrom, EDrawWarmUpFrom::Lines>());
    else
        drawAll(std::integral_constant<EDrawWarmUpFrom, EDrawWarmUpFrom::States>());
    lists.billboardEffectDraws += static_cast<uint32_t>(lists.billboardEffects.size());
    lists.billboardEffects.clear();
}

void CRenderer::RenderForceAlphaList()
{
    SSceneLists& lists = *m_spSceneLists;
    if (lists.forceAlpha.empty())
        return;
    // Without a device nothing is drawn; the entries are still used up.
    if (!m_pkRenderer)
    {
        lists.forceAlphaDraws += static_cast<uint32_t>(lists.forceAlpha.size());
        lists.forceAlpha.clear();
        return;
    }
    KASSERT(m_pCurCamera);
    NiCamera* engineCamera = m_pCurCamera ? m_pCurCamera->GetNiCamera() : nullptr;
    const NiPoint3 view = engineCamera ? engineCamera->GetWorldDirection() : NiPoint3(1.0f, 0.0f, 0.0f);
    // Near to far; entries at the same depth keep their order.
    std::multimap<float, SForceAlphaEntry> byDepth;
    for (const SForceAlphaEntry& entry : lists.forceAlpha)
        byDepth.emplace(entry.object->GetWorldBound().GetCenter().Dot(view), entry);
    lists.forceAlphaDraws += static_cast<uint32_t>(lists.forceAlpha.size());
    lists.forceAlpha.clear();
    for (const auto& [depth, entry] : byDepth)
    {
        (void)depth;
        CObjectList geometries;
        CollectVisibleGeometries(entry.object, geometries);
        // Depth first, without weapon guards and part skins; then blended, all of them.
        SetAlphaShaderRecursive(entry.object, entry.ignoreColours, true, true);
        for (NiTListIterator pos = geometries.GetHeadPos(); pos;)
        {
            NiAVObject* geometry = geometries.GetNext(pos);
            if (!geometry->GetExtraData("wpnGrd") && !geometry->GetExtraData("prtSkn"))
                RenderPassesDraw(geometry);
        }
        const float alpha = entry.alpha;
        NiShaderFactory::UpdateGlobalShaderConstant("g_AlphaModeAlpha", sizeof(alpha), &alpha);
        SetAlphaShaderRecursive(entry.object, entry.ignoreColours, true, false);
        for (NiTListIterator pos = geometries.GetHeadPos(); pos;)
            RenderPassesDraw(geometries.GetNext(pos));
    }
}

void CRenderer::RenderImmediateArray()
{
    if (!m_immediateArray)
        return;
    const unsigned int count = m_immediateArray->GetCount();
    for (unsigned int i = 0; i < count; ++i)
        RenderPassesDraw(&m_immediateArray->GetAt(i));
    m_immediateArray->RemoveAll();
}

namespace
{
// One key's geometries: one batch when the key has a second "ls" value and more than one
// geometry, else one by one.
template <class Pointer>
void RenderPassesDrawBatch(const SBatchKey& key, const std::vector<Pointer>& list, NiAccumulator* sorter)
{
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer || list.empty())
        return;
    if (key.ls1 == -1 || list.size() == 1)
    {
        for (NiGeometry* geometry : list)
            geometry->RenderImmediate(renderer);
        return;
    }
    NiGeometry* first = list.front();
    renderer->SetSorter(nullptr);
    renderer->BeginBatch(first->GetPropertyState(), first->GetEffectState());
    for (NiGeometry* geometry : list)
    {
        if (NiTriShape* shape = NiDynamicCast(NiTriShape, geometry))
            renderer->BatchRenderShape(shape);
        else if (NiTriStrips* strips = NiDynamicCast(NiTriStrips, geometry))
            renderer->BatchRenderStrips(strips);
        else
            KASSERT_AS(false, "NiDynamicCast(NiTriStrips, geom)");
    }
    renderer->EndBatch();
    renderer->SetSorter(sorter);
}
} // namespace

void DrawBatchRenderGeometry(const SBatchKey& key, const std::vector<NiGeometry*>& list, NiAccumulator* sorter)
{
    RenderPassesDrawBatch(key, list, sorter);
}

void CRenderer::RenderBatchRenderList()
{
    SSceneLists& lists = *m_spSceneLists;
    for (const auto& [key, list] : lists.batchRenderMap)
    {
        ms_renderCount += static_cast<int32_t>(list.size());
        RenderPassesDrawBatch(key, list, m_spSorter);
    }
    lists.batchRenderMap.clear();
    RenderPortalFixtures();
}

void CRenderer::ClearRenderLists()
{
    SSceneLists& lists = *m_spSceneLists;
    lists.portalSet.clear();
    lists.ClearHorizonCulledTerrainSectors();
    lists.horizonCulledGeometryList.clear();
    lists.horizonCulledBatchRenderGeometrys.clear();
    lists.horizonCulledFarTerrainSectorList.clear();
    lists.horizonCulledAlphaGeometryList.clear();
    lists.forceAlpha.clear();
    lists.decals.clear();
    lists.shadowDecals.clear();
    lists.billboardEffects.clear();
    lists.batchRenderMap.clear();
    lists.batchRenderMap2.clear();
    lists.bgModelVisibility.clear();
}
