// The seamless world's streaming: the grid of divisions, the 3 x 3 block of divisions and of far
// terrain around the player, the initial load, the per-frame moves, the attach step and the cache
// of divisions that left the block.
#include "client/streaming/SeamlessWorld.h"

#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/terrain/TerrainSectorBank.h"
#include "client/render/Camera.h"
#include "client/util/Assert.h"
#include "platform/os/Sync.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// The integer length serves the whole-number division in GetMapIndex; the float lengths serve
// positions, origins and centres.
constexpr int32_t kSeamlessDivisionLen = seamlessWorldSmall::iMapLen;
constexpr float kSeamlessDivisionLenF = seamlessWorldSmall::fMapLen;
constexpr float kSeamlessDivisionHalfLen = seamlessWorldSmall::fMapHalfLen;

// The camera's engine camera, or null.
NiCamera* SeamlessEngineCamera(CCamera* camera)
{
    return camera ? camera->GetNiCamera() : nullptr;
}
} // namespace

CSeamlessWorld3X3Division::CSeamlessWorld3X3Division()
{
    // The member initialiser fills the slots with 0, which is a valid division index, so they are
    // set to -1, the mark for a slot outside the grid.
    m_neighbourIndices.fill(-1);
}

void CSeamlessWorld3X3Division::CreateFogAndDefaultLights()
{
    // The fog property stands for the default lights too, since all three are made together.
    // Release keeps them, so a second Init finds the fog property and changes nothing.
    if (m_spFogProperty)
        return;
    m_spFogProperty = new NiFogProperty;
    m_spFogProperty->SetFog(false);
    m_spFogProperty->SetFogColor(NiColor(0.4f, 0.5f, 0.6f));
    m_spFogProperty->SetDepth(3.0f);
    m_spFogProperty->SetFogFunction(static_cast<NiFogProperty::FogFunction>(0));
    const struct
    {
        NiDirectionalLightPtr* light;
        NiColor ambient;
    } defaults[] = {{&m_spDefaultLightA, NiColor(1.0f, 1.0f, 1.0f)}, {&m_spDefaultLightB, NiColor(1.0f, 0.0f, 0.0f)}};
    for (const auto& d : defaults)
    {
        *d.light = new NiDirectionalLight;
        (*d.light)->SetAmbientColor(d.ambient);
        (*d.light)->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
        (*d.light)->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
        (*d.light)->SetDimmer(20000.0f);
    }
}

CSeamlessWorld3X3Division::~CSeamlessWorld3X3Division()
{
    // This also works on a world that was never initialised: the slots and the cache are empty
    // then, and only the waits for the loader threads remain.
    Release();
}

// ---- grid geometry

int32_t CSeamlessWorld3X3Division::GetMapIndex(const NiPoint3& position) const
{
    const int32_t width = m_areaInfo.GetWidth();
    const int32_t height = m_areaInfo.GetHeight();
    if (!m_areaInfo.IsInitialized() || width < 1 || height < 1)
        return -1;
    const float dx = position.x - m_originX;
    const float dy = position.y - m_originY;
    // std::clamp would let a NaN through, and converting that to an integer is undefined. Infinite
    // offsets are turned away here as well, so callers see -1 instead of a border division.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return -1;
    // Clamped while still a float, so that a far position never overflows the conversion; the
    // offset is truncated, then divided by the division side.
    const float maxX = static_cast<float>(width) * kSeamlessDivisionLenF - 1.0f;
    const float maxY = static_cast<float>(height) * kSeamlessDivisionLenF - 1.0f;
    // With a width of 4 and a side of 2560, maxX is 10239: an offset of 6000 gives column 2, -50
    // gives column 0 and 20000 gives column 3.
    const int32_t column = static_cast<int32_t>(std::clamp(dx, 0.0f, maxX)) / kSeamlessDivisionLen;
    const int32_t row = static_cast<int32_t>(std::clamp(dy, 0.0f, maxY)) / kSeamlessDivisionLen;
    // The limits are floats, so on a very large grid the "- 1" can be lost to rounding and a
    // quotient can equal the width or height; the minimum catches that. Indices run row by row:
    // row 2, column 3 at width 10 is 23.
    return std::min(row, height - 1) * width + std::min(column, width - 1);
}

