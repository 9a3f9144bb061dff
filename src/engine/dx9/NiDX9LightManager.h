#pragma once
// Fixed-function lighting: one Direct3D light per engine light that has been used (rebuilt only
// when the light changed), up to eight lights set for each object from its effect state,
// ambient lights folded into the ambient render state, and the lighting and material-source
// states chosen from the object's texturing and vertex-colour properties.
#include "engine/main/NiDynamicEffectState.h"
#include "engine/system/NiMemObject.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>
#include <list>
#include <map>

class NiDX9RenderState;
class NiDynamicEffectState;
class NiLight;
class NiTexturingProperty;
class NiVertexColorProperty;

class NiDX9LightManager : public NiMemObject
{
public:
    enum
    {
        MAX_LIGHTS_PER_OBJECT = 8,
        MAX_LIGHT_INDICES = 4096
    };

    class LightEntry : public NiMemObject
    {
    public:
        LightEntry(NiLight* pkLight, unsigned int uiIndex);
        // Rebuilds the record when the light's revision changed; false when it did not.
        bool Update(NiLight* pkLight);

        D3DLIGHT9 m_kD3DLight;
        unsigned int m_uiRevID = 0;
        unsigned int m_uiIndex;
        bool m_bStale = false;
        bool m_bEnabled = false;
    };

    NiDX9LightManager(NiDX9RenderState* pkRenderState, IDirect3DDevice9* pkDevice);
    ~NiDX9LightManager();
    NiDX9LightManager(const NiDX9LightManager&) = delete;
    NiDX9LightManager& operator=(const NiDX9LightManager&) = delete;

    void SetLightingState(const NiDynamicEffectState* pkEffects, const NiTexturingProperty* pkTexturing,
                          const NiVertexColorProperty* pkVertexColor);
    void SetLights(const NiDynamicEffectState* pkEffects);
    // At the start of every frame.
    void DisableActiveLights();
    void RemoveLight(NiLight* pkLight);
    // Before a device reset.
    void ReleaseAllLights();
    // After a device reset and at construction.
    void ResetRenderStates();

    unsigned int GetEntryCount() const { return static_cast<unsigned int>(m_kEntries.size()); }
    unsigned int GetActiveLightCount() const { return static_cast<unsigned int>(m_kActiveLights.size()); }
    const LightEntry* GetEntry(NiLight* pkLight) const;
    bool IsLightingOn() const { return m_bLightingOn; }

protected:
    // The first free light index from the cursor (wrapping once), or -1.
    int AllocateLightIndex();
    void FreeLightIndex(unsigned int uiIndex);
    void SetState(D3DRENDERSTATETYPE eState, unsigned int uiValue);
    void SetMaterialSources(unsigned int uiEmissive, unsigned int uiAmbientDiffuse);
    void DeleteEntry(NiLight* pkLight, LightEntry* pkEntry);

    std::map<NiLight*, LightEntry*> m_kEntries;
    std::list<NiLight*> m_kActiveLights;
    IDirect3DDevice9* m_pkD3DDevice;
    NiDX9RenderState* m_pkRenderState;
    // Held, so that a later state made at the same address is never taken for this one.
    NiDynamicEffectStatePtr m_spLastState;
    bool m_bHaveLastState = false;
    bool m_bLastLighting = false;
    bool m_bLightingOn = false;
    uint32_t m_uiApplyMode = 0;
    uint32_t m_uiSourceMode = 0;
    unsigned int m_uiNextIndex = 0;
    uint8_t m_aucIndexBits[MAX_LIGHT_INDICES / 8] = {};
};
