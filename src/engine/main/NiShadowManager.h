#pragma once
// The process-wide shadow manager as the standard material and the renderer read it: whether it
// is active, the shadow technique held under each technique identifier, the lights' shadow
// generators it keeps and the materials that write shadow maps. Nothing in the program makes one,
// so every shadow query finds it absent; a caller that draws shadows installs its own.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiShadowGenerator.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <vector>

class NiFragmentMaterial;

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
        MAX_ACTIVE_SHADOWTECHNIQUES = 4,
        // Materials that draw depth into directional, point (cube) and spot shadow maps.
        SHADOW_WRITE_MATERIALS = 3
    };

    // The installed manager, or null (the usual case).
    static NiShadowManager* GetShadowManager() { return ms_pkShadowManager; }
    // Installs a manager (null removes it); the caller keeps ownership.
    // The manager and its switch are inputs of the standard material's shader choice.
    static void SetShadowManager(NiShadowManager* pkManager)
    {
        NiShaderInputRevision::MoveIfChanged(ms_pkShadowManager, pkManager);
        ms_pkShadowManager = pkManager;
    }

    bool GetActive() const { return m_bActive; }
    void SetActive(bool bActive)
    {
        NiShaderInputRevision::MoveIfChanged(m_bActive, bActive);
        m_bActive = bActive;
    }
    // The technique whose identifier is usID among the active slots, or null.
    NiShadowTechnique* GetActiveShadowTechnique(uint16_t usID) const;
    // The technique in a slot (0-3), or null.
    NiShadowTechnique* GetActiveShadowTechniqueInSlot(unsigned int uiSlot) const
    {
        return uiSlot < MAX_ACTIVE_SHADOWTECHNIQUES ? m_apkActive[uiSlot] : nullptr;
    }
    // Puts the technique (not owned) in a slot; false for a slot outside the four.
    bool SetActiveShadowTechnique(unsigned int uiSlot, NiShadowTechnique* pkTechnique);

    // The generators the manager keeps (one reference each).
    void AddShadowGenerator(NiShadowGenerator* pkGenerator);
    unsigned int GetShadowGeneratorCount() const { return static_cast<unsigned int>(m_kGenerators.size()); }
    NiShadowGenerator* GetShadowGenerator(unsigned int uiIndex) const;

    // The material that writes the shadow maps of one kind (not owned), or null.
    NiFragmentMaterial* GetShadowWriteMaterial(unsigned int uiIndex) const;
    void SetShadowWriteMaterial(unsigned int uiIndex, NiFragmentMaterial* pkMaterial);

    // The new device's program versions: shadows need programs of model 2 or better for both
    // stages; below that the manager turns itself off and lets go of its techniques and
    // generators. The answer is whether it is active.
    bool ValidateShaderVersions(unsigned int uiVertexMajor, unsigned int uiVertexMinor, unsigned int uiPixelMajor,
                                unsigned int uiPixelMinor);
    // After a device reset: the maps of every active generator are to be drawn again.
    void RebuildActiveShadowMaps();

private:
    bool m_bActive = false;
    NiShadowTechnique* m_apkActive[MAX_ACTIVE_SHADOWTECHNIQUES] = {};
    std::vector<NiShadowGeneratorPtr> m_kGenerators;
    NiFragmentMaterial* m_apkWriteMaterials[SHADOW_WRITE_MATERIALS] = {};
    static NiShadowManager* ms_pkShadowManager;
};
