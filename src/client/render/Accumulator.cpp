/*
 * Splits the geometry of each visible array between drawing now, the blended queue and the
 * collected list. RegisterObjectArray is the entry: it draws or gathers, then finishes the
 * gathered list unless that is to be kept. Both finishing paths go through SortCollected, which
 * fills two parallel arrays of geometries and keys, and then walk them near to far, so that nearer
 * terrain has met the renderer's horizon before farther boxes are tested against it.
 */
#include "client/render/Accumulator.h"

#include "client/render/DrawWarmUp.h"
#include "client/render/Renderer.h"
#include "client/render/TwoQuad.h"
#include "client/util/Assert.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiSortAdjustNode.h"
#include "engine/main/NiVisibleArray.h"

#include <cstdint>
#include <utility>

NiImplementRTTI(CAccumulator, NiAlphaAccumulator);

CAccumulator::CAccumulator(CRenderer* renderer) : m_pRenderer(renderer)
{
    m_bSortByClosestPoint = true;
}

CAccumulator::~CAccumulator()
{
    // The two arrays come from NiMemAlloc and are owned here; the geometries they point to are
    // not.
    NiMemFree(m_collectedItems);
    NiMemFree(m_collectedKeys);
    m_collected.RemoveAll();
}

bool CAccumulator::IsAlphaCandidate(NiGeometry& geometry) const
{
    // Geometry without a property state or an alpha property counts as opaque. The no-sorter hint
    // excuses a geometry only while m_bObserveNoSortHint is set.
    NiPropertyState* state = geometry.GetPropertyState();
    const NiAlphaProperty* alpha =
        state ? NiDynamicCast(NiAlphaProperty, state->GetProperty(NiProperty::ALPHA)) : nullptr;
    return alpha && alpha->GetAlphaBlending() && (!m_bObserveNoSortHint || !alpha->GetNoSorter()) &&
           (geometry.GetFlags() & NiSortAdjustNode::SORTING_OFF_MASK) == 0;
}

void CAccumulator::RegisterObjectArray(NiVisibleArray& kArray)
{
    const unsigned int count = kArray.GetCount();
    if (m_bCollect)
    {
        // Plain pointers are gathered, so the geometries must stay alive until the list is
        // finished or cleared.
        for (unsigned int i = 0; i < count; ++i)
            m_collected.AddTail(&kArray.GetAt(i));
    }
    else
    {
        NiRenderer* renderer = NiRenderer::GetRenderer();
        // A model's geometries come one after another under the same node: the model above a node
        // is the same for all of them in this array, so its door check is made once per run of them.
        const NiNode* candidateParent = nullptr;
        // Each draw's first reads asked for a few geometries ahead.
        const auto geometryAt = [&kArray](int at) { return &kArray.GetAt(static_cast<unsigned int>(at)); };
        const int warmCount = static_cast<int>(count);
        WarmUpDrawStart<EDrawWarmUpFrom::States>(geometryAt, warmCount);
        for (unsigned int i = 0; i < count; ++i)
        {
            NiGeometry& geometry = kArray.GetAt(i);
            WarmUpDrawAhead<EDrawWarmUpFrom::States>(geometryAt, warmCount, static_cast<int>(i));
            if (IsAlphaCandidate(geometry))
            {
                // Queued for the far-to-near pass of FinishAccumulating; it gets neither the debug
                // box nor the portal check below.
                m_kItems.AddTail(&geometry);
                continue;
            }
            if (renderer)
                geometry.RenderImmediate(renderer);
            DrawTwoQuadDebug(geometry);
            const NiNode* parent = geometry.GetParent();
            // Geometry without a parent is passed on each time, as there is no node to compare.
            // With parents A, A, B, A the first, third and fourth are passed on: only the previous
            // parent is remembered.
            if (m_pRenderer && (!parent || parent != candidateParent))
            {
                candidateParent = parent;
                m_pRenderer->AddPortalCandidate(&geometry);
            }
        }
    }
    // While this is set, successive arrays pile up in the collected list. The first call with it
    // off sorts and finishes them all as one. In ordinary mode it also holds back the portal
    // fixtures.
    if (m_bKeepCollected)
        return;
    if (m_bCollect)
    {
        if (m_bHorizonSort)
            FinishCollectedHorizonSort();
        else
            FinishCollectedImmediate();
    }
    else if (m_bPortalFixtures && m_pRenderer)
    {
        m_pRenderer->RenderPortalFixtures();
    }
}

