// The horizon-culled draw lists: terrain sectors, background geometry and far terrain drawn or
// queued as the horizon buffer leaves them visible.
#include "client/render/Accumulator.h"
#include "client/render/Camera.h"
#include "client/render/DebugDraw.h"
#include "client/render/RenderLists.h"
#include "client/render/TwoQuad.h"
#include "client/util/Assert.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/main/NiTriStrips.h"
#include "platform/d3dx9/D3DX9.h"
#include <cmath>
#include <cstring>

namespace
{
// Draws each geometry of a list at once, as the horizon buffer left it.
void HorizonDrawAll(const std::vector<NiGeometry*>& list)
{
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer)
        return;
    for (NiGeometry* geometry : list)
        geometry->RenderImmediate(renderer);
}

// The dim boxes of the two-quad stand-ins among a list's geometry, when they are switched on.
void HorizonDrawTwoQuads(CRenderer& renderer, const std::vector<NiGeometry*>& list)
{
    // The switch is tested before the loop, so in normal drawing no geometry pays for the
    // extra-data search by name.
    if (!CRenderer::ms_bRenderTwoQuad)
        return;
    for (NiGeometry* geometry : list)
        if (geometry->GetExtraData("twoQuad"))
        {
            // The lookup may still give null for a tagged geometry; the assert reports that and
            // the test below skips the box.
            const CTwoQuad* pTwoQuad = FindTwoQuad(geometry);
            KASSERT(pTwoQuad);
            if (pTwoQuad)
                renderer.DrawTwoQuad(*pTwoQuad, true);
        }
}
} // namespace

// Drains the map that AddHorizonCulledTerrainSector fills. The terrain key only groups the sectors
// and plays no part in drawing. The map is cleared at the end, since the next pass would otherwise
// draw these sectors again.
void CRenderer::RenderHorizonCulledTerrainSectors()
{
    SSceneLists& lists = *m_spSceneLists;
    if (lists.horizonCulledTerrainSectorMap.empty())
        return;
    for (const auto& [terrain, list] : lists.horizonCulledTerrainSectorMap)
    {
        (void)terrain;
        if (list.empty())
            continue;
        ms_renderCount += static_cast<int32_t>(list.size());
        HorizonDrawAll(list);
        HorizonDrawTwoQuads(*this, list);
    }
    lists.ClearHorizonCulledTerrainSectors();
}

// Works in a fixed order: single geometry, batches, portal fixtures, then the boxes of background
// models. Each list is emptied once used, while the portal fixtures are drawn even when every list
// here is empty.
void CRenderer::RenderHorizonCulledGeometry()
{
    SSceneLists& lists = *m_spSceneLists;
    if (!lists.horizonCulledGeometryList.empty())
    {
        // With this switch a list of 40 draws its front geometry only, adds nothing to the render
        // count and shows no boxes; the other 39 are dropped by the clear below. The batches
        // further down ignore the switch.
        if (ms_firstGeometryOnly)
        {
            HorizonDrawAll({lists.horizonCulledGeometryList.front()});
        }
        else
        {
            ms_renderCount += static_cast<int32_t>(lists.horizonCulledGeometryList.size());
            HorizonDrawAll(lists.horizonCulledGeometryList);
            HorizonDrawTwoQuads(*this, lists.horizonCulledGeometryList);
        }
        lists.horizonCulledGeometryList.clear();
    }
    if (!lists.horizonCulledBatchRenderGeometrys.empty())
    {
        for (const auto& [key, list] : lists.horizonCulledBatchRenderGeometrys)
        {
            ms_renderCount += static_cast<int32_t>(list.size());
            // The key is handed on with its list, so all geometry under one key goes out in a
            // single call.
            DrawBatchRenderGeometry(key, list, m_spSorter);
            HorizonDrawTwoQuads(*this, list);
        }
        lists.horizonCulledBatchRenderGeometrys.clear();
    }
    RenderPortalFixtures();
    if (!lists.bgModelVisibility.empty())
    {
        // The visible flag is not consulted: every root in the map gets its box, whether it was
        // found visible or not. The map is emptied even with the switch off, so entries do not
        // pile up.
        if (ms_bRenderTwoQuad)
            for (const auto& [root, visible] : lists.bgModelVisibility)
            {
                (void)visible;
                const CTwoQuad* pTwoQuad = FindTwoQuad(root);
                KASSERT(pTwoQuad);
                if (pTwoQuad)
                {
                    KASSERT(CTwoQuad::TWO_QUAD_BG_MODEL == pTwoQuad->type);
                    DrawTwoQuad(*pTwoQuad, false);
                }
            }
        lists.bgModelVisibility.clear();
    }
}

void CRenderer::RenderHorizonCulledFarTerrainSectors()
{
    SSceneLists& lists = *m_spSceneLists;
    if (lists.horizonCulledFarTerrainSectorList.empty())
        return;
    // Switching far terrain off skips only the drawing. The list is still cleared below, or it
    // would grow with each pass.
    if (ms_renderFar)
    {
        ms_renderCount += static_cast<int32_t>(lists.horizonCulledFarTerrainSectorList.size());
        // Only the first sector's type is checked; the early return above guarantees that there is
        // one.
        KASSERT(NiDynamicCast(NiTriStrips, *lists.horizonCulledFarTerrainSectorList.begin()));
        HorizonDrawAll(lists.horizonCulledFarTerrainSectorList);
    }
    lists.horizonCulledFarTerrainSectorList.clear();
}

// Draws nothing itself: alpha geometry is queued on the accumulator. Without an accumulator the
// geometry is dropped, because the list is cleared either way.
void CRenderer::AccumulateHorizonCulledAlphaGeometry()
{
    SSceneLists& lists = *m_spSceneLists;
    if (m_spAccumulator)
        for (NiGeometry* geometry : lists.horizonCulledAlphaGeometryList)
            m_spAccumulator->AppendToQueue(geometry);
    lists.horizonCulledAlphaGeometryList.clear();
}