// Slots are numbered as in SideType, the centre first. In a grid of width 4 and height 3, division
// (0, 0) gives 0 in the centre, 1 at the right, 4 at the bottom, 5 at the right bottom and -1
// elsewhere.
CSeamlessWorld3X3Division::SlotIndices CSeamlessWorld3X3Division::GetNeighbourMapIndices(int32_t column,
                                                                                         int32_t row) const
{
    SlotIndices indices;
    const int32_t width = m_areaInfo.GetWidth();
    const int32_t height = m_areaInfo.GetHeight();
    for (int32_t k = 0; k < SLOTS; ++k)
    {
        const int32_t c = column + seamlessWorld::g_sideColumnOffsets[k];
        const int32_t r = row + seamlessWorld::g_sideRowOffsets[k];
        // Column and row are tested apart because the combined index would hide a step over the
        // edge: column -1 of row 1 at width 4 would come out as 3, the last division of row 0.
        indices[static_cast<size_t>(k)] = (c >= 0 && c < width && r >= 0 && r < height) ? r * width + c : -1;
    }
    return indices;
}

// Slots run row by row here, with the centre at 4, unlike the SideType order of the divisions. At
// width 8, column 5 and row 2 round down to (4, 2), so slot 4 is 20 and slot 0, at (2, 0), is 2.
// The four divisions of one section map share the same result.
CSeamlessWorld3X3Division::SlotIndices CSeamlessWorld3X3Division::GetFarTerrainMapIndices(int32_t column,
                                                                                          int32_t row) const
{
    SlotIndices indices;
    const int32_t width = m_areaInfo.GetWidth();
    const int32_t height = m_areaInfo.GetHeight();
    // The first division of the section map that holds the division.
    const int32_t c0 = column - (column & 1);
    const int32_t r0 = row - (row & 1);
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 3; ++i)
        {
            // Neighbouring section maps lie two divisions apart, so each is named by the index of
            // its own first division, the one with even column and row.
            const int32_t c = c0 + 2 * (i - 1);
            const int32_t r = r0 + 2 * (j - 1);
            indices[static_cast<size_t>(3 * j + i)] =
                (c >= 0 && c < width && r >= 0 && r < height) ? r * width + c : -1;
        }
    return indices;
}

// The way back from GetMapIndex. In a 4 x 4 grid the origin is (-5120, -5120), so index 6, column
// 2 and row 1, has its centre at (1280, -1280). The width is held at 1 or more so that a call
// before Init does not divide by zero.
NiPoint3 CSeamlessWorld3X3Division::GetMapCenter(int32_t index) const
{
    const int32_t width = std::max(m_areaInfo.GetWidth(), 1);
    return NiPoint3(m_originX + kSeamlessDivisionLenF * static_cast<float>(index % width) + kSeamlessDivisionHalfLen,
                    m_originY + kSeamlessDivisionLenF * static_cast<float>(index / width) + kSeamlessDivisionHalfLen,
                    0.0f);
}

// The index must be the first division of a section map, as GetFarTerrainMapIndices gives it. A
// whole side is added instead of half, because the centre of 2 x 2 divisions is the corner they
// share.
NiPoint3 CSeamlessWorld3X3Division::GetFarTerrainMapCenter(int32_t index) const
{
    const int32_t width = std::max(m_areaInfo.GetWidth(), 1);
    return NiPoint3(m_originX + kSeamlessDivisionLenF * static_cast<float>(index % width) + kSeamlessDivisionLenF,
                    m_originY + kSeamlessDivisionLenF * static_cast<float>(index / width) + kSeamlessDivisionLenF,
                    0.0f);
}

// ---- life cycle

CSectionMapDivision* CSeamlessWorld3X3Division::CreateMap(int32_t index) const
{
    // The raw pointer is held by a slot, and perhaps later by the cache. It is given up through
    // RequestQuit, not deleted here.
    auto* map = new CSectionMapDivision;
    map->RequestLoad(m_areaInfo.GetWedName(index).c_str(), m_areaInfo.GetQuadrant(index), GetMapCenter(index));
    return map;
}

CFarTerrainMap* CSeamlessWorld3X3Division::CreateFarTerrainMap(int32_t index) const
{
    auto* map = new CFarTerrainMap;
    // A far terrain covers the whole section map, so no quadrant is passed, and its centre is the
    // section map's rather than the division's.
    map->RequestLoad(m_areaInfo.GetWedName(index).c_str(), GetFarTerrainMapCenter(index));
    return map;
}

