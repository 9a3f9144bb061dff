// The horizon-culled terrain by the terrain that owns each sector, which its "trnSect" handle
// names.
#include "client/render/RenderLists.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "client/util/Assert.h"
#include "engine/main/NiIntegerExtraData.h"

void CRenderer::AddHorizonCulledTerrainSector(NiGeometry* geometry)
{
    if (!geometry)
        return;
    const NiIntegerExtraData* pExtraData = NiDynamicCast(NiIntegerExtraData, geometry->GetExtraData("trnSect"));
    KASSERT(pExtraData);
    if (!pExtraData)
        return;
    const CClientTerrainSectionDivision2* pSection = CClientTerrainSectionDivision2::FromHandle(pExtraData->GetValue());
    KASSERT(pSection);
    if (!pSection)
        return;
    m_spSceneLists->horizonCulledTerrainSectorMap[pSection->GetTerrain()].push_back(geometry);
}
