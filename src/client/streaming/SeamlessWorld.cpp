#include "client/streaming/SeamlessWorld.h"

#include "client/util/Assert.h"

CSeamlessWorld3X3Division::CSeamlessWorld3X3Division() = default;

CSeamlessWorld3X3Division::~CSeamlessWorld3X3Division() = default;

void CSeamlessWorld3X3Division::Init(const CAreaInfo& area, const NiPoint3& startPos, int32_t, const int32_t*)
{
    m_area = area;
    m_startPos = startPos;
    m_center = startPos;
    m_modelRoots.clear();
    m_terrainList.Clear();
    m_spCollisionRootA = new NiNode;
    m_spCollisionRootA->SetName("CollisionRootA");
    m_spCollisionRootB = new NiNode;
    m_spCollisionRootB->SetName("CollisionRootB");
    m_bInitialized = true;
}

bool CSeamlessWorld3X3Division::PollInitialLoad(const NiPoint3&, SInitialLoadProgress& progress)
{
    KASSERT(m_bInitialized);
    // Nothing streams yet: the load is complete at the first poll.
    progress.total = 10.0f;
    return false;
}

int32_t CSeamlessWorld3X3Division::GetAreaBgm(int32_t band) const
{
    if (band < 0 || band >= TIME_BANDS)
        return -1;
    return m_areaBgms[static_cast<size_t>(band)];
}

void CSeamlessWorld3X3Division::SetAreaBgm(int32_t band, int32_t bgmId)
{
    if (band >= 0 && band < TIME_BANDS)
        m_areaBgms[static_cast<size_t>(band)] = bgmId;
}

bool CSeamlessWorld3X3Division::GetAreaGrid(int32_t areaIndex, int32_t& width, int32_t& height) const
{
    const auto it = m_areaGrids.find(areaIndex);
    if (it == m_areaGrids.end())
        return false;
    width = it->second.first;
    height = it->second.second;
    return true;
}

void CSeamlessWorld3X3Division::SetAreaGrid(int32_t areaIndex, int32_t width, int32_t height)
{
    if (width > 0 && height > 0)
        m_areaGrids[areaIndex] = std::make_pair(width, height);
}

void CSeamlessWorld3X3Division::SetAreaInfo(int32_t sectionMapsPerRow, float originX, float originY)
{
    m_areaInfo.m_bInit = true;
    m_areaInfo.m_rowLength = sectionMapsPerRow;
    m_areaInfo.m_originX = originX;
    m_areaInfo.m_originY = originY;
}

int32_t CSeamlessWorld3X3Division::GetCurrentMapBlockIndex() const
{
    const int32_t w = m_areaInfo.m_rowLength;
    const int32_t d = m_currentSectionMap;
    if (w <= 0 || d < 0)
        return 0;
    return (d % w) / 2 + ((d / w) / 2) * (w / 2);
}

NiPoint3 CSeamlessWorld3X3Division::GetBlockCenter(int32_t blockIndex) const
{
    KASSERT(m_areaInfo.m_bInit);
    // A row of one section map still has one block to a row (no division by 0).
    const int32_t blocksPerRow = m_areaInfo.m_rowLength / 2 > 0 ? m_areaInfo.m_rowLength / 2 : 1;
    const int32_t c = blockIndex >= 0 ? blockIndex % blocksPerRow : 0;
    const int32_t r = blockIndex >= 0 ? blockIndex / blocksPerRow : 0;
    return NiPoint3(static_cast<float>(c) * BLOCK_SIZE + BLOCK_SIZE / 2.0f + m_areaInfo.m_originX,
                    static_cast<float>(r) * BLOCK_SIZE + BLOCK_SIZE / 2.0f + m_areaInfo.m_originY, 0.0f);
}

void CSeamlessWorld3X3Division::Update(const NiPoint3& viewer, CCamera*, float)
{
    KASSERT(m_bInitialized);
    m_viewer = viewer;
}

void CSeamlessWorld3X3Division::UpdateModelLighting(NiAVObject*, NiAVObject*)
{}

void CSeamlessWorld3X3Division::RunRenderPass(CRenderer*, CCamera*)
{
    KASSERT(m_bInitialized);
    ++m_renderPassCount;
}

#define SEAMLESS_WORLD_PASS(name)                                                                                      \
    void CSeamlessWorld3X3Division::name(CRenderer* renderer, CCamera* camera)                                         \
    {                                                                                                                  \
        RunRenderPass(renderer, camera);                                                                               \
    }
SEAMLESS_WORLD_PASS(RenderNearest)
SEAMLESS_WORLD_PASS(RenderGrass)
SEAMLESS_WORLD_PASS(RenderNear)
SEAMLESS_WORLD_PASS(RenderMiddle)
SEAMLESS_WORLD_PASS(RenderFar)
SEAMLESS_WORLD_PASS(RenderFarthest)
SEAMLESS_WORLD_PASS(RenderExtraScenes)
SEAMLESS_WORLD_PASS(RenderTerrain)
SEAMLESS_WORLD_PASS(RenderWater)
SEAMLESS_WORLD_PASS(RenderWaterFar)
SEAMLESS_WORLD_PASS(RenderWaterMiddle)
SEAMLESS_WORLD_PASS(RenderWaterNear)
SEAMLESS_WORLD_PASS(RenderInPortalRoom)
SEAMLESS_WORLD_PASS(RenderFarthestSecondPass)
SEAMLESS_WORLD_PASS(RenderFarSecondPass)
SEAMLESS_WORLD_PASS(RenderMiddleSecondPass)
SEAMLESS_WORLD_PASS(RenderNearSecondPass)
#undef SEAMLESS_WORLD_PASS
