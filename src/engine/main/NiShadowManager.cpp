/*
 * Keeps the tables of shadow techniques, shadow generators and shadow-writing materials that
 * shadow drawing looks up. Techniques and materials are plain pointers in fixed slots, while
 * generators sit in a vector of counted pointers. An index outside a table gives null, an empty
 * name or no change. A device check that finds the program model too low switches the manager off
 * and empties the technique slots and the generator list, but leaves the write materials in place.
 */
#include "engine/main/NiShadowManager.h"

NiShadowManager* NiShadowManager::ms_pkShadowManager = nullptr;

NiShadowTechnique::NiShadowTechnique(const NiFixedString& kName, const char* pcDirFragment, const char* pcPointFragment,
                                     const char* pcSpotFragment, bool bUseCubeMapForPointLight)
    : m_kName(kName),
      m_akFragment{NiFixedString(pcDirFragment), NiFixedString(pcPointFragment), NiFixedString(pcSpotFragment)},
      m_bUseCubeMapForPointLight(bUseCubeMapForPointLight)
{}

const NiFixedString& NiShadowTechnique::GetShadowFragmentName(unsigned int uiLightKind) const
{
    // Static, so that the reference returned for a kind of 3 or more stays valid after the call.
    static const NiFixedString s_kNone;
    return uiLightKind < 3 ? m_akFragment[uiLightKind] : s_kNone;
}

NiShadowTechnique* NiShadowManager::GetActiveShadowTechnique(uint16_t usID) const
{
    // Slots may be empty, and if two techniques share an identifier the lower slot wins.
    for (NiShadowTechnique* pkTechnique : m_apkActive)
        if (pkTechnique && pkTechnique->GetTechniqueID() == usID)
            return pkTechnique;
    return nullptr;
}

bool NiShadowManager::SetActiveShadowTechnique(unsigned int uiSlot, NiShadowTechnique* pkTechnique)
{
    if (uiSlot >= MAX_ACTIVE_SHADOWTECHNIQUES)
        return false;
    m_apkActive[uiSlot] = pkTechnique;
    if (pkTechnique)
        pkTechnique->SetActiveTechniqueSlot(static_cast<uint16_t>(uiSlot));
    return true;
}

void NiShadowManager::AddShadowGenerator(NiShadowGenerator* pkGenerator)
{
    if (pkGenerator)
        m_kGenerators.push_back(pkGenerator);
}

NiShadowGenerator* NiShadowManager::GetShadowGenerator(unsigned int uiIndex) const
{
    return uiIndex < m_kGenerators.size() ? static_cast<NiShadowGenerator*>(m_kGenerators[uiIndex]) : nullptr;
}

NiFragmentMaterial* NiShadowManager::GetShadowWriteMaterial(unsigned int uiIndex) const
{
    return uiIndex < SHADOW_WRITE_MATERIALS ? m_apkWriteMaterials[uiIndex] : nullptr;
}

void NiShadowManager::SetShadowWriteMaterial(unsigned int uiIndex, NiFragmentMaterial* pkMaterial)
{
    if (uiIndex < SHADOW_WRITE_MATERIALS)
        m_apkWriteMaterials[uiIndex] = pkMaterial;
}

bool NiShadowManager::ValidateShaderVersions(unsigned int uiVertexMajor, unsigned int, unsigned int uiPixelMajor,
                                             unsigned int)
{
    // Only the major versions count: vertex 3 with pixel 1 leaves the manager inactive.
    SetActive(uiVertexMajor > 1 && uiPixelMajor > 1);
    if (!m_bActive)
    {
        for (NiShadowTechnique*& pkTechnique : m_apkActive)
            pkTechnique = nullptr;
        // Switched off before the references go, because other holders may keep a generator alive.
        for (const NiShadowGeneratorPtr& spGenerator : m_kGenerators)
            if (spGenerator)
                spGenerator->SetActive(false);
        m_kGenerators.clear();
    }
    return m_bActive;
}

void NiShadowManager::RebuildActiveShadowMaps()
{
    for (const NiShadowGeneratorPtr& spGenerator : m_kGenerators)
        if (spGenerator && spGenerator->GetActive())
            spGenerator->MarkShadowMapsForRebuild();
}
