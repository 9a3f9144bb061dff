/*
 * Ties shadow maps to one light and keeps both sides in step: the constructor registers the
 * generator with the light, SetActive switches the light's shadow casting along with the flag, and
 * the destructor undoes both. The light is held by a plain pointer, so DetachDynamicEffect has to
 * be called before the light goes.
 */
#include "engine/main/NiShadowGenerator.h"

#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiNode.h"

#include <algorithm>
#include <cstring>

NiShadowMap::NiShadowMap(NiTexture* pkTexture) : m_spTexture(pkTexture)
{
    std::memset(m_afWorldToShadowMap, 0, sizeof(m_afWorldToShadowMap));
    // Indices 0, 5, 10 and 15 are the diagonal of the 4x4 matrix, so a new map starts with the
    // identity.
    for (unsigned int i = 0; i < 4; i++)
        m_afWorldToShadowMap[i * 5] = 1.0f;
}

void NiShadowMap::SetWorldToShadowMap(const float afMatrix[16])
{
    std::memcpy(m_afWorldToShadowMap, afMatrix, sizeof(m_afWorldToShadowMap));
}

NiShadowGenerator::NiShadowGenerator(NiDynamicEffect* pkLight) : m_pkLight(pkLight)
{
    if (m_pkLight)
        m_pkLight->SetShadowGenerator(this);
}

NiShadowGenerator::~NiShadowGenerator()
{
    // A light that has since been given another generator is left untouched.
    if (m_pkLight && m_pkLight->GetShadowGenerator() == this)
    {
        m_pkLight->SetShadowCasting(false);
        m_pkLight->SetShadowGenerator(nullptr);
    }
}

void NiShadowGenerator::SetActive(bool bActive)
{
    m_usFlags = static_cast<uint16_t>(bActive ? m_usFlags | ACTIVE_MASK : m_usFlags & ~ACTIVE_MASK);
    if (m_pkLight)
        m_pkLight->SetShadowCasting(bActive);
}

void NiShadowGenerator::AttachUnaffectedReceiver(NiAVObject* pkObject)
{
    if (pkObject && std::find(m_kUnaffectedReceivers.begin(), m_kUnaffectedReceivers.end(), pkObject) ==
                        m_kUnaffectedReceivers.end())
        m_kUnaffectedReceivers.push_back(pkObject);
}

bool NiShadowGenerator::IsUnaffectedReceiver(const NiGeometry* pkGeometry) const
{
    // The walk starts at the geometry itself and climbs through its parents, so one listed node
    // covers its whole subtree.
    for (const NiAVObject* pkObject = pkGeometry; pkObject; pkObject = pkObject->GetParent())
        if (std::find(m_kUnaffectedReceivers.begin(), m_kUnaffectedReceivers.end(), pkObject) !=
            m_kUnaffectedReceivers.end())
            return true;
    return false;
}

NiShadowMap* NiShadowGenerator::GetOwnedShadowMap(unsigned int uiIndex) const
{
    return uiIndex < m_kShadowMaps.size() ? static_cast<NiShadowMap*>(m_kShadowMaps[uiIndex]) : nullptr;
}

NiShadowMap* NiShadowGenerator::RetrieveShadowMap(const NiGeometry*) const
{
    // AddShadowMap accepts null, so empty entries are passed over.
    for (const NiShadowMapPtr& spMap : m_kShadowMaps)
        if (spMap)
            return spMap;
    return nullptr;
}

void NiShadowGenerator::MarkShadowMapsForRebuild()
{
    for (const NiShadowMapPtr& spMap : m_kShadowMaps)
        if (spMap)
            spMap->SetContentsValid(false);
}
