#include "client/scene/FootMark.h"

#include "client/game/GameInfo.h"
#include "client/util/Assert.h"

#include <vector>

ENTITY_IMPLEMENT_RTTI(CFootMark, CGameBaseObject);

CEntity* CFootMark::CreateEntity()
{
    return new CFootMark;
}

namespace
{
// The decals finished marks gave back, one list per foot (left at 1); main thread only.
std::vector<std::unique_ptr<CDecal>>& FootMarkDecalPool(int32_t leftFoot)
{
    static std::vector<std::unique_ptr<CDecal>> pools[2];
    std::vector<std::unique_ptr<CDecal>>& pool = pools[leftFoot ? 1 : 0];
    if (pool.capacity() < CFootMark::DECAL_POOL_SIZE)
        pool.reserve(CFootMark::DECAL_POOL_SIZE);
    return pool;
}
} // namespace

CFootMark::~CFootMark() = default;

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
    }
}

const char* CFootMark::TextureName(int32_t leftFoot)
{
    return leftFoot ? "footMark_L.dds" : "footMark_R.dds";
}

void CFootMark::Init(const NiPoint3& position, const NiPoint3& direction, float size, int32_t leftFoot)
{
    const int32_t vertices = CGameInfo::Exists() ? CGameInfo::Get()->GetDefaultShadowVertexCount() : 0;
    const NiColorA white(1.0f, 1.0f, 1.0f, 1.0f);
    m_leftFoot = leftFoot ? 1 : 0;
    m_elapsed = 0.0f;
    std::vector<std::unique_ptr<CDecal>>& pool = FootMarkDecalPool(leftFoot);
    if (!m_pDecal && !pool.empty())
    {
        m_pDecal = std::move(pool.back());
        pool.pop_back();
    }
    // A decal of this foot laid before keeps its shapes and shared properties.
    if (!m_pDecal || !m_pDecal->Recycle(size, size, vertices, DECAL_DEPTH, TextureName(leftFoot), white))
    {
        m_pDecal = std::make_unique<CDecal>();
        m_pDecal->Init(size, size, vertices, DECAL_DEPTH, TextureName(leftFoot), white);
        m_pDecal->ShareProperties(CDecal::SharedProperties(TextureName(leftFoot)));
    }
    m_pDecal->SetDirection(direction);
    m_pDecal->SetPosition(position);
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
        std::vector<std::unique_ptr<CDecal>>& pool = FootMarkDecalPool(m_leftFoot);
        if (pool.size() < DECAL_POOL_SIZE)
            pool.push_back(std::move(m_pDecal));
    }
    CGameBaseObject::OnRemove();
}