void CAccumulator::FinishAccumulating()
{
    // The engine's far-to-near drawing of the sorted queue, which also forgets the camera.
    NiBackToFrontAccumulator::FinishAccumulating();
}

void CAccumulator::SortCollectedByKey(int first, int last)
{
    // The engine's median-of-three quicksort works on the queue's arrays: lend it the collected
    // ones for the call.
    std::swap(m_ppkItems, m_collectedItems);
    std::swap(m_pfDepths, m_collectedKeys);
    SortObjectsByDepth(first, last);
    std::swap(m_ppkItems, m_collectedItems);
    std::swap(m_pfDepths, m_collectedKeys);
}

void CAccumulator::SortCollected()
{
    m_collectedCount = static_cast<int>(m_collected.GetSize());
    if (m_collectedCount == 0)
        return;
    // The arrays only grow. Their old contents need no copying, because the loop below fills every
    // slot in use.
    if (m_collectedCapacity < m_collectedCount)
    {
        NiMemFree(m_collectedItems);
        NiMemFree(m_collectedKeys);
        m_collectedItems = static_cast<NiGeometry**>(NiMemAlloc(sizeof(NiGeometry*) * m_collectedCount));
        m_collectedKeys = static_cast<float*>(NiMemAlloc(sizeof(float) * m_collectedCount));
        m_collectedCapacity = m_collectedCount;
    }
    NiPoint3 horizontal = m_pkCamera ? m_pkCamera->GetWorldDirection() : NiPoint3(1.0f, 0.0f, 0.0f);
    horizontal.z = 0.0f;
    horizontal.Unitize();
    int i = 0;
    for (NiTListIterator pos = m_collected.GetHeadPos(); pos; ++i)
    {
        NiGeometry* geometry = m_collected.GetNext(pos);
        const NiBound& bound = geometry->GetWorldBound();
        // The camera's position is not subtracted: it would shift all keys by the same amount and
        // leave the order unchanged.
        float key = bound.GetCenter().Dot(horizontal);
        const CTwoQuad* record = FindTwoQuad(geometry);
        const bool terrain =
            record && (record->type == CTwoQuadBase::TWO_QUAD_TRN || record->type == CTwoQuadBase::TWO_QUAD_FAR_TRN);
        // Terrain sorts by its centre, anything else by its near edge less the lead. A model at
        // 500 with radius 20 gets 500 - 20 - 113.2 = 366.8 and so comes before terrain at 400.
        if (!terrain)
            key -= bound.GetRadius() + MODEL_LEAD;
        m_collectedItems[i] = geometry;
        m_collectedKeys[i] = key;
    }
    SortCollectedByKey(0, m_collectedCount - 1);
}

