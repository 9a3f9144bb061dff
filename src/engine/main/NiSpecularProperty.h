#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"
#include "engine/main/NiShaderInputRevision.h"

#include <cstdint>

NiSmartPointer(NiSpecularProperty);

// Specular lighting on or off.
class NiSpecularProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiSpecularProperty);

public:
    enum
    {
        DEFAULT_FLAGS = 0
    };

    NiSpecularProperty();
    ~NiSpecularProperty() override;

    int Type() const override { return NiProperty::SPECULAR; }
    static int GetType() { return NiProperty::SPECULAR; }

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

    bool GetSpecular() const { return GetBit(0x0001); }
    void SetSpecular(bool b) { SetBit(b, 0x0001); }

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
