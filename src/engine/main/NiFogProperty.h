#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"
#include "engine/main/NiShaderInputRevision.h"

#include <cstdint>

NiSmartPointer(NiFogProperty);

// Distance fog.
class NiFogProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiFogProperty);
    // Materials read the flags: a change moves the shader input revision, and the value stamp.
    NiDeclarePropertyFlagsTelling(FlagsChanged);

public:
    enum
    {
        DEFAULT_FLAGS = 0
    };

    NiDeclarePropertyType(NiFogProperty, FOG);

    enum FogFunction
    {
        FOG_Z_LINEAR,
        FOG_RANGE_SQ,
        FOG_VERTEX_ALPHA,
        FOG_MAX_MODES
    };
    bool GetFog() const { return GetBit(0x0001); }
    void SetFog(bool b) { SetBit(b, 0x0001); }
    FogFunction GetFogFunction() const { return static_cast<FogFunction>(GetField(0x0006, 1)); }
    void SetFogFunction(FogFunction e) { SetField(e, 0x0006, 1); }
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float f)
    {
        m_fDepth = f;
        m_uiValueStamp = NiShaderInputRevision::NewStamp();
    }
    const NiColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const NiColor& k)
    {
        m_kColor = k;
        m_uiValueStamp = NiShaderInputRevision::NewStamp();
    }
    // Renewed with every change of the flags, depth or colour, and never given twice (see
    // NiShaderInputRevision): it names the fog's values as they are.
    uint64_t GetValueStamp() const { return m_uiValueStamp; }

protected:
    void FlagsChanged(uint16_t usOld, uint16_t usNew)
    {
        NiShaderInputRevision::MoveIfChanged(usOld, usNew);
        if (usOld != usNew)
            m_uiValueStamp = NiShaderInputRevision::NewStamp();
    }

    float m_fDepth;
    NiColor m_kColor;
    uint64_t m_uiValueStamp = NiShaderInputRevision::NewStamp();
};