CAccumulator::EOutCode CAccumulator::ClassifyCollected(NiGeometry& geometry)
{
    const CTwoQuad* record = FindTwoQuad(&geometry);
    // Geometry without a two-quad record has no box to test and is shown.
    if (!record || !m_pRenderer)
        return OUT_GEOMETRY;
    NiPoint3 horizontal = m_pkCamera ? m_pkCamera->GetWorldDirection() : NiPoint3(1.0f, 0.0f, 0.0f);
    horizontal.z = 0.0f;
    horizontal.Unitize();
    const NiPoint3 position = m_pkCamera ? m_pkCamera->GetWorldLocation() : NiPoint3(0.0f, 0.0f, 0.0f);
    // Unlike the sort key this is measured from the camera, so it can be compared with NEAR_LIMIT;
    // it is negative behind the camera.
    const float depth = (geometry.GetWorldBound().GetCenter() - position).Dot(horizontal);
    switch (record->type)
    {
    case CTwoQuadBase::TWO_QUAD_TRN:
        // Near terrain, and terrain behind the camera, is shown without asking the horizon. Far
        // terrain has no such limit and is tested at any depth.
        if (depth < NEAR_LIMIT)
            return OUT_TERRAIN;
        return m_pRenderer->IsHiddenByHorizon(*record, true) ? OUT_TERRAIN_HIDDEN : OUT_TERRAIN;
    case CTwoQuadBase::TWO_QUAD_BG_MESH: return ClassifyBgMesh(geometry, depth);
    case CTwoQuadBase::TWO_QUAD_FAR_TRN: break;
    // An unknown type asserts and is then treated as far terrain.
    default: KASSERT_AS(false, "CTwoQuadBase::TWO_QUAD_FAR_TRN == pTwoQuadBase->type"); break;
    }
    return m_pRenderer->IsHiddenByHorizon(*record, false) ? OUT_FAR_TERRAIN_HIDDEN : OUT_FAR_TERRAIN;
}

// Decides for a whole model at its first mesh and records the answer under the model's root. Later
// meshes of a hidden model are dropped at once; those of a shown model are still tested with their
// own, smaller box. The depth is that of the mesh at hand, so a first mesh at 300, inside
// NEAR_LIMIT, records the model as shown without a horizon test.
CAccumulator::EOutCode CAccumulator::ClassifyBgMesh(NiGeometry& geometry, float depth)
{
    const CTwoQuadBgMesh* mesh = FindTwoQuadBgMesh(&geometry);
    if (!mesh)
    {
        KASSERT_AS(false, "dataSize == sizeof(CTwoQuadBgMesh)");
        return OUT_GEOMETRY;
    }
    NiAVObject* root = NiDynamicCast(NiAVObject, mesh->modelRootNode);
    if (!root)
    {
        KASSERT_AS(false, "pModelRootNode");
        return OUT_GEOMETRY;
    }
    uint8_t visible = 0;
    if (m_pRenderer->FindBgModelVisibility(root, visible))
    {
        if (visible == 0)
            return OUT_BG_MESH_HIDDEN;
        return depth >= NEAR_LIMIT && m_pRenderer->IsHiddenByHorizon(*mesh, false) ? OUT_BG_MESH_HIDDEN : OUT_GEOMETRY;
    }
    unsigned int size = 0;
    const CTwoQuad* model = FindTwoQuad(root, &size);
    // The root must carry a plain CTwoQuad, checked by its size and type. If it does not, the
    // model is recorded as shown, so its later meshes take the recorded branch above and do not
    // get here.
    if (!model || size != sizeof(CTwoQuad) || model->type == CTwoQuadBase::TWO_QUAD_BG_MESH)
    {
        KASSERT_AS(false, "pTwoQuad && dataSize==sizeof(CTwoQuad)");
        m_pRenderer->SetBgModelVisibility(root, 1);
        return OUT_GEOMETRY;
    }
    if (depth >= 0.0f && depth >= NEAR_LIMIT && m_pRenderer->IsHiddenByHorizon(*model, false))
    {
        m_pRenderer->SetBgModelVisibility(root, 0);
        return OUT_BG_MESH_HIDDEN;
    }
    m_pRenderer->SetBgModelVisibility(root, 1);
    return OUT_GEOMETRY;
}