void CSeamlessWorld3X3Division::Init(const CAreaInfo& area, const NiPoint3& startPos)
{
    CTimeChecker checker("CSeamlessWorld3X3Division::Init() Loading Tick");
    // This test comes before Release, so a refused area leaves the world as it was.
    if (area.GetNumMaps() <= 0)
    {
        KASSERT(false);
        return;
    }
    // A second Init starts from an empty world: Release clears the slots, the pick roots and the
    // terrain list that the assertions below expect empty, and waits for the old loader threads.
    Release();
    KASSERT(0 == m_spWireABVPickRoot);
    KASSERT(0 == m_spPolyPickRoot);
    KASSERT(m_terrainList.IsEmpty());
    m_spWireABVPickRoot = new NiNode;
    m_spPolyPickRoot = new NiNode;
    CreateFogAndDefaultLights();
    KASSERT(area.GetWidth() >= 1);
    KASSERT(area.GetHeight() >= 1);
    // The grid has to be set before the origin, the index and the row and column helpers below,
    // which all read its width or height.
    m_areaInfo.Init(area);
    KASSERT(m_areaInfo.IsInitialized());
    DebugTrace("seamlessWorldSmall::fMapHalfLen == %f", static_cast<double>(kSeamlessDivisionHalfLen));
    m_area = area;
    m_startPos = startPos;
    m_viewer = startPos;
    // The grid is centred on the world's zero point: four divisions of 2560 reach from -5120 to
    // 5120.
    m_originX = -static_cast<float>(m_areaInfo.GetWidth()) * kSeamlessDivisionHalfLen;
    m_originY = -static_cast<float>(m_areaInfo.GetHeight()) * kSeamlessDivisionHalfLen;

    // GetMapIndex needs both the grid and the origin. A start position outside the grid is clamped
    // to the nearest border division; only one that is not finite gives -1.
    m_curMapIndex = GetMapIndex(startPos);
    if (m_curMapIndex < 0)
    {
        DebugTrace("CSeamlessWorld3X3Division::Init: the start position is not finite; division 0");
        m_curMapIndex = 0;
    }
    m_curMapArrayIndex = seamlessWorld::ST_CENTER;
    // This is the block's lowest column, so it is -1 while the player is in column 0.
    m_blockColumn = ColumnOf(m_curMapIndex) - 1;
    m_blockRow = RowOf(m_curMapIndex) - 1;
    m_curMapCenter = GetMapCenter(m_curMapIndex);
    SetAreaInfo(m_areaInfo.GetWidth(), m_originX, m_originY);
    m_currentSectionMap = m_curMapIndex;

    m_neighbourIndices = GetNeighbourMapIndices(ColumnOf(m_curMapIndex), RowOf(m_curMapIndex));
    for (int32_t m = 0; m < SLOTS; ++m)
    {
        KASSERT(0 == m_pMaps[static_cast<size_t>(m)]);
        const int32_t index = m_neighbourIndices[static_cast<size_t>(m)];
        // Slots outside the grid stay null, which is why the loops over the slots test the pointer
        // first.
        if (index != -1)
            m_pMaps[static_cast<size_t>(m)] = CreateMap(index);
    }
    const SlotIndices far = GetFarTerrainMapIndices(ColumnOf(m_curMapIndex), RowOf(m_curMapIndex));
    for (int32_t m = 0; m < SLOTS; ++m)
    {
        KASSERT(0 == m_farTerrainMaps[static_cast<size_t>(m)]);
        const int32_t index = far[static_cast<size_t>(m)];
        if (index != -1)
            m_farTerrainMaps[static_cast<size_t>(m)] = CreateFarTerrainMap(index);
    }
    // The loads have only been started here. Whether a slot can be used is asked of its division,
    // and attaching is left to Update.
    m_bInitialized = true;
}

