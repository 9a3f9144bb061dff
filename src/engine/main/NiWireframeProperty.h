#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"

#include <cstdint>

NiSmartPointer(NiWireframeProperty);

// Wireframe drawing on or off.
class NiWireframeProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiWireframeProperty);

public:
    enum
    {
        DEFAULT_FLAGS = 0
    };

    NiWireframeProperty();
    ~NiWireframeProperty() override;

    int Type() const override { return NiProperty::WIREFRAME; }
    static int GetType() { return NiProperty::WIREFRAME; }

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t usFlags) { m_usFlags = usFlags; }
    void SetBit(bool bOn, uint16_t usMask)
    {
        m_usFlags = static_cast<uint16_t>(bOn ? (m_usFlags | usMask) : (m_usFlags & ~usMask));
    }
    bool GetBit(uint16_t usMask) const { return (m_usFlags & usMask) != 0; }

    bool GetWireframe() const { return GetBit(0x0001); }
    void SetWireframe(bool b) { SetBit(b, 0x0001); }

protected:
    unsigned int GetField(uint16_t usMask, unsigned int uiShift) const
    {
        return static_cast<unsigned int>((m_usFlags & usMask) >> uiShift);
    }
    void SetField(unsigned int uiValue, uint16_t usMask, unsigned int uiShift)
    {
        m_usFlags = static_cast<uint16_t>((m_usFlags & ~usMask) | ((uiValue << uiShift) & usMask));
    }

    uint16_t m_usFlags;
};
