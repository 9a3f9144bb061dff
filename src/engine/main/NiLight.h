/*
 * Declares the dimmer, colours and renderer data shared by the lights. Setters store the value and
 * then raise the revision, while the colours are handed out as const references so that edits go
 * through the setters.
 */
#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiDynamicEffect.h"

NiSmartPointer(NiLight);

// Base of the lights: colours scaled by a dimmer. Every change raises the
// revision so that the renderer rebuilds its copy of the light.
class NiLight : public NiDynamicEffect
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    NiLight();
    ~NiLight() override;

    float GetDimmer() const { return m_fDimmer; }
    void SetDimmer(float f)
    {
        m_fDimmer = f;
        // Raised even when the new value equals the old one.
        IncRevisionID();
    }
    const NiColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const NiColor& k)
    {
        m_kAmb = k;
        IncRevisionID();
    }
    const NiColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const NiColor& k)
    {
        m_kDiff = k;
        IncRevisionID();
    }
    const NiColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const NiColor& k)
    {
        m_kSpec = k;
        IncRevisionID();
    }
    void* GetRendererData() const { return m_pvRendererData; }
    // Does not raise the revision: this is the renderer's own bookkeeping, not a change to the
    // light.
    void SetRendererData(void* pv) { m_pvRendererData = pv; }

protected:
    void CopyMembers(NiLight* pkDest, NiCloningProcess& kCloning);

    // Stored apart from the colours; the getters return the colours without it applied.
    float m_fDimmer;
    NiColor m_kAmb;
    NiColor m_kDiff;
    NiColor m_kSpec;
    void* m_pvRendererData;
};