bool CSeamlessWorld3X3Division::UpdateLoading(SLoadInfo& info)
{
    // Gives up the processor for a moment, so that a caller polling in a loop leaves time to the
    // loader threads.
    Sleep(1);
    KASSERT(m_areaInfo.IsInitialized());
    std::array<float, SLOTS> percent{};
    for (int32_t m = 0; m < SLOTS; ++m)
    {
        const size_t s = static_cast<size_t>(m);
        CSectionMapDivision* map = m_pMaps[s];
        info.state[s] = map ? SLoadInfo::STATE_LOADING : SLoadInfo::STATE_DONE;
        if (!map)
            continue;
        const float terrain = map->GetTerrainLoadingPercent();
        // The division and its terrain report their progress separately, and the slot counts as
        // done only when both are complete.
        if (map->IsLoadFinished() && terrain == 100.0f)
        {
            info.state[s] = SLoadInfo::STATE_DONE;
            // Every model gets its shader now instead of a few per frame later.
            while (map->ProcessApplyShaders())
            {}
        }
        else
        {
            // The division's own load is worth 8 points and its terrain 2: at 50 and 25 percent
            // the slot has 4 + 0.5 = 4.5 points.
            percent[s] = (map->GetLoadingPercent() * 8.0f) / 100.0f + (terrain * 2.0f) / 100.0f;
        }
    }
    // Nine slots give at most 90 points, so the total starts at 10 to end at 100. A slot outside
    // the grid counts as done and brings its 10 points from the first poll.
    info.total = 10.0f;
    for (int32_t m = 0; m < SLOTS; ++m)
    {
        const size_t s = static_cast<size_t>(m);
        // The caller's structure carries the last poll's points, and the assertions below check
        // that no slot goes backwards. One structure must therefore serve one load and be zeroed
        // before the next.
        const float prevLoadingPercent = info.mapPercent[s];
        info.mapPercent[s] = info.state[s] == SLoadInfo::STATE_DONE ? 10.0f : percent[s];
        if (info.state[s] == SLoadInfo::STATE_LOADING)
        {
            char text[96];
            std::snprintf(text, sizeof(text), "prev(%f) percent(%f)", static_cast<double>(prevLoadingPercent),
                          static_cast<double>(info.mapPercent[s]));
            KASSERT_TEXT(prevLoadingPercent <= info.mapPercent[s], text);
        }
        else
        {
            KASSERT(prevLoadingPercent <= info.mapPercent[s]);
        }
        info.total += info.mapPercent[s];
    }
    // The exact comparison holds because ten times 10.0 adds up without rounding in a float.
    return info.total != 100.0f;
}

// Keeps the far terrains that both blocks share, quits those left behind and loads the new ones. A
// step from column 4 to 5 changes nothing, as both lie in one section map; from 5 to 6 the block's
// columns go from 2, 4, 6 to 4, 6, 8, so only column 2 is quit and column 8 loaded.
void CSeamlessWorld3X3Division::MoveFarTerrainMaps(int32_t previousIndex)
{
    CTimeChecker checker("CSeamlessWorld3X3Division::Update() - far terrain map");
    const SlotIndices next = GetFarTerrainMapIndices(ColumnOf(m_curMapIndex), RowOf(m_curMapIndex));
    // The old list is computed again from the previous index and must match the order in which
    // m_farTerrainMaps still holds its maps.
    const SlotIndices old = GetFarTerrainMapIndices(ColumnOf(previousIndex), RowOf(previousIndex));
    std::array<CFarTerrainMap*, SLOTS> moved{};
    std::array<bool, SLOTS> taken{};
    for (size_t j = 0; j < SLOTS; ++j)
    {
        // -1 means no map, so it must not be paired with an old slot that also lay outside the
        // grid.
        if (next[j] == -1)
            continue;
        for (size_t i = 0; i < SLOTS; ++i)
            if (old[i] == next[j])
            {
                moved[j] = m_farTerrainMaps[i];
                taken[i] = true;
                break;
            }
    }
    // Far terrains are not cached as divisions are: one that leaves the block is quit at once and
    // loaded again on return.
    for (size_t i = 0; i < SLOTS; ++i)
        if (!taken[i] && m_farTerrainMaps[i])
            m_farTerrainMaps[i]->Quit();
    for (size_t j = 0; j < SLOTS; ++j)
        if (!moved[j] && next[j] != -1)
            moved[j] = CreateFarTerrainMap(next[j]);
    m_farTerrainMaps = moved;
}

