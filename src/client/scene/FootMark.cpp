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
// A decal a finished mark gave back, with the most terrain vertices it has been laid with: the
// renderer's buffers of its terrain shape have grown to that many and stay with it.
struct SSpareDecal
{
    std::unique_ptr<CDecal> decal;
    int64_t laidVertices = 0;
};

// The decals finished marks gave back, one list per foot (left at 1); main thread only.
std::vector<SSpareDecal>& FootMarkDecalPool(int32_t leftFoot)
{
    static std::vector<SSpareDecal> pools[2];
    std::vector<SSpareDecal>& pool = pools[leftFoot ? 1 : 0];
    if (pool.capacity() < CFootMark::DECAL_POOL_SIZE)
        pool.reserve(CFootMark::DECAL_POOL_SIZE);
    return pool;
}

// The decals of each foot's marks in the world (taken or made by a mark, not yet given back).
size_t& FootMarkDecalsOut(int32_t leftFoot)
{
    static size_t out[2] = {0, 0};
    return out[leftFoot ? 1 : 0];
}

// The spare to lay where a mark needs that many terrain vertices: the latest given back that has
// been laid with as many or more and with the fewest such (a mark over one cell takes a decal that
// has covered one cell, one over four cells a decal that has covered four), else the one laid with
// the most. A decal laid with more vertices than ever before makes the renderer grow its buffers.
size_t ChooseSpareDecal(const std::vector<SSpareDecal>& pool, int64_t needed)
{
    size_t fitting = pool.size();
    size_t largest = pool.size() - 1;
    for (size_t i = pool.size(); i-- > 0;)
    {
        const int64_t laid = pool[i].laidVertices;
        if (laid == needed)
            return i;
        if (laid > needed && (fitting == pool.size() || laid < pool[fitting].laidVertices))
            fitting = i;
        if (laid > pool[largest].laidVertices)
            largest = i;
    }
    return fitting != pool.size() ? fitting : largest;
}

// Near the position, the place where a mark covers the most terrain cells (a corner of four).
NiPoint3 WidestMarkPlace(const NiPoint3& position)
{
    const float cell = CDecal::TERRAIN_CELL_SIZE;
    const float size = CFootMark::MARK_SIZE;
    NiPoint3 corner(std::round(position.x / cell) * cell + 0.25f * size,
                    std::round(position.y / cell) * cell + 0.25f * size, position.z);
    return CDecal::TerrainVertexCountAt(corner, size, size) > CDecal::TerrainVertexCountAt(position, size, size)
               ? corner
               : position;
}
} // namespace

CFootMark::~CFootMark() = default;

void CFootMark::ReserveDecals(size_t perFoot, const NiPoint3& position, const NiPoint3& direction)
{
    const NiPoint3 place = WidestMarkPlace(position);
    for (int32_t foot : {0, 1})
    {
        std::vector<SSpareDecal>& pool = FootMarkDecalPool(foot);
        while (pool.size() + FootMarkDecalsOut(foot) < perFoot && pool.size() < DECAL_POOL_SIZE)
        {
            std::unique_ptr<CDecal> spare = MakeDecal(place, direction, MARK_SIZE, foot);
            const int64_t laid = spare->GetTerrainVertexCount();
            pool.push_back(SSpareDecal{std::move(spare), laid});
        }
    }
}

size_t CFootMark::GetDecalPoolCount(int32_t leftFoot)
{
    return FootMarkDecalPool(leftFoot).size();
}

void CFootMark::ReleaseDecalPool()
{
    for (int32_t foot : {0, 1})
    {
        // Cleared, not swapped: the room for the next map's marks stays.
        FootMarkDecalPool(foot).clear();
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
    std::vector<SSpareDecal>& pool = FootMarkDecalPool(leftFoot);
    if (!m_pDecal && !pool.empty())
    {
        const size_t chosen = ChooseSpareDecal(pool, CDecal::TerrainVertexCountAt(position, size, size));
        m_pDecal = std::move(pool[chosen].decal);
        m_laidVertices = pool[chosen].laidVertices;
        // Erased in place: the others keep the order they were given back in.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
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
        const size_t wanted = taken || out < DECAL_GROWTH_FROM ? 0 : std::min(out / 2, DECAL_POOL_SIZE - pool.size());
        for (size_t i = 0; i < wanted; ++i)
        {
            std::unique_ptr<CDecal> spare = MakeDecal(position, direction, size, leftFoot);
            const int64_t laid = spare->GetTerrainVertexCount();
            pool.push_back(SSpareDecal{std::move(spare), laid});
        }
    }
    ++FootMarkDecalsOut(m_leftFoot);
    m_laidVertices = std::max<int64_t>(m_laidVertices, m_pDecal->GetTerrainVertexCount());
}

bool CFootMark::Update(float dt, float)
{
    m_elapsed += dt;
    const float alpha = 1.0f - m_elapsed * m_fadeRate;
    if (alpha <= 0.0f)
        return true;
    if (m_pDecal)
        m_pDecal->SetAlpha(alpha);
    return false;
}

int32_t CFootMark::Render(CRenderer* renderer)
{
    if (m_pDecal)
        m_pDecal->Render(renderer);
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
        std::vector<SSpareDecal>& pool = FootMarkDecalPool(m_leftFoot);
        if (pool.size() < DECAL_POOL_SIZE)
            pool.push_back(SSpareDecal{std::move(m_pDecal), m_laidVertices});
    }
    CGameBaseObject::OnRemove();
}
