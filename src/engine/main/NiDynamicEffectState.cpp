/*
 * Keeps the set of effects that act on an object: lights and two kinds of projection in lists
 * sorted by effect index, and one slot each for the environment and fog maps. AddEffect and
 * RemoveEffect sort an effect into its place and renew the stamp, so a holder of the old stamp can
 * tell that the state changed. GetEffectOfObjectType answers lookups by number and passes over
 * effects that are switched off.
 */
#include "engine/main/NiDynamicEffectState.h"

#include "engine/main/NiTextureEffect.h"

NiDynamicEffectState::NiDynamicEffectState()
    : m_bMultiTexture(false), m_pkEnvMap(nullptr), m_pkFogMap(nullptr), m_uiStamp(NiShaderInputRevision::NewStamp())
{}

NiDynamicEffectState::~NiDynamicEffectState()
{
    m_kLights.RemoveAll();
    m_kProjLights.RemoveAll();
    m_kProjShadows.RemoveAll();
}

// Keeps the list in rising index order without duplicates. With indices 3 and 7 listed, 5 goes in
// before 7, 9 goes to the tail, and a second 7 changes nothing.
void NiDynamicEffectState::InsertByIndex(EffectList& kList, NiDynamicEffect* pkEffect)
{
    NiTListIterator kPos = kList.GetHeadPos();
    while (kPos)
    {
        // GetNext moves kPos on, so the entry's own position is kept for the insertion.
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

// Stops at the first match, which is enough because insertion lets no index in twice.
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

// Appends in source order without comparing indices, so the destination must start empty to end up
// sorted.
void NiDynamicEffectState::CopyList(const EffectList& kSource, EffectList& kDest)
{
    NiTListIterator kPos = kSource.GetHeadPos();
    while (kPos)
        kDest.AddTail(kSource.GetNext(kPos));
}

// Works the flag out afresh, since removing one texture effect may leave others behind.
void NiDynamicEffectState::UpdateTextureFlag()
{
    m_bMultiTexture = !m_kProjLights.IsEmpty() || !m_kProjShadows.IsEmpty() || m_pkEnvMap || m_pkFogMap;
}

void NiDynamicEffectState::AddEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    m_uiStamp = NiShaderInputRevision::NewStamp();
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
    // Other texture types are not stored, so the flag stays as it was, though the stamp has
    // already been renewed.
    default: return;
    }
    m_bMultiTexture = true;
}

void NiDynamicEffectState::RemoveEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    m_uiStamp = NiShaderInputRevision::NewStamp();
    NiTextureEffect* pkTexture = pkEffect->GetEffectType() == NiDynamicEffect::TEXTURE_EFFECT
                                     ? NiDynamicCast(NiTextureEffect, pkEffect)
                                     : nullptr;
    if (!pkTexture)
    {
        RemoveByIndex(m_kLights, pkEffect);
        return;
    }
    // Both lists and both slots are tried without asking the texture type, so the effect is found
    // wherever it was stored.
    RemoveByIndex(m_kProjLights, pkEffect);
    RemoveByIndex(m_kProjShadows, pkEffect);
    if (m_pkEnvMap == pkTexture)
        m_pkEnvMap = nullptr;
    if (m_pkFogMap == pkTexture)
        m_pkFogMap = nullptr;
    UpdateTextureFlag();
}

// The copy lists the same effects, not clones of them, and keeps the new stamp from its
// constructor. The caller owns it.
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

// The index counts only matching effects that are on. With three point lights on, off and on,
// index 1 gives the third. bAnyLight accepts every type above ambient, texture effects included,
// and then iEffectType is ignored.
NiDynamicEffect* NiDynamicEffectState::FindSwitchedOn(const EffectList& kList, int iEffectType, bool bAnyLight,
                                                      unsigned int uiIndex)
{
    unsigned int uiFound = 0;
    for (NiTListIterator kPos = kList.GetHeadPos(); kPos;)
    {
        NiDynamicEffect* pkEffect = kList.GetNext(kPos);
        if (!pkEffect || !pkEffect->GetSwitch())
            continue;
        const bool bMatch = bAnyLight ? pkEffect->GetEffectType() > NiDynamicEffect::AMBIENT_LIGHT
                                      : pkEffect->GetEffectType() == iEffectType;
        if (bMatch && uiFound++ == uiIndex)
            return pkEffect;
    }
    return nullptr;
}

NiDynamicEffect* NiDynamicEffectState::GetEffectOfObjectType(const NiDynamicEffectState* pkState,
                                                             unsigned int uiObjectType, unsigned int uiIndex)
{
    if (!pkState || uiObjectType < 1 || uiObjectType > 11)
        return nullptr;
    const int iType = static_cast<int>(uiObjectType);
    if (uiObjectType <= 4)
    {
        // Object types 2-4 are the effect types of point, directional and spot lights.
        if (NiDynamicEffect* pkEffect = FindSwitchedOn(pkState->m_kLights, iType, uiObjectType == 1, uiIndex))
            return pkEffect;
        // Adding 3 turns a plain light type into its shadow-casting form: 3, directional, becomes
        // 6. It is tried only when the first search finds nothing.
        return FindSwitchedOn(pkState->m_kLights, iType + 3, false, uiIndex);
    }
    // Types 5 to 7 name the shadow-casting forms directly and have no fallback to the plain ones.
    if (uiObjectType <= 7)
        return FindSwitchedOn(pkState->m_kLights, iType, false, uiIndex);
    switch (uiObjectType)
    {
    case 8: return pkState->m_pkEnvMap && pkState->m_pkEnvMap->GetSwitch() ? pkState->m_pkEnvMap : nullptr;
    case 11: return pkState->m_pkFogMap && pkState->m_pkFogMap->GetSwitch() ? pkState->m_pkFogMap : nullptr;
    // Every entry of the projection lists is a texture effect (type 8).
    case 9: return FindSwitchedOn(pkState->m_kProjShadows, 0, true, uiIndex);
    // Only type 10 arrives here, since the range check and the cases above take all the others.
    default: return FindSwitchedOn(pkState->m_kProjLights, 0, true, uiIndex);
    }
}
