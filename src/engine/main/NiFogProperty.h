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
    // Materials read the flags: a change moves the shader input revision.
    NiDeclarePropertyFlagsTelling(NiShaderInputRevision::MoveIfChanged);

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
    void SetDepth(float f) { m_fDepth = f; }
    const NiColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const NiColor& k) { m_kColor = k; }

protected:
    float m_fDepth;
    NiColor m_kColor;
};
