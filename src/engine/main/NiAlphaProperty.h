/*
 * Packs the blend switch, both blend factors, the test switch, the test function and the no-sort
 * hint into one flags word, with the test reference in a byte beside it. The accessors take a mask
 * and a shift, which must agree with each other and not overlap another field.
 */
#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"
#include "engine/main/NiShaderInputRevision.h"

#include <cstdint>

NiSmartPointer(NiAlphaProperty);

// Blending and alpha testing.
class NiAlphaProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiAlphaProperty);
    // Materials read the flags: a change moves the shader input revision.
    NiDeclarePropertyFlagsTelling(NiShaderInputRevision::MoveIfChanged);

public:
    enum
    {
        // Blending and testing are off. The source field is (0xEC & 0x1E) >> 1 = 6,
        // ALPHA_SRCALPHA, and the destination field is (0xEC & 0x1E0) >> 5 = 7, ALPHA_INVSRCALPHA.
        DEFAULT_FLAGS = 0x00EC
    };

    NiDeclarePropertyType(NiAlphaProperty, ALPHA);

    // The values are stored in four-bit flag fields and streamed with them, so reordering changes
    // what saved data means.
    enum AlphaFunction
    {
        ALPHA_ONE,
        ALPHA_ZERO,
        ALPHA_SRCCOLOR,
        ALPHA_INVSRCCOLOR,
        ALPHA_DESTCOLOR,
        ALPHA_INVDESTCOLOR,
        ALPHA_SRCALPHA,
        ALPHA_INVSRCALPHA,
        ALPHA_DESTALPHA,
        ALPHA_INVDESTALPHA,
        ALPHA_SRCALPHASAT,
        ALPHA_MAX_MODES
    };
    // Eight values exactly fill the three-bit field at bit 10.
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
    bool GetAlphaBlending() const { return GetBit(0x0001); }
    void SetAlphaBlending(bool b) { SetBit(b, 0x0001); }
    AlphaFunction GetSrcBlendMode() const { return static_cast<AlphaFunction>(GetField(0x001E, 1)); }
    void SetSrcBlendMode(AlphaFunction e) { SetField(e, 0x001E, 1); }
    AlphaFunction GetDestBlendMode() const { return static_cast<AlphaFunction>(GetField(0x01E0, 5)); }
    void SetDestBlendMode(AlphaFunction e) { SetField(e, 0x01E0, 5); }
    bool GetAlphaTesting() const { return GetBit(0x0200); }
    void SetAlphaTesting(bool b) { SetBit(b, 0x0200); }
    TestFunction GetTestMode() const { return static_cast<TestFunction>(GetField(0x1C00, 10)); }
    void SetTestMode(TestFunction e) { SetField(e, 0x1C00, 10); }
    // NiAlphaAccumulator draws such geometry at once while it observes the hint.
    bool GetNoSorter() const { return GetBit(0x2000); }
    void SetNoSorter(bool b) { SetBit(b, 0x2000); }
    uint8_t GetTestRef() const { return m_ucTestRef; }
    void SetTestRef(uint8_t uc) { m_ucTestRef = uc; }

protected:
    uint8_t m_ucTestRef;
};
