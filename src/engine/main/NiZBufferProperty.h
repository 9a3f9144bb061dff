#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"

#include <cstdint>

NiSmartPointer(NiZBufferProperty);

// Depth testing and writing.
class NiZBufferProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiZBufferProperty);

public:
    enum
    {
        DEFAULT_FLAGS = 0x000F
    };

    NiZBufferProperty();
    ~NiZBufferProperty() override;

    int Type() const override { return NiProperty::ZBUFFER; }
    static int GetType() { return NiProperty::ZBUFFER; }

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t usFlags) { m_usFlags = usFlags; }
    void SetBit(bool bOn, uint16_t usMask)
    {
        m_usFlags = static_cast<uint16_t>(bOn ? (m_usFlags | usMask) : (m_usFlags & ~usMask));
    }
    bool GetBit(uint16_t usMask) const { return (m_usFlags & usMask) != 0; }

    enum TestFunction
    {
        TEST_ALWAYS,
        TEST_LESS,
        TEST_EQUAL,
        TEST_LESSEQUAL,
        TEST_GREATER,
        TEST_NOTEQUAL,
        TEST_GREATEREQUAL,
        TEST_NEVER,
        TEST_MAX_MODES
    };
    bool GetZBufferTest() const { return GetBit(0x0001); }
    void SetZBufferTest(bool b) { SetBit(b, 0x0001); }
    bool GetZBufferWrite() const { return GetBit(0x0002); }
    void SetZBufferWrite(bool b) { SetBit(b, 0x0002); }
    TestFunction GetTestFunction() const { return static_cast<TestFunction>(GetField(0x003C, 2)); }
    void SetTestFunction(TestFunction e) { SetField(e, 0x003C, 2); }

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
