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
    // Materials read the flags: a change moves the shader input revision.
    NiDeclarePropertyFlagsTelling(NiShaderInputRevision::MoveIfChanged);

public:
    enum
    {
        DEFAULT_FLAGS = 0
    };

    NiDeclarePropertyType(NiSpecularProperty, SPECULAR);

    bool GetSpecular() const { return GetBit(0x0001); }
    void SetSpecular(bool b) { SetBit(b, 0x0001); }
};
