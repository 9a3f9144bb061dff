#include "client/scene/FootMark.h"

#include "client/game/GameInfo.h"
#include "client/util/Assert.h"

#include <algorithm>
#include <cmath>
#include <vector>

ENTITY_IMPLEMENT_RTTI(CFootMark, CGameBaseObject);

CEntity* CFootMark::CreateEntity()
{
    return new CFootMark;
}

namespace
{
// The decals finished marks gave back, of one foot, by the most terrain vertices each has been
// laid with (the renderer's buffers of its terrain shape have grown to that many and stay with
// it): one list per count, the counts rising, each list in the order its decals were given back.
// A mark finds its decal at the end of one list instead of looking over every spare (a crowd's
// pools hold thousands). Main thread only.
class CSpareDecals
{
public:
    size_t Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }

    void Give(std::unique_ptr<CDecal> decal, int64_t laidVertices)
    {
        ListOf(laidVertices).decals.push_back(std::move(decal));
        ++m_count;
    }

    // The list of that count made now with its room, so that the decals given back later with it
    // allocate nothing.
    void Prepare(int64_t laidVertices) { ListOf(laidVertices); }

    // The spare to lay where a mark needs that many terrain vertices: the latest given back of
    // those laid with as many, else of those laid with the fewest above, else of those laid with
    // the most (a decal laid with more vertices than ever before makes the renderer grow its
    // buffers). Not to be asked while empty.
    std::unique_ptr<CDecal> Take(int64_t needed, int64_t& laidVertices)
    {
        SList* chosen = nullptr;
        for (SList& list : m_lists)
        {
            if (list.decals.empty())
                continue;
            if (list.laid >= needed)
            {
                chosen = &list;
                break;
            }
            chosen = &list;
        }
        laidVertices = chosen->laid;
        std::unique_ptr<CDecal> decal = std::move(chosen->decals.back());
        chosen->decals.pop_back();
        --m_count;
        return decal;
    }

    // Emptied; the lists keep their room for the next map's marks.
    void Clear()
    {
        for (SList& list : m_lists)
            list.decals.clear();
        m_count = 0;
    }

private:
    struct SList
    {
        int64_t laid = 0;
        std::vector<std::unique_ptr<CDecal>> decals;
    };
    // The counts a foot's marks are laid with are few (4, 6 and 9 vertices for a mark smaller
    // than a cell).
    static constexpr size_t COUNTS_KEPT = 8;

    SList& ListOf(int64_t laidVertices)
    {
        if (m_lists.capacity() < COUNTS_KEPT)
            m_lists.reserve(COUNTS_KEPT);
        auto at = std::lower_bound(m_lists.begin(), m_lists.end(), laidVertices,
                                   [](const SList& list, int64_t laid) { return list.laid < laid; });
        if (at == m_lists.end() || at->laid != laidVertices)
        {
            at = m_lists.insert(at, SList{laidVertices, {}});
            at->decals.reserve(CFootMark::DECAL_POOL_SIZE);
        }
        return *at;
    }

    std::vector<SList> m_lists;
    size_t m_count = 0;
};

// One pool per foot (left at 1).
CSpareDecals& FootMarkDecalPool(int32_t leftFoot)
{
    static CSpareDecals pools[2];
    return pools[leftFoot ? 1 : 0];
}

// The decals of each foot's marks in the world (taken or made by a mark, not yet given back).
size_t& FootMarkDecalsOut(int32_t leftFoot)
{
    static size_t out[2] = {0, 0};
    return out[leftFoot ? 1 : 0];
}

// The terrain cells' corner nearest the position, at its height.
NiPoint3 NearestCellCorner(const NiPoint3& position)
{
    const float cell = CDecal::TERRAIN_CELL_SIZE;
    return NiPoint3(std::round(position.x / cell) * cell, std::round(position.y / cell) * cell, position.z);
}

// Near the position, the place where a mark covers the most terrain cells (a corner of four).
NiPoint3 WidestMarkPlace(const NiPoint3& position)
{
    const float size = CFootMark::MARK_SIZE;
    const NiPoint3 corner = NearestCellCorner(position) + NiPoint3(0.25f * size, 0.25f * size, 0.0f);
    return CDecal::TerrainVertexCountAt(corner, size, size) > CDecal::TerrainVertexCountAt(position, size, size)
               ? corner
               : position;
}
} // namespace

CFootMark::~CFootMark() = default;

void CFootMark::ReserveDecals(size_t perFoot, const NiPoint3& position, const NiPoint3& direction)
{
    const NiPoint3 place = WidestMarkPlace(position);
    // The counts of terrain vertices a mark is laid with: within a cell, across one side of it,
    // across a corner (the lists of the decals given back with them made now).
    const float cell = CDecal::TERRAIN_CELL_SIZE;
    const NiPoint3 corner = NearestCellCorner(position);
    int64_t counts[4];
    size_t countIndex = 0;
    for (const float dx : {0.5f * cell, 0.0f})
        for (const float dy : {0.5f * cell, 0.0f})
            counts[countIndex++] = CDecal::TerrainVertexCountAt(corner + NiPoint3(dx, dy, 0.0f), MARK_SIZE, MARK_SIZE);
    for (int32_t foot : {0, 1})
    {
        CSpareDecals& pool = FootMarkDecalPool(foot);
        for (const int64_t count : counts)
            pool.Prepare(count);
        while (pool.Count() + FootMarkDecalsOut(foot) < perFoot && pool.Count() < DECAL_POOL_SIZE)
        {
            std::unique_ptr<CDecal> spare = MakeDecal(place, direction, MARK_SIZE, foot);
            const int64_t laid = spare->GetTerrainVertexCount();
            pool.Give(std::move(spare), laid);
        }
    }
}

