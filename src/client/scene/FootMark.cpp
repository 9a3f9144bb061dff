#include "client/scene/FootMark.h"

#include "client/game/GameInfo.h"
#include "client/util/Assert.h"

ENTITY_IMPLEMENT_RTTI(CFootMark, CGameBaseObject);

CEntity* CFootMark::CreateEntity()
{
    return new CFootMark;
}

CFootMark::~CFootMark() = default;

const char* CFootMark::TextureName(int32_t leftFoot)
{
    return leftFoot ? "footMark_L.dds" : "footMark_R.dds";
}

void CFootMark::Init(const NiPoint3& position, const NiPoint3& direction, float size, int32_t leftFoot)
{
    const int32_t vertices = CGameInfo::Exists() ? CGameInfo::Get()->GetDefaultShadowVertexCount() : 0;
    m_pDecal = std::make_unique<CDecal>();
    m_pDecal->Init(size, size, vertices, DECAL_DEPTH, TextureName(leftFoot), NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    m_pDecal->ShareProperties(CDecal::SharedProperties(TextureName(leftFoot)));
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
        m_pDecal->OnRemove();
    CGameBaseObject::OnRemove();
}
