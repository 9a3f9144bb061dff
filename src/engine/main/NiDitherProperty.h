/*
 * Keeps the dithering switch in bit 0 of the property's flags, read and written through the same
 * mask; the default flags value 0 leaves it off.
 */
#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"

#include <cstdint>

NiSmartPointer(NiDitherProperty);

// Dithering on or off.
class NiDitherProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiDitherProperty);
    NiDeclarePropertyFlags;

public:
    enum
    {
        DEFAULT_FLAGS = 0
    };

    NiDeclarePropertyType(NiDitherProperty, DITHER);

    bool GetDithering() const { return GetBit(0x0001); }
    void SetDithering(bool b) { SetBit(b, 0x0001); }
};
