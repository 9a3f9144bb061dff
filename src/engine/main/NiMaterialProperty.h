#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"
#include "engine/main/NiShaderInputRevision.h"

#include <cstdint>

NiSmartPointer(NiMaterialProperty);

// Material colours, shininess and opacity. Every change adds to the revision
// so that the renderer, which caches the values, notices it.
class NiMaterialProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiMaterialProperty);

public:
    NiDeclarePropertyType(NiMaterialProperty, MATERIAL);

    int GetIndex() const { return m_iIndex; }
    unsigned int GetRevisionID() const { return m_uiRevID; }
    void IncRevisionID()
    {
        m_uiRevID++;
        m_uiValueStamp = NiShaderInputRevision::NewStamp();
    }
    // Renewed with every revision: never given twice, so it names the material's values as they
    // are (kept copies of them are told by it).
    uint64_t GetValueStamp() const { return m_uiValueStamp; }

    const NiColor& GetAmbientColor() const { return m_amb; }
    void SetAmbientColor(const NiColor& k)
    {
        m_amb = k;
        IncRevisionID();
    }
    const NiColor& GetDiffuseColor() const { return m_diff; }
    void SetDiffuseColor(const NiColor& k)
    {
        m_diff = k;
        IncRevisionID();
    }
    const NiColor& GetSpecularColor() const { return m_spec; }
    void SetSpecularColor(const NiColor& k)
    {
        m_spec = k;
        IncRevisionID();
    }
    const NiColor& GetEmittance() const { return m_emit; }
    void SetEmittance(const NiColor& k)
    {
        m_emit = k;
        IncRevisionID();
    }
    float GetShineness() const { return m_fShine; }
    void SetShineness(float f)
    {
        m_fShine = f;
        IncRevisionID();
    }
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float f)
    {
        m_fAlpha = f;
        IncRevisionID();
    }

    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* pv) { m_pvRendererData = pv; }

protected:
    int m_iIndex;
    NiColor m_amb;
    NiColor m_diff;
    NiColor m_spec;
    NiColor m_emit;
    float m_fShine;
    float m_fAlpha;
    unsigned int m_uiRevID;
    uint64_t m_uiValueStamp = NiShaderInputRevision::NewStamp();
    void* m_pvRendererData;
};
