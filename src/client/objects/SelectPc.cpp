#include "client/objects/SelectPc.h"

#include "client/game/GameInfo.h"
#include "client/scene/SceneObject.h"
#include "client/tables/PcShape.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"

#include <new>

ENTITY_IMPLEMENT_RTTI(CSelectPc, CCharacter);

CEntity* CSelectPc::CreateEntity()
{
    return new (std::nothrow) CSelectPc;
}

int32_t CSelectPc::Init(const NiPoint3& position, const NiPoint3& direction, const SPcShape& appearance)
{
    m_tribeGenderType = appearance.GetTribeGenderType();
    const int32_t shadowBlock = CGameInfo::Exists() ? CGameInfo::Get()->GetDefaultShadowBlock() : 0;
    const int32_t shadowTextureSize = CGameInfo::Exists() ? CGameInfo::Get()->GetDefaultShadowTextureSize() : 0;
    if (!InitSceneObjectWithPartSkinnedModel(appearance, position, direction, shadowBlock, shadowTextureSize, 1))
        return 0;
    m_pSceneObject->OnMessage(nullptr, ENTM_MODEL_SETUP, 0, 0);
    m_pSceneObject->OnMessage(nullptr, ENTM_RESET_FACE_MORPH, 0, 0);
    m_pSceneObject->SetFog(false, NiColor(1.0f, 1.0f, 1.0f), 1.0f, 0.0f);
    intptr_t result = 0;
    for (int32_t aniId : END_CALLBACK_ANIMATIONS)
        result = OnMessage(this, ENTM_REGISTER_ANIMATION_END, aniId, 0);
    return static_cast<int32_t>(result);
}

intptr_t CSelectPc::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    if (id == ENTM_ANIMATION_END)
    {
        for (int32_t shot : SHOT_ANIMATIONS)
            if (a1 == shot)
                OnMessage(this, ENTM_SET_ANIMATION, CAST_ANIMATION, 0);
    }
    else if (id == ENTM_WEAPON_PLACEMENT)
    {
        CGameObject::OnMessage(sender, id, a1, a2);
    }
    return CCharacter::OnMessage(sender, id, a1, a2);
}

bool CSelectPc::UpdateBasic(float, float)
{
    KASSERT_TEXT(false, "do not use !!");
    return false;
}

bool CSelectPc::Update(float dt, float t)
{
    {
        CTimeChecker scope("CCharacter Super::Update()", 20);
        CGameObject::Update(dt, t);
        ApplyWorldFog(m_pSceneObject);
    }
    UpdateTimers(dt);
    return false;
}

int32_t CSelectPc::UpdateShadow(bool throttled)
{
    return CCharacter::UpdateShadow(throttled);
}

const SPcShape* CSelectPc::GetPcShape()
{
    const auto* pPcShape = reinterpret_cast<const SPcShape*>(OnMessage(this, ENTM_GET_APPEARANCE, 0, 0));
    KASSERT(pPcShape);
    return pPcShape;
}