void CSeamlessWorld3X3Division::MoveMaps(int32_t previousIndex)
{
    CTimeChecker checker("CSeamlessWorld3X3Division::Update() - section map");
    // m_neighbourIndices already describes the new block, while m_pMaps is still in the old order,
    // so the old indices are worked out again from the previous division.
    const SlotIndices old = GetNeighbourMapIndices(ColumnOf(previousIndex), RowOf(previousIndex));
    std::array<CSectionMapDivision*, SLOTS> moved{};
    std::array<bool, SLOTS> taken{};
    for (size_t m = 0; m < SLOTS; ++m)
    {
        if (m_neighbourIndices[m] == -1)
            continue;
        for (size_t i = 0; i < SLOTS; ++i)
            if (old[i] == m_neighbourIndices[m])
            {
                // Only the pointer changes its slot. A division that stays in the block is neither
                // detached nor reloaded.
                moved[m] = m_pMaps[i];
                taken[i] = true;
                break;
            }
    }
    for (size_t i = 0; i < SLOTS; ++i)
    {
        CSectionMapDivision* map = m_pMaps[i];
        if (taken[i] || !map)
            continue;
        // The result decides whether there is anything to take out of the shared lists, as the
        // result of SetAttached does in Update. A division that never finished loading was never
        // attached.
        if (map->SetDetached())
            DetachMap(map);
        // The key is the index from the old block, since slot i may now stand for another
        // division. A division is cached whether or not its load has finished.
        AddToCache(old[i], map);
    }
    for (size_t m = 0; m < SLOTS; ++m)
    {
        const int32_t index = m_neighbourIndices[m];
        if (moved[m] || index == -1)
            continue;
        // The cache is asked first, and a new load starts only when it has nothing. A division
        // taken back can be attached again in the same frame, as Update walks the slots after
        // this.
        moved[m] = TakeFromCache(index);
        if (!moved[m])
            moved[m] = CreateMap(index);
    }
    m_pMaps = moved;
}

bool CSeamlessWorld3X3Division::Update(const NiPoint3& position, CCamera* camera, float frameTime)
{
    if (!m_bInitialized)
        return false;
    static CStaticTimeChecker s_profile("CSeamlessWorld3X3Division::Update()");
    s_profile.Begin();
    bool changed = false;
    {
        CTimeChecker checker("CSeamlessWorld3X3Division::Update()");
        KASSERT(-1 != m_curMapIndex);
        // Kept before the index is overwritten, because both move functions rebuild the old block
        // from it.
        const int32_t previous = m_curMapIndex;
        const int32_t index = GetMapIndex(position);
        // A position that is not finite keeps the division the player was in.
        if (index != -1)
        {
            m_curMapIndex = index;
            m_viewer = position;
        }
        m_curMapArrayIndex = seamlessWorld::ST_CENTER;
        m_blockColumn = ColumnOf(m_curMapIndex) - 1;
        m_blockRow = RowOf(m_curMapIndex) - 1;
        m_currentSectionMap = m_curMapIndex;
        changed = previous != m_curMapIndex && previous != -1;
        if (changed)
        {
            // The neighbour indices must be renewed before MoveMaps, which reads them as its
            // target. MoveFarTerrainMaps works out both of its lists itself and needs only the new
            // current index.
            MoveFarTerrainMaps(previous);
            m_neighbourIndices = GetNeighbourMapIndices(ColumnOf(m_curMapIndex), RowOf(m_curMapIndex));
            m_curMapCenter = GetMapCenter(m_curMapIndex);
            MoveMaps(previous);
        }
        // Comes after the moves, so that a division the player has just walked back to is taken
        // from the cache before it could be released for its age.
        PurgeCache();
        UpdateLightConstants(changed);
        NiCamera* engineCamera = SeamlessEngineCamera(camera);
        for (CSectionMapDivision* map : m_pMaps)
        {
            // Divisions still loading are passed over and looked at again next frame, so a slow
            // load never holds up the frame.
            if (!map || !map->IsLoadFinished())
                continue;
            // Asked every frame, but AttachMap may run only once for each attachment, or the
            // division's root and terrain would be entered twice.
            if (map->SetAttached())
                AttachMap(map);
            map->Update(frameTime, camera);
        }
        for (CFarTerrainMap* map : m_farTerrainMaps)
            if (map && map->IsLoadFinished())
                map->Update(frameTime, engineCamera);
        // Runs every frame, not only after a move, because loader threads end at times of their
        // own.
        CFarTerrainMapThreadLoader::CloseEndedThreads();
        CSectionMapDivisionThreadLoader::CloseEndedThreads();
    }
    s_profile.End();
    return changed;
}

