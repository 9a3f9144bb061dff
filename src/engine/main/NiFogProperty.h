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

public:
    enum
    {
        DEFAULT_FLAGS = 0
    };

    NiFogProperty();
    ~NiFogProperty() override;

    int Type() const override { return NiProperty::FOG; }
    static int GetType() { return NiProperty::FOG; }

    uint16_t GetFlags() const { return m_usFlags; }
    // A change of the flags moves the shader input revision: materials read them.
    void SetFlags(uint16_t usFlags)
    {
        NiShaderInputRevision::MoveIfChanged(m_usFlags, usFlags);
        m_usFlags = usFlags;
    }
    void SetBit(bool bOn, uint16_t usMask)
    {
        SetFlags(static_cast<uint16_t>(bOn ? (m_usFlags | usMask) : (m_usFlags & ~usMask)));
    }
    bool GetBit(uint16_t usMask) const { return (m_usFlags & usMask) != 0; }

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
    unsigned int GetField(uint16_t usMask, unsigned int uiShift) const
    {
        return static_cast<unsigned int>((m_usFlags & usMask) >> uiShift);
    }
    void SetField(unsigned int uiValue, uint16_t usMask, unsigned int uiShift)
    {
        SetFlags(static_cast<uint16_t>((m_usFlags & ~usMask) | ((uiValue << uiShift) & usMask)));
    }

    uint16_t m_usFlags;
    float m_fDepth;
    NiColor m_kColor;
};
