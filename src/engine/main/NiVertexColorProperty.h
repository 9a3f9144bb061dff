#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"
#include "engine/main/NiShaderInputRevision.h"

#include <cstdint>

NiSmartPointer(NiVertexColorProperty);

// How vertex colours take part in lighting.
class NiVertexColorProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiVertexColorProperty);

public:
    enum
    {
        DEFAULT_FLAGS = 0x0008
    };

    NiVertexColorProperty();
    ~NiVertexColorProperty() override;

    int Type() const override { return NiProperty::VERTEX_COLOR; }
    static int GetType() { return NiProperty::VERTEX_COLOR; }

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

    enum SourceVertexMode
    {
        SOURCE_IGNORE,
        SOURCE_EMISSIVE,
        SOURCE_AMB_DIFF,
        SOURCE_NUM_MODES
    };
    enum LightingMode
    {
        LIGHTING_E,
        LIGHTING_E_A_D,
        LIGHTING_NUM_MODES
    };
    SourceVertexMode GetSourceMode() const { return static_cast<SourceVertexMode>(GetField(0x0030, 4)); }
    void SetSourceMode(SourceVertexMode e) { SetField(e, 0x0030, 4); }
    LightingMode GetLightingMode() const { return static_cast<LightingMode>(GetField(0x0008, 3)); }
    void SetLightingMode(LightingMode e) { SetField(e, 0x0008, 3); }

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
};