void CAccumulator::FinishCollectedHorizonSort()
{
    SortCollected();
    if (m_collectedCount > 0)
        KASSERT(m_pkCamera);
    for (m_collectedIndex = 0; m_collectedIndex < m_collectedCount && m_pRenderer; ++m_collectedIndex)
    {
        NiGeometry* geometry = m_collectedItems[m_collectedIndex];
        // Classified before the blending check on purpose: the call also updates the horizon and
        // the models' visibility, which later geometries depend on. Blended geometry is handed
        // over whatever its code.
        const EOutCode code = ClassifyCollected(*geometry);
        if (IsAlphaCandidate(*geometry))
        {
            m_pRenderer->AddHorizonCulledAlphaGeometry(geometry);
            continue;
        }
        switch (code)
        {
        case OUT_GEOMETRY: m_pRenderer->AddHorizonCulledGeometry(geometry); break;
        case OUT_TERRAIN: m_pRenderer->AddHorizonCulledTerrainSector(geometry); break;
        case OUT_FAR_TERRAIN: m_pRenderer->AddHorizonCulledFarTerrainSector(geometry); break;
        default: break; // hidden
        }
    }
    // Emptied even when there is no renderer to hand anything to, so the next array starts afresh.
    // The sorted arrays keep their memory.
    m_collected.RemoveAll();
    m_collectedCount = 0;
}

void CAccumulator::FinishCollectedImmediate()
{
    SortCollected();
    NiRenderer* renderer = NiRenderer::GetRenderer();
    for (m_collectedIndex = 0; m_collectedIndex < m_collectedCount; ++m_collectedIndex)
    {
        NiGeometry* geometry = m_collectedItems[m_collectedIndex];
        const CTwoQuad* record = FindTwoQuad(geometry);
        // Geometry without a record and background meshes are drawn without a horizon test;
        // terrain is tested below.
        if (!record || record->type == CTwoQuadBase::TWO_QUAD_BG_MESH)
        {
            if (renderer)
                geometry->RenderImmediate(renderer);
            if (record)
                DrawTwoQuadDebug(*geometry);
            continue;
        }
        // Near terrain passes true here and far terrain false, the same values ClassifyCollected
        // uses.
        const bool write = record->type == CTwoQuadBase::TWO_QUAD_TRN;
        if (m_pRenderer && m_pRenderer->IsHiddenByHorizon(*record, write))
            continue;
        if (renderer)
            geometry->RenderImmediate(renderer);
        if (m_pRenderer)
            m_pRenderer->DrawTwoQuad(*record, false);
    }
    m_collected.RemoveAll();
    m_collectedCount = 0;
}

void CAccumulator::DrawTwoQuadDebug(NiGeometry& geometry)
{
    if (!CRenderer::ms_bRenderTwoQuad || !m_pRenderer)
        return;
    const CTwoQuad* record = FindTwoQuad(&geometry);
    if (!record)
    {
        KASSERT_AS(false, "pTwoQuad");
        return;
    }
    if (record->type != CTwoQuadBase::TWO_QUAD_BG_MESH)
    {
        m_pRenderer->DrawTwoQuad(*record, false);
        return;
    }
    // A background mesh shows two boxes: its own, and then that of the model it belongs to, found
    // through the root. The model's box is therefore drawn again for each of its meshes.
    m_pRenderer->DrawTwoQuad(*record, true);
    const CTwoQuadBgMesh* mesh = FindTwoQuadBgMesh(&geometry);
    const NiObjectNET* root = mesh ? mesh->modelRootNode : nullptr;
    if (!root)
    {
        KASSERT_AS(false, "pModelRootNode");
        return;
    }
    unsigned int size = 0;
    const CTwoQuad* model = FindTwoQuad(root, &size);
    if (!model || size != sizeof(CTwoQuad) || model->type == CTwoQuadBase::TWO_QUAD_BG_MESH)
    {
        KASSERT_AS(false, "pTwoQuad && dataSize==sizeof(CTwoQuad)");
        return;
    }
    m_pRenderer->DrawTwoQuad(*model, false);
}
