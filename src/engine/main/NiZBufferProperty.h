/*
 * Packs the depth-buffer settings of a property into one flag word: bit 0 turns testing on, bit 1
 * turns writing on, and bits 2 to 5 hold the comparison.
 */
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
    NiDeclarePropertyFlags;

public:
    enum
    {
        // Both switches are on, and (0x000F & 0x003C) >> 2 = 3 selects TEST_LESSEQUAL.
        DEFAULT_FLAGS = 0x000F
    };

    NiDeclarePropertyType(NiZBufferProperty, ZBUFFER);

    // The numeric values are what the flag word stores, so their order must stay.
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
};
