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
    static const NiFixedString s_kNone;
    return uiLightKind < 3 ? m_akFragment[uiLightKind] : s_kNone;
}

NiShadowTechnique* NiShadowManager::GetActiveShadowTechnique(uint16_t usID) const
{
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
