/*
 * Declares a property that keeps its on/off state in the lowest bit of the flags word.
 */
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
    NiDeclarePropertyFlags;

public:
    enum
    {
        // All bits clear, so wireframe is off until SetWireframe turns it on.
        DEFAULT_FLAGS = 0
    };

    NiDeclarePropertyType(NiWireframeProperty, WIREFRAME);

    bool GetWireframe() const { return GetBit(0x0001); }
    void SetWireframe(bool b) { SetBit(b, 0x0001); }
};
