/*
 * Keeps smooth or flat shading as a single flag bit; GetSmooth and SetSmooth both work on mask
 * 0x0001, and DEFAULT_FLAGS has that bit set.
 */
#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"

#include <cstdint>

NiSmartPointer(NiShadeProperty);

// Smooth or flat shading.
class NiShadeProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiShadeProperty);
    NiDeclarePropertyFlags;

public:
    enum
    {
        DEFAULT_FLAGS = 1
    };

    NiDeclarePropertyType(NiShadeProperty, SHADE);

    bool GetSmooth() const { return GetBit(0x0001); }
    void SetSmooth(bool b) { SetBit(b, 0x0001); }
};
