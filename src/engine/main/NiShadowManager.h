#pragma once
// The process-wide shadow manager as the standard material reads it: whether it is active,
// and the shadow technique held under each technique identifier. Nothing in the program makes
// one, so every shadow query finds it absent; a caller that draws shadows installs its own.
#include "engine/main/NiFixedString.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiShadowTechnique : public NiMemObject
{
public:
    // Fragment names for directional, point and spot lights.
    NiShadowTechnique(const NiFixedString& kName, const char* pcDirFragment, const char* pcPointFragment,
                      const char* pcSpotFragment, bool bUseCubeMapForPointLight);

    const NiFixedString& GetName() const { return m_kName; }
    // Light kind 0 directional, 1 point, 2 spot; an empty name for any other kind.
    const NiFixedString& GetShadowFragmentName(unsigned int uiLightKind) const;
    bool GetUseCubeMapForPointLight() const { return m_bUseCubeMapForPointLight; }
    uint16_t GetActiveTechniqueSlot() const { return m_usSlot; }
    uint16_t GetTechniqueID() const { return m_usID; }
    void SetActiveTechniqueSlot(uint16_t usSlot) { m_usSlot = usSlot; }
    void SetTechniqueID(uint16_t usID) { m_usID = usID; }

private:
    NiFixedString m_kName;
    NiFixedString m_akFragment[3];
    bool m_bUseCubeMapForPointLight;
    uint16_t m_usSlot = 0;
    uint16_t m_usID = 0;
};

class NiShadowManager : public NiMemObject
{
public:
    enum
    {
        MAX_ACTIVE_SHADOWTECHNIQUES = 4
    };

    // The installed manager, or null (the usual case).
    static NiShadowManager* GetShadowManager() { return ms_pkShadowManager; }
    // Installs a manager (null removes it); the caller keeps ownership.
    static void SetShadowManager(NiShadowManager* pkManager) { ms_pkShadowManager = pkManager; }

    bool GetActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    // The technique whose identifier is usID among the active slots, or null.
    NiShadowTechnique* GetActiveShadowTechnique(uint16_t usID) const;
    // Puts the technique (not owned) in a slot; false for a slot outside the four.
    bool SetActiveShadowTechnique(unsigned int uiSlot, NiShadowTechnique* pkTechnique);

private:
    bool m_bActive = false;
    NiShadowTechnique* m_apkActive[MAX_ACTIVE_SHADOWTECHNIQUES] = {};
    static NiShadowManager* ms_pkShadowManager;
};
