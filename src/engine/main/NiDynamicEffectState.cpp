#include "engine/main/NiDynamicEffectState.h"

#include "engine/main/NiTextureEffect.h"

NiDynamicEffectState::NiDynamicEffectState() : m_bMultiTexture(false), m_pkEnvMap(nullptr), m_pkFogMap(nullptr)
{}

NiDynamicEffectState::~NiDynamicEffectState()
{
    m_kLights.RemoveAll();
    m_kProjLights.RemoveAll();
    m_kProjShadows.RemoveAll();
}

void NiDynamicEffectState::InsertByIndex(EffectList& kList, NiDynamicEffect* pkEffect)
{
    NiTListIterator kPos = kList.GetHeadPos();
    while (kPos)
    {
        NiTListIterator kHere = kPos;
        NiDynamicEffect* pkEntry = kList.GetNext(kPos);
        if (pkEntry->GetIndex() == pkEffect->GetIndex())
            return;
        if (pkEntry->GetIndex() > pkEffect->GetIndex())
        {
            kList.InsertBefore(kHere, pkEffect);
            return;
        }
    }
    kList.AddTail(pkEffect);
}

bool NiDynamicEffectState::RemoveByIndex(EffectList& kList, const NiDynamicEffect* pkEffect)
{
    NiTListIterator kPos = kList.GetHeadPos();
    while (kPos)
    {
        NiTListIterator kHere = kPos;
        NiDynamicEffect* pkEntry = kList.GetNext(kPos);
        if (pkEntry->GetIndex() == pkEffect->GetIndex())
        {
            kList.RemovePos(kHere);
            return true;
        }
    }
    return false;
}

void NiDynamicEffectState::CopyList(const EffectList& kSource, EffectList& kDest)
{
    NiTListIterator kPos = kSource.GetHeadPos();
    while (kPos)
        kDest.AddTail(kSource.GetNext(kPos));
}

void NiDynamicEffectState::UpdateTextureFlag()
{
    m_bMultiTexture = !m_kProjLights.IsEmpty() || !m_kProjShadows.IsEmpty() || m_pkEnvMap || m_pkFogMap;
}

void NiDynamicEffectState::AddEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    NiTextureEffect* pkTexture = pkEffect->GetEffectType() == NiDynamicEffect::TEXTURE_EFFECT
                                     ? NiDynamicCast(NiTextureEffect, pkEffect)
                                     : nullptr;
    if (!pkTexture)
    {
        // Lights, and effects of other kinds, are sorted into the light list.
        InsertByIndex(m_kLights, pkEffect);
        return;
    }
    switch (pkTexture->GetTextureType())
    {
    case NiTextureEffect::PROJECTED_LIGHT: InsertByIndex(m_kProjLights, pkEffect); break;
    case NiTextureEffect::PROJECTED_SHADOW: InsertByIndex(m_kProjShadows, pkEffect); break;
    case NiTextureEffect::ENVIRONMENT_MAP: m_pkEnvMap = pkTexture; break;
    case NiTextureEffect::FOG_MAP: m_pkFogMap = pkTexture; break;
    default: return;
    }
    m_bMultiTexture = true;
}

void NiDynamicEffectState::RemoveEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    NiTextureEffect* pkTexture = pkEffect->GetEffectType() == NiDynamicEffect::TEXTURE_EFFECT
                                     ? NiDynamicCast(NiTextureEffect, pkEffect)
                                     : nullptr;
    if (!pkTexture)
    {
        RemoveByIndex(m_kLights, pkEffect);
        return;
    }
    RemoveByIndex(m_kProjLights, pkEffect);
    RemoveByIndex(m_kProjShadows, pkEffect);
    if (m_pkEnvMap == pkTexture)
        m_pkEnvMap = nullptr;
    if (m_pkFogMap == pkTexture)
        m_pkFogMap = nullptr;
    UpdateTextureFlag();
}

NiDynamicEffectState* NiDynamicEffectState::Copy() const
{
    NiDynamicEffectState* pkCopy = new NiDynamicEffectState;
    CopyList(m_kLights, pkCopy->m_kLights);
    CopyList(m_kProjLights, pkCopy->m_kProjLights);
    CopyList(m_kProjShadows, pkCopy->m_kProjShadows);
    pkCopy->m_pkEnvMap = m_pkEnvMap;
    pkCopy->m_pkFogMap = m_pkFogMap;
    pkCopy->m_bMultiTexture = m_bMultiTexture;
    return pkCopy;
}
