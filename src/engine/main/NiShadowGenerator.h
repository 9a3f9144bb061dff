#pragma once
// The shadow side of a light: its shadow maps (a texture and the matrix that takes world
// positions into it), the receivers it leaves alone, the technique its maps are sampled with and
// the bias values the shadow programs read. While a generator is active its light is drawn as the
// shadow-casting form of its kind.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTexture.h"

#include <cstdint>
#include <vector>

class NiAVObject;
class NiDynamicEffect;
class NiGeometry;
class NiShadowTechnique;

class NiShadowMap : public NiRefObject
{
public:
    explicit NiShadowMap(NiTexture* pkTexture = nullptr);

    NiTexture* GetTexture() const { return m_spTexture; }
    void SetTexture(NiTexture* pkTexture) { m_spTexture = pkTexture; }
    // Row by row, for column vectors: this matrix times a world position gives the map's clip
    // position (the shader constant is its transpose).
    const float* GetWorldToShadowMap() const { return m_afWorldToShadowMap; }
    void SetWorldToShadowMap(const float afMatrix[16]);
    // Texturing-property clamp (0-3) and filter (0-5) modes the map is sampled with.
    unsigned int GetClampMode() const { return m_uiClampMode; }
    unsigned int GetFilterMode() const { return m_uiFilterMode; }
    void SetClampMode(unsigned int uiMode) { m_uiClampMode = uiMode; }
    void SetFilterMode(unsigned int uiMode) { m_uiFilterMode = uiMode; }
    // Cleared when the device drops what was drawn into the map; set by whoever draws it again.
    bool GetContentsValid() const { return m_bContentsValid; }
    void SetContentsValid(bool bValid) { m_bContentsValid = bValid; }

private:
    NiTexturePtr m_spTexture;
    float m_afWorldToShadowMap[16];
    unsigned int m_uiClampMode = 0;
    unsigned int m_uiFilterMode = 0;
    bool m_bContentsValid = true;
};
NiSmartPointer(NiShadowMap);

class NiShadowGenerator : public NiRefObject
{
public:
    enum
    {
        ACTIVE_MASK = 0x0008
    };

    // The generator of the light (which learns of it); the light keeps no reference.
    explicit NiShadowGenerator(NiDynamicEffect* pkLight);
    ~NiShadowGenerator() override;

    NiDynamicEffect* GetAssignedDynamicEffect() const { return m_pkLight; }
    // The light is told when it goes; the generator is then without one.
    void DetachDynamicEffect() { m_pkLight = nullptr; }

    uint16_t GetFlags() const { return m_usFlags; }
    bool GetActive() const { return (m_usFlags & ACTIVE_MASK) != 0; }
    // Also turns the light into its shadow-casting form or back.
    void SetActive(bool bActive);

    // The receiver and everything below it are left out of this light's shadows.
    void AttachUnaffectedReceiver(NiAVObject* pkObject);
    void DetachAllUnaffectedReceivers() { m_kUnaffectedReceivers.clear(); }
    bool IsUnaffectedReceiver(const NiGeometry* pkGeometry) const;

    unsigned int GetShadowMapCount() const { return static_cast<unsigned int>(m_kShadowMaps.size()); }
    NiShadowMap* GetOwnedShadowMap(unsigned int uiIndex) const;
    void AddShadowMap(NiShadowMap* pkMap) { m_kShadowMaps.push_back(pkMap); }
    void RemoveAllShadowMaps() { m_kShadowMaps.clear(); }
    // The map a geometry is shadowed with: the first one present.
    NiShadowMap* RetrieveShadowMap(const NiGeometry* pkGeometry) const;

    NiShadowTechnique* GetShadowTechnique() const { return m_pkTechnique; }
    void SetShadowTechnique(NiShadowTechnique* pkTechnique) { m_pkTechnique = pkTechnique; }

    float GetDepthBias() const { return m_fDepthBias; }
    void SetDepthBias(float fBias) { m_fDepthBias = fBias; }
    // The variance test's exponent (x) and the amount added to the variance (y).
    float GetVSMPower() const { return m_fVSMPower; }
    float GetVSMEpsilon() const { return m_fVSMEpsilon; }
    void SetVSMPowerEpsilon(float fPower, float fEpsilon)
    {
        m_fVSMPower = fPower;
        m_fVSMEpsilon = fEpsilon;
    }

    // Every map's contents are to be drawn again (the device dropped them).
    void MarkShadowMapsForRebuild();

private:
    NiDynamicEffect* m_pkLight;
    uint16_t m_usFlags = 0;
    std::vector<const NiAVObject*> m_kUnaffectedReceivers;
    std::vector<NiShadowMapPtr> m_kShadowMaps;
    NiShadowTechnique* m_pkTechnique = nullptr;
    float m_fDepthBias = 0.0f;
    float m_fVSMPower = 0.0f;
    float m_fVSMEpsilon = 0.0f;
};
NiSmartPointer(NiShadowGenerator);