void CSeamlessWorld3X3Division::AttachMap(CSectionMapDivision* map)
{
    // The list holds counted references, so a root stays alive while it is listed. What is added
    // in this function has to be taken out again in DetachMap.
    if (NiNode* root = map->GetRootNode())
        m_attachedRoots.push_back(root);
    if (m_spWireABVPickRoot && map->GetWireABVPickNode())
        m_spWireABVPickRoot->AttachChild(map->GetWireABVPickNode());
    if (m_spPolyPickRoot && map->GetPolyPickNode())
        m_spPolyPickRoot->AttachChild(map->GetPolyPickNode());
    // Ground questions see exactly the attached divisions' terrains.
    m_terrainList.Add(&map->GetTerrain());
    // A division attached later shows the same fog as the others.
    const float fogColour[3] = {m_fogState.colour.r, m_fogState.colour.g, m_fogState.colour.b};
    map->SetFog(m_fogState.on, fogColour, m_fogState.depth, g_worldPassDistances.nearPlane,
                g_worldPassDistances.farPlane, m_fogState.nearAdjust);
}

void CSeamlessWorld3X3Division::DetachMap(CSectionMapDivision* map)
{
    // The counterpart of AttachMap. After it collision and ground queries no longer find the
    // division, although it may wait in the cache fully loaded.
    NiNode* root = map->GetRootNode();
    // A null root removes nothing, because AttachMap never enters one.
    m_attachedRoots.erase(std::remove(m_attachedRoots.begin(), m_attachedRoots.end(), root), m_attachedRoots.end());
    if (m_spWireABVPickRoot && map->GetWireABVPickNode())
        m_spWireABVPickRoot->DetachChild(map->GetWireABVPickNode());
    if (m_spPolyPickRoot && map->GetPolyPickNode())
        m_spPolyPickRoot->DetachChild(map->GetPolyPickNode());
    m_terrainList.Remove(&map->GetTerrain());
}

// ---- cache of divisions that left the block

void CSeamlessWorld3X3Division::AddToCache(int32_t mapIndex, CSectionMapDivision* map)
{
    // A division is either in a slot or in the cache, and TakeFromCache removes what it hands
    // back, so no entry of this index is expected.
    KASSERT(m_sectionMapCache.end() == m_sectionMapCache.find(mapIndex));
    auto found = m_sectionMapCache.find(mapIndex);
    if (found != m_sectionMapCache.end())
    {
        // Two divisions of one index: the older goes.
        found->second.map->RequestQuit();
        m_sectionMapCache.erase(found);
    }
    // The time is that of leaving the block, and PurgeCache measures the division's age from it.
    m_sectionMapCache[mapIndex] = {map, timeGetTime()};
}

CSectionMapDivision* CSeamlessWorld3X3Division::TakeFromCache(int32_t mapIndex)
{
    auto found = m_sectionMapCache.find(mapIndex);
    if (found == m_sectionMapCache.end())
        return nullptr;
    CSectionMapDivision* map = found->second.map;
    // The entry goes without RequestQuit, as the division passes back to a slot. When it leaves
    // again it gets a new time and the full ten seconds.
    m_sectionMapCache.erase(found);
    return map;
}

void CSeamlessWorld3X3Division::PurgeCache()
{
    // The clock is a 32-bit count of milliseconds: if the last purge was at 0xFFFFFF00 and the
    // clock now reads 0x100, the difference is still 512.
    const uint32_t now = timeGetTime();
    // The first call only starts the clock; otherwise the first interval would be measured from 0.
    if (!m_bPurgeClockStarted)
    {
        m_bPurgeClockStarted = true;
        m_lastPurgeTime = now;
        return;
    }
    // Unsigned differences keep working across the clock's wrap.
    if (now - m_lastPurgeTime < CACHE_PURGE_INTERVAL_MS)
        return;
    // Set even when nothing is old enough, so the cache is searched at most once per interval. A
    // lone division is thus released at the first search after its ten seconds, not at the exact
    // moment.
    m_lastPurgeTime = now;
    for (auto it = m_sectionMapCache.begin(); it != m_sectionMapCache.end(); ++it)
        if (now - it->second.time > CACHE_KEEP_MS)
        {
            it->second.map->RequestQuit();
            m_sectionMapCache.erase(it);
            // Stops after one release, which spreads the work: of three old divisions the last
            // goes two intervals after the first. The search follows the index, not the age.
            // Leaving here also avoids stepping an erased iterator.
            return;
        }
}

