#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"

#include <cstdint>

NiSmartPointer(NiSpecularProperty);

// Specular lighting on or off.
class NiSpecularProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiSpecularProperty);
    NiDeclarePropertyFlags;

public:
    enum
    {
        DEFAULT_FLAGS = 0
    };

    NiDeclarePropertyType(NiSpecularProperty, SPECULAR);

    bool GetSpecular() const { return GetBit(0x0001); }
    void SetSpecular(bool b) { SetBit(b, 0x0001); }
};