size_t CFootMark::GetDecalPoolCount(int32_t leftFoot)
{
    return FootMarkDecalPool(leftFoot).Count();
}

void CFootMark::ReleaseDecalPool()
{
    for (int32_t foot : {0, 1})
    {
        FootMarkDecalPool(foot).Clear();
        FootMarkDecalsOut(foot) = 0;
    }
}

size_t CFootMark::GetDecalsOutCount(int32_t leftFoot)
{
    return FootMarkDecalsOut(leftFoot);
}

std::unique_ptr<CDecal> CFootMark::MakeDecal(const NiPoint3& position, const NiPoint3& direction, float size,
                                             int32_t leftFoot)
{
    const int32_t vertices = CGameInfo::Exists() ? CGameInfo::Get()->GetDefaultShadowVertexCount() : 0;
    auto decal = std::make_unique<CDecal>();
    decal->Init(size, size, vertices, DECAL_DEPTH, TextureName(leftFoot), NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    decal->ShareProperties(CDecal::SharedProperties(TextureName(leftFoot)));
    decal->SetDirection(direction);
    decal->SetPosition(position);
    return decal;
}

const char* CFootMark::TextureName(int32_t leftFoot)
{
    return leftFoot ? "footMark_L.dds" : "footMark_R.dds";
}

void CFootMark::Init(const NiPoint3& position, const NiPoint3& direction, float size, int32_t leftFoot)
{
    const int32_t vertices = CGameInfo::Exists() ? CGameInfo::Get()->GetDefaultShadowVertexCount() : 0;
    const NiColorA white(1.0f, 1.0f, 1.0f, 1.0f);
    // A mark laid again keeps its decal (and its place among the foot's marks out).
    const bool counted = m_pDecal != nullptr;
    if (counted)
    {
        size_t& before = FootMarkDecalsOut(m_leftFoot);
        before -= before > 0 ? 1 : 0;
    }
    m_leftFoot = leftFoot ? 1 : 0;
    m_elapsed = 0.0f;
    CSpareDecals& pool = FootMarkDecalPool(leftFoot);
    if (!m_pDecal && !pool.Empty())
        m_pDecal = pool.Take(CDecal::TerrainVertexCountAt(position, size, size), m_laidVertices);
    // A decal of this foot laid before keeps its shapes and shared properties.
    if (m_pDecal && m_pDecal->Recycle(size, size, vertices, DECAL_DEPTH, TextureName(leftFoot), white))
    {
        m_pDecal->SetDirection(direction);
        m_pDecal->SetPosition(position);
    }
    else
    {
        const bool taken = m_pDecal != nullptr;
        m_pDecal = MakeDecal(position, direction, size, leftFoot);
        m_laidVertices = 0;
        // None waiting: more marks of this foot are in the world than ever before. Half as many
        // decals again as are out are made now, laid here once so that their shapes and renderer
        // data are made too, and wait for the marks of a crowd that swings above its last peak.
        const size_t out = FootMarkDecalsOut(m_leftFoot);
        const size_t wanted = taken || out < DECAL_GROWTH_FROM ? 0 : std::min(out / 2, DECAL_POOL_SIZE - pool.Count());
        for (size_t i = 0; i < wanted; ++i)
        {
            std::unique_ptr<CDecal> spare = MakeDecal(position, direction, size, leftFoot);
            const int64_t laid = spare->GetTerrainVertexCount();
            pool.Give(std::move(spare), laid);
        }
    }
    ++FootMarkDecalsOut(m_leftFoot);
    m_laidVertices = std::max<int64_t>(m_laidVertices, m_pDecal->GetTerrainVertexCount());
}

bool CFootMark::Update(float dt, float)
{
    // The fade reaches the decal when the mark is handed to be drawn (Render): the update reads
    // and writes the mark alone.
    m_elapsed += dt;
    return FadeAlpha() <= 0.0f;
}

int32_t CFootMark::Render(CRenderer* renderer)
{
    if (!m_pDecal)
        return 0;
    // The decal's colours are written where its root is handed over, whose calls have asked for
    // the decal's own lines a few marks ahead: one visit of the decal a frame, not two. A mark
    // past its end (its last update took it out) keeps the alpha it last had.
    const float alpha = FadeAlpha();
    m_pDecal->WarmUpAlpha();
    m_pDecal->Render(renderer);
    if (alpha > 0.0f)
        m_pDecal->SetAlpha(alpha);
    return 0;
}

const NiPoint3& CFootMark::GetPosition()
{
    static const NiPoint3 zero(0.0f, 0.0f, 0.0f);
    KASSERT_TEXT(false, "");
    return zero;
}

void CFootMark::SetPosition(const NiPoint3&)
{
    KASSERT_TEXT(false, "");
}

void CFootMark::OnRemove()
{
    if (m_pDecal)
    {
        m_pDecal->OnRemove();
        size_t& out = FootMarkDecalsOut(m_leftFoot);
        out -= out > 0 ? 1 : 0;
        CSpareDecals& pool = FootMarkDecalPool(m_leftFoot);
        if (pool.Count() < DECAL_POOL_SIZE)
            pool.Give(std::move(m_pDecal), m_laidVertices);
    }
    CGameBaseObject::OnRemove();
}