void CSeamlessWorld3X3Division::Release()
{
    // Asked once and remembered, so that the push mode is switched off exactly when it was
    // switched on here.
    const bool bank = CTerrainSectorBank::Exists();
    if (bank)
        CTerrainSectorBank::Get()->SetPushMode(true);
    for (CSectionMapDivision*& map : m_pMaps)
        if (map)
        {
            map->RequestQuit();
            map = nullptr;
        }
    for (CFarTerrainMap*& map : m_farTerrainMaps)
        if (map)
        {
            map->Quit();
            map = nullptr;
        }
    // Cached divisions are no longer in any slot, so they have to be asked to quit separately.
    for (auto& entry : m_sectionMapCache)
        entry.second.map->RequestQuit();
    m_sectionMapCache.clear();
    m_curMapIndex = -1;
    m_areaInfo = CDivisionAreaInfo();
    m_bInitialized = false;
    // The shared lists are emptied as a whole instead of calling DetachMap for each division,
    // since nothing stays attached.
    m_attachedRoots.clear();
    m_spWireABVPickRoot = nullptr;
    m_spPolyPickRoot = nullptr;
    m_terrainList.Clear();
    // The waits come after all the quit requests, so that every load has been told to end first.
    // The push mode stays on until both kinds of loader threads are gone.
    CSectionMapDivisionThreadLoader::WaitingForThreadExit();
    CFarTerrainMapThreadLoader::WaitingForThreadExit();
    if (bank)
        CTerrainSectorBank::Get()->SetPushMode(false);
}

// ---- developer switches

void CSeamlessWorld3X3Division::SetWireframe(bool on)
{
    for (CSectionMapDivision* map : m_pMaps)
        if (map && map->IsLoadFinished())
            map->SetWireframe(on);
}

void CSeamlessWorld3X3Division::ToggleWireframe()
{
    m_bWireframe = !m_bWireframe;
    SetWireframe(m_bWireframe);
}

void CSeamlessWorld3X3Division::SetTerrainWireframe(bool on)
{
    m_bTerrainWireframe = on;
    for (CSectionMapDivision* map : m_pMaps)
        if (map && map->IsLoadFinished())
            map->SetTerrainWireframe(on);
    // The far terrains take their wire shader (drawn white) or their own.
    const float white[3] = {1.0f, 1.0f, 1.0f};
    for (CFarTerrainMap* map : m_farTerrainMaps)
        if (map && map->IsLoadFinished())
        {
            map->SetAlternateShader(on);
            map->GetFarTerrain().SetShader(on, white);
        }
}

// ---- divisions by slot

CSectionMapDivision* CSeamlessWorld3X3Division::GetCurrentMap() const
{
    KASSERT(m_bInitialized);
    CSectionMapDivision* map = m_pMaps[static_cast<size_t>(m_curMapArrayIndex)];
    KASSERT(m_pMaps[m_curMapArrayIndex]);
    // Null here means that the centre division is still loading, which is normal after Init or a
    // fast move, so callers must test for it.
    return map && map->IsLoadFinished() ? map : nullptr;
}

namespace
{
// A division is a map for the worlds once its lights and background parameters are read.
CMapDivision* SeamlessWorldMapOf(CSectionMapDivision* division)
{
    // Two stages are needed: the callers pass only divisions whose load has finished, and this
    // asks for the lights as well.
    return division && division->IsLightLoadFinished() ? division : nullptr;
}
} // namespace

CMapDivision* CSeamlessWorld3X3Division::GetCurrentDivision() const
{
    // The flag is tested first because GetCurrentMap asserts it, while this function may be called
    // before Init and then answers null.
    return m_bInitialized ? SeamlessWorldMapOf(GetCurrentMap()) : nullptr;
}

CMapDivision* CSeamlessWorld3X3Division::GetNeighbourDivision(int32_t side) const
{
    // Rows grow with y: north is the bottom row of the block.
    static constexpr int32_t kSlotBySide[] = {-1, seamlessWorld::ST_LEFT, seamlessWorld::ST_RIGHT,
                                              seamlessWorld::ST_BOTTOM, seamlessWorld::ST_TOP};
    // Entry 0 of the table is a filler that lets the sides count from 1, and this test keeps it
    // from being used.
    if (!m_bInitialized || side < 1 || side > 4)
        return nullptr;
    return SeamlessWorldMapOf(GetMap(kSlotBySide[side]));
}

