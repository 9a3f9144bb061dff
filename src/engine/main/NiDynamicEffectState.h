#pragma once

#include "engine/main/NiRefObject.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTPointerList.h"

class NiDynamicEffect;
class NiTextureEffect;

NiSmartPointer(NiDynamicEffectState);

// The effects that reach one place of the scene graph: lights, projected
// lights and projected shadows each in a list ordered by effect index, and
// one environment map and one fog map. The state holds no references; the
// effects must outlive it.
class NiDynamicEffectState : public NiRefObject
{
public:
    typedef NiTPointerList<NiDynamicEffect*> EffectList;

    NiDynamicEffectState();
    ~NiDynamicEffectState() override;

    void AddEffect(NiDynamicEffect* pkEffect);
    void RemoveEffect(NiDynamicEffect* pkEffect);
    NiDynamicEffectState* Copy() const;

    const EffectList& GetLightList() const { return m_kLights; }
    const EffectList& GetProjLightList() const { return m_kProjLights; }
    const EffectList& GetProjShadowList() const { return m_kProjShadows; }
    NiTextureEffect* GetEnvironmentMap() const { return m_pkEnvMap; }
    NiTextureEffect* GetFogMap() const { return m_pkFogMap; }
    bool GetMultiTexture() const { return m_bMultiTexture; }
    // Renewed whenever an effect is added or removed (see NiShaderInputRevision).
    uint64_t GetStamp() const { return m_uiStamp; }

    // The index-th switched-on effect of a shader object type (1 any light, 2-4 point,
    // directional and spot lights, 5-7 their shadow-casting forms, 8 environment map,
    // 9 projected shadow, 10 projected light, 11 fog map); null for a null state, another type
    // or too few effects. The plain light types fall back to their shadow-casting forms,
    // counted afresh.
    static NiDynamicEffect* GetEffectOfObjectType(const NiDynamicEffectState* pkState, unsigned int uiObjectType,
                                                  unsigned int uiIndex);

protected:
    static NiDynamicEffect* FindSwitchedOn(const EffectList& kList, int iEffectType, bool bAnyLight,
                                           unsigned int uiIndex);
    static void InsertByIndex(EffectList& kList, NiDynamicEffect* pkEffect);
    static bool RemoveByIndex(EffectList& kList, const NiDynamicEffect* pkEffect);
    static void CopyList(const EffectList& kSource, EffectList& kDest);
    void UpdateTextureFlag();

    bool m_bMultiTexture;
    EffectList m_kLights;
    EffectList m_kProjLights;
    EffectList m_kProjShadows;
    NiTextureEffect* m_pkEnvMap;
    NiTextureEffect* m_pkFogMap;
    uint64_t m_uiStamp;
};