CSectionMapDivision* CSeamlessWorld3X3Division::GetMap(int32_t slot) const
{
    KASSERT(m_bInitialized);
    // GetSlotMap checks the range, so a slot number outside the block gives null instead of
    // reading past the array.
    CSectionMapDivision* map = GetSlotMap(slot);
    return map && map->IsLoadFinished() ? map : nullptr;
}

CSectionMapDivision* CSeamlessWorld3X3Division::GetSlotMap(int32_t slot) const
{
    return slot >= 0 && slot < SLOTS ? m_pMaps[static_cast<size_t>(slot)] : nullptr;
}

CFarTerrainMap* CSeamlessWorld3X3Division::GetFarTerrainMap(int32_t slot) const
{
    return slot >= 0 && slot < SLOTS ? m_farTerrainMaps[static_cast<size_t>(slot)] : nullptr;
}

// ---- places for the world-map windows and the network

bool CSeamlessWorld3X3Division::GetAreaGrid(int32_t areaIndex, int32_t& width, int32_t& height) const
{
    // Looked up with find, so asking for a missing area adds no entry. The outputs are left
    // untouched when the answer is false.
    const auto it = m_areaGrids.find(areaIndex);
    if (it == m_areaGrids.end())
        return false;
    width = it->second.first;
    height = it->second.second;
    return true;
}

void CSeamlessWorld3X3Division::SetAreaGrid(int32_t areaIndex, int32_t width, int32_t height)
{
    // A size without cells is ignored, and an entry already stored for the area stays as it was.
    if (width > 0 && height > 0)
        m_areaGrids[areaIndex] = std::make_pair(width, height);
}

void CSeamlessWorld3X3Division::SetAreaInfo(int32_t divisionsPerRow, float originX, float originY)
{
    m_blockArea.m_bInit = true;
    m_blockArea.m_rowLength = divisionsPerRow;
    m_blockArea.m_originX = originX;
    m_blockArea.m_originY = originY;
}

int32_t CSeamlessWorld3X3Division::GetCurrentMapBlockIndex() const
{
    const int32_t w = m_blockArea.m_rowLength;
    const int32_t d = m_currentSectionMap;
    if (w <= 0 || d < 0)
        return 0;
    // Halving column and row groups the divisions by 2 x 2. At a row length of 8, division 21 is
    // column 5, row 2, so block column 2, block row 1 and index 1 * 4 + 2 = 6.
    return (d % w) / 2 + ((d / w) / 2) * (w / 2);
}

NiPoint3 CSeamlessWorld3X3Division::GetSectionMapCenter(int32_t blockIndex) const
{
    KASSERT(m_blockArea.m_bInit);
    // A row of one division still has one block to a row (no division by 0).
    const int32_t blocksPerRow = m_blockArea.m_rowLength / 2 > 0 ? m_blockArea.m_rowLength / 2 : 1;
    // A negative block index is treated as block 0. With an origin of (-10240, -10240) and four
    // blocks to a row, block 6 is column 2, row 1, and its centre is (2560, -2560).
    const int32_t c = blockIndex >= 0 ? blockIndex % blocksPerRow : 0;
    const int32_t r = blockIndex >= 0 ? blockIndex / blocksPerRow : 0;
    return NiPoint3(static_cast<float>(c) * BLOCK_SIZE + BLOCK_SIZE / 2.0f + m_blockArea.m_originX,
                    static_cast<float>(r) * BLOCK_SIZE + BLOCK_SIZE / 2.0f + m_blockArea.m_originY, 0.0f);
}

NiPoint3 CSeamlessWorld3X3Division::GetBlockOrigin(int32_t n) const
{
    KASSERT(m_blockArea.m_bInit);
    // n counts single divisions here, not 2 x 2 blocks, and the result is the division's centre,
    // as in GetMapCenter. It reads m_blockArea, which Release leaves alone, so it still answers
    // after the world is released.
    const int32_t rowLength = m_blockArea.m_rowLength > 0 ? m_blockArea.m_rowLength : 1;
    const int32_t c = n >= 0 ? n % rowLength : 0;
    const int32_t r = n >= 0 ? n / rowLength : 0;
    return NiPoint3(static_cast<float>(c) * kSeamlessDivisionLenF + kSeamlessDivisionHalfLen + m_blockArea.m_originX,
                    static_cast<float>(r) * kSeamlessDivisionLenF + kSeamlessDivisionHalfLen + m_blockArea.m_originY,
                    0.0f);
}
